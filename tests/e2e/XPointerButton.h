#pragma once
#include <string>

namespace testsupport {

// Presses or releases pointer button `button` (1 left) through XTest on the X server
// `display`, as a real mouse would.
void pressPointerButton(const std::string& display, int button, bool down);

}  // namespace testsupport
