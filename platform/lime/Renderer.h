#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "lime/Texture.h"

namespace lime {

// A rectangle in logical pixels (the game's 800x600 area).
struct FRect {
  float x = 0, y = 0, w = 0, h = 0;
};

struct DrawOptions {
  double angle = 0;          // degrees, clockwise on screen, about the origin
  float originX = 0;         // rotation centre relative to the destination's top-left
  float originY = 0;
  bool flipX = false;
  bool flipY = false;
  std::uint32_t tint = 0xFFFFFF;  // RGB multiplied into the picture
  float alpha = 1;                // 0..1
};

// The SDL render driver a window is meant for, picked before the window is made: SDL
// destroys and remakes a window that an OpenGL renderer finds without the OpenGL flag
// or with other context attributes, and the player would see the first window flash.
struct RenderDriver {
  int index = -1;       // SDL's render driver index; -1 for the software renderer
  bool openGL = false;  // the window must be made with SDL_WINDOW_OPENGL

  // The accelerated driver SDL would pick (the SDL_RENDER_DRIVER hint when it names
  // one) when `hardware`, else the software renderer, which shows its frames without
  // OpenGL unless SDL_FRAMEBUFFER_ACCELERATION asks for it. When OpenGL is used, also
  // sets the context attributes its driver asks for, so that the window made next suits it.
  static RenderDriver pick(bool hardware);
};

// The window's 2D renderer, with a fixed logical size so that a resized window letterboxes.
//
// While the window's drawable size is the logical size, frames are drawn straight into
// the window. Otherwise (a resized or full-screen window) they are drawn into a texture
// of the logical size, which present() scales into the window with black bars; window
// positions map into it through toLogical(). The choice is made again at the start of
// every frame.
//
// A frame's background costs one pass at most: clear() only records its colour, and the
// fill is done by the next call that draws, reads or presents. Until then an opaque
// fillRect of the whole logical area just changes the colour, and an opaque draw that
// covers the whole area makes the fill unneeded.
class Renderer {
 public:
  // `window` is an SDL_Window* made for `driver`. Tries that driver, and falls back to
  // the software renderer, which draws into the window without OpenGL. Throws
  // std::runtime_error with SDL's reason when no renderer at all can be made.
  Renderer(void* window, RenderDriver driver, bool vsync, int logicalWidth, int logicalHeight);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Uploads width*height straight ARGB pixels (`argb` may be null: transparent). Bad
  // sizes, or a failure in SDL, give a texture that draws nothing and a log line.
  // Whether the picture is fully opaque is decided here (and at each upload).
  std::unique_ptr<Texture> createTexture(int width, int height, const std::uint32_t* argb);

  // Starts filling the whole logical area with an opaque colour (see above).
  void clear(std::uint32_t rgb);
  // Copies `src` (texture pixels; an empty rectangle means the whole texture) to `dst`
  // (logical pixels). Blended, unless the texture is fully opaque and drawn with alpha
  // 1: then its pixels replace the frame's, which on the software renderer costs about
  // half. A plain copy (unscaled, unturned, unflipped, at whole pixels) covers only the
  // texture's content rectangle and, at alpha 1, copies its opaque bands without
  // blending (see Texture). A texture of another (or a gone) renderer draws nothing.
  void draw(const Texture& texture, const FRect& src, const FRect& dst, const DrawOptions& options = {});
  // Blends a filled rectangle of straight ARGB colour over the frame.
  void fillRect(const FRect& rect, std::uint32_t argb);
  // Shows the frame in the window, scaled to fit with black bars when the window's
  // size is not the logical size.
  void present();

  // The drawing area in logical pixels, scaled to fit the window with bars (letterbox).
  void setLogicalSize(int width, int height);

  // The current frame at the logical size, as straight ARGB pixels (opaque). After
  // present() it is the frame just shown on the software renderer and while drawing
  // through the logical-size texture; a GPU renderer drawing straight to the window
  // keeps its shown frames only until the next one begins, so read before present().
  std::vector<std::uint32_t> readPixels(int& width, int& height);

  // Converts a position in window coordinates (as SDL reports the mouse) to logical
  // pixels, clamped to the logical area.
  void toLogical(float& x, float& y) const;

  bool software() const { return software_; }
  const std::string& name() const { return name_; }
  int logicalWidth() const { return logicalWidth_; }
  int logicalHeight() const { return logicalHeight_; }
  void* handle() const { return handle_; }  // SDL_Renderer*
  // True while frames go through the logical-size texture rather than straight to the window.
  bool drawsThroughTarget() const { return target_ != nullptr; }
  // Textures of this renderer that exist now.
  std::size_t textureCount() const { return textures_.size(); }
  // Tells renderers apart over the whole run, also one made where a destroyed one was.
  std::uint64_t id() const { return id_; }

 private:
  friend class Texture;
  void warmUp();
  void openFrame();
  void makeTarget();
  void dropTarget();
  void fillPending();
  bool coversFrame(const FRect& rect) const;
  // An unscaled copy of texture rows top..bottom (columns left, width w) to (x, y).
  void copyInBands(const Texture& texture, int left, int top, int w, int bottom, float x, float y);
  FRect letterbox() const;

  void* window_ = nullptr;   // SDL_Window*
  void* handle_ = nullptr;
  void* target_ = nullptr;   // SDL_Texture* of the logical size, while the window has another size
  bool targetRefused_ = false;  // the renderer could not make one: draw to the window unscaled
  bool frameOpen_ = false;      // openFrame() ran since the last present()
  bool clearPending_ = false;
  std::uint32_t clearColor_ = 0;  // RGB
  bool software_ = false;
  std::string name_;
  int logicalWidth_ = 0;
  int logicalHeight_ = 0;
  std::uint64_t id_ = 0;
  std::unordered_set<Texture*> textures_;
};

}  // namespace lime
