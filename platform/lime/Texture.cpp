/*
 * Owns an SDL texture on behalf of a renderer and records which parts of its pixels are opaque or
 * visible. Each upload sends the pixels to SDL and then measures the same buffer, so the
 * measurements follow the latest picture.
 */
#include "lime/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "lime/Renderer.h"

namespace lime {

Texture::Texture(Renderer* owner, void* handle, int width, int height)
    : owner_(owner), handle_(handle), width_(width), height_(height) {}

// With no owner, neither the owner's set nor the SDL handle is touched.
Texture::~Texture() {
  if (!owner_) return;
  owner_->textures_.erase(this);
  if (handle_) SDL_DestroyTexture(static_cast<SDL_Texture*>(handle_));
}

void Texture::upload(const std::uint32_t* argb) {
  if (!owner_ || !handle_ || !argb) return;
  // The pitch is in bytes, four per pixel, with rows tightly packed.
  SDL_UpdateTexture(static_cast<SDL_Texture*>(handle_), nullptr, argb, width_ * 4);
  measure(argb);
}

// Opacity, the content rectangle and the opaque bands of `argb`.
void Texture::measure(const std::uint32_t* argb) {
  const auto visible = [](std::uint32_t pixel) { return pixel >= 0x01000000u; };
  const auto solid = [](std::uint32_t pixel) { return pixel >= 0xFF000000u; };
  opaque_ = width_ > 0 && height_ > 0;
  contentLeft_ = width_;
  contentTop_ = height_;
  contentRight_ = 0;
  contentBottom_ = 0;
  opaqueBandCount_ = 0;
  int bandTop = -1;  // first row of the opaque run going on
  // The extra pass at height_ reads no pixels; it closes a band that reaches the last row.
  for (int y = 0; y <= height_; ++y) {
    const std::uint32_t* row = argb + static_cast<std::size_t>(y) * width_;
    const bool rowSolid = y < height_ && std::all_of(row, row + width_, solid);
    if (rowSolid && bandTop < 0) bandTop = y;
    if (!rowSolid && bandTop >= 0) {
      // Short runs are skipped, and once the array is full later bands are dropped.
      if (y - bandTop >= MIN_OPAQUE_ROWS && opaqueBandCount_ < MAX_OPAQUE_BANDS)
        opaqueBands_[static_cast<std::size_t>(opaqueBandCount_++)] = {bandTop, y};
      bandTop = -1;
    }
    if (y == height_) break;
    if (!rowSolid) opaque_ = false;
    const std::uint32_t* first = std::find_if(row, row + width_, visible);
    if (first == row + width_) continue;
    // base() is one past the last visible pixel: columns 2 to 5 visible give left 2, right 6.
    const std::uint32_t* last = std::find_if(std::make_reverse_iterator(row + width_), std::make_reverse_iterator(row),
                                             visible).base();
    contentLeft_ = std::min(contentLeft_, int(first - row));
    contentRight_ = std::max(contentRight_, int(last - row));
    contentTop_ = std::min(contentTop_, y);
    contentBottom_ = y + 1;
  }
  // Nothing visible: the content becomes an empty rectangle at 0, 0.
  if (contentRight_ == 0) contentLeft_ = contentTop_ = 0;
}

void Texture::content(int& x, int& y, int& w, int& h) const {
  x = contentLeft_;
  y = contentTop_;
  w = std::max(contentRight_ - contentLeft_, 0);
  h = std::max(contentBottom_ - contentTop_, 0);
}

}  // namespace lime
