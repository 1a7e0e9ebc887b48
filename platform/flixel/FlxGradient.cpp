/*
 * Paints gradients in two stages: a table of band colours is computed first, then each pixel picks
 * its band by its distance along the gradient's direction. createGradientArray() builds the table
 * through colorAt(), which finds the two neighbouring stops and blends them directly or in linear
 * light. The bitmap function does the geometry, and the sprite function wraps its result in a
 * cached graphic.
 */
#include "flixel/FlxGradient.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "lime/Log.h"
#include "openfl/BitmapData.h"

namespace flixel {
namespace {

// Undoes the sRGB curve for one 0..255 channel, giving light intensity from 0 to 1; the curve has
// a straight piece near black and a power piece above it.
double toLinear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int fromLinear(double value) {
  const double c = value <= 0.0031308 ? value * 12.92 : 1.055 * std::pow(value, 1 / 2.4) - 0.055;
  // The clamp keeps rounding errors in the power functions from leaving the 0..255 channel range.
  return int(std::lround(std::clamp(c, 0.0, 1.0) * 255));
}

// Halfway from black to white the linear value is 0.5, which encodes to 188, where a direct blend
// gives about 128. Alpha is coverage rather than light, so it is blended directly.
FlxColor mixLinear(FlxColor from, FlxColor to, double f) {
  const auto mix = [f](int a, int b) { return fromLinear(toLinear(a) + (toLinear(b) - toLinear(a)) * f); };
  const int alpha = int(std::lround(from.alpha() + (to.alpha() - from.alpha()) * f));
  return FlxColor::fromRGB(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
                           alpha);
}

// The colour at `t` (0..1) along evenly spaced stops.
FlxColor colorAt(const std::vector<FlxColor>& colors, double t, bool interpolate) {
  if (colors.size() == 1) return colors.front();
  const double position = std::clamp(t, 0.0, 1.0) * double(colors.size() - 1);
  // Capped at the last pair of stops, so that t = 1 does not read past the end. With three
  // colours, t = 0.75 gives position 1.5, pair 1 and f = 0.5; t = 1 gives pair 1 and f = 1, the
  // last colour.
  const std::size_t i = std::min(std::size_t(position), colors.size() - 2);
  const double f = position - double(i);
  return interpolate ? FlxColor::interpolate(colors[i], colors[i + 1], f) : mixLinear(colors[i], colors[i + 1], f);
}

}  // namespace

std::vector<FlxColor> FlxGradient::createGradientArray(int length, const std::vector<FlxColor>& colors,
                                                       bool interpolate) {
  std::vector<FlxColor> bands(std::size_t(std::max(length, 0)), FlxColor(0));
  if (colors.empty()) return bands;
  // Dividing by size - 1 puts the first and last bands exactly on the end colours. A single band
  // would divide by zero, so it takes the first colour.
  for (std::size_t k = 0; k < bands.size(); ++k)
    bands[k] = colorAt(colors, bands.size() > 1 ? double(k) / double(bands.size() - 1) : 0, interpolate);
  return bands;
}

std::shared_ptr<openfl::BitmapData> FlxGradient::createGradientBitmapData(int width, int height,
                                                                          const std::vector<FlxColor>& colors,
                                                                          int chunkSize, int rotation,
                                                                          bool interpolate) {
  if (width <= 0 || height <= 0) {
    lime::trace("flixel/FlxGradient", __LINE__,
                "Cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " gradient.");
    return std::make_shared<openfl::BitmapData>(0, 0, true, 0);
  }
  if (colors.empty()) lime::trace("flixel/FlxGradient", __LINE__, "A gradient needs at least one colour.");
  auto bitmap = std::make_shared<openfl::BitmapData>(width, height, true, 0);
  // The fill loop below indexes by the requested size, so a bitmap that came out with another size
  // is returned unfilled.
  if (colors.empty() || bitmap->width() != width || bitmap->height() != height) return bitmap;
  const double radians = rotation * std::numbers::pi / 180;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  // The picture's length measured along the gradient's direction: its height at 90 degrees, its
  // width at 0.
  const double extent = std::abs(width * c) + std::abs(height * s);
  const int chunk = std::max(chunkSize, 1);
  // The small allowance absorbs rounding: for a 100x50 picture at 90 degrees the cosine is not
  // quite zero, and an extent a hair over 50 would otherwise make 51 bands. A remainder gets its
  // own shallower band, so 50 pixels in chunks of 4 make 13.
  const int steps = std::max(1, int(std::ceil(extent / chunk - 1e-9)));
  const std::vector<FlxColor> bands = createGradientArray(steps, colors, interpolate);
  std::uint32_t* pixels = bitmap->writablePixels();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Projects the pixel's centre, taken from the picture's middle, onto the direction, then
      // shifts it to run from 0 to extent. At 90 degrees and height 50, row 0 gives 0.5 and row 49
      // gives 49.5.
      const double along = (x + 0.5 - width / 2.0) * c + (y + 0.5 - height / 2.0) * s + extent / 2;
      const int band = std::clamp(int(std::floor(along / chunk)), 0, steps - 1);
      pixels[std::size_t(y) * width + x] = bands[std::size_t(band)];
    }
  }
  return bitmap;
}

FlxSprite* FlxGradient::createGradientFlxSprite(int width, int height, const std::vector<FlxColor>& colors,
                                                int chunkSize, int rotation, bool interpolate) {
  auto bitmap = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
  // The unique key keeps two gradients from sharing a cache entry, even when made with the same
  // arguments.
  FlxGraphic* graphic = FlxG::bitmap.add(std::move(bitmap), false, FlxG::bitmap.getUniqueKey("flixel:gradient"));
  auto* sprite = FlxG::make<FlxSprite>();
  sprite->loadGraphic(graphic);
  return sprite;
}

}  // namespace flixel
