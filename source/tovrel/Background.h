#pragma once
#include <cstdint>
#include <string>

#include "flixel/FlxSprite.h"

namespace flixel {
class FlxTileblock;
}

namespace tovrel {

// Builds a level's backdrop into the current screen (FlxG::state): a window-sized
// vertical gradient fixed on the screen, then six tinted bands cut from one picture,
// each scrolling sideways at its own rate. The object itself is only the builder: it
// is never added to a group, and its pieces belong to the current screen's store.
class Background : public flixel::FlxSprite {
 public:
  // Band geometry, pixels.
  static constexpr int BAND_COUNT = 6;
  static constexpr int TILE_WIDTH = 256;
  static constexpr int TILE_HEIGHT = 116;
  // A band's top edge is kept within +-BAND_Y_LIMIT pixels, however large the map's
  // offsets are (far outside any view, so such a band is simply never seen).
  static constexpr std::int64_t BAND_Y_LIMIT = 1'000'000;

  // Adds the gradient (gradient1 at the top, gradient2 at the bottom; texts for
  // FlxColor::fromString) and bands 0 to 5 of `graphic` (an asset path) to the current
  // screen, in that order. Each band lies `offset` pixels above the one after it and
  // band 5 lies `baseOffset` pixels above the bottom of the window. When `graphic`
  // cannot be loaded no band is made and one line is logged; the gradient stays.
  Background(const std::string& graphic, int offset, int baseOffset, const std::string& gradient1,
             const std::string& gradient2);

  // Adds the gradient sprite when both texts are colours; otherwise logs one line.
  void createBackdrop(const std::string& gradient1, const std::string& gradient2);
  // Makes band `n` (0 to 5) of the cached picture `graphic` and returns it without
  // adding it anywhere; null when `graphic` is not in FlxG::bitmap.
  flixel::FlxTileblock* spawnBackground(int n, const std::string& graphic, int offset, int baseOffset);
  // Caches a copy of the picture cached under `key`, each channel multiplied by that
  // of `color` / 255 and alpha by `alpha`, under key + "_color=" + color as a signed
  // 32-bit number, and returns that key. A key already cached keeps its entry. Empty
  // (and nothing cached) when `key` is not in FlxG::bitmap.
  std::string bakeColors(std::uint32_t color, const std::string& key, double alpha = 1.0);

  // Top edge of band `n`: FlxG::height - (offset * (5 - n) + baseOffset), computed in
  // 64 bits and clamped to +-BAND_Y_LIMIT so no map value can overflow it.
  static int bandY(int n, int offset, int baseOffset);
  // Parallax factor of band `n`, also the lightness of its tint: 0.2 + 0.1 * n.
  static double bandFactor(int n);
};

}  // namespace tovrel
