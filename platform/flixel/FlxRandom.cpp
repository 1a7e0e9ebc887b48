#include "flixel/FlxRandom.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <random>

namespace flixel {

namespace {

uint64_t splitmix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

uint64_t freshSeed() {
  uint64_t seed = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  try {
    std::random_device device;
    seed ^= (static_cast<uint64_t>(device()) << 32) ^ device();
  } catch (const std::exception&) {
    // No entropy device: the clock alone still differs between runs.
  }
  return splitmix64(seed);
}

// Tries before giving up on drawing strictly inside a range whose ends are so close
// that rounding keeps landing on them.
constexpr int OPEN_RANGE_TRIES = 16;

}  // namespace

FlxRandom::FlxRandom() { resetInitialSeed(); }

FlxRandom::FlxRandom(uint64_t seed) { setSeed(seed); }

uint64_t FlxRandom::resetInitialSeed() {
  setSeed(freshSeed());
  return initialSeed;
}

void FlxRandom::setSeed(uint64_t seed) {
  initialSeed = seed;
  uint64_t x = seed;
  for (uint64_t& word : state_) word = splitmix64(x);
}

uint64_t FlxRandom::next() {
  const uint64_t result = std::rotl(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = std::rotl(state_[3], 45);
  return result;
}

uint64_t FlxRandom::upTo(uint64_t range) {
  const int bits = std::bit_width(range);
  if (bits == 0) return 0;
  // Draw just enough high bits to cover the range and reject what lies above it.
  uint64_t draw = next() >> (64 - bits);
  while (draw > range) draw = next() >> (64 - bits);
  return draw;
}

uint64_t FlxRandom::below(uint64_t bound) { return upTo(bound - 1); }

double FlxRandom::unitOpen() {
  // (k + 0.5) / 2^52 for a 52-bit k: never 0, never 1, all values exact.
  return (static_cast<double>(next() >> 12) + 0.5) * 0x1.0p-52;
}

int FlxRandom::randomInt(int min, int max) {
  if (min > max) std::swap(min, max);
  const auto range = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(upTo(range)));
}

double FlxRandom::randomFloat(double min, double max) {
  if (min > max) std::swap(min, max);
  if (!(min < max)) return min;
  const double range = max - min;
  for (int i = 0; i < OPEN_RANGE_TRIES; ++i) {
    const double u = unitOpen();
    // An infinite range (huge ends of opposite sign) would overflow the plain form.
    const double v = std::isfinite(range) ? min + range * u : min * (1 - u) + max * u;
    if (min < v && v < max) return v;
  }
  const double middle = min / 2 + max / 2;
  return (min < middle && middle < max) ? middle : min;
}

bool FlxRandom::randomBool(double percentChance) { return randomFloat(0, 100) < percentChance; }

int FlxRandom::sign(double percentChance) { return randomBool(percentChance) ? 1 : -1; }

}  // namespace flixel
