#pragma once
#include <cstdint>
#include <optional>

#include "flixel/FlxBasic.h"
#include "flixel/FlxCameraFollowStyle.h"
#include "flixel/FlxPoint.h"
#include "flixel/FlxRect.h"
#include "lime/Renderer.h"

namespace flixel {

class FlxGraphic;
class FlxObject;

// The view onto the world. `scroll` is the world position of the top-left of the
// unzoomed view; `zoom` scales the view about its centre, so the visible world area
// is viewLeft()..viewLeft()+viewWidth() (and likewise down). "View" coordinates are
// world coordinates minus scroll * scrollFactor: they run over 0..width, 0..height at
// zoom 1. "Screen" coordinates are game-window pixels.
class FlxCamera : public FlxBasic {
 public:
  static constexpr std::uint32_t DEFAULT_BG_COLOR = 0xFF000000;

  // `width`/`height` 0 mean the game size (FlxG::width/height). Position and size in
  // screen pixels.
  explicit FlxCamera(double x = 0, double y = 0, int width = 0, int height = 0, double zoom = 1);

  // Follows the target (when there is one), then keeps the scroll inside the bounds.
  void update(double elapsed) override;

  // Follows `target` with a dead zone given by `style`; `lerp` is the share of the
  // remaining distance covered per 1/60 s (clamped to 0..1; 1 goes straight there).
  // A null target stops following.
  void follow(FlxObject* target, FlxCameraFollowStyle style = FlxCameraFollowStyle::LOCKON, double lerp = 1);
  // Moves the scroll at once to where following would settle now, inside the bounds.
  void snapToTarget();
  // Centres the view on world `point`.
  void focusOn(const FlxPoint& point);

  // Bounds in world pixels that the visible view must stay inside; nullopt leaves a side open.
  void setScrollBounds(std::optional<double> minX, std::optional<double> maxX, std::optional<double> minY,
                       std::optional<double> maxY);
  // The same bounds from a rectangle; with `updateWorld`, FlxG::worldBounds becomes it too.
  void setScrollBoundsRect(double bx, double by, double bw, double bh, bool updateWorld = false);
  // Clamps `scroll` to the bounds, allowing for zoom. Where the bounds are narrower
  // than the view, the minimum side wins.
  void bindScrollPos();

  // Back to the state a new screen starts with: scroll 0, no target, zoom 1, no
  // dead zone, no bounds, black background, lerp 1.
  void reset();

  double viewMarginX() const { return 0.5 * width * (1 - 1 / safeZoom()); }
  double viewMarginY() const { return 0.5 * height * (1 - 1 / safeZoom()); }
  double viewLeft() const { return scroll.x + viewMarginX(); }
  double viewTop() const { return scroll.y + viewMarginY(); }
  double viewWidth() const { return width / safeZoom(); }
  double viewHeight() const { return height / safeZoom(); }
  double viewRight() const { return viewLeft() + viewWidth(); }
  double viewBottom() const { return viewTop() + viewHeight(); }

  // True when a rectangle in view coordinates is at least partly visible.
  bool containsViewRect(const FlxRect& rect) const;
  FlxPoint viewToScreen(const FlxPoint& view) const;
  FlxPoint screenToView(const FlxPoint& screen) const;
  FlxPoint worldToScreen(const FlxPoint& world, const FlxPoint& scrollFactor = {1, 1}) const;
  FlxPoint screenToWorld(const FlxPoint& screen, const FlxPoint& scrollFactor = {1, 1}) const;

  // Drawing, between beginDraw (which fills the camera's area with bgColor; the
  // renderer merges that with the frame's own clear) and endDraw.
  void beginDraw(lime::Renderer& renderer);
  void endDraw() { renderer_ = nullptr; }
  lime::Renderer* renderer() const { return renderer_; }
  // Draws `source` (pixels of the graphic) into `view` (view coordinates), with
  // `options.originX/Y` relative to the top-left of `view`, in view pixels. The
  // camera applies its position and zoom and skips what is not on screen.
  void drawFrame(FlxGraphic& graphic, const FlxRect& source, const FlxRect& view,
                 lime::DrawOptions options = {});
  // The same for a texture of the renderer that no cached graphic holds (tile map chunks).
  void drawTexture(const lime::Texture& texture, const FlxRect& source, const FlxRect& view,
                   lime::DrawOptions options = {});
  // Fills a rectangle in view coordinates with ARGB colour.
  void drawRect(const FlxRect& view, std::uint32_t argb);

  double x = 0;
  double y = 0;
  int width = 0;
  int height = 0;
  FlxPoint scroll;
  double zoom = 1;
  std::uint32_t bgColor = DEFAULT_BG_COLOR;
  // Round sprite positions down to whole screen pixels.
  bool pixelPerfectRender = true;

  FlxObject* target = nullptr;
  FlxCameraFollowStyle style = FlxCameraFollowStyle::LOCKON;
  double followLerp = 1;
  // In view coordinates (unzoomed); nullopt means none.
  std::optional<FlxRect> deadzone;
  // Added to the target's position when following.
  FlxPoint targetOffset;

  std::optional<double> minScrollX;
  std::optional<double> maxScrollX;
  std::optional<double> minScrollY;
  std::optional<double> maxScrollY;

 private:
  double safeZoom() const { return zoom > 0 ? zoom : 1; }
  void updateFollow();
  void followDeadzone(const FlxRect& zone);
  void followScreenByScreen();
  void applyLerp(double elapsed);
  FlxRect screenRect() const { return {x, y, double(width), double(height)}; }
  FlxRect screenBounds(const lime::FRect& dst, const lime::DrawOptions& options) const;
  // Where `view` lands on the screen, with the origin scaled by the zoom; false when
  // nothing of it is on the screen (or there is nothing to draw).
  bool place(const FlxRect& view, lime::DrawOptions& options, lime::FRect& dst) const;

  FlxPoint scrollTarget_;
  FlxPoint settled_;
  lime::Renderer* renderer_ = nullptr;
};

}  // namespace flixel
