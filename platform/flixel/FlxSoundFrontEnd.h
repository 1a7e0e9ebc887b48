#pragma once
#include <memory>
#include <string>
#include <vector>

#include "flixel/FlxSave.h"
#include "flixel/FlxSound.h"

namespace flixel {

class FlxState;

// The type of FlxG::sound: master volume and mute (kept in the engine's save), the one
// music slot and the list of sounds it made. Owns the music and the list's sounds.
class FlxSoundFrontEnd {
 public:
  FlxSoundFrontEnd();
  ~FlxSoundFrontEnd();
  FlxSoundFrontEnd(const FlxSoundFrontEnd&) = delete;
  FlxSoundFrontEnd& operator=(const FlxSoundFrontEnd&) = delete;
  FlxSoundFrontEnd(FlxSoundFrontEnd&&) = delete;
  FlxSoundFrontEnd& operator=(FlxSoundFrontEnd&&) = delete;

  // Master volume 0..1 (read it here; change it with setVolume).
  double volume = 1;
  // True when every sound is silenced (change it with setMuted/toggleMuted).
  bool muted = false;
  // The music slot: made on first use, lives for the whole run across states.
  FlxSound* music = nullptr;
  // The sounds made by load()/play(); valid until onStateSwitch() or destroy().
  std::vector<FlxSound*> list;

  // Clamps to 0..1, reaches every live sound at once and writes the save.
  void setVolume(double v);
  void setMuted(bool m);
  void toggleMuted();

  // Loads `path` into the music slot and plays it.
  FlxSound* playMusic(const std::string& path, double volume = 1, bool looped = true);
  // The music sound, made on first use and stopped if still active.
  FlxSound* recycleMusic();
  // A sound of the list loaded from `path`, not yet playing.
  FlxSound* load(const std::string& path, double volume = 1, bool looped = false, bool autoDestroy = false);
  // A one-shot: reuses a finished sound of the list (or makes one), plays it, and
  // releases it for reuse when it ends.
  FlxSound* play(const std::string& path, double volume = 1, bool looped = false);

  // Pause/resume the music and every sound of the list.
  void pause();
  void resume();
  // Updates the music and the list; `elapsed` in seconds.
  void update(double elapsed);
  // Stops and drops the list's sounds, except those loaded or played while `keep` was
  // the current state (none when it is null); the music stays (without its proximity
  // listener).
  void onStateSwitch(const FlxState* keep = nullptr);
  // Stops and drops the list; with `forceDestroy` the music too.
  void destroy(bool forceDestroy = false);
  // Reads volume and mute from the engine's save (defaults 1 and false). Also opens the
  // audio device (once), so the first sound does not wait for it.
  void restoreSavedSettings();
  // Engine reset: drops everything and returns to defaults without touching the save.
  void reset();

 private:
  struct Owned {
    std::unique_ptr<FlxSound> sound;
    bool oneShot = false;  // made by play(): free for reuse once it has ended
    const FlxState* screen = nullptr;  // the current state at the last load()/play()
  };

  Owned& recycle();
  void readSettings();
  void writeSave();

  std::unique_ptr<FlxSound> music_;
  std::vector<Owned> owned_;
  FlxSave save_;  // the engine's save, "flixel"
};

}  // namespace flixel
