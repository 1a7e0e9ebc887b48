#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "lime/Renderer.h"

namespace lime {

// The one window of the application, with its renderer.
//
// Made from two attribute objects: the window attributes ("title", "width",
// "height", "frameRate", "resizable", "allowHighDPI", "alwaysOnTop", "borderless",
// "fullscreen", "hidden", "maximized", "minimized", "x", "y", "element",
// "parameters") and, under "context", the rendering-context attributes
// ("hardware", "depth", "stencil", "colorDepth", "antialiasing", "background",
// "vsync", "type"). Null means "the platform chooses".
class Window {
 public:
  // Throws std::runtime_error with SDL's reason when no window or renderer can be made.
  // The window is made once, with what its renderer needs (OpenGL or not), and is never
  // remade. The renderer's logical size starts as the window's size; the engine sets its own.
  // On X11, losing the connection to the X server from then on ends the process at once
  // with "Error : Lost the connection to display NAME" on standard output and status 255
  // (SIGPIPE is ignored from then on, unless a handler was installed for it).
  explicit Window(const nlohmann::json& attributes);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const nlohmann::json& attributes() const { return attributes_; }
  Renderer& renderer() { return *renderer_; }
  std::string title() const;
  int width() const;   // current window size in screen pixels
  int height() const;
  bool fullscreen() const;
  // Switches to the desktop-sized full screen, or back to a window.
  void setFullscreen(bool on);
  int frameRate() const;              // frames per second; 60 when unset or out of range
  std::uint32_t background() const;  // RGB of the context's "background"; black when unset
  void* handle() const { return handle_; }  // SDL_Window*

 private:
  nlohmann::json attributes_;
  void* handle_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace lime
