#include "lime/Texture.h"

#include <SDL.h>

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
}

}  // namespace lime
