#include "lime/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

#include "lime/Renderer.h"

namespace lime {

Texture::Texture(Renderer* owner, void* handle, int width, int height)
    : owner_(owner), handle_(handle), width_(width), height_(height) {}

Texture::~Texture() {
  if (!owner_) return;
  owner_->textures_.erase(this);
  if (handle_) SDL_DestroyTexture(static_cast<SDL_Texture*>(handle_));
}

void Texture::upload(const std::uint32_t* argb) {
  if (!owner_ || !handle_ || !argb) return;
  SDL_UpdateTexture(static_cast<SDL_Texture*>(handle_), nullptr, argb, width_ * 4);
  const std::uint32_t* end = argb + static_cast<std::size_t>(width_) * height_;
  opaque_ = std::all_of(argb, end, [](std::uint32_t pixel) { return pixel >= 0xFF000000u; });
}

}  // namespace lime
