/*
 * Fills the current screen with a sky gradient and, in front of it, bands of one picture that
 * differ in tint and scroll rate. The constructor loads the picture first, so that it is in the
 * bitmap cache, then adds the sky and then the bands. For each band spawnBackground() has
 * bakeColors() cache a tinted copy and tiles the band from the key it returns. The cache key, not
 * a bitmap, is what passes between these steps.
 */
#include "tovrel/Background.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "flixel/FlxColor.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGradient.h"
#include "flixel/FlxGraphic.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTileblock.h"
#include "lime/Log.h"
#include "openfl/BitmapData.h"
#include "openfl/ColorTransform.h"
#include "openfl/Rectangle.h"

namespace tovrel {
namespace {

constexpr const char* SOURCE = "source/tovrel/Background";
constexpr int GRADIENT_LOG_LINE = 38;
constexpr int PICTURE_LOG_LINE = 52;
constexpr int GRADIENT_CHUNK = 8;

}  // namespace

Background::Background(const std::string& graphic, int offset, int baseOffset, const std::string& gradient1,
                       const std::string& gradient2)
    : FlxSprite(0, 0) {
  // Loads the picture into the bitmap cache under its path, where bakeColors finds it.
  flixel::FlxG::make<flixel::FlxSprite>(0, 0, graphic);
  createBackdrop(gradient1, gradient2);
  if (!flixel::FlxG::bitmap.checkCache(graphic)) {
    lime::trace(SOURCE, PICTURE_LOG_LINE, "Background picture " + graphic + " could not be loaded; no bands");
    return;
  }
  // Later members of a screen are drawn over earlier ones, so band 0, the darkest and slowest,
  // lies behind the other bands.
  for (int n = 0; n < BAND_COUNT; ++n) {
    if (flixel::FlxTileblock* band = spawnBackground(n, graphic, offset, baseOffset)) flixel::FlxG::state->add(band);
  }
}

void Background::createBackdrop(const std::string& gradient1, const std::string& gradient2) {
  const std::optional<flixel::FlxColor> top = flixel::FlxColor::fromString(gradient1);
  const std::optional<flixel::FlxColor> bottom = flixel::FlxColor::fromString(gradient2);
  if (!top || !bottom) {
    lime::trace(SOURCE, GRADIENT_LOG_LINE, "Invalid background gradient " + gradient1 + " " + gradient2);
    return;
  }
  flixel::FlxSprite* sky = flixel::FlxGradient::createGradientFlxSprite(flixel::FlxG::width, flixel::FlxG::height,
                                                                        {*top, *bottom}, GRADIENT_CHUNK);
  sky->y = 0;
  sky->scrollFactor.set(0, 0);
  flixel::FlxG::state->add(sky);
}

flixel::FlxTileblock* Background::spawnBackground(int n, const std::string& graphic, int offset, int baseOffset) {
  const double f = bandFactor(n);
  // Band 0 has f = 0.2, so white is darkened by 0.8 to about 51 per channel; band 5 has f = 0.7
  // and gets about 178.
  const flixel::FlxColor tint = flixel::FlxColor::WHITE.getDarkened(1 - f);
  const std::string key = bakeColors(tint, graphic);
  if (key.empty()) return nullptr;
  // The block has a fixed width: at zoom 1, band 5 with factor 0.7 fills the view until the camera
  // has scrolled about 4.3 window widths (3 / 0.7).
  auto* band = flixel::FlxG::make<flixel::FlxTileblock>(0, bandY(n, offset, baseOffset), flixel::FlxG::width * 4,
                                                        TILE_HEIGHT);
  band->loadTiles(key, TILE_WIDTH, TILE_HEIGHT, 0);
  band->scrollFactor.set(f, 0);
  return band;
}

std::string Background::bakeColors(std::uint32_t color, const std::string& key, double alpha) {
  const flixel::FlxGraphic* source = flixel::FlxG::bitmap.get(key);
  if (source == nullptr || source->bitmap() == nullptr) return "";
  // colorTransform() writes in place, so it works on a clone; the other bands still need the
  // untinted source.
  std::shared_ptr<openfl::BitmapData> copy = source->bitmap()->clone();
  const flixel::FlxColor tint(color);
  const openfl::ColorTransform transform(tint.red() / 255.0, tint.green() / 255.0, tint.blue() / 255.0, alpha, 0, 0,
                                         0, 0);
  copy->colorTransform(openfl::Rectangle(0, 0, copy->width(), copy->height()), transform);
  // The signed cast makes an opaque colour negative: 0xFF333333 ends the key with
  // "_color=-13421773".
  const std::string bakedKey = key + "_color=" + std::to_string(static_cast<std::int32_t>(color));
  flixel::FlxG::bitmap.add(std::move(copy), false, bakedKey);
  return bakedKey;
}

int Background::bandY(int n, int offset, int baseOffset) {
  // With a height of 480, offset 20 and baseOffset 100, band 0 rises 20 * 5 + 100 = 200 and starts
  // at y = 280, while band 5 rises 100 and starts at 380.
  const std::int64_t rise = std::int64_t(offset) * (5 - std::int64_t(n)) + baseOffset;
  return int(std::clamp<std::int64_t>(flixel::FlxG::height - rise, -BAND_Y_LIMIT, BAND_Y_LIMIT));
}

double Background::bandFactor(int n) { return 0.2 + 0.1 * n; }

}  // namespace tovrel
