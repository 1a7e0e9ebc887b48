#pragma once
#include <string>

namespace lime {

// Writes one diagnostic line "%s:%d: %s\n" to standard output (unbuffered).
// `source` is a source path without extension, such as "source/PlayState".
void trace(const char* source, int line, const std::string& message);

}  // namespace lime
