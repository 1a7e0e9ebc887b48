/*
 * Decodes WAV and MP3 bytes into SDL_mixer chunks and plays them on mixer channels. init() comes
 * first, since decoding converts to the opened device's format, and without a device it falls back
 * to the dummy driver. play() returns a Voice, a channel paired with a unique token, and the other
 * controls go through useOf(), which ignores a voice whose channel has since been given to another
 * sound. The shared State holds one record per channel, including the partial chunk it owns when a
 * sound started at an offset.
 */
#include "lime/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "lime/Log.h"

namespace lime {
namespace {

constexpr int FREQUENCY = 44100;
constexpr int CHUNK_SAMPLES = 2048;
constexpr int FIRST_CHANNELS = 32;

// What one mixer channel was last given by play().
struct ChannelUse {
  // 0 means no voice; play() increments the counter before using it, so real tokens start at 1.
  std::uint64_t token = 0;
  Mix_Chunk* part = nullptr;    // owned sub-chunk when started at an offset
  Mix_Chunk* parent = nullptr;  // the decoded chunk `part` points into
};

struct State {
  bool open = false;
  bool silent = true;
  bool forcedDummy = false;  // the dummy driver hint is ours to reset
  int frequency = FREQUENCY;
  int outChannels = 2;
  int bytesPerSample = 2;
  std::uint64_t nextToken = 0;
  std::vector<ChannelUse> channels;
};

// Never destroyed: decoded sounds in other engine-wide caches may be freed after
// static destruction has begun, and they look here.
State& state() {
  static State* const s = new State();
  return *s;
}

void releasePart(ChannelUse& use) {
  // A part borrows its samples from the parent, so this frees the small chunk header and leaves
  // the decoded data alone.
  if (use.part) Mix_FreeChunk(use.part);
  use.part = nullptr;
  use.parent = nullptr;
}

bool openMixer(std::string& reason) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(FREQUENCY, AUDIO_S16SYS, 2, CHUNK_SAMPLES) != 0) {
    reason = Mix_GetError();
    // Undoes the initialisation above, so that init() can try again and have the driver chosen
    // anew.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

void readFormat(State& s) {
  Uint16 format = AUDIO_S16SYS;
  // The device may have opened with other values than requested. Lengths and offsets are computed
  // from these, so they must be the real ones.
  Mix_QuerySpec(&s.frequency, &format, &s.outChannels);
  s.bytesPerSample = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8);
  const char* driver = SDL_GetCurrentAudioDriver();
  s.silent = driver == nullptr || std::strcmp(driver, "dummy") == 0;
}

void allocateChannels(State& s, int count) {
  const int got = Mix_AllocateChannels(count);
  // One record per mixer channel: the rest of the code uses a channel number as an index here.
  s.channels.resize(static_cast<std::size_t>(std::max(got, 0)));
}

std::string extensionOf(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  // A dot inside a folder name does not count: "music.d/theme" has no extension.
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return "";
  std::string ext = name.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

bool looksLikeWav(const std::vector<std::uint8_t>& b) {
  return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

// An ID3 tag or an MPEG audio frame sync at the start.
bool looksLikeMp3(const std::vector<std::uint8_t>& b) {
  if (b.size() >= 3 && std::memcmp(b.data(), "ID3", 3) == 0) return true;
  // A frame sync is eleven set bits: all of the first byte and the top three of the second. FF FB
  // passes, since FB & E0 is E0.
  return b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0;
}

// Why `bytes` named `name` cannot be decoded now; empty when they may be.
std::string refusal(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  const std::string ext = extensionOf(name);
  if (!state().open) return name + ": audio is not open";
  if (ext != ".wav" && ext != ".mp3") return name + ": not a WAV or MP3 file";
  if (ext == ".wav" ? !looksLikeWav(bytes) : !looksLikeMp3(bytes))
    return name + ": corrupt " + (ext == ".wav" ? "WAV" : "MP3") + " data";
  // SDL takes the size as an int, and decode() casts to it.
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return name + ": too large";
  return "";
}

ChannelUse* useOf(const Voice& voice) {
  State& s = state();
  if (!s.open || voice.channel < 0 || voice.channel >= static_cast<int>(s.channels.size())) return nullptr;
  ChannelUse& use = s.channels[static_cast<std::size_t>(voice.channel)];
  // Channels are reused, so the number alone is not enough. If a voice holds channel 3 with token
  // 7 and a later play() gives that channel token 8, the old voice matches nothing and cannot
  // touch the new sound.
  return use.token == voice.token && voice.token != 0 ? &use : nullptr;
}

void applyVolume(int channel, double volume, double pan) {
  const double v = std::clamp(volume, 0.0, 1.0);
  const double p = std::clamp(pan, -1.0, 1.0);
  Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
  // Panning only lowers the far side: 0 gives 255 on both, while 0.5 gives 128 on the left and 255
  // on the right, where 1.5 is clamped to 1.
  const auto side = [](double k) { return static_cast<Uint8>(std::lround(255 * std::clamp(k, 0.0, 1.0))); };
  Mix_SetPanning(channel, side(1 - p), side(1 + p));
}

// A chunk that starts `offset` seconds into `chunk`, or null when that is past its end.
Mix_Chunk* tailOf(Mix_Chunk* chunk, double offset) {
  const State& s = state();
  const std::size_t frame = static_cast<std::size_t>(s.outChannels * s.bytesPerSample);
  // Truncating to whole frames before multiplying keeps the start on a frame boundary; otherwise
  // samples would be split or the channels swapped. At 44100 Hz, 16-bit stereo, 0.5 s is 22050
  // frames of 4 bytes, or 88200 bytes.
  const std::size_t skip = static_cast<std::size_t>(offset * s.frequency) * frame;
  if (frame == 0 || skip >= chunk->alen) return nullptr;
  // The new chunk points into the old one's buffer without copying, so it must not outlive it.
  return Mix_QuickLoad_RAW(chunk->abuf + skip, static_cast<Uint32>(chunk->alen - skip));
}

// Starts `chunk` on a free channel, growing the channel count when all are busy.
int startOnFreeChannel(Mix_Chunk* chunk, int loops) {
  State& s = state();
  int channel = Mix_PlayChannel(-1, chunk, loops);
  // Doubling goes from 32 to 64 and so on, capped at MAX_CHANNELS; if no channel is free even
  // then, the negative result reaches play().
  while (channel < 0 && static_cast<int>(s.channels.size()) < Audio::MAX_CHANNELS) {
    allocateChannels(s, std::min(Audio::MAX_CHANNELS, static_cast<int>(s.channels.size()) * 2));
    channel = Mix_PlayChannel(-1, chunk, loops);
  }
  if (channel >= static_cast<int>(s.channels.size())) allocateChannels(s, channel + 1);
  return channel;
}

}  // namespace

SoundData::~SoundData() {
  Mix_Chunk* const chunk = static_cast<Mix_Chunk*>(chunk_);
  if (!chunk) return;
  State& s = state();
  for (std::size_t i = 0; i < s.channels.size(); ++i) {
    // Mix_FreeChunk stops channels playing the chunk itself, but it does not know of parts that
    // point into it. Those must be halted and released before their samples go.
    if (s.channels[i].parent != chunk) continue;
    if (s.open) Mix_HaltChannel(static_cast<int>(i));
    releasePart(s.channels[i]);
  }
  Mix_FreeChunk(chunk);
}

bool Audio::init() {
  State& s = state();
  if (s.open) return true;
  std::string reason;
  if (!openMixer(reason)) {
    trace("lime/Audio", __LINE__, "No audio device (" + reason + "); the game runs silent");
    // The override priority makes this win over a driver chosen in the environment. shutdown()
    // resets the hint so a later init() can look for a real device again.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    s.forcedDummy = true;
    if (!openMixer(reason)) {
      trace("lime/Audio", __LINE__, "The silent audio driver failed too (" + reason + ")");
      return false;
    }
  }
  // Not fatal: WAV files still play without the MP3 decoder.
  if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
    trace("lime/Audio", __LINE__, std::string("No MP3 decoder (") + Mix_GetError() + ")");
  readFormat(s);
  allocateChannels(s, FIRST_CHANNELS);
  s.open = true;
  return true;
}

bool Audio::silent() { return state().silent; }

int Audio::channels() { return static_cast<int>(state().channels.size()); }

void Audio::shutdown() {
  State& s = state();
  if (!s.open) return;
  Mix_HaltChannel(-1);
  // Parts are freed once nothing plays and before the mixer closes. The token counter is not
  // reset, so voices from before a restart stay invalid afterwards.
  for (ChannelUse& use : s.channels) releasePart(use);
  s.channels.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (s.forcedDummy) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  s.forcedDummy = false;
  s.open = false;
  s.silent = true;
}

std::shared_ptr<SoundData> Audio::decode(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                         std::string& error) {
  error = refusal(bytes, name);
  if (!error.empty()) return nullptr;
  SDL_RWops* const rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes the loader close `rw` itself, whether or not it succeeds.
  Mix_Chunk* const chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    error = name + ": cannot decode (" + Mix_GetError() + ")";
    return nullptr;
  }
  std::shared_ptr<SoundData> data(new SoundData());
  const State& s = state();
  data->chunk_ = chunk;
  // Bytes divided by bytes per second: 176400 bytes at 44100 Hz, 16-bit stereo, is 1 second.
  data->length_ = static_cast<double>(chunk->alen) / (static_cast<double>(s.frequency) * s.outChannels * s.bytesPerSample);
  return data;
}

Voice Audio::play(const SoundData& sound, double volume, double pan, bool loop, double offset) {
  State& s = state();
  Mix_Chunk* const chunk = static_cast<Mix_Chunk*>(sound.chunk_);
  if (!s.open || !chunk) return {};
  Mix_Chunk* const part = offset > 0 ? tailOf(chunk, offset) : nullptr;
  // An offset past the end starts nothing; without this check the null part would make the whole
  // sound play from its beginning.
  if (offset > 0 && !part) return {};
  const int channel = startOnFreeChannel(part ? part : chunk, loop && !part ? -1 : 0);
  if (channel < 0) {
    if (part) Mix_FreeChunk(part);
    return {};
  }
  ChannelUse& use = s.channels[static_cast<std::size_t>(channel)];
  releasePart(use);  // the previous sound on this channel has ended
  use.part = part;
  // Recorded so that ~SoundData() can find the channels still reading its samples.
  use.parent = part ? chunk : nullptr;
  use.token = ++s.nextToken;
  // A channel keeps its volume from the previous sound, so every start has to set its own.
  applyVolume(channel, volume, pan);
  return {channel, use.token};
}

void Audio::stop(const Voice& voice) {
  ChannelUse* const use = useOf(voice);
  if (!use) return;
  Mix_HaltChannel(voice.channel);
  releasePart(*use);
  // Makes the voice stale, so further calls with it do nothing.
  use->token = 0;
}

void Audio::setVolume(const Voice& voice, double volume, double pan) {
  if (useOf(voice)) applyVolume(voice.channel, volume, pan);
}

void Audio::pause(const Voice& voice) {
  if (useOf(voice)) Mix_Pause(voice.channel);
}

void Audio::resume(const Voice& voice) {
  if (useOf(voice)) Mix_Resume(voice.channel);
}

double Audio::volume(const Voice& voice) {
  // Passing -1 reads the volume without changing it, so 64 of 128 returns 0.5. A result of -1
  // means the voice is no longer valid.
  return useOf(voice) ? static_cast<double>(Mix_Volume(voice.channel, -1)) / MIX_MAX_VOLUME : -1;
}

// A sound that ends by itself keeps its token until the channel is reused, so the mixer has to be
// asked too. A paused sound still counts as playing.
bool Audio::playing(const Voice& voice) { return useOf(voice) && Mix_Playing(voice.channel) != 0; }

}  // namespace lime
