#include "lime/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace lime {
namespace {

constexpr int DEFAULT_WIDTH = 800;
constexpr int DEFAULT_HEIGHT = 600;
constexpr int DEFAULT_FRAME_RATE = 60;
constexpr int MAX_SIDE = 16384;
constexpr int MAX_FRAME_RATE = 1000;

SDL_Window* sdl(void* handle) { return static_cast<SDL_Window*>(handle); }

const nlohmann::json& field(const nlohmann::json& object, const char* key) {
  static const nlohmann::json none;
  if (!object.is_object()) return none;
  const auto it = object.find(key);
  return it == object.end() ? none : *it;
}

int intField(const nlohmann::json& object, const char* key, int fallback, int lowest, int highest) {
  const nlohmann::json& value = field(object, key);
  if (!value.is_number_integer()) return fallback;
  const auto n = value.get<long long>();
  return n < lowest || n > highest ? fallback : static_cast<int>(n);
}

bool boolField(const nlohmann::json& object, const char* key, bool fallback) {
  const nlohmann::json& value = field(object, key);
  return value.is_boolean() ? value.get<bool>() : fallback;
}

int position(const nlohmann::json& attributes, const char* key) {
  return intField(attributes, key, SDL_WINDOWPOS_UNDEFINED, -MAX_SIDE, MAX_SIDE);
}

Uint32 windowFlags(const nlohmann::json& a) {
  const std::pair<const char*, Uint32> table[] = {
      {"resizable", SDL_WINDOW_RESIZABLE},       {"borderless", SDL_WINDOW_BORDERLESS},
      {"fullscreen", SDL_WINDOW_FULLSCREEN_DESKTOP}, {"hidden", SDL_WINDOW_HIDDEN},
      {"maximized", SDL_WINDOW_MAXIMIZED},       {"minimized", SDL_WINDOW_MINIMIZED},
      {"alwaysOnTop", SDL_WINDOW_ALWAYS_ON_TOP}, {"allowHighDPI", SDL_WINDOW_ALLOW_HIGHDPI},
  };
  Uint32 flags = 0;
  for (const auto& [name, flag] : table)
    if (boolField(a, name, false)) flags |= flag;
  return flags;
}

std::string stringField(const nlohmann::json& object, const char* key, const std::string& fallback) {
  const nlohmann::json& value = field(object, key);
  return value.is_string() ? value.get<std::string>() : fallback;
}

// Xlib's calls, reached in the copy of libX11 that SDL's X11 backend loaded. A Display*
// is passed as an opaque pointer.
using IOErrorHandler = int (*)(void* display);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler handler);
using DisplayString = char* (*)(void* display);

DisplayString displayString = nullptr;

template <typename Function>
Function symbol(void* library, const char* name) {
  void* address = dlsym(library, name);
  Function function = nullptr;
  static_assert(sizeof function == sizeof address);
  std::memcpy(&function, &address, sizeof function);
  return function;
}

// Xlib calls this once the X server's connection breaks (the server ended, the session
// closed), and otherwise ends the process through exit(), whose static teardown
// destroys the window over the dead connection and never returns. Ends at once instead.
[[noreturn]] int endOnLostDisplay(void* display) {
  const char* name = displayString ? displayString(display) : nullptr;
  if (!name || !*name) name = std::getenv("DISPLAY");
  dprintf(STDOUT_FILENO, "Error : Lost the connection to display %s\n", name ? name : "?");
  _exit(255);
}

// A write to the closed connection would raise SIGPIPE and kill the process before Xlib
// sees the loss; ignored, the write fails and Xlib reports the loss. A handler someone
// installed is left alone.
void surviveClosedConnections() {
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) std::signal(SIGPIPE, SIG_IGN);
}

// Installs endOnLostDisplay when SDL's video runs on X11 (it is process-wide in Xlib).
void endOnDisplayLoss() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  surviveClosedConnections();
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!x11) return;
  displayString = symbol<DisplayString>(x11, "XDisplayString");
  if (const auto setHandler = symbol<SetIOErrorHandler>(x11, "XSetIOErrorHandler")) setHandler(endOnLostDisplay);
  dlclose(x11);
}

// Makes the window once, with the flags `driver` needs. When no OpenGL window can be
// made, `driver` becomes the software renderer and the window is made without OpenGL.
SDL_Window* makeWindow(const std::string& title, const nlohmann::json& a, int w, int h, RenderDriver& driver) {
  const Uint32 flags = windowFlags(a);
  const int x = position(a, "x"), y = position(a, "y");
  if (driver.openGL) {
    if (SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, w, h, flags | SDL_WINDOW_OPENGL)) return window;
    driver = {};
  }
  SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
  if (!window) throw std::runtime_error(SDL_GetError());
  return window;
}

}  // namespace

Window::Window(const nlohmann::json& attributes)
    : attributes_(attributes.is_object() ? attributes : nlohmann::json::object()) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
  endOnDisplayLoss();
  const int w = intField(attributes_, "width", DEFAULT_WIDTH, 1, MAX_SIDE);
  const int h = intField(attributes_, "height", DEFAULT_HEIGHT, 1, MAX_SIDE);
  const nlohmann::json& context = field(attributes_, "context");
  try {
    RenderDriver driver = RenderDriver::pick(boolField(context, "hardware", true));
    handle_ = makeWindow(title(), attributes_, w, h, driver);
    renderer_ = std::make_unique<Renderer>(handle_, driver, boolField(context, "vsync", false), w, h);
  } catch (...) {
    if (handle_) SDL_DestroyWindow(sdl(handle_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw;
  }
}

Window::~Window() {
  renderer_.reset();
  SDL_DestroyWindow(sdl(handle_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Window::title() const { return stringField(attributes_, "title", "Talvesh"); }

int Window::width() const {
  int w = 0;
  SDL_GetWindowSize(sdl(handle_), &w, nullptr);
  return w;
}

int Window::height() const {
  int h = 0;
  SDL_GetWindowSize(sdl(handle_), nullptr, &h);
  return h;
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(sdl(handle_)) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::setFullscreen(bool on) { SDL_SetWindowFullscreen(sdl(handle_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

int Window::frameRate() const { return intField(attributes_, "frameRate", DEFAULT_FRAME_RATE, 1, MAX_FRAME_RATE); }

std::uint32_t Window::background() const {
  const nlohmann::json& context = field(attributes_, "context");
  return static_cast<std::uint32_t>(intField(context, "background", 0, 0, 0xFFFFFF));
}

}  // namespace lime
