#include "flixel/FlxGraphic.h"

#include "lime/Renderer.h"
#include "lime/Texture.h"

namespace flixel {

FlxGraphic::FlxGraphic(std::string key, std::shared_ptr<openfl::BitmapData> bitmap, bool persist)
    : persist(persist), key_(std::move(key)), bitmap_(std::move(bitmap)) {}

FlxGraphic::~FlxGraphic() = default;

lime::Texture* FlxGraphic::texture(lime::Renderer& renderer) {
  if (!bitmap_ || bitmap_->width() <= 0 || bitmap_->height() <= 0) return nullptr;
  // A texture the renderer refused stays as it is until the picture changes size.
  const bool stale = texture_ == nullptr || renderer_ != &renderer || madeWidth_ != bitmap_->width() ||
                     madeHeight_ != bitmap_->height();
  if (stale) {
    texture_ = renderer.createTexture(bitmap_->width(), bitmap_->height(), bitmap_->pixels().data());
    renderer_ = &renderer;
    madeWidth_ = bitmap_->width();
    madeHeight_ = bitmap_->height();
  } else if (uploadedVersion_ != bitmap_->version()) {
    texture_->upload(bitmap_->pixels().data());
  }
  uploadedVersion_ = bitmap_->version();
  return texture_.get();
}

void FlxGraphic::dumpTexture() {
  texture_.reset();
  renderer_ = nullptr;
}

}  // namespace flixel
