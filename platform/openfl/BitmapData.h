#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "openfl/ColorTransform.h"
#include "openfl/Rectangle.h"

namespace lime {
struct Image;
}

namespace openfl {

// A picture in memory: width*height straight (not premultiplied) ARGB pixels,
// row-major. Every operation clips to the picture; nothing is written outside it.
// An opaque (not transparent) picture keeps every alpha at 0xFF.
class BitmapData {
 public:
  // A picture filled with `fillColor` (ARGB). A side below 0 or above
  // lime::MAX_IMAGE_SIDE gives a 0x0 picture and a log line.
  BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);
  BitmapData(const BitmapData&) = delete;
  BitmapData& operator=(const BitmapData&) = delete;

  // A transparent picture of the image's pixels; null (and a log line) when the
  // image's pixel count does not match its size.
  static std::shared_ptr<BitmapData> fromImage(const lime::Image& image);
  // An independent copy.
  std::shared_ptr<BitmapData> clone() const;

  int width() const { return width_; }
  int height() const { return height_; }
  bool transparent() const { return transparent_; }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  // Counts changes to the pixels, so a cached texture knows when to upload again.
  std::uint64_t version() const { return version_; }

  // Fills the part of `rect` inside the picture. Rectangle edges are rounded to
  // whole pixels.
  void fillRect(const Rectangle& rect, std::uint32_t argb);
  void setPixel(int x, int y, std::uint32_t rgb);     // alpha becomes 0xFF
  void setPixel32(int x, int y, std::uint32_t argb);
  std::uint32_t getPixel(int x, int y) const;         // RGB; 0 outside the picture
  std::uint32_t getPixel32(int x, int y) const;       // ARGB; 0 outside the picture
  // Each channel of the pixels in `rect` becomes clamp(channel * multiplier + offset,
  // 0, 255), truncated to an integer.
  void colorTransform(const Rectangle& rect, const ColorTransform& transform);
  // Copies `sourceRect` of `source` so that its top-left lands on (destX, destY).
  // With `mergeAlpha` the source is blended over (straight alpha) instead of replacing.
  void copyPixels(const BitmapData& source, const Rectangle& sourceRect, int destX, int destY,
                  bool mergeAlpha = false);
  // The pixels for writing in place; counts as a change. Call again (or call
  // touch()) after each later batch of writes.
  std::uint32_t* writablePixels();
  void touch() { ++version_; }
  // Frees the pixels; the picture is 0x0 afterwards.
  void dispose();

 private:
  struct Span {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
  };
  Span clip(const Rectangle& rect) const;
  // The part of source span `from`, in source coordinates, that lands inside this
  // picture when moved by (dx, dy).
  Span landing(const Span& from, long dx, long dy) const;
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  std::uint32_t& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  std::uint32_t stored(std::uint32_t argb) const { return transparent_ ? argb : argb | 0xFF000000u; }

  int width_ = 0;
  int height_ = 0;
  bool transparent_ = true;
  std::vector<std::uint32_t> pixels_;
  std::uint64_t version_ = 0;
};

}  // namespace openfl
