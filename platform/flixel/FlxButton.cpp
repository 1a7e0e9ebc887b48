/*
 * Turns the mouse's state into button states and events once per update, and keeps the label in
 * step with the button. update() goes through updateButton() to hover(), which changes the status
 * before it fires any event. pressedHere_ carries a press from one update to the next and so
 * decides which releases are clicks. Label position and alpha are written in updateLabel() alone,
 * which runs after a status change and again before drawing.
 */
#include "flixel/FlxButton.h"

#include "flixel/FlxBitmapText.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSound.h"

namespace flixel {

void FlxButtonEvent::fire() {
  if (callback) callback();
  // The sound is read after the callback has run, so a callback that replaces it decides what is
  // played.
  if (sound != nullptr) sound->play(true);
}

template <class T>
FlxTypedButton<T>::FlxTypedButton(double x, double y, std::function<void()> onClick) : FlxSprite(x, y) {
  onUp.callback = std::move(onClick);
  // Runs this class's set_status only: a subclass is not constructed yet.
  set_status(FlxButtonState::NORMAL);
}

template <class T>
void FlxTypedButton<T>::update(double elapsed) {
  FlxSprite::update(elapsed);
  if (visible) updateButton();
  updateLabel();
}

template <class T>
void FlxTypedButton<T>::draw() {
  FlxSprite::draw();
  if (label_ == nullptr || !label_->exists || !label_->visible) return;
  // The button may have been moved after its update, so the label is placed again to keep it from
  // lagging behind.
  updateLabel();
  label_->draw();
}

template <class T>
void FlxTypedButton<T>::destroy() {
  label_ = nullptr;
  for (FlxButtonEvent* event : {&onUp, &onDown, &onOver, &onOut}) *event = FlxButtonEvent();
  pressedHere_ = false;
  FlxSprite::destroy();
}

template <class T>
int FlxTypedButton<T>::set_status(int status) {
  if (!FlxButtonState::valid(status)) return status_;
  status_ = status;
  animation.frameIndex = status;
  updateLabel();
  return status_;
}

template <class T>
bool FlxTypedButton<T>::checkMouseOverlap() const {
  if (FlxG::camera == nullptr) return false;
  return overlapsPoint(FlxG::camera->screenToWorld(FlxG::mouse.getScreenPosition(), scrollFactor));
}

template <class T>
void FlxTypedButton<T>::updateButton() {
  if (status_ == FlxButtonState::DISABLED) {
    pressedHere_ = false;
    return;
  }
  hover(checkMouseOverlap());
}

template <class T>
void FlxTypedButton<T>::hover(bool overlapping) {
  const FlxMouse& mouse = FlxG::mouse;
  if (!overlapping) {
    if (!mouse.pressed()) pressedHere_ = false;
    if (status_ == FlxButtonState::NORMAL) return;
    set_status(FlxButtonState::NORMAL);
    onOut.fire();
    return;
  }
  // Taken before set_status() overwrites the status, as is `click` below.
  const bool arriving = status_ == FlxButtonState::NORMAL;
  if (mouse.justPressed()) pressedHere_ = true;
  bool click = false;
  int next = FlxButtonState::HIGHLIGHT;
  if (mouse.justReleased()) {
    // The status must be PRESSED as well: a drag that returns in the very update of the release
    // still finds NORMAL here and does not click.
    click = pressedHere_ && status_ == FlxButtonState::PRESSED;
    pressedHere_ = false;
  } else if (pressedHere_ && mouse.pressed()) {
    next = FlxButtonState::PRESSED;
  }
  if (next != status_) set_status(next);
  if (arriving) onOver.fire();
  if (mouse.justPressed()) onDown.fire();
  if (click) onUp.fire();
}

template <class T>
T* FlxTypedButton<T>::set_label(T* value) {
  label_ = value;
  updateLabel();
  return label_;
}

template <class T>
void FlxTypedButton<T>::updateLabel() {
  if (label_ == nullptr) return;
  const auto at = static_cast<std::size_t>(status_);
  label_->x = x + labelOffsets[at].x;
  label_->y = y + labelOffsets[at].y;
  label_->scrollFactor = scrollFactor;
  label_->alpha = alpha * labelAlphas[at];
}

// The member bodies are in this source file, so a label of another type needs its own
// instantiation here to link.
template class FlxTypedButton<FlxBitmapText>;

}  // namespace flixel
