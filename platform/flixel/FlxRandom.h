#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace flixel {

// A seeded pseudo-random generator (xoshiro256**, state filled from the seed by
// splitmix64). The same seed gives the same sequence of draws on every machine.
// Bounded whole-number draws are unbiased (rejection, no modulo).
class FlxRandom {
 public:
  // Seeds from a source that differs from run to run.
  FlxRandom();
  explicit FlxRandom(uint64_t seed);

  // A whole number from min to max, both included, each equally likely. The bounds are
  // swapped when min > max; min == max gives min.
  int randomInt(int min, int max);
  // A real number strictly inside (min, max), never either end; the bounds are swapped
  // when min > max; min == max gives min. When no double lies strictly between the two
  // (they are adjacent doubles), min is returned.
  double randomFloat(double min = 0, double max = 1);
  // True with the given chance in percent: randomFloat(0, 100) < percentChance, so
  // 0 or less is never true and 100 or more always is.
  bool randomBool(double percentChance = 50);
  // 1 or -1; 1 with the given chance in percent.
  int sign(double percentChance = 50);

  // Fisher-Yates shuffle of the whole vector in place.
  template <class T>
  void shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) {
      const std::size_t j = static_cast<std::size_t>(below(i));
      std::swap(items[i - 1], items[j]);
    }
  }

  // Picks a new seed from a per-run source, restarts the sequence from it and returns it.
  uint64_t resetInitialSeed();
  // Restarts the sequence from `seed`; initialSeed becomes `seed`.
  void setSeed(uint64_t seed);

  // The seed the current sequence started from.
  uint64_t initialSeed = 0;

 private:
  uint64_t next();
  // Uniform in [0, bound); bound > 0.
  uint64_t below(uint64_t bound);
  // Uniform in [0, range], range may be UINT64_MAX.
  uint64_t upTo(uint64_t range);
  // Uniform in the open interval (0, 1).
  double unitOpen();

  std::array<uint64_t, 4> state_{};
};

}  // namespace flixel
