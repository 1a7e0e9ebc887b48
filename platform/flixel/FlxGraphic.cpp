/*
 * Keeps a texture and a mirrored copy in step with a bitmap by comparing version numbers instead
 * of pixels. Both are made on demand: texture() creates or re-uploads as needed, and makeMirror()
 * redraws the copy only when the bitmap has moved on. The mirror is itself a FlxGraphic, so it
 * manages its own texture the same way.
 */
#include "flixel/FlxGraphic.h"

#include <algorithm>
#include <cstddef>

#include "lime/Renderer.h"
#include "lime/Texture.h"

namespace flixel {
namespace {

// Both bitmaps must have the same size, since the source's width sets the row step in each. Pixel
// x lands at width - 1 - x, so a row a b c d becomes d c b a.
void mirrorRows(const openfl::BitmapData& from, openfl::BitmapData& to) {
  const std::uint32_t* source = from.pixels().data();
  std::uint32_t* target = to.writablePixels();
  const std::size_t width = std::size_t(from.width());
  for (int y = 0; y < from.height(); ++y) {
    const std::uint32_t* row = source + std::size_t(y) * width;
    std::reverse_copy(row, row + width, target + std::size_t(y) * width);
  }
}

}  // namespace

FlxGraphic::FlxGraphic(std::string key, std::shared_ptr<openfl::BitmapData> bitmap, bool persist)
    : persist(persist), key_(std::move(key)), bitmap_(std::move(bitmap)) {}

// Defined here because destroying texture_ needs the full lime::Texture type, which the header
// only declares.
FlxGraphic::~FlxGraphic() = default;

lime::Texture* FlxGraphic::texture(lime::Renderer& renderer) {
  if (!bitmap_ || bitmap_->width() <= 0 || bitmap_->height() <= 0) return nullptr;
  // A texture the renderer refused stays as it is until the picture changes size.
  const bool stale = texture_ == nullptr || rendererId_ != renderer.id() || madeWidth_ != bitmap_->width() ||
                     madeHeight_ != bitmap_->height();
  if (stale) {
    texture_ = renderer.createTexture(bitmap_->width(), bitmap_->height(), bitmap_->pixels().data());
    rendererId_ = renderer.id();
    madeWidth_ = bitmap_->width();
    madeHeight_ = bitmap_->height();
  } else if (uploadedVersion_ != bitmap_->version()) {
    // With the renderer and size unchanged, the existing texture can take the new pixels in place.
    texture_->upload(bitmap_->pixels().data());
  }
  uploadedVersion_ = bitmap_->version();
  return texture_.get();
}

void FlxGraphic::dumpTexture() {
  texture_.reset();
  rendererId_ = 0;
  // Only textures go; the mirror's pixels stay current, so mirror() still returns it.
  if (mirror_) mirror_->dumpTexture();
}

FlxGraphic* FlxGraphic::mirror() const {
  if (!mirror_ || !bitmap_ || mirroredVersion_ != bitmap_->version()) return nullptr;
  return mirror_.get();
}

FlxGraphic* FlxGraphic::makeMirror(lime::Renderer* renderer) {
  // Cleared before the checks, so a request for an empty picture is dropped too.
  mirrorRequested = false;
  if (!bitmap_ || bitmap_->width() <= 0 || bitmap_->height() <= 0) return nullptr;
  if (mirror() == nullptr) {
    // A mirror of the right size is redrawn in place, so pointers to it stay valid; a change of
    // size replaces the object.
    const bool fits = mirror_ && mirror_->width() == width() && mirror_->height() == height();
    if (!fits) {
      mirror_ = std::make_unique<FlxGraphic>(key_ + "#mirrored",
                                             std::make_shared<openfl::BitmapData>(width(), height(), true, 0));
    }
    mirrorRows(*bitmap_, *mirror_->bitmap_);
    mirroredVersion_ = bitmap_->version();
  }
  if (renderer != nullptr) mirror_->texture(*renderer);
  return mirror_.get();
}

}  // namespace flixel
