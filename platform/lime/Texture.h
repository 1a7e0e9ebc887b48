#pragma once
#include <cstdint>

namespace lime {

class Renderer;

// A picture uploaded to the renderer. Made only by Renderer::createTexture; it
// stays safe to hold after its renderer is gone (it then draws nothing).
class Texture {
 public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // True when every pixel of the last upload was fully opaque, so the renderer copies
  // it without blending (unless it is drawn with alpha below 1).
  bool opaque() const { return opaque_; }
  // Replaces the whole picture with `argb` (width*height straight ARGB pixels).
  void upload(const std::uint32_t* argb);

 private:
  friend class Renderer;
  Texture(Renderer* owner, void* handle, int width, int height);
  Renderer* owner_ = nullptr;
  void* handle_ = nullptr;  // SDL_Texture*
  int width_ = 0;
  int height_ = 0;
  bool opaque_ = false;
  mutable bool blending_ = true;  // the blend mode SDL has for it (set as drawn)
};

}  // namespace lime
