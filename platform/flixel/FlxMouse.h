#pragma once
#include <cstdint>
#include <string>

#include "flixel/FlxInput.h"
#include "flixel/FlxInputQueue.h"
#include "flixel/FlxPoint.h"
#include "lime/Event.h"

namespace lime {
class Renderer;
}  // namespace lime

namespace flixel {

class FlxCamera;
class FlxGraphic;

// The type of FlxG::mouse: the pointer's position, its left button and the cursor
// picture the game draws over everything.
//
// Mouse events reach handleEvent() as the platform reports them; update(), at the
// start of every step, advances the button's state, applies the events received
// since, and works out the world position and whether it moved.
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

  // Takes a mouse event (other events are ignored) for the next update(). FlxGame
  // passes every event, and at start-up a move to where the pointer already is.
  void handleEvent(const lime::Event& event);
  // Start of a step: the left button advances (JUST_PRESSED to PRESSED, JUST_RELEASED
  // to RELEASED), then the events received since apply (the button changes at most
  // once a step: a click within one step is pressed in it and released in the next),
  // then updatePosition() and justMoved(). Shows or hides the system cursor.
  void update();
  // Recomputes the world position `x`, `y` from the screen position through
  // FlxG::camera.
  void updatePosition();
  // Draws the cursor when `visible` and not useSystemCursor (called by FlxGame after
  // everything else).
  void draw(lime::Renderer& renderer);
  // Forgets the cursor, the position and the button (engine reset).
  void reset();

  FlxPoint getScreenPosition() const { return {double(screenX), double(screenY)}; }
  // The pointer in world pixels of `camera` (null: FlxG::camera), not rounded.
  FlxPoint getWorldPosition(const FlxCamera* camera = nullptr) const;

  // The left button.
  bool pressed() const { return left_.pressed(); }
  bool justPressed() const { return left_.justPressed(); }
  bool justReleased() const { return left_.justReleased(); }
  // Whether the world position `x`, `y` differs from the previous step's; a camera
  // scrolling under a still pointer counts. False in the first step.
  bool justMoved() const { return justMoved_; }

  // Whether a cursor shows. The system's cursor is hidden while the game runs unless
  // useSystemCursor is set; then it shows in place of the game's picture.
  bool visible = true;
  bool useSystemCursor = false;
  // Pointer position in game-screen pixels.
  int screenX = 0;
  int screenY = 0;
  // Pointer position in whole world pixels, as of the last update step.
  double x = 0;
  double y = 0;

 private:
  FlxGraphic* cursor();
  void takePosition(const lime::Event& event);
  bool applyButton(const lime::Event& event);
  void showSystemCursor() const;

  FlxGraphic* cursor_ = nullptr;
  std::uint64_t cursorGeneration_ = 0;
  double scale_ = 1;
  int offsetX_ = 0;
  int offsetY_ = 0;
  FlxInput left_;
  bool justMoved_ = false;
  bool tracked_ = false;
  FlxInputQueue queue_{"mouse"};
};

}  // namespace flixel
