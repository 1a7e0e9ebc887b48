#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "flixel/FlxBasic.h"
#include "flixel/FlxPoint.h"
#include "lime/Audio.h"

namespace flixel {

class FlxObject;

// The engine's sound object. Its playing state and position come from the engine
// clock (FlxClock) and the decoded length, never from the device, so the state is the
// same with or without audio. Made through the current state's store (FlxG::make) or by
// the sound front end; every live FlxSound hears master volume and mute changes at once.
class FlxSound : public FlxBasic {
 public:
  FlxSound();
  ~FlxSound() override;

  // Reads `path` through the asset library and decodes it (decoded sounds are cached
  // per path for the whole run). A path not in the library or a missing or corrupt file
  // logs one line and leaves the sound silent with length 0. Stops what was playing.
  FlxSound* load(const std::string& path, bool looped = false, bool autoDestroy = false,
                 std::function<void()> onComplete = {});

  // Starts from `startTime` (ms) unless it is playing and `forceRestart` is false.
  FlxSound* play(bool forceRestart = false, double startTime = 0);
  // Stops and rewinds to 0.
  void stop();
  // Keeps the position; resume() continues from it. Both do nothing when not applicable.
  FlxSound* pause();
  FlxSound* resume();

  // True from play() until stop()/pause() or, for a non-looped sound, until the clock
  // passes the end. Checked against the clock, so right without update() calls.
  bool playing() const;
  // True while paused (resume() would continue).
  bool paused() const { return state_ == State::Paused; }
  // Position in ms: the clock's time since the start (wrapped when looped, at most
  // length), the paused position, or 0 when stopped.
  double time() const;
  // Decoded length in ms; 0 when nothing is loaded.
  double length() const { return length_; }
  const std::string& path() const { return path_; }
  // The device voice of the current play (channel -1 when none).
  const lime::Voice& voice() const { return voice_; }

  // Own volume 0..1 (clamped), applied to the device at once; the field itself is
  // applied at the next play/update when written directly.
  FlxSound* setVolume(double v);
  // volume * proximity factor * master volume; 0 when muted.
  double getActualVolume() const;
  // Sets `pan` (-1 left .. 1 right, clamped) and applies it.
  FlxSound* setPan(double p);

  // Places the sound at (x, y) and follows `target`'s midpoint as the listener on every
  // update: volume factor = 1 - clamp(distance / radius, 0, 1); with `pan`, pan =
  // clamp((x - listener x) / radius, -1, 1). A null target turns proximity off.
  FlxSound* proximity(double x, double y, FlxObject* target, double radius, bool pan = true);
  // The same with a fixed listener point.
  FlxSound* proximity(double x, double y, const FlxPoint& listener, double radius, bool pan = true);
  // Forgets the listener: the volume factor goes back to 1 (pan stays as it is).
  void stopProximity();

  // Moves `volume` linearly to `to` over `duration` seconds, advanced by update().
  FlxSound* fadeOut(double duration = 1, double to = 0);
  // Plays the sound if it is not playing and moves `volume` from `from` to `to`.
  FlxSound* fadeIn(double duration = 1, double from = 0, double to = 1);

  // Ends a finished non-looped sound (stop, onComplete once, kill when autoDestroy),
  // follows the proximity target, advances fades and applies the volume to the device.
  void update(double elapsed) override;
  // Stops, leaves the live-sound registry and releases the decoded data.
  void destroy() override;
  // Stops and marks dead; revive() makes it usable again.
  void kill() override;

  // The master volume (0..1) and mute flag every sound hears; the sound front end sets
  // them. Reapplies volume and pan of every live sound at once.
  static void setMaster(double volume, bool muted);
  static double masterVolume();
  static bool masterMuted();
  // Drops the engine-wide decode cache (tests; sounds keep what they hold).
  static void clearCache();

  bool looped = false;
  bool autoDestroy = false;
  double volume = 1;  // 0..1
  double pan = 0;     // -1..1
  double x = 0;       // position for proximity, pixels
  double y = 0;
  std::function<void()> onComplete;

 private:
  enum class State { Stopped, Playing, Paused };

  double elapsedMs() const;
  bool reachedEnd() const;
  void startVoice(double startMs);
  void stopVoice();
  void applyVolume();
  void finish();
  void updateProximity();
  FlxPoint listenerPoint() const;
  void updateFade(double elapsed);
  void restartTailLoop();
  void resetSettings();
  void enlist();

  std::shared_ptr<lime::SoundData> data_;
  std::string path_;
  double length_ = 0;        // ms
  State state_ = State::Stopped;
  double startClock_ = 0;    // FlxClock seconds at which position 0 was
  double pausedAt_ = 0;      // ms, while paused
  lime::Voice voice_;
  FlxObject* target_ = nullptr;
  bool hasListener_ = false;
  FlxPoint listener_;
  double radius_ = 0;
  bool proximityPan_ = true;
  double proximityFactor_ = 1;
  double fadeFrom_ = 1;
  double fadeTo_ = 1;
  double fadeDuration_ = 0;  // seconds; 0 = no fade running
  double fadeElapsed_ = 0;
  bool tailOnly_ = false;    // the device voice plays a looped sound's tail once
  bool registered_ = false;
};

}  // namespace flixel
