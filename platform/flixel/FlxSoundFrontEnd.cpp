/*
 * Keeps one music sound and a pool of reusable ones, and hands master volume and mute to FlxSound
 * and the save. load() and play() take their entry from recycle() and stamp it with the current
 * state, which onStateSwitch() later compares to decide what goes. `list` mirrors owned_ as raw
 * pointers, so it has to change whenever owned_ does.
 */
#include "flixel/FlxSoundFrontEnd.h"

#include <algorithm>

#include "flixel/FlxG.h"
#include "lime/Audio.h"

namespace flixel {
namespace {

constexpr const char* SAVE_NAME = "flixel";

}  // namespace

FlxSoundFrontEnd::FlxSoundFrontEnd() = default;

FlxSoundFrontEnd::~FlxSoundFrontEnd() = default;

void FlxSoundFrontEnd::setVolume(double v) {
  volume = std::clamp(v, 0.0, 1.0);
  FlxSound::setMaster(volume, muted);
  writeSave();
}

void FlxSoundFrontEnd::setMuted(bool m) {
  muted = m;
  FlxSound::setMaster(volume, muted);
  writeSave();
}

void FlxSoundFrontEnd::toggleMuted() { setMuted(!muted); }

// `volume` here hides the member: it sets the music's own volume, not the master.
FlxSound* FlxSoundFrontEnd::playMusic(const std::string& path, double volume, bool looped) {
  FlxSound* const sound = recycleMusic();
  sound->load(path, looped);
  sound->setVolume(volume);
  return sound->play();
}

FlxSound* FlxSoundFrontEnd::recycleMusic() {
  if (!music_) music_ = std::make_unique<FlxSound>();
  music = music_.get();
  music->stop();
  return music;
}

// An entry from load() counts as taken until its sound stops existing, even while it is silent; a
// paused one-shot is skipped too, so resume() can still continue it. The reference points into
// owned_ and dies with the next push_back.
FlxSoundFrontEnd::Owned& FlxSoundFrontEnd::recycle() {
  for (Owned& owned : owned_) {
    FlxSound& s = *owned.sound;
    if (!s.exists || (owned.oneShot && !s.playing() && !s.paused())) return owned;
  }
  owned_.push_back({std::make_unique<FlxSound>(), false});
  list.push_back(owned_.back().sound.get());
  return owned_.back();
}

FlxSound* FlxSoundFrontEnd::load(const std::string& path, double volume, bool looped, bool autoDestroy) {
  Owned& owned = recycle();
  owned.oneShot = false;
  owned.screen = FlxG::state;
  owned.sound->load(path, looped, autoDestroy);
  return owned.sound->setVolume(volume);
}

FlxSound* FlxSoundFrontEnd::play(const std::string& path, double volume, bool looped) {
  Owned& owned = recycle();
  owned.oneShot = true;
  owned.screen = FlxG::state;
  owned.sound->load(path, looped, true);
  owned.sound->setVolume(volume);
  return owned.sound->play();
}

void FlxSoundFrontEnd::pause() {
  if (music) music->pause();
  for (FlxSound* s : list) s->pause();
}

void FlxSoundFrontEnd::resume() {
  if (music) music->resume();
  for (FlxSound* s : list) s->resume();
}

void FlxSoundFrontEnd::update(double elapsed) {
  if (music && music->exists && music->active) music->update(elapsed);
  // By index: a sound's onComplete may start another one-shot and grow the list.
  for (std::size_t i = 0; i < owned_.size(); ++i) {
    // Refers to the heap object rather than the vector slot, so it stays valid when owned_
    // reallocates during the callback.
    FlxSound& s = *owned_[i].sound;
    if (s.exists && s.active) s.update(elapsed);
  }
}

void FlxSoundFrontEnd::onStateSwitch(const FlxState* keep) {
  if (music) music->stopProximity();  // its listener belongs to the state being left
  std::erase_if(owned_, [keep](Owned& owned) {
    // The null test matters: a sound made with no current state has a null screen and would
    // otherwise match a null `keep` and survive.
    if (keep != nullptr && owned.screen == keep) return false;
    owned.sound->destroy();
    return true;
  });
  list.clear();
  for (const Owned& owned : owned_) list.push_back(owned.sound.get());
}

void FlxSoundFrontEnd::destroy(bool forceDestroy) {
  onStateSwitch();
  if (!forceDestroy) return;
  music_.reset();
  music = nullptr;
}

void FlxSoundFrontEnd::restoreSavedSettings() {
  lime::Audio::init();
  volume = 1;
  muted = false;
  if (save_.bind(SAVE_NAME)) readSettings();
  // Goes straight to setMaster() because setVolume() would write the save again.
  FlxSound::setMaster(volume, muted);
}

void FlxSoundFrontEnd::readSettings() {
  const nlohmann::json& data = save_.data;
  const auto v = data.find("volume");
  const auto m = data.find("mute");
  // Both entries are checked before either is applied, so volume 1.5 beside a valid mute leaves
  // both at their defaults.
  const bool badVolume = v != data.end() && (!v->is_number() || *v < 0.0 || *v > 1.0);
  const bool badMute = m != data.end() && !m->is_boolean();
  if (badVolume || badMute) {
    save_.discard(badVolume ? "has a volume that is not a number in 0..1" : "has a mute flag that is not true/false");
    return;
  }
  if (v != data.end()) volume = v->get<double>();
  if (m != data.end()) muted = m->get<bool>();
}

void FlxSoundFrontEnd::reset() {
  destroy(true);
  save_.close();
  // Assigned directly: the setters would bind the save again and overwrite it with these defaults.
  volume = 1;
  muted = false;
  FlxSound::setMaster(volume, muted);
}

void FlxSoundFrontEnd::writeSave() {
  if (!save_.isBound() && !save_.bind(SAVE_NAME)) return;
  save_.data["volume"] = volume;
  save_.data["mute"] = muted;
  save_.flush();
}

}  // namespace flixel
