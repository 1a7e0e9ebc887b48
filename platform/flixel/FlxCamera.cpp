/*
 * Moves a view over the world, converts positions between world, view and screen, and passes
 * visible pictures to the renderer. On each update with a target, the follow methods aim
 * scrollTarget_ and applyLerp() eases scroll toward it; the bounds are applied last, target or
 * not. settled_ keeps the resulting scroll, so the next update can notice one changed from
 * outside. beginDraw() must come before the draw calls, which do nothing until it has stored a
 * renderer. Zoom works about the centre of the camera's box in both directions of the conversion.
 */
#include "flixel/FlxCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "flixel/FlxG.h"
#include "flixel/FlxGraphic.h"
#include "flixel/FlxObject.h"

namespace flixel {
namespace {

// Gives the zone in view coordinates, where (0, 0) is the view's unzoomed top-left. In a 1280 x
// 720 view PLATFORMER gives a 160 x 240 zone at (560, 180), raised by a quarter of its height from
// the centred 240; TOPDOWN gives a square of side 320.
FlxRect styleDeadzone(FlxCameraFollowStyle style, double width, double height, const FlxObject* target) {
  switch (style) {
    case FlxCameraFollowStyle::LOCKON: {
      const double w = target != nullptr ? target->width : 0;
      const double h = target != nullptr ? target->height : 0;
      return {(width - w) / 2, (height - h) / 2 - h * 0.25, w, h};
    }
    case FlxCameraFollowStyle::PLATFORMER: {
      const double w = width / 8;
      const double h = height / 3;
      return {(width - w) / 2, (height - h) / 2 - h * 0.25, w, h};
    }
    case FlxCameraFollowStyle::TOPDOWN:
    case FlxCameraFollowStyle::TOPDOWN_TIGHT: {
      const double side = std::max(width, height) / (style == FlxCameraFollowStyle::TOPDOWN ? 4 : 8);
      return {(width - side) / 2, (height - side) / 2, side, side};
    }
    // The whole view serves the remaining styles. SCREEN_BY_SCREEN does not use its size, but
    // needs some zone to be set, since updateFollow() tests for a missing one first.
    default:
      return {0, 0, width, height};
  }
}

}  // namespace

FlxCamera::FlxCamera(double x, double y, int width, int height, double zoom)
    : x(x), y(y), width(width > 0 ? width : FlxG::width), height(height > 0 ? height : FlxG::height), zoom(zoom) {}

void FlxCamera::update(double elapsed) {
  // A scroll moved by hand since the last update is where following starts from.
  if (scroll != settled_) scrollTarget_ = scroll;
  if (target != nullptr) {
    updateFollow();
    applyLerp(elapsed);
  }
  bindScrollPos();
  settled_ = scroll;
}

void FlxCamera::follow(FlxObject* newTarget, FlxCameraFollowStyle newStyle, double lerp) {
  target = newTarget;
  style = newStyle;
  followLerp = lerp;
  scrollTarget_ = scroll;
  if (newStyle == FlxCameraFollowStyle::NO_DEAD_ZONE) {
    deadzone.reset();
  } else {
    // The zone is worked out once, from the sizes at this moment; a later change of the camera's
    // or target's size does not alter it.
    deadzone = styleDeadzone(newStyle, width, height, newTarget);
  }
}

void FlxCamera::updateFollow() {
  if (!deadzone) {
    const FlxPoint mid = target->getMidpoint() + targetOffset;
    scrollTarget_.set(mid.x - width * 0.5, mid.y - height * 0.5);
  } else if (style == FlxCameraFollowStyle::SCREEN_BY_SCREEN) {
    followScreenByScreen();
  } else {
    followDeadzone(*deadzone);
  }
}

// The scroll moves just enough to bring the target's box back inside the zone.
void FlxCamera::followDeadzone(const FlxRect& zone) {
  const double tx = target->x + targetOffset.x;
  const double ty = target->y + targetOffset.y;
  // With a zone at x = 560, 160 wide, and a target at 800, 40 wide, a scroll from 120 to 240 is
  // left alone and any other moves to the nearer end. The max comes last, so a target wider than
  // the zone is lined up by its right edge.
  scrollTarget_.x = std::min(scrollTarget_.x, tx - zone.x);
  scrollTarget_.x = std::max(scrollTarget_.x, tx + target->width - zone.x - zone.width);
  scrollTarget_.y = std::min(scrollTarget_.y, ty - zone.y);
  scrollTarget_.y = std::max(scrollTarget_.y, ty + target->height - zone.y - zone.height);
}

void FlxCamera::followScreenByScreen() {
  const double tx = target->x + targetOffset.x;
  const double ty = target->y + targetOffset.y;
  const double left = scrollTarget_.x + viewMarginX();
  const double top = scrollTarget_.y + viewMarginY();
  // The view turns only once the target's whole box is past an edge, and by at most one screen per
  // axis in an update, so a distant target is reached over several updates.
  if (tx >= left + viewWidth()) {
    scrollTarget_.x += viewWidth();
  } else if (tx + target->width < left) {
    scrollTarget_.x -= viewWidth();
  }
  if (ty >= top + viewHeight()) {
    scrollTarget_.y += viewHeight();
  } else if (ty + target->height < top) {
    scrollTarget_.y -= viewHeight();
  }
}

void FlxCamera::applyLerp(double elapsed) {
  const double lerp = std::clamp(followLerp, 0.0, 1.0);
  // A full lerp jumps at once, even when no time has passed: pow(0, 0) is 1, so the formula below
  // would not move at all.
  if (lerp >= 1) {
    scroll = scrollTarget_;
    return;
  }
  // The share per 1/60 s compounded over the step, so the speed does not depend on the step length.
  const double share = 1 - std::pow(1 - lerp, elapsed * 60);
  // With a lerp of 0.1, a step of 1/30 s covers 1 - 0.9 * 0.9 = 0.19 of the way, just as two steps
  // of 1/60 s do.
  scroll.x += (scrollTarget_.x - scroll.x) * share;
  scroll.y += (scrollTarget_.y - scroll.y) * share;
}

void FlxCamera::snapToTarget() {
  if (target != nullptr) updateFollow();
  scroll = scrollTarget_;
  bindScrollPos();
  // Recording the new scroll keeps the next update from taking this jump for a move by hand.
  settled_ = scroll;
  scrollTarget_ = scroll;
}

// Only scroll is changed here; the next update finds it different from settled_, follows on from
// it and applies the bounds.
void FlxCamera::focusOn(const FlxPoint& point) { scroll.set(point.x - width * 0.5, point.y - height * 0.5); }

void FlxCamera::setScrollBounds(std::optional<double> minX, std::optional<double> maxX, std::optional<double> minY,
                                std::optional<double> maxY) {
  minScrollX = minX;
  maxScrollX = maxX;
  minScrollY = minY;
  maxScrollY = maxY;
  bindScrollPos();
}

void FlxCamera::setScrollBoundsRect(double bx, double by, double bw, double bh, bool updateWorld) {
  if (updateWorld) FlxG::worldBounds.set(bx, by, bw, bh);
  setScrollBounds(bx, bx + bw, by, by + bh);
}

void FlxCamera::bindScrollPos() {
  // The maximum is applied before the minimum, so the minimum wins when the bounds are narrower
  // than the view: with bounds 0 to 1000, a width of 1280 and no margin, the scroll goes to -280
  // and then back to 0.
  if (maxScrollX) scroll.x = std::min(scroll.x, *maxScrollX - width + viewMarginX());
  if (minScrollX) scroll.x = std::max(scroll.x, *minScrollX - viewMarginX());
  if (maxScrollY) scroll.y = std::min(scroll.y, *maxScrollY - height + viewMarginY());
  if (minScrollY) scroll.y = std::max(scroll.y, *minScrollY - viewMarginY());
}

void FlxCamera::reset() {
  scroll.set(0, 0);
  scrollTarget_.set(0, 0);
  settled_.set(0, 0);
  target = nullptr;
  style = FlxCameraFollowStyle::LOCKON;
  followLerp = 1;
  deadzone.reset();
  targetOffset.set(0, 0);
  zoom = 1;
  bgColor = DEFAULT_BG_COLOR;
  minScrollX.reset();
  maxScrollX.reset();
  minScrollY.reset();
  maxScrollY.reset();
}

bool FlxCamera::containsViewRect(const FlxRect& rect) const {
  const double mx = viewMarginX();
  const double my = viewMarginY();
  return rect.x + rect.width > mx && rect.x < width - mx && rect.y + rect.height > my && rect.y < height - my;
}

FlxPoint FlxCamera::viewToScreen(const FlxPoint& view) const {
  const double z = safeZoom();
  // At zoom 2 in a camera 1280 wide at x = 0, view x 740 lies 100 right of the centre and lands at
  // 640 + 200 = 840. screenToView() undoes this with the same zoom value.
  return {x + (view.x - width * 0.5) * z + width * 0.5, y + (view.y - height * 0.5) * z + height * 0.5};
}

FlxPoint FlxCamera::screenToView(const FlxPoint& screen) const {
  const double z = safeZoom();
  return {(screen.x - x - width * 0.5) / z + width * 0.5, (screen.y - y - height * 0.5) / z + height * 0.5};
}

FlxPoint FlxCamera::worldToScreen(const FlxPoint& world, const FlxPoint& scrollFactor) const {
  // A scroll factor of 0 pins a point to the view, and 0.5 lets it move at half the camera's
  // speed.
  return viewToScreen({world.x - scroll.x * scrollFactor.x, world.y - scroll.y * scrollFactor.y});
}

FlxPoint FlxCamera::screenToWorld(const FlxPoint& screen, const FlxPoint& scrollFactor) const {
  const FlxPoint view = screenToView(screen);
  return {view.x + scroll.x * scrollFactor.x, view.y + scroll.y * scrollFactor.y};
}

void FlxCamera::beginDraw(lime::Renderer& renderer) {
  // Only a pointer is kept, so the renderer must outlive the draw calls that follow.
  renderer_ = &renderer;
  if ((bgColor >> 24) != 0) {
    renderer.fillRect({float(x), float(y), float(width), float(height)}, bgColor);
  }
}

FlxRect FlxCamera::screenBounds(const lime::FRect& dst, const lime::DrawOptions& options) const {
  if (options.angle == 0) return {dst.x, dst.y, dst.w, dst.h};
  const double radians = options.angle * std::numbers::pi / 180;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const double ox = dst.x + options.originX;
  const double oy = dst.y + options.originY;
  // Starting from the pivot can make the box larger than the turned picture when the pivot lies
  // outside it. That may let an unseen picture through but does not hide a visible one.
  double minX = ox, maxX = ox, minY = oy, maxY = oy;
  for (const auto& [cx, cy] : {std::pair{dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x, dst.y + dst.h},
                               {dst.x + dst.w, dst.y + dst.h}}) {
    const double rx = ox + (cx - ox) * c - (cy - oy) * s;
    const double ry = oy + (cx - ox) * s + (cy - oy) * c;
    minX = std::min(minX, rx);
    maxX = std::max(maxX, rx);
    minY = std::min(minY, ry);
    maxY = std::max(maxY, ry);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

bool FlxCamera::place(const FlxRect& view, lime::DrawOptions& options, lime::FRect& dst) const {
  if (renderer_ == nullptr || view.width <= 0 || view.height <= 0) return false;
  const double z = safeZoom();
  FlxPoint corner = viewToScreen({view.x, view.y});
  // The small bias keeps whole positions whole despite rounding in the zoom.
  if (pixelPerfectRender) corner.set(std::floor(corner.x + 1e-6), std::floor(corner.y + 1e-6));
  dst = {float(corner.x), float(corner.y), float(view.width * z), float(view.height * z)};
  // The pivot is measured from the picture's corner, so it grows with the zoom, and this must
  // happen before screenBounds() turns the corners about it. The draw methods take their options
  // by value, so a caller reusing one set for many glyphs does not scale it again.
  options.originX = float(options.originX * z);
  options.originY = float(options.originY * z);
  return screenRect().overlaps(screenBounds(dst, options));
}

void FlxCamera::drawFrame(FlxGraphic& graphic, const FlxRect& source, const FlxRect& view,
                          lime::DrawOptions options) {
  lime::FRect dst;
  if (!place(view, options, dst)) return;
  // The texture is asked for only after place() has accepted the picture, so one out of view does
  // not cause a texture to be made.
  lime::Texture* texture = graphic.texture(*renderer_);
  if (texture == nullptr) return;
  const lime::FRect src{float(source.x), float(source.y), float(source.width), float(source.height)};
  renderer_->draw(*texture, src, dst, options);
}

void FlxCamera::drawTexture(const lime::Texture& texture, const FlxRect& source, const FlxRect& view,
                            lime::DrawOptions options) {
  lime::FRect dst;
  if (!place(view, options, dst)) return;
  const lime::FRect src{float(source.x), float(source.y), float(source.width), float(source.height)};
  renderer_->draw(texture, src, dst, options);
}

// Unlike place(), this neither skips rectangles out of view nor rounds to whole pixels for
// pixelPerfectRender.
void FlxCamera::drawRect(const FlxRect& view, std::uint32_t argb) {
  if (renderer_ == nullptr) return;
  const double z = safeZoom();
  const FlxPoint corner = viewToScreen({view.x, view.y});
  renderer_->fillRect({float(corner.x), float(corner.y), float(view.width * z), float(view.height * z)}, argb);
}

}  // namespace flixel
