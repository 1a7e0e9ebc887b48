/*
 * Cuts a picture into frames and draws the current one through a camera. Every load ends in the
 * FlxGraphic* overload of loadGraphic(), which takes the graphic, cuts the sheet and resets
 * hitbox, origin and frame index. placement() supplies the box for drawing, bounds and the
 * visibility test alike. graphic_ is only meaningful together with graphicGeneration_: once the
 * bitmap cache's generation has moved on, the pointer must not be dereferenced, and draw() loads
 * the default graphic instead.
 */
#include "flixel/FlxSprite.h"

#include <algorithm>
#include <cmath>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGraphic.h"
#include "lime/Log.h"

namespace flixel {
namespace {

constexpr int PLACEHOLDER_SIZE = 16;

// One axis of the drawn box: its start and length in view pixels and the origin's
// place inside it. A negative scale mirrors the frame about the origin.
struct Span {
  double start = 0;
  double length = 0;
  double origin = 0;
};

// Keeps the origin point fixed at position + origin while the frame scales around it. Position 10,
// frame 100, origin 25, scale 2: start -15, length 200, origin 50 inside the box. With scale -2
// the far side leads: start -115, origin 150.
Span placeAxis(double position, double frameSize, double origin, double scale) {
  const double s = std::abs(scale);
  const double start = scale >= 0 ? position + origin - origin * s : position + origin - (frameSize - origin) * s;
  return {start, frameSize * s, position + origin - start};
}

}  // namespace

FlxSprite::FlxSprite(double x, double y, const std::string& simpleGraphic) : FlxObject(x, y) {
  if (!simpleGraphic.empty()) loadGraphic(simpleGraphic);
}

FlxSprite::~FlxSprite() { setGraphic(nullptr); }

FlxSprite& FlxSprite::loadGraphic(const std::string& path, bool animated, int frameW, int frameH, bool unique,
                                  const std::string& key) {
  if (FlxGraphic* loaded = FlxG::bitmap.fromAssetKey(path, unique, key)) {
    return loadGraphic(loaded, animated, frameW, frameH);
  }
  lime::trace("flixel/FlxSprite", __LINE__, "Cannot load image \"" + path + "\"; showing a placeholder.");
  const int w = frameW > 0 ? frameW : PLACEHOLDER_SIZE;
  // Follows the square-frame rule of the real load: an animated request with width 32 and no
  // height gets 32x32, a plain one 32x16.
  const int h = frameH > 0 ? frameH : (animated && frameW > 0 ? frameW : PLACEHOLDER_SIZE);
  return loadGraphic(FlxG::bitmap.placeholder(w, h), animated, w, h);
}

FlxSprite& FlxSprite::loadGraphic(FlxGraphic* loaded, bool animated, int frameW, int frameH) {
  if (loaded == nullptr) {
    lime::trace("flixel/FlxSprite", __LINE__, "No graphic given; showing a placeholder.");
    loaded = FlxG::bitmap.placeholder(PLACEHOLDER_SIZE, PLACEHOLDER_SIZE);
  }
  setGraphic(loaded);
  const int sheetW = loaded->width();
  const int sheetH = loaded->height();
  if (!animated) {
    frameW = sheetW;
    frameH = sheetH;
  } else {
    // A 128x32 sheet with no sizes given yields 32x32 frames, four of them. Sizes beyond the sheet
    // are cut down to it, so at least one frame still fits.
    frameW = std::min(frameW > 0 ? frameW : sheetH, sheetW);
    frameH = std::min(frameH > 0 ? frameH : frameW, sheetH);
  }
  frameWidth = std::max(frameW, 0);
  frameHeight = std::max(frameH, 0);
  cutFrames(sheetW, sheetH);
  setSize(frameWidth, frameHeight);
  centerOrigin();
  animation.frameIndex = 0;
  return *this;
}

// Integer division drops partial cells: a sheet 100 wide with frames of 32 gives 3 columns and
// ignores the last 4 pixels. An empty frame size leaves no frames, and frame() then returns null.
void FlxSprite::cutFrames(int sheetW, int sheetH) {
  frames.clear();
  if (frameWidth > 0 && frameHeight > 0) {
    const int columns = sheetW / frameWidth;
    const int rows = sheetH / frameHeight;
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        frames.push_back({FlxRect(column * frameWidth, row * frameHeight, frameWidth, frameHeight)});
      }
    }
  }
  numFrames = static_cast<int>(frames.size());
}

FlxSprite& FlxSprite::makeGraphic(int w, int h, std::uint32_t fill, bool unique, const std::string& key) {
  return loadGraphic(FlxG::bitmap.create(w, h, fill, unique, key));
}

// Moves this sprite's use count from the old graphic to the new one. Setting the same graphic
// again must not count twice, but after a cache reset an equal address may be a new graphic, so it
// is counted afresh.
void FlxSprite::setGraphic(FlxGraphic* next) {
  // After a cache reset the old pointer is gone: forget it without touching it.
  const bool current = graphicGeneration_ == FlxG::bitmap.generation();
  if (next == graphic_ && current) return;
  if (graphic_ != nullptr && current) --graphic_->useCount;
  graphic_ = next;
  graphicGeneration_ = FlxG::bitmap.generation();
  if (graphic_ != nullptr) ++graphic_->useCount;
}

