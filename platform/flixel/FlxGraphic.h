#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "openfl/BitmapData.h"

namespace lime {
class Renderer;
class Texture;
}  // namespace lime

namespace flixel {

// A picture known to the bitmap cache: its pixels, its cache key and a texture made
// from the pixels (by the cache when the picture is cached while a game runs, else at
// the first draw) and uploaded again whenever they change.
class FlxGraphic {
 public:
  FlxGraphic(std::string key, std::shared_ptr<openfl::BitmapData> bitmap, bool persist = false);
  ~FlxGraphic();
  FlxGraphic(const FlxGraphic&) = delete;
  FlxGraphic& operator=(const FlxGraphic&) = delete;
  FlxGraphic(FlxGraphic&&) = delete;
  FlxGraphic& operator=(FlxGraphic&&) = delete;

  const std::string& key() const { return key_; }
  openfl::BitmapData* bitmap() const { return bitmap_.get(); }
  const std::shared_ptr<openfl::BitmapData>& sharedBitmap() const { return bitmap_; }
  int width() const { return bitmap_ ? bitmap_->width() : 0; }
  int height() const { return bitmap_ ? bitmap_->height() : 0; }

  // The texture of the current pixels on `renderer`: made on first use (or when the
  // renderer changes), uploaded again when the bitmap's version() has moved on.
  // Null when the picture is empty.
  lime::Texture* texture(lime::Renderer& renderer);
  // Drops the texture (the mirrored copy's too); the next draw makes it anew.
  void dumpTexture();

  // The picture mirrored left to right, so that a left-facing sprite is a plain copy
  // (SDL's flipped copy costs far more): frame (x, y, w, h) of this picture is frame
  // (width() - x - w, y, w, h) of the mirror. Null until makeMirror() has made it for
  // the current pixels. Owned by this graphic, freed with it.
  FlxGraphic* mirror() const;
  // Makes the mirrored copy, or brings it up to date with the pixels, with its texture
  // on `renderer` when given. Allocates: call it at load or between frames.
  FlxGraphic* makeMirror(lime::Renderer* renderer);

  // Kept by FlxBitmapCache::clearCache (the mouse cursor, the default pictures).
  bool persist = false;
  // Number of objects showing this graphic; clearCache keeps graphics in use.
  int useCount = 0;
  // Set by FlxBitmapCache::requestMirror: makeRequestedMirrors() makes the mirror.
  bool mirrorRequested = false;

 private:
  std::string key_;
  std::shared_ptr<openfl::BitmapData> bitmap_;
  std::unique_ptr<lime::Texture> texture_;
  std::uint64_t rendererId_ = 0;  // lime::Renderer::id() of the texture's renderer
  std::uint64_t uploadedVersion_ = 0;
  int madeWidth_ = 0;
  int madeHeight_ = 0;
  std::unique_ptr<FlxGraphic> mirror_;
  std::uint64_t mirroredVersion_ = 0;
};

}  // namespace flixel
