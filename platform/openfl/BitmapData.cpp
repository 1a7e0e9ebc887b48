/*
 * Edits a block of ARGB pixels in memory. Rectangles are first cut to a span of whole pixels
 * inside the picture, and the loops then index without further checks, so the span must be right
 * before any pixel is touched. New pixel values pass through stored(), which keeps opaque pictures
 * opaque. Changes raise the version, while a call that clips to nothing leaves it alone.
 */
#include "openfl/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "lime/Image.h"
#include "lime/Log.h"

namespace openfl {
namespace {

int roundedEdge(double value, int limit) {
  // NaN would pass through std::clamp, and converting it to int is undefined.
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(std::round(value), 0.0, static_cast<double>(limit)));
}

std::uint32_t channel(std::uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

std::uint32_t transformChannel(std::uint32_t value, double multiplier, double offset) {
  const double result = static_cast<double>(value) * multiplier + offset;
  // Written as a negation so that NaN also gives 0.
  if (!(result > 0)) return 0;
  return static_cast<std::uint32_t>(std::min(result, 255.0));
}

std::uint32_t transformPixel(std::uint32_t argb, const ColorTransform& t) {
  return transformChannel(channel(argb, 24), t.alphaMultiplier, t.alphaOffset) << 24 |
         transformChannel(channel(argb, 16), t.redMultiplier, t.redOffset) << 16 |
         transformChannel(channel(argb, 8), t.greenMultiplier, t.greenOffset) << 8 |
         transformChannel(channel(argb, 0), t.blueMultiplier, t.blueOffset);
}

// Straight-alpha "source over destination".
std::uint32_t blendOver(std::uint32_t src, std::uint32_t dst) {
  // Half-transparent red 0x80FF0000 over opaque blue 0xFF0000FF: sa is 128, da is 255 * 127 / 255
  // = 127 and outA is 255. Red becomes (255 * 128 + 127) / 255 = 128 and blue (255 * 127 + 127) /
  // 255 = 127, giving 0xFF80007F.
  const std::uint32_t sa = channel(src, 24);
  const std::uint32_t da = channel(dst, 24) * (255 - sa) / 255;
  const std::uint32_t outA = sa + da;
  // Both pixels are fully transparent; going on would divide by zero.
  if (outA == 0) return 0;
  std::uint32_t result = outA << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t c = (channel(src, shift) * sa + channel(dst, shift) * da + outA / 2) / outA;
    result |= std::min<std::uint32_t>(c, 255) << shift;
  }
  return result;
}

bool validSide(int side) { return side >= 0 && side <= lime::MAX_IMAGE_SIDE; }

// A rectangle edge rounded to a whole pixel, wherever it lies; NaN counts as 0.
long wholeEdge(double value) {
  if (std::isnan(value)) return 0;
  // The bound fits a 64-bit long and leaves room for copyPixels to add and subtract offsets
  // without overflow.
  return static_cast<long>(std::clamp(std::round(value), -1e15, 1e15));
}

}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor) : transparent_(transparent) {
  if (!validSide(width) || !validSide(height)) {
    lime::trace("openfl/BitmapData", __LINE__,
                "Refusing a picture of " + std::to_string(width) + "x" + std::to_string(height) + " pixels");
    // The sides stay 0 and the pixels empty, so later drawing calls clip to nothing.
    return;
  }
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * height, stored(fillColor));
}

