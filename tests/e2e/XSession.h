#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace testsupport {

// A private X server (Xvfb) and a client connection to it, for driving the real game.
// From the start it watches the server's top-level windows (made, mapped, unmapped,
// destroyed, renamed), so that waits end on those events rather than on a timer.
class XSession {
 public:
  XSession();  // starts Xvfb on a free display; throws when it cannot
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  const std::string& display() const { return display_; }  // e.g. ":93"

  // The top-level window whose name is `title`, once it is mapped, waiting up to
  // `seconds`; 0 when none is mapped by then.
  unsigned long findWindow(const std::string& title, double seconds);
  // Every top-level window mapped since the session began, in the order first mapped,
  // including those unmapped or destroyed since.
  std::vector<unsigned long> mappedWindows();
  bool windowExists(unsigned long window);
  // The window's inside size.
  std::pair<int, int> size(unsigned long window);
  // The window's pixels as 0xRRGGBB, row-major.
  std::vector<std::uint32_t> capture(unsigned long window, int& width, int& height);
  // Each returns once the server has acted on it.
  void movePointer(unsigned long window, int x, int y);
  void pressKey(const std::string& keysym, bool down);
  // Asks the window to close, as a window manager's close button does.
  void requestClose(unsigned long window);
  // Ends the X server as a closing desktop session does, and waits for it to be gone.
  // The session's own connection is closed first; only display() may be used after.
  void endServer();

 private:
  struct TopLevel {
    bool mapped = false;
    bool destroyed = false;
  };
  // Reads the events the server has sent so far into windows_.
  void readEvents();
  void handle(const void* event);  // const XEvent*
  void track(unsigned long window);
  void markMapped(unsigned long window);
  // Reads events until `holds` is true after them or `seconds` have passed.
  bool waitFor(const std::function<bool()>& holds, double seconds);

  std::string display_;
  std::unique_ptr<ChildProcess> server_;
  void* connection_ = nullptr;  // Display*
  std::map<unsigned long, TopLevel> windows_;
  std::vector<unsigned long> mappedOrder_;
};

}  // namespace testsupport
