/*
 * Holds a sprite's named animations and forwards playback to the current one. play picks the
 * animation and update advances it; both copy its sheet frame into frameIndex through showCurrent.
 * The animations are owned through unique_ptr, so curAnim and the pointers from getByName stay
 * valid while others are added, and end with remove or destroyAnimations.
 */
#include "flixel/FlxAnimationController.h"

#include <algorithm>

#include "flixel/FlxSprite.h"
#include "lime/Log.h"

namespace flixel {

FlxAnimationController::FlxAnimationController(FlxSprite& sprite) : sprite_(sprite) {}

int FlxAnimationController::numFrames() const { return sprite_.numFrames; }

std::vector<int> FlxAnimationController::validFrames(const std::string& name, const std::vector<int>& frames) const {
  // Before a picture is loaded the sheet size is unknown: keep every number.
  if (sprite_.graphic() == nullptr) return frames;
  // Order and repeats are kept: on a sheet of 4 frames, the list 0, 5, 2, 2 becomes 0, 2, 2.
  std::vector<int> kept;
  for (const int frame : frames) {
    if (frame >= 0 && frame < numFrames()) kept.push_back(frame);
  }
  if (kept.size() != frames.size()) {
    lime::trace("flixel/FlxAnimationController", __LINE__,
                "Animation \"" + name + "\" names frames outside the sheet of " + std::to_string(numFrames()) +
                    " frames; they are left out.");
  }
  return kept;
}

void FlxAnimationController::add(const std::string& name, const std::vector<int>& frames, double frameRate,
                                 bool looped) {
  FlxAnimation animation(name, validFrames(name, frames), frameRate, looped);
  // Assigning over the old object keeps its address, so curAnim stays valid when the current
  // animation is redefined. The new value starts out paused and finished, so it needs play before
  // it moves.
  if (FlxAnimation* existing = getByName(name)) {
    *existing = std::move(animation);
    return;
  }
  animations_.push_back(std::make_unique<FlxAnimation>(std::move(animation)));
}

void FlxAnimationController::play(const std::string& name, bool force, bool reversed, int frame) {
  FlxAnimation* next = getByName(name);
  if (next == nullptr) {
    lime::trace("flixel/FlxAnimationController", __LINE__, "No animation called \"" + name + "\".");
    return;
  }
  // Just a different animation is stopped here; stopping the same one would mark it finished, and
  // play without force would then restart it instead of continuing.
  if (curAnim != nullptr && curAnim != next) curAnim->stop();
  curAnim = next;
  curAnim->play(force, reversed, frame);
  showCurrent();
}

void FlxAnimationController::stop() {
  if (curAnim != nullptr) curAnim->stop();
}

void FlxAnimationController::pause() {
  if (curAnim != nullptr) curAnim->pause();
}

void FlxAnimationController::resume() {
  if (curAnim != nullptr) curAnim->resume();
}

void FlxAnimationController::update(double elapsed) {
  FlxAnimation* const playing = curAnim;
  if (playing == nullptr) return;
  // Taken before the step, so that finishCallback runs on the update in which the run ends and not
  // on later ones.
  const bool wasFinished = playing->finished;
  if (playing->update(elapsed)) {
    showCurrent();
    // A copy of the name: the callback may remove or redefine the animation.
    if (callback) callback(std::string(playing->name), playing->curFrame, frameIndex);
  }
  // The frame callback may have removed this animation, so its pointer is compared with the owned
  // ones before it is read again.
  if (!owns(playing)) return;
  if (!wasFinished && playing->finished && finishCallback) finishCallback(std::string(playing->name));
}

bool FlxAnimationController::owns(const FlxAnimation* animation) const {
  return std::any_of(animations_.begin(), animations_.end(), [animation](const auto& a) { return a.get() == animation; });
}

void FlxAnimationController::showCurrent() {
  // An empty run leaves frameIndex as it was, where the animation's own frameIndex() would give 0.
  if (curAnim != nullptr && !curAnim->frames.empty()) frameIndex = curAnim->frameIndex();
}

FlxAnimation* FlxAnimationController::getByName(const std::string& name) const {
  for (const auto& animation : animations_) {
    if (animation->name == name) return animation.get();
  }
  return nullptr;
}

std::vector<std::string> FlxAnimationController::getNameList() const {
  std::vector<std::string> names;
  for (const auto& animation : animations_) names.push_back(animation->name);
  return names;
}

void FlxAnimationController::remove(const std::string& name) {
  FlxAnimation* doomed = getByName(name);
  if (doomed == nullptr) return;
  // Cleared before the erase, since curAnim would otherwise point to a freed animation.
  if (curAnim == doomed) curAnim = nullptr;
  std::erase_if(animations_, [doomed](const auto& a) { return a.get() == doomed; });
}

void FlxAnimationController::destroyAnimations() {
  curAnim = nullptr;
  animations_.clear();
}

std::string FlxAnimationController::name() const { return curAnim != nullptr ? curAnim->name : std::string(); }

bool FlxAnimationController::finished() const { return curAnim == nullptr || curAnim->finished; }

bool FlxAnimationController::paused() const { return curAnim != nullptr && curAnim->paused; }

}  // namespace flixel
