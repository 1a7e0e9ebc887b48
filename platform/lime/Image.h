#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lime {

// Largest width or height, in pixels, that the decoder accepts.
inline constexpr int MAX_IMAGE_SIDE = 8192;
// Most pixels a decoded picture may have (2048x2048, 16 MiB as ARGB): the game's
// largest picture has 800x600.
inline constexpr long MAX_DECODED_PIXELS = 2048L * 2048L;

// A decoded picture: straight (not premultiplied) 32-bit ARGB, row-major, no padding.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// Decodes PNG bytes, and only PNG. Refuses a picture wider or taller than
// MAX_IMAGE_SIDE, or with more than MAX_DECODED_PIXELS pixels, from the size in its
// header before decoding it. On failure returns nothing and sets `error`.
std::optional<Image> decodePng(const std::vector<std::uint8_t>& bytes, std::string& error);

// Encodes ARGB pixels as PNG bytes (used by screenshots and tools).
std::vector<std::uint8_t> encodePng(const Image& image);

}  // namespace lime
