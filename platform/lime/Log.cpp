#include "lime/Log.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace lime {

void trace(const char* source, int line, const std::string& message) {
  const std::string text =
      std::string(source ? source : "?") + ":" + std::to_string(line) + ": " + message + "\n";
  // Anything still buffered by stdio goes first, so lines keep their order.
  std::fflush(stdout);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace lime
