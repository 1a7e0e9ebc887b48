#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flixel/FlxAnimation.h"

namespace flixel {

class FlxSprite;

// A sprite's animations by name and the one playing now. The sprite shows frame
// `frameIndex` of its sheet, which the running animation moves on as it plays.
class FlxAnimationController {
 public:
  explicit FlxAnimationController(FlxSprite& sprite);
  FlxAnimationController(const FlxAnimationController&) = delete;
  FlxAnimationController& operator=(const FlxAnimationController&) = delete;
  FlxAnimationController(FlxAnimationController&&) = delete;
  FlxAnimationController& operator=(FlxAnimationController&&) = delete;

  // Defines animation `name` over sheet frame numbers `frames` at `frameRate` frames
  // per second. Numbers outside the sprite's sheet are dropped with a log line. A
  // name defined already is redefined (stopped).
  void add(const std::string& name, const std::vector<int>& frames, double frameRate = 30, bool looped = true);
  // Plays `name` (see FlxAnimation::play). Without `force`, the animation running
  // now keeps running. Switching animations stops the old one. An unknown name is
  // logged and changes nothing.
  void play(const std::string& name, bool force = false, bool reversed = false, int frame = 0);
  // Stops the current animation (it counts as finished).
  void stop();
  void pause();
  void resume();
  // Advances the current animation by `elapsed` seconds (called by FlxSprite::update).
  void update(double elapsed);

  FlxAnimation* getByName(const std::string& name) const;
  std::vector<std::string> getNameList() const;
  void remove(const std::string& name);
  // Drops every animation; the shown frame stays.
  void destroyAnimations();

  // Name of the current animation; empty when none.
  std::string name() const;
  // True when there is no current animation or it has finished.
  bool finished() const;
  bool paused() const;
  int numFrames() const;

  // The sheet frame shown now. Set it to show that frame; the running animation,
  // if any, moves on from there at its next frame change.
  int frameIndex = 0;
  // The animation last played, or null.
  FlxAnimation* curAnim = nullptr;
  // Called with the animation's name when a non-looped animation finishes.
  std::function<void(const std::string& name)> finishCallback;
  // Called whenever the shown frame changes by playing: name, position in the
  // animation, sheet frame number.
  std::function<void(const std::string& name, int frameNumber, int frameIndex)> callback;

 private:
  std::vector<int> validFrames(const std::string& name, const std::vector<int>& frames) const;
  void showCurrent();
  bool owns(const FlxAnimation* animation) const;

  FlxSprite& sprite_;
  std::vector<std::unique_ptr<FlxAnimation>> animations_;
};

}  // namespace flixel
