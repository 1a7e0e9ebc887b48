#include "lime/Window.h"

#include <SDL.h>

#include <algorithm>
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

}  // namespace

Window::Window(const nlohmann::json& attributes)
    : attributes_(attributes.is_object() ? attributes : nlohmann::json::object()) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
  const int w = intField(attributes_, "width", DEFAULT_WIDTH, 1, MAX_SIDE);
  const int h = intField(attributes_, "height", DEFAULT_HEIGHT, 1, MAX_SIDE);
  handle_ = SDL_CreateWindow(title().c_str(), position(attributes_, "x"), position(attributes_, "y"), w, h,
                             windowFlags(attributes_));
  try {
    if (!handle_) throw std::runtime_error(SDL_GetError());
    const nlohmann::json& context = field(attributes_, "context");
    renderer_ = std::make_unique<Renderer>(handle_, boolField(context, "hardware", true),
                                           boolField(context, "vsync", false), w, h);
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
