#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lime {

// A decoded sound (WAV or MP3), ready to play on a channel.
class SoundData {
 public:
  ~SoundData();
  SoundData(const SoundData&) = delete;
  SoundData& operator=(const SoundData&) = delete;
  double length() const { return length_; }  // seconds

 private:
  friend class Audio;
  SoundData() = default;
  void* chunk_ = nullptr;  // Mix_Chunk*
  double length_ = 0;
};

// A playing sound: a mixer channel and the token that says it is still ours.
struct Voice {
  int channel = -1;
  std::uint64_t token = 0;
};

// The mixer. When no audio device can be opened, SDL's "dummy" driver is used, so
// sounds still decode and time the same while nothing is heard.
class Audio {
 public:
  static bool init();          // true when some device (real or dummy) is open
  static bool silent();        // true when no real device is open
  static void shutdown();

  // Decodes a WAV or MP3 by its file name's extension. Null and `error` set on failure.
  static std::shared_ptr<SoundData> decode(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                           std::string& error);
  // Plays from `offset` seconds in (0 = the start); `volume` 0..1, `pan` -1 (left) ..
  // 1 (right). A looped sound started at an offset plays that tail once, then stops.
  // Returns a voice with channel -1 when nothing could play (not open, no data, no
  // channel left, offset past the end).
  static Voice play(const SoundData& sound, double volume, double pan, bool loop, double offset = 0);
  // The calls below do nothing when the voice's channel has since been given to
  // another sound (or was never given).
  static void stop(const Voice& voice);
  static void setVolume(const Voice& voice, double volume, double pan);
  static void pause(const Voice& voice);
  static void resume(const Voice& voice);
  // True while the voice's channel still plays it (a paused voice counts as playing).
  static bool playing(const Voice& voice);
  // The voice's channel volume 0..1 as the mixer holds it; -1 when the voice is not ours.
  static double volume(const Voice& voice);
  // Mixer channels allocated now (grows on demand up to MAX_CHANNELS).
  static int channels();
  static constexpr int MAX_CHANNELS = 256;
};

}  // namespace lime
