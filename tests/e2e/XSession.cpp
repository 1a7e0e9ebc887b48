#include "XSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace testsupport {

namespace {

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

Window search(Display* d, Window w, const std::string& title) {
  if (nameOf(d, w) == title) return w;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) found = search(d, children[i], title);
  if (children != nullptr) XFree(children);
  return found;
}

bool holdsDisplay(int number, pid_t server) {
  std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
  long owner = 0;
  lock >> owner;
  return owner == static_cast<long>(server);
}

}  // namespace

XSession::XSession() {
  for (int n = 90; n < 140 && connection_ == nullptr; ++n) {
    if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
        std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
      continue;
    }
    display_ = ":" + std::to_string(n);
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/Xvfb", display_, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    for (int i = 0; i < 100 && connection_ == nullptr; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (!server_->running()) break;
      connection_ = XOpenDisplay(display_.c_str());
    }
    // Sessions started at once can pick the same number: the server that loses exits,
    // and its client would reach the winner's. The lock file names the server holding it.
    if (connection_ != nullptr && !holdsDisplay(n, server_->pid())) {
      XCloseDisplay(dpy(connection_));
      connection_ = nullptr;
    }
  }
  if (connection_ == nullptr) throw std::runtime_error("could not start Xvfb");
  XSetErrorHandler(ignoreErrors);
}

XSession::~XSession() {
  if (connection_ != nullptr) XCloseDisplay(dpy(connection_));
  // Asked to end, Xvfb removes its lock file and socket; killed, it leaves them and the
  // display number stays taken.
  if (server_ && server_->running()) {
    ::kill(server_->pid(), SIGTERM);
    server_->wait(5);
  }
  server_.reset();
}

unsigned long XSession::findWindow(const std::string& title, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  do {
    const Window w = search(dpy(connection_), DefaultRootWindow(dpy(connection_)), title);
    if (w != 0) return w;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return 0;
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
  XFlush(dpy(connection_));
}

void XSession::pressKey(const std::string& keysym, bool down) {
  const KeyCode code = XKeysymToKeycode(dpy(connection_), XStringToKeysym(keysym.c_str()));
  XTestFakeKeyEvent(dpy(connection_), code, down ? True : False, CurrentTime);
  XFlush(dpy(connection_));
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
