#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "flixel/FlxAnimationController.h"
#include "flixel/FlxFrame.h"
#include "flixel/FlxObject.h"

namespace openfl {
class BitmapData;
}

namespace flixel {

class FlxGraphic;

// An object with a picture: one frame of a sprite sheet drawn at its position with
// offset, origin, angle, scale, alpha, colour tint and flips. A sprite given no
// picture shows a 16x16 default one (loaded at its first draw).
class FlxSprite : public FlxObject {
 public:
  // Loads `simpleGraphic` (an asset path) when it is not empty.
  explicit FlxSprite(double x = 0, double y = 0, const std::string& simpleGraphic = "");
  ~FlxSprite() override;

  // Loads the asset `path` through FlxG::bitmap. With `animated` the picture is cut
  // into frames of frameWidth x frameHeight, row by row (frameWidth 0: the picture's
  // height, i.e. square frames; frameHeight 0: frameWidth); otherwise the whole
  // picture is one frame. A missing or broken image logs a line naming it and shows
  // a magenta placeholder of the frame size (16x16 when none is given).
  FlxSprite& loadGraphic(const std::string& path, bool animated = false, int frameWidth = 0, int frameHeight = 0,
                         bool unique = false, const std::string& key = "");
  // The same from a cached graphic (null: the placeholder, with a log line).
  FlxSprite& loadGraphic(FlxGraphic* graphic, bool animated = false, int frameWidth = 0, int frameHeight = 0);
  // A width x height picture filled with `color` (ARGB), shared with every sprite
  // that asks for the same size and colour unless `unique`.
  FlxSprite& makeGraphic(int width, int height, std::uint32_t color = 0xFFFFFFFF, bool unique = false,
                         const std::string& key = "");

  // Motion (FlxObject::update), then the animation.
  void update(double elapsed) override;
  // Draws the current frame through FlxG::camera; nothing when fully transparent or
  // off screen.
  void draw() override;
  // Drops the picture and the animations.
  void destroy() override;
  // True when the drawn picture (scale and angle included) is partly in the view.
  bool isOnScreen(const FlxCamera* camera = nullptr) const override;

  // Hitbox = |scale| * frame size, centred on the picture through `offset`; origin
  // at the frame centre.
  void updateHitbox();
  // offset = (frame size - hitbox size) / 2; with `adjustPosition` the position
  // moves by the offset too.
  void centerOffsets(bool adjustPosition = false);
  void centerOrigin();
  // Scales so the frame shows `newWidth` x `newHeight` pixels; a side of 0 keeps the
  // proportions. Call updateHitbox() after it to match the hitbox.
  void setGraphicSize(double newWidth = 0, double newHeight = 0);

  FlxGraphic* graphic() const { return graphic_; }
  // The picture's pixels (shared with the cache), or null before any load.
  openfl::BitmapData* pixels() const;
  // The frame shown now (frameIndex wrapped into the sheet); null with no frames.
  const FlxFrame* frame() const;
  // The drawn picture's box in the camera's view coordinates (before rotation).
  FlxRect getScreenBounds(const FlxCamera* camera = nullptr) const;

  std::vector<FlxFrame> frames;
  int numFrames = 0;
  int frameWidth = 0;
  int frameHeight = 0;
  FlxAnimationController animation{*this};

  // Pivot of rotation and scaling, relative to the frame's top-left.
  FlxPoint origin;
  // Subtracted from the position where the picture is drawn (the hitbox does not move).
  FlxPoint offset;
  // A negative side mirrors about the origin.
  FlxPoint scale{1, 1};
  double alpha = 1;
  std::uint32_t color = 0xFFFFFF;
  // A sprite drawn mirrored left to right (flipX, or scale.x below 0) draws from the
  // sheet's mirrored copy (FlxGraphic::mirror), which the bitmap cache makes right after
  // the first frame that needs it; that frame uses the renderer's slower flipped copy.
  bool flipX = false;
  bool flipY = false;
  // NOTE: drawing is nearest-neighbour throughout; kept for callers that set it.
  bool antialiasing = false;

 private:
  struct Placement {
    FlxRect rect;     // view coordinates
    FlxPoint origin;  // relative to rect's top-left
  };
  Placement placement(const FlxCamera& camera) const;
  void setGraphic(FlxGraphic* graphic);
  void cutFrames(int sheetWidth, int sheetHeight);

  FlxGraphic* graphic_ = nullptr;
  std::uint64_t graphicGeneration_ = 0;
};

}  // namespace flixel
