#pragma once
#include <array>
#include <cstddef>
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
  // The smallest rectangle holding every pixel of the last upload that is not fully
  // transparent, in texture pixels; empty (w or h 0) when there is none. A plain copy
  // draws only this part: the rest would change no pixel.
  void content(int& x, int& y, int& w, int& h) const;
  // Bands of whole rows that are fully opaque (at least MIN_OPAQUE_ROWS high, at most
  // MAX_OPAQUE_BANDS of them, top first): a plain copy of a picture that is not opaque
  // throughout still copies these without blending.
  static constexpr int MIN_OPAQUE_ROWS = 8;
  static constexpr int MAX_OPAQUE_BANDS = 16;
  struct Rows {
    int top = 0;
    int bottom = 0;  // exclusive
  };
  int opaqueBandCount() const { return opaqueBandCount_; }
  const Rows& opaqueBand(int i) const { return opaqueBands_[static_cast<std::size_t>(i)]; }
  // Replaces the whole picture with `argb` (width*height straight ARGB pixels).
  void upload(const std::uint32_t* argb);

 private:
  friend class Renderer;
  Texture(Renderer* owner, void* handle, int width, int height);
  void measure(const std::uint32_t* argb);
  Renderer* owner_ = nullptr;
  void* handle_ = nullptr;  // SDL_Texture*
  int width_ = 0;
  int height_ = 0;
  bool opaque_ = false;
  int contentLeft_ = 0;  // the content rectangle: [left, right) x [top, bottom)
  int contentTop_ = 0;
  int contentRight_ = 0;
  int contentBottom_ = 0;
  std::array<Rows, MAX_OPAQUE_BANDS> opaqueBands_{};
  int opaqueBandCount_ = 0;
  mutable bool blending_ = true;  // the blend mode SDL has for it (set as drawn)
};

}  // namespace lime