void FlxSprite::update(double elapsed) {
  FlxObject::update(elapsed);
  animation.update(elapsed);
}

FlxSprite::Placement FlxSprite::placement(const FlxCamera& camera) const {
  const FlxPoint at = getScreenPosition(&camera) - offset;
  const Span h = placeAxis(at.x, frameWidth, origin.x, scale.x);
  const Span v = placeAxis(at.y, frameHeight, origin.y, scale.y);
  return {FlxRect(h.start, v.start, h.length, v.length), FlxPoint(h.origin, v.origin)};
}

void FlxSprite::draw() {
  if (graphic_ == nullptr || graphicGeneration_ != FlxG::bitmap.generation()) {
    loadGraphic(FlxG::bitmap.defaultGraphic());
  }
  const FlxFrame* shown = frame();
  FlxCamera* camera = FlxG::camera;
  if (shown == nullptr || camera == nullptr || alpha <= 0) return;
  const Placement place = placement(*camera);
  lime::DrawOptions options;
  options.angle = angle;
  options.originX = float(place.origin.x);
  options.originY = float(place.origin.y);
  // A flip and a negative scale cancel each other out.
  options.flipY = flipY != (scale.y < 0);
  options.tint = color & 0xFFFFFF;
  options.alpha = float(std::min(alpha, 1.0));
  FlxGraphic* picture = graphic_;
  FlxRect source = shown->frame;
  if (flipX != (scale.x < 0)) {
    // A mirrored frame is a plain copy; until the mirror exists, SDL flips it.
    if (FlxGraphic* mirrored = graphic_->mirror()) {
      picture = mirrored;
      // The mirror reverses the whole sheet, so the cell moves as well: in a sheet 128 wide, a
      // 32-wide frame at x 32 is found at 64.
      source.x = graphic_->width() - source.x - source.width;
    } else {
      options.flipX = true;
      FlxG::bitmap.requestMirror(*graphic_);
    }
  }
  camera->drawFrame(*picture, source, place.rect, options);
}

void FlxSprite::destroy() {
  animation.destroyAnimations();
  setGraphic(nullptr);
  frames.clear();
  numFrames = 0;
  FlxObject::destroy();
}

FlxRect FlxSprite::getScreenBounds(const FlxCamera* camera) const {
  if (camera == nullptr) camera = FlxG::camera;
  if (camera == nullptr) return {x - offset.x, y - offset.y, double(frameWidth), double(frameHeight)};
  return placement(*camera).rect;
}

bool FlxSprite::isOnScreen(const FlxCamera* camera) const {
  if (camera == nullptr) camera = FlxG::camera;
  if (camera == nullptr) return false;
  FlxRect box = placement(*camera).rect;
  if (angle != 0) {
    // Any rotation about a point inside the box stays within the circle through its corners.
    const double radius = std::hypot(box.width, box.height);
    // Grows the box by its diagonal on each side (30x40 gives 50), which errs towards visible for
    // a rotated sprite near the edge.
    box = {box.x - radius, box.y - radius, box.width + 2 * radius, box.height + 2 * radius};
  }
  return camera->containsViewRect(box);
}

// Frame 100 at scale 2 gives width 200 and offset -50. At position 0 the centred origin then makes
// placeAxis() start at 50 + 50 - 100 = 0, so picture and hitbox coincide; this relies on the
// centerOrigin() call.
void FlxSprite::updateHitbox() {
  setSize(std::abs(scale.x) * frameWidth, std::abs(scale.y) * frameHeight);
  offset.set(-0.5 * (width - frameWidth), -0.5 * (height - frameHeight));
  centerOrigin();
}

void FlxSprite::centerOffsets(bool adjustPosition) {
  offset.set((frameWidth - width) * 0.5, (frameHeight - height) * 0.5);
  // Adding the offset to the position cancels its subtraction in placement(), so the picture is
  // drawn where a zero offset would have put it.
  if (adjustPosition) {
    x += offset.x;
    y += offset.y;
  }
}

void FlxSprite::centerOrigin() { origin.set(frameWidth * 0.5, frameHeight * 0.5); }

void FlxSprite::setGraphicSize(double newWidth, double newHeight) {
  if ((newWidth <= 0 && newHeight <= 0) || frameWidth <= 0 || frameHeight <= 0) return;
  const double sx = newWidth / frameWidth;
  const double sy = newHeight / frameHeight;
  // A side of 0 or less borrows the other side's factor: a 50x100 frame with newWidth 100 and no
  // height gets scale 2 on both axes.
  scale.set(newWidth > 0 ? sx : sy, newHeight > 0 ? sy : sx);
}

openfl::BitmapData* FlxSprite::pixels() const {
  if (graphic_ == nullptr || graphicGeneration_ != FlxG::bitmap.generation()) return nullptr;
  return graphic_->bitmap();
}

const FlxFrame* FlxSprite::frame() const {
  if (frames.empty()) return nullptr;
  const int n = static_cast<int>(frames.size());
  // C++ % keeps the sign, hence the second wrap: with 4 frames, index -1 shows frame 3 and 5 shows
  // frame 1.
  const int index = ((animation.frameIndex % n) + n) % n;
  return &frames[static_cast<std::size_t>(index)];
}

}  // namespace flixel
