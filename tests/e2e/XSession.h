#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace testsupport {

// A private X server (Xvfb) and a client connection to it, for driving the real game.
class XSession {
 public:
  XSession();  // starts Xvfb on a free display; throws when it cannot
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  const std::string& display() const { return display_; }  // e.g. ":93"

  // The top-level window whose name is `title`, waiting up to `seconds`; 0 when none.
  unsigned long findWindow(const std::string& title, double seconds);
  bool windowExists(unsigned long window);
  // The window's inside size.
  std::pair<int, int> size(unsigned long window);
  // The window's pixels as 0xRRGGBB, row-major.
  std::vector<std::uint32_t> capture(unsigned long window, int& width, int& height);
  void movePointer(unsigned long window, int x, int y);
  void pressKey(const std::string& keysym, bool down);
  // Asks the window to close, as a window manager's close button does.
  void requestClose(unsigned long window);

 private:
  std::string display_;
  std::unique_ptr<ChildProcess> server_;
  void* connection_ = nullptr;  // Display*
};

}  // namespace testsupport
