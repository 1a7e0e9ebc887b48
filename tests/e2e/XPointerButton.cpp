/*
 * Opens its own connection for each call, injects one button event and syncs before closing; if
 * the display cannot be opened, nothing happens.
 */
#include "XPointerButton.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace testsupport {

void pressPointerButton(const std::string& display, int button, bool down) {
  Display* const connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) return;
  XTestFakeButtonEvent(connection, static_cast<unsigned int>(button), down ? True : False, CurrentTime);
  XSync(connection, False);
  XCloseDisplay(connection);
}

}  // namespace testsupport
