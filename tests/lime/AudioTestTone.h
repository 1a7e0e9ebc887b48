#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

// A WAV file of a sine tone: RIFF header + 16-bit PCM, 44100 Hz, stereo (the mixer's
// own format, so the decoded length is exact).
inline std::vector<std::uint8_t> toneWav(double milliseconds, double hertz = 440) {
  constexpr std::uint32_t RATE = 44100;
  constexpr std::uint16_t CHANNELS = 2;
  const auto frames = static_cast<std::uint32_t>(std::lround(milliseconds * RATE / 1000));
  const std::uint32_t dataBytes = frames * CHANNELS * 2;
  std::vector<std::uint8_t> out;
  const auto put = [&out](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(CHANNELS, 2);
  put(RATE, 4);
  put(RATE * CHANNELS * 2, 4);
  put(CHANNELS * 2, 2);
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  for (std::uint32_t f = 0; f < frames; ++f) {
    const double s = std::sin(2 * std::numbers::pi * hertz * f / RATE) * 8000;
    const auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(s));
    for (int c = 0; c < CHANNELS; ++c) put(sample, 2);
  }
  return out;
}

// RIFF/WAVE magic followed by garbage where the format chunk should be.
inline std::vector<std::uint8_t> corruptWav() {
  std::vector<std::uint8_t> out = toneWav(50);
  for (std::size_t i = 12; i < 44; ++i) out[i] = static_cast<std::uint8_t>(0xA5 ^ i);
  return out;
}

inline void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// `frames` MPEG-1 Layer III frames (128 kbit/s, 44100 Hz) carrying silence: each
// decodes to 1152 samples.
inline std::vector<std::uint8_t> silentMp3(int frames) {
  std::vector<std::uint8_t> out;
  for (int f = 0; f < frames; ++f) {
    const std::uint8_t header[4] = {0xFF, 0xFB, 0x90, 0x64};
    out.insert(out.end(), header, header + 4);
    out.resize(out.size() + 413, 0);  // 417-byte frames
  }
  return out;
}
