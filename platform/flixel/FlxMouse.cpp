/*
 * Turns queued pointer events into a screen position, a left-button state and a world position
 * once per step, and draws the cursor picture. handleEvent() only stores events; update() applies
 * them, then converts the screen position through the camera and compares the result with the
 * previous step's. The picture is a plain pointer into the cache behind FlxG::bitmap, so it counts
 * only while the cache generation is the one noted by load().
 */
#include "flixel/FlxMouse.h"

#include <cmath>
#include <memory>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGraphic.h"
#include "lime/Input.h"
#include "lime/Log.h"
#include "lime/Renderer.h"

namespace flixel {
namespace {

using Type = lime::Event::Type;

constexpr int LEFT_BUTTON = 1;

// A 9x13 arrow, '#' black outline, 'o' white fill.
constexpr const char* ARROW[] = {
    "#........", "##.......", "#o#......", "#oo#.....", "#ooo#....", "#oooo#...", "#ooooo#..",
    "#oooooo#.", "#ooooooo#", "#ooo#####", "#oo#.....", "#o#......", "##.......",
};

std::shared_ptr<openfl::BitmapData> arrowPixels() {
  // Must equal the length of the ARROW rows, while H follows the number of rows by itself.
  constexpr int W = 9;
  constexpr int H = sizeof(ARROW) / sizeof(ARROW[0]);
  auto bitmap = std::make_shared<openfl::BitmapData>(W, H, true, 0);
  for (int row = 0; row < H; ++row) {
    for (int col = 0; col < W; ++col) {
      const char c = ARROW[row][col];
      if (c != '.') bitmap->setPixel32(col, row, c == '#' ? 0xFF000000 : 0xFFFFFFFF);
    }
  }
  return bitmap;
}

bool isLeftButton(const lime::Event& event) {
  return (event.type == Type::MouseDown || event.type == Type::MouseUp) && event.button == LEFT_BUTTON;
}

}  // namespace

void FlxMouse::load(const std::string& path, double scale, int offsetX, int offsetY) {
  cursor_ = FlxG::bitmap.fromAssetKey(path);
  if (cursor_ == nullptr) {
    lime::trace("flixel/FlxMouse", __LINE__, "Cannot load cursor image \"" + path + "\"; showing a placeholder.");
    cursor_ = FlxG::bitmap.placeholder(16, 16);
  }
  cursor_->persist = true;
  cursorGeneration_ = FlxG::bitmap.generation();
  scale_ = scale;
  offsetX_ = offsetX;
  offsetY_ = offsetY;
}

void FlxMouse::unload() {
  cursor_ = nullptr;
  scale_ = 1;
  offsetX_ = 0;
  offsetY_ = 0;
}

FlxGraphic* FlxMouse::cursor() {
  // The generation is compared before anything touches cursor_, because the graphic may be gone
  // once the cache has moved on. The arrow then shows until load() runs again.
  if (cursor_ != nullptr && cursorGeneration_ == FlxG::bitmap.generation()) return cursor_;
  const std::string key = "flixel:cursor";
  FlxGraphic* arrow = FlxG::bitmap.get(key);
  if (arrow == nullptr) arrow = FlxG::bitmap.add(arrowPixels(), false, key);
  arrow->persist = true;
  return arrow;
}

void FlxMouse::handleEvent(const lime::Event& event) {
  if (event.type == Type::MouseMove || isLeftButton(event)) queue_.push(event);
}

void FlxMouse::update() {
  // Has to run before the queue: a press applied below then stays JUST_PRESSED for this whole step
  // instead of turning PRESSED at once.
  left_.update();
  // Held-back clicks leave the position alone: the pointer has moved on since.
  queue_.process([this](const lime::Event& event, bool fresh) {
    if (fresh) takePosition(event);
    // Moves are always done with; for a left-button event the result says whether left_ took the
    // change. With down and up in one step, the up waits for the next update().
    return !isLeftButton(event) || applyButton(event);
  });
  const double lastX = x;
  const double lastY = y;
  updatePosition();
  // In the first update there is no earlier position to compare with, so the jump from (0, 0) is
  // not a move.
  justMoved_ = tracked_ && (x != lastX || y != lastY);
  tracked_ = true;
  showSystemCursor();
}

void FlxMouse::takePosition(const lime::Event& event) {
  // floor, not a bare cast, which would round towards zero: -0.5 becomes -1, not 0.
  screenX = static_cast<int>(std::floor(event.x));
  screenY = static_cast<int>(std::floor(event.y));
}

bool FlxMouse::applyButton(const lime::Event& event) {
  return event.type == Type::MouseDown ? left_.press() : left_.release();
}

void FlxMouse::updatePosition() {
  const FlxPoint world = getWorldPosition();
  x = std::floor(world.x);
  y = std::floor(world.y);
}

FlxPoint FlxMouse::getWorldPosition(const FlxCamera* camera) const {
  if (camera == nullptr) camera = FlxG::camera;
  // Without a camera, world and screen coordinates are the same.
  if (camera == nullptr) return getScreenPosition();
  return camera->screenToWorld(getScreenPosition());
}

void FlxMouse::showSystemCursor() const { lime::Input::showSystemCursor(useSystemCursor && visible); }

void FlxMouse::draw(lime::Renderer& renderer) {
  showSystemCursor();
  if (!visible || useSystemCursor) return;
  FlxGraphic* picture = cursor();
  lime::Texture* texture = picture->texture(renderer);
  if (texture == nullptr) return;
  // The scale affects the size but not the offset: pointer (100, 50), offset (-2, 0) and a 16x16
  // picture at scale 2 give a 32x32 rectangle at (98, 50).
  const lime::FRect dst{float(screenX + offsetX_), float(screenY + offsetY_), float(picture->width() * scale_),
                        float(picture->height() * scale_)};
  renderer.draw(*texture, {}, dst);
}

void FlxMouse::reset() {
  unload();
  visible = true;
  useSystemCursor = false;
  screenX = 0;
  screenY = 0;
  x = 0;
  y = 0;
  left_.reset();
  justMoved_ = false;
  tracked_ = false;
  queue_.clear();
}

}  // namespace flixel
