/*
 * Plays decoded sounds while keeping its own idea of the position. A sound's time and end come
 * from FlxClock and `startClock_`, not from the device voice, so a sound without data still goes
 * through its states. load() takes data from a shared cache, play() sets the clock and starts a
 * voice, and update() must run regularly: it notices the end, advances fades and proximity, then
 * sends the volume to the voice. A list of live sounds lets a master volume change reach them all
 * at once.
 */
#include "flixel/FlxSound.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "flixel/FlxClock.h"
#include "flixel/FlxObject.h"
#include "lime/AssetRegistry.h"
#include "lime/Log.h"

namespace flixel {
namespace {

struct Master {
  double volume = 1;
  bool muted = false;
};

Master& master() {
  static Master m;
  return m;
}

// Never destroyed: sounds owned by statics leave it during static destruction.
std::vector<FlxSound*>& liveSounds() {
  static auto* const sounds = new std::vector<FlxSound*>();
  return *sounds;
}

// Entries are shared pointers, so clearCache() does not take data away from sounds that still hold
// it.
std::map<std::string, std::shared_ptr<lime::SoundData>>& decodeCache() {
  static auto* const cache = new std::map<std::string, std::shared_ptr<lime::SoundData>>();
  return *cache;
}

std::shared_ptr<lime::SoundData> decodeAsset(const std::string& path) {
  lime::AssetLibrary* const library = lime::AssetRegistry::libraryFor(path);
  if (!library) {
    lime::trace("flixel/FlxSound", __LINE__, "Sound " + path + " is not in the asset library; it stays silent");
    return nullptr;
  }
  lime::Audio::init();
  std::string error;
  const auto bytes = library->getBytes(path, error);
  const lime::AssetEntry* const entry = library->entry(path);
  auto data = bytes ? lime::Audio::decode(*bytes, entry ? entry->path : path, error) : nullptr;
  if (!data) lime::trace("flixel/FlxSound", __LINE__, "Sound " + path + " not loaded (" + error + "); it stays silent");
  return data;
}

std::shared_ptr<lime::SoundData> decoded(const std::string& path) {
  auto& cache = decodeCache();
  if (const auto it = cache.find(path); it != cache.end()) return it->second;
  auto data = decodeAsset(path);
  // Failures are not cached: the next load() of the path tries again, and logs again.
  if (data) cache.emplace(path, data);
  return data;
}

}  // namespace

FlxSound::FlxSound() { enlist(); }

FlxSound::~FlxSound() {
  stopVoice();
  auto& sounds = liveSounds();
  sounds.erase(std::remove(sounds.begin(), sounds.end(), this), sounds.end());
}

// `registered_` prevents a double entry. destroy() takes the sound off the list, and a later
// load() puts it back.
void FlxSound::enlist() {
  if (registered_) return;
  liveSounds().push_back(this);
  registered_ = true;
}

void FlxSound::resetSettings() {
  volume = 1;
  pan = 0;
  x = 0;
  y = 0;
  target_ = nullptr;
  hasListener_ = false;
  proximityFactor_ = 1;
  fadeDuration_ = 0;
}

FlxSound* FlxSound::load(const std::string& path, bool looped, bool autoDestroy, std::function<void()> onComplete) {
  // The old voice is stopped before `data_`, which it was started from, is replaced.
  stop();
  resetSettings();
  this->looped = looped;
  this->autoDestroy = autoDestroy;
  this->onComplete = std::move(onComplete);
  path_ = path;
  data_ = decoded(path);
  length_ = data_ ? data_->length() * 1000 : 0;
  destroyed = false;
  revive();
  enlist();
  return this;
}

double FlxSound::elapsedMs() const { return std::max(0.0, (FlxClock::now() - startClock_) * 1000); }

// Without data the length is 0, so an unlooped sound is at its end as soon as it plays, and the
// next update() still calls `onComplete`.
bool FlxSound::reachedEnd() const { return !looped && elapsedMs() >= length_; }

bool FlxSound::playing() const { return state_ == State::Playing && !reachedEnd(); }

double FlxSound::time() const {
  if (state_ == State::Stopped) return 0;
  if (state_ == State::Paused) return pausedAt_;
  if (!looped) return std::min(elapsedMs(), length_);
  // A looped position wraps: 5000 ms into a 2000 ms sound gives 1000. The length check avoids fmod
  // by zero.
  return length_ > 0 ? std::fmod(elapsedMs(), length_) : 0;
}

// A paused sound does not count as playing, so play() restarts it from `startTime`; resume() is
// what continues it.
FlxSound* FlxSound::play(bool forceRestart, double startTime) {
  if (playing() && !forceRestart) return this;
  stopVoice();
  double start = std::max(0.0, startTime);
  if (looped) start = length_ > 0 ? std::fmod(start, length_) : 0;
  else start = std::min(start, length_);
  // The clock start is moved back by the offset: starting at 500 ms puts it half a second ago, so
  // elapsedMs() reads 500 straight away.
  startClock_ = FlxClock::now() - start / 1000;
  state_ = State::Playing;
  startVoice(start);
  return this;
}

void FlxSound::startVoice(double startMs) {
  if (!data_ || (!looped && startMs >= length_)) return;
  voice_ = lime::Audio::play(*data_, getActualVolume(), pan, looped, startMs / 1000);
  // Marks a looped voice begun partway, which update() replaces with one from the beginning once
  // the first pass is over.
  tailOnly_ = looped && startMs > 0;
}

void FlxSound::stopVoice() {
  lime::Audio::stop(voice_);
  voice_ = {};
  tailOnly_ = false;
}

void FlxSound::stop() {
  stopVoice();
  state_ = State::Stopped;
  pausedAt_ = 0;
}

FlxSound* FlxSound::pause() {
  if (!playing()) return this;
  // Must come before the state change, since time() returns the old `pausedAt_` once the state is
  // Paused.
  pausedAt_ = time();
  state_ = State::Paused;
  lime::Audio::pause(voice_);
  return this;
}

FlxSound* FlxSound::resume() {
  if (state_ != State::Paused) return this;
  // Shifts the clock start so that the time spent paused is not counted.
  startClock_ = FlxClock::now() - pausedAt_ / 1000;
  state_ = State::Playing;
  lime::Audio::resume(voice_);
  return this;
}

FlxSound* FlxSound::setVolume(double v) {
  volume = std::clamp(v, 0.0, 1.0);
  applyVolume();
  return this;
}

FlxSound* FlxSound::setPan(double p) {
  pan = std::clamp(p, -1.0, 1.0);
  applyVolume();
  return this;
}

// The factors multiply: volume 0.8 at proximity 0.5 under master 0.5 gives 0.2. Muting leaves the
// stored volumes untouched.
double FlxSound::getActualVolume() const {
  if (master().muted) return 0;
  return std::clamp(volume, 0.0, 1.0) * proximityFactor_ * master().volume;
}

void FlxSound::applyVolume() {
  if (state_ != State::Stopped) lime::Audio::setVolume(voice_, getActualVolume(), pan);
}

FlxSound* FlxSound::proximity(double x, double y, const FlxPoint& listener, double radius, bool pan) {
  this->x = x;
  this->y = y;
  target_ = nullptr;
  hasListener_ = true;
  listener_ = listener;
  radius_ = radius;
  proximityPan_ = pan;
  updateProximity();
  applyVolume();
  return this;
}

// Loudness falls off linearly: at distance 100 with radius 400 the factor is 0.75, and from 400 on
// it is 0. With panning on, this overwrites `pan` on each update.
void FlxSound::updateProximity() {
  if (!target_ && !hasListener_) return;
  const FlxPoint at = listenerPoint();
  const double distance = std::hypot(x - at.x, y - at.y);
  if (radius_ > 0) {
    proximityFactor_ = 1 - std::clamp(distance / radius_, 0.0, 1.0);
    if (proximityPan_) pan = std::clamp((x - at.x) / radius_, -1.0, 1.0);
  } else {
    // With no usable radius, the sound is heard only when the listener is exactly at its position.
    proximityFactor_ = distance > 0 ? 0 : 1;
  }
}

FlxSound* FlxSound::proximity(double x, double y, FlxObject* target, double radius, bool pan) {
  if (!target) {
    stopProximity();
    return this;
  }
  proximity(x, y, target->getMidpoint(), radius, pan);
  // Set after the call above, because the point overload clears `target_`. From here each update()
  // follows the target's midpoint, so the object must stay alive while it is the target.
  target_ = target;
  return this;
}

void FlxSound::stopProximity() {
  target_ = nullptr;
  hasListener_ = false;
  proximityFactor_ = 1;
  applyVolume();
}

FlxPoint FlxSound::listenerPoint() const { return target_ ? target_->getMidpoint() : listener_; }

// Fades from the current volume to `to` in either direction; fadeIn() relies on this. A duration
// of 0 or less jumps there at once.
FlxSound* FlxSound::fadeOut(double duration, double to) {
  fadeFrom_ = volume;
  fadeTo_ = std::clamp(to, 0.0, 1.0);
  fadeDuration_ = duration;
  fadeElapsed_ = 0;
  if (duration <= 0) setVolume(fadeTo_);
  return this;
}

FlxSound* FlxSound::fadeIn(double duration, double from, double to) {
  // Set before play() so the voice starts at `from`, and before fadeOut(), which takes its
  // starting point from `volume`.
  setVolume(from);
  if (!playing()) play();
  return fadeOut(duration, to);
}

void FlxSound::updateFade(double elapsed) {
  if (fadeDuration_ <= 0) return;
  fadeElapsed_ += elapsed;
  // Fading from 1 to 0 over 2 s, after 0.5 s k is 0.25 and the volume 0.75. Capping k makes a long
  // last step land on the target.
  const double k = std::min(1.0, fadeElapsed_ / fadeDuration_);
  volume = fadeFrom_ + (fadeTo_ - fadeFrom_) * k;
  if (k >= 1) fadeDuration_ = 0;
}

void FlxSound::update(double elapsed) {
  if (state_ == State::Playing && reachedEnd()) {
    finish();
    // Leaves at once, as the callback may have loaded another sound, which should not be advanced
    // by this step.
    return;
  }
  if (tailOnly_ && state_ == State::Playing && elapsedMs() >= length_) restartTailLoop();
  updateProximity();
  updateFade(elapsed);
  applyVolume();
}

// NOTE: the device restarts the whole loop at the first wrap seen by update(), up to a
// step late; a mixer that queues chunks per channel would make this seamless.
void FlxSound::restartTailLoop() {
  stopVoice();
  voice_ = lime::Audio::play(*data_, getActualVolume(), pan, true);
}

void FlxSound::finish() {
  // Stopping first lets the callback call play() or load() on this sound without the stop undoing
  // it.
  stop();
  const std::function<void()> callback = onComplete;  // it may load a new sound into this one
  if (callback) callback();
  if (autoDestroy) kill();
}

void FlxSound::kill() {
  stop();
  FlxBasic::kill();
}

void FlxSound::destroy() {
  stop();
  auto& sounds = liveSounds();
  sounds.erase(std::remove(sounds.begin(), sounds.end(), this), sounds.end());
  registered_ = false;
  data_.reset();
  length_ = 0;
  onComplete = {};
  target_ = nullptr;
  hasListener_ = false;
  FlxBasic::destroy();
}

void FlxSound::setMaster(double volume, bool muted) {
  master().volume = std::clamp(volume, 0.0, 1.0);
  master().muted = muted;
  // Each voice holds its own computed volume, so a master change has to be sent to all of them.
  for (FlxSound* sound : liveSounds()) sound->applyVolume();
}

double FlxSound::masterVolume() { return master().volume; }

bool FlxSound::masterMuted() { return master().muted; }

void FlxSound::clearCache() { decodeCache().clear(); }

}  // namespace flixel
