#include "XSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <stdexcept>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double SERVER_START_SECONDS = 30;
constexpr double SERVER_END_SECONDS = 10;

Clock::time_point after(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

Display* dpy(void* c) { return static_cast<Display*>(c); }

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// The window's WM_NAME as bytes, whatever its encoding (the game's title is ASCII).
std::string nameOf(Display* d, Window w) {
  XTextProperty property{};
  std::string result;
  if (XGetWMName(d, w, &property) != 0 && property.value != nullptr) {
    result.assign(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
  }
  return result;
}

// Waits up to the deadline for `fd` to be readable; false on timeout.
bool readable(int fd, Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (left <= 0) return false;
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, static_cast<int>(left)) > 0;
}

// The line Xvfb writes on its -displayfd once it listens: its display number.
std::string readDisplayNumber(int fd, Clock::time_point deadline) {
  std::string number;
  char c = 0;
  while (readable(fd, deadline) && ::read(fd, &c, 1) == 1) {
    if (c == '\n') return number;
    number += c;
  }
  return {};
}

}  // namespace

// Xvfb picks a free display itself and names it on a pipe once it accepts clients, so
// sessions started at once, by any number of test programs, never share a display.
XSession::XSession() {
  int pipeFds[2] = {-1, -1};
  if (::pipe(pipeFds) != 0) throw std::runtime_error("no pipe for Xvfb");
  ::fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
  server_ = std::make_unique<ChildProcess>(std::vector<std::string>{
      "/usr/bin/Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
  ::close(pipeFds[1]);
  const std::string number = readDisplayNumber(pipeFds[0], after(SERVER_START_SECONDS));
  ::close(pipeFds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start: " + server_->errorOutput());
  display_ = ":" + number;
  connection_ = XOpenDisplay(display_.c_str());
  if (connection_ == nullptr) throw std::runtime_error("cannot connect to Xvfb on " + display_);
  XSetErrorHandler(ignoreErrors);
  Display* d = dpy(connection_);
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count; ++i) track(children[i]);
    if (children != nullptr) XFree(children);
  }
}

XSession::~XSession() {
  if (connection_ != nullptr) XCloseDisplay(dpy(connection_));
  // Asked to end, Xvfb removes its lock file and socket; killed, it leaves them and the
  // display number stays taken.
  if (server_ && server_->running()) {
    ::kill(server_->pid(), SIGTERM);
    server_->wait(SERVER_END_SECONDS);
  }
  server_.reset();
}

void XSession::endServer() {
  if (connection_ != nullptr) XCloseDisplay(dpy(connection_));
  connection_ = nullptr;
  if (!server_->running()) return;
  ::kill(server_->pid(), SIGTERM);
  server_->wait(SERVER_END_SECONDS);
}

// Watches a top-level window's properties (for its name) and records whether it shows.
void XSession::track(unsigned long window) {
  Display* d = dpy(connection_);
  XSelectInput(d, window, PropertyChangeMask);
  windows_[window];
  XWindowAttributes a{};
  if (XGetWindowAttributes(d, window, &a) != 0 && a.map_state != IsUnmapped) markMapped(window);
}

void XSession::markMapped(unsigned long window) {
  windows_[window].mapped = true;
  if (std::find(mappedOrder_.begin(), mappedOrder_.end(), window) == mappedOrder_.end()) mappedOrder_.push_back(window);
}

void XSession::handle(const void* event) {
  const XEvent& e = *static_cast<const XEvent*>(event);
  const Window root = DefaultRootWindow(dpy(connection_));
  switch (e.type) {
    case CreateNotify:
      if (e.xcreatewindow.parent == root) track(e.xcreatewindow.window);
      break;
    case MapNotify:
      if (e.xmap.event == root) markMapped(e.xmap.window);
      break;
    case UnmapNotify:
      if (e.xunmap.event == root) windows_[e.xunmap.window].mapped = false;
      break;
    case DestroyNotify:
      if (e.xdestroywindow.event == root) windows_[e.xdestroywindow.window] = {false, true};
      break;
    default: break;  // a property change: the caller looks again
  }
}

void XSession::readEvents() {
  Display* d = dpy(connection_);
  XSync(d, False);  // what the server sent before now is in the queue
  while (XPending(d) > 0) {
    XEvent e;
    XNextEvent(d, &e);
    handle(&e);
  }
}

bool XSession::waitFor(const std::function<bool()>& holds, double seconds) {
  const Clock::time_point deadline = after(seconds);
  Display* d = dpy(connection_);
  for (;;) {
    readEvents();
    if (holds()) return true;
    // Looking may have queued events; they are read before waiting for more.
    if (XQLength(d) == 0 && !readable(ConnectionNumber(d), deadline)) return false;
  }
}

unsigned long XSession::findWindow(const std::string& title, double seconds) {
  Display* d = dpy(connection_);
  unsigned long found = 0;
  waitFor(
      [&] {
        for (const auto& [window, state] : windows_) {
          if (state.mapped && !state.destroyed && nameOf(d, window) == title) found = window;
        }
        return found != 0;
      },
      seconds);
  return found;
}

std::vector<unsigned long> XSession::mappedWindows() {
  readEvents();
  return mappedOrder_;
}

bool XSession::windowExists(unsigned long window) {
  XWindowAttributes a;
  XSync(dpy(connection_), False);
  return XGetWindowAttributes(dpy(connection_), window, &a) != 0;
}

std::pair<int, int> XSession::size(unsigned long window) {
  XWindowAttributes a{};
  XGetWindowAttributes(dpy(connection_), window, &a);
  return {a.width, a.height};
}

std::vector<std::uint32_t> XSession::capture(unsigned long window, int& width, int& height) {
  std::tie(width, height) = size(window);
  std::vector<std::uint32_t> pixels;
  XImage* image = XGetImage(dpy(connection_), window, 0, 0, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = XGetPixel(image, x, y) & 0xFFFFFF;
  }
  XDestroyImage(image);
  return pixels;
}

void XSession::movePointer(unsigned long window, int x, int y) {
  XWarpPointer(dpy(connection_), None, window, 0, 0, 0, 0, x, y);
  // Done before anyone asks the server where the pointer is: SDL keeps the first answer
  // until the mouse itself moves, which a warp does not count as.
  XSync(dpy(connection_), False);
}

void XSession::pressKey(const std::string& keysym, bool down) {
  const KeyCode code = XKeysymToKeycode(dpy(connection_), XStringToKeysym(keysym.c_str()));
  XTestFakeKeyEvent(dpy(connection_), code, down ? True : False, CurrentTime);
  XSync(dpy(connection_), False);
}

void XSession::requestClose(unsigned long window) {
  Display* d = dpy(connection_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window, False, NoEventMask, &event);
  XFlush(d);
}

}  // namespace testsupport
