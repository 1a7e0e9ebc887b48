#pragma once
#include <cstdint>
#include <string>

#include "flixel/FlxPoint.h"

namespace lime {
struct Event;
class Renderer;
}  // namespace lime

namespace flixel {

class FlxCamera;
class FlxGraphic;

// The type of FlxG::mouse: the pointer's position and the cursor picture the game
// draws over everything.
class FlxMouse {
 public:
  FlxMouse() = default;
  FlxMouse(const FlxMouse&) = delete;
  FlxMouse& operator=(const FlxMouse&) = delete;
  FlxMouse(FlxMouse&&) = delete;
  FlxMouse& operator=(FlxMouse&&) = delete;

  // Uses the image asset `path` as the cursor, drawn `scale` times its size with its
  // top-left at the pointer + (offsetX, offsetY) screen pixels. A missing image logs
  // a line and shows the placeholder.
  void load(const std::string& path, double scale = 1, int offsetX = 0, int offsetY = 0);
  // Back to the built-in arrow.
  void unload();

  // Takes the pointer position from mouse events (called by FlxGame for each event).
  void handleEvent(const lime::Event& event);
  // Recomputes the world position `x`, `y` from the screen position through
  // FlxG::camera (called by FlxGame each step).
  void updatePosition();
  // Draws the cursor when `visible` (called by FlxGame after everything else).
  void draw(lime::Renderer& renderer);
  // Forgets the cursor and the position (engine reset).
  void reset();

  FlxPoint getScreenPosition() const { return {double(screenX), double(screenY)}; }
  // The pointer in world pixels of `camera` (null: FlxG::camera).
  FlxPoint getWorldPosition(const FlxCamera* camera = nullptr) const;

  bool visible = true;
  // Pointer position in game-screen pixels.
  int screenX = 0;
  int screenY = 0;
  // Pointer position in world pixels, as of the last update step.
  double x = 0;
  double y = 0;

 private:
  FlxGraphic* cursor();

  FlxGraphic* cursor_ = nullptr;
  std::uint64_t cursorGeneration_ = 0;
  double scale_ = 1;
  int offsetX_ = 0;
  int offsetY_ = 0;
};

}  // namespace flixel