std::shared_ptr<BitmapData> BitmapData::fromImage(const lime::Image& image) {
  const bool sized = validSide(image.width) && validSide(image.height);
  // Indexing relies on exactly width * height pixels. The cast comes before the multiplication so
  // that the product isn't computed in int.
  if (!sized || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
    lime::trace("openfl/BitmapData", __LINE__,
                "Refusing an image of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                    " with " + std::to_string(image.pixels.size()) + " pixels");
    return nullptr;
  }
  // Starts at 0x0 so that no fill is done for pixels about to be replaced.
  auto bitmap = std::make_shared<BitmapData>(0, 0, true, 0);
  bitmap->width_ = image.width;
  bitmap->height_ = image.height;
  bitmap->pixels_ = image.pixels;
  return bitmap;
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
  // The copy's version starts again from 0, so versions can't be compared between a picture and
  // its clone.
  auto copy = std::make_shared<BitmapData>(0, 0, transparent_, 0);
  copy->width_ = width_;
  copy->height_ = height_;
  copy->pixels_ = pixels_;
  return copy;
}

BitmapData::Span BitmapData::clip(const Rectangle& rect) const {
  // Both edges are rounded separately, not the width, so rectangles that share an edge meet
  // without gap or overlap. With x 0.4 and width 1.2 the edges are 0 and 2, two pixels wide. A
  // negative width gives an empty span.
  return {roundedEdge(rect.x, width_), roundedEdge(rect.y, height_), roundedEdge(rect.x + rect.width, width_),
          roundedEdge(rect.y + rect.height, height_)};
}

void BitmapData::fillRect(const Rectangle& rect, std::uint32_t argb) {
  const Span s = clip(rect);
  if (s.empty()) return;
  for (int y = s.y0; y < s.y1; ++y) std::fill(&at(s.x0, y), &at(s.x0, y) + (s.x1 - s.x0), stored(argb));
  ++version_;
}

void BitmapData::setPixel(int x, int y, std::uint32_t rgb) { setPixel32(x, y, 0xFF000000u | rgb); }

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
  if (!inside(x, y)) return;
  at(x, y) = stored(argb);
  ++version_;
}

std::uint32_t BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }

std::uint32_t BitmapData::getPixel32(int x, int y) const {
  return inside(x, y) ? pixels_[static_cast<std::size_t>(y) * width_ + x] : 0;
}

void BitmapData::colorTransform(const Rectangle& rect, const ColorTransform& transform) {
  const Span s = clip(rect);
  if (s.empty()) return;
  for (int y = s.y0; y < s.y1; ++y)
    for (int x = s.x0; x < s.x1; ++x) at(x, y) = stored(transformPixel(at(x, y), transform));
  ++version_;
}

// Each edge is kept within `from` before it narrows to int, so a far-off move gives an
// empty span rather than a wrapped one.
BitmapData::Span BitmapData::landing(const Span& from, long dx, long dy) const {
  const auto inside = [](long edge, int lowest, int highest) {
    return static_cast<int>(std::clamp<long>(edge, lowest, highest));
  };
  // Solves 0 <= x + dx < width_ for x. In a picture 100 wide, source columns 0 to 50 moved by dx
  // 80 give clamp(-80) = 0 and clamp(20) = 20, so columns 0..19 land on 80..99.
  return {inside(-dx, from.x0, from.x1), inside(-dy, from.y0, from.y1), inside(width_ - dx, from.x0, from.x1),
          inside(height_ - dy, from.y0, from.y1)};
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, int destX, int destY,
                            bool mergeAlpha) {
  const Span from = source.clip(sourceRect);
  // Uses the rectangle's unclipped corner, so a part cut off on the left still takes up room: with
  // sourceRect.x at -10 and destX 0, dx is 10 and source column 0 lands on column 10.
  const long dx = static_cast<long>(destX) - wholeEdge(sourceRect.x);
  const long dy = static_cast<long>(destY) - wholeEdge(sourceRect.y);
  const Span s = landing(from, dx, dy);
  if (s.empty()) return;
  // Copying within one picture reads from a snapshot, so overlapping areas stay right.
  const std::vector<std::uint32_t> snapshot = &source == this ? pixels_ : std::vector<std::uint32_t>{};
  const std::vector<std::uint32_t>& src = &source == this ? snapshot : source.pixels_;
  for (int y = s.y0; y < s.y1; ++y) {
    for (int x = s.x0; x < s.x1; ++x) {
      const std::uint32_t p = src[static_cast<std::size_t>(y) * source.width_ + x];
      std::uint32_t& d = at(static_cast<int>(x + dx), static_cast<int>(y + dy));
      d = stored(mergeAlpha ? blendOver(p, d) : p);
    }
  }
  ++version_;
}

std::uint32_t* BitmapData::writablePixels() {
  // Raised when the pointer is handed out, before the caller has written anything.
  ++version_;
  return pixels_.data();
}

void BitmapData::dispose() {
  pixels_.clear();
  // clear() alone would keep the capacity allocated.
  pixels_.shrink_to_fit();
  // With both sides 0, inside() fails and spans come out empty, so later calls don't index the
  // freed pixels.
  width_ = 0;
  height_ = 0;
  ++version_;
}

}  // namespace openfl
