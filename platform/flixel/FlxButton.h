#pragma once
#include <array>
#include <functional>
#include <type_traits>
#include <utility>

#include "flixel/FlxBitmapText.h"
#include "flixel/FlxPoint.h"
#include "flixel/FlxSprite.h"

namespace flixel {

class FlxSound;

// The four states of a button; each is also the frame number the button shows in it
// and the index of its labelOffsets and labelAlphas.
class FlxButtonState {
 public:
  FlxButtonState() = delete;
  static constexpr int NORMAL = 0;
  static constexpr int HIGHLIGHT = 1;
  static constexpr int PRESSED = 2;
  static constexpr int DISABLED = 3;
  // Number of states; a status outside 0..COUNT-1 is refused by set_status.
  static constexpr int COUNT = 4;
  static constexpr bool valid(int status) { return status >= 0 && status < COUNT; }
};

// One thing a button can tell: a replaceable callback and an optional sound (not owned:
// it belongs to the store or sound list that made it).
class FlxButtonEvent {
 public:
  explicit FlxButtonEvent(std::function<void()> callback = {}, FlxSound* sound = nullptr)
      : callback(std::move(callback)), sound(sound) {}

  // Runs the callback when there is one, then plays the sound from its start when one
  // is set. Either may be missing.
  void fire();

  std::function<void()> callback;
  FlxSound* sound = nullptr;
};

// A sprite that reacts to the mouse as a button: it shows frame `status` of its picture
// and draws its label (a sprite of type T, such as a bitmap text) over itself.
//
// Mouse rules (updateButton, every update while the button is visible and not DISABLED):
// the pointer coming over the button highlights it (onOver); leaving it returns it to
// NORMAL (onOut); the left button going down over it presses it (onDown); the left button
// coming up over a pressed button is a click (onUp, the click callback) and leaves it
// highlighted. A press that began elsewhere never clicks; a press that began on the
// button and is dragged off and back shows PRESSED again and still clicks on release.
//
// The label is not a member of any group: the button places it (its position plus
// labelOffsets[status]), fades it (alpha times labelAlphas[status]) and draws it after its
// own frame. The label's owner is the store that made it; the button only points at it.
template <class T>
class FlxTypedButton : public FlxSprite {
  static_assert(std::is_base_of_v<FlxSprite, T>, "a button's label is a sprite");

 public:
  // A button at (x, y) in world pixels with no picture or label yet; `onClick` becomes
  // the callback of onUp. The state starts as NORMAL.
  explicit FlxTypedButton(double x = 0, double y = 0, std::function<void()> onClick = {});

  // The motion of a sprite, then updateButton() (while visible), then the label follows.
  void update(double elapsed) override;
  // The button's frame, then the label when it exists and is visible.
  void draw() override;
  // Forgets the label and the events' callbacks and sounds.
  void destroy() override;

  int status() const { return status_; }
  // Stores `status`, shows frame `status` and applies labelAlphas[status] and
  // labelOffsets[status] to the label (when there is one). A value that is not a state
  // changes nothing. Returns the status now in force.
  virtual int set_status(int status);
  // The mouse handling above; subclasses may add to it or skip it.
  virtual void updateButton();
  // True when the pointer, seen through FlxG::camera with this button's scrollFactor,
  // is inside the hitbox. False without a camera.
  bool checkMouseOverlap() const;

  T* label() const { return label_; }
  // Makes `value` (may be null) the label and places it for the current status.
  virtual T* set_label(T* value);

  // Where the label's top-left sits relative to the button's, per state: by default
  // (0, 0) except PRESSED, (0, 1), so a pressed label drops one pixel.
  std::array<FlxPoint, FlxButtonState::COUNT> labelOffsets{FlxPoint(0, 0), FlxPoint(0, 0), FlxPoint(0, 1),
                                                           FlxPoint(0, 0)};
  // The label's alpha per state, multiplied with the button's own alpha.
  std::array<double, FlxButtonState::COUNT> labelAlphas{0.8, 1.0, 0.5, 0.3};

  FlxButtonEvent onUp;
  FlxButtonEvent onDown;
  FlxButtonEvent onOver;
  FlxButtonEvent onOut;

 protected:
  // Puts the label where the current status wants it, with its alpha.
  void updateLabel();

 private:
  void hover(bool overlapping);

  int status_ = FlxButtonState::NORMAL;
  T* label_ = nullptr;
  // The left button went down over this button and has not come up since.
  bool pressedHere_ = false;
};

extern template class FlxTypedButton<FlxBitmapText>;

}  // namespace flixel
