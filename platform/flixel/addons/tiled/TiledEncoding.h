#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace flixel::addons {

// Decoders for the tile data of a layer, in every form Tiled writes. Each gives
// exactly `cells` global tile ids (flag bits still set) or throws TiledError with
// the fault; none allocates more than the data or the cell count calls for.
class TiledEncoding {
 public:
  TiledEncoding() = delete;

  // The flip and hexagonal-rotation flags at the top of a global tile id.
  static constexpr std::uint32_t FLAG_BITS = 0xF0000000u;
  static constexpr std::uint32_t FLIPPED_HORIZONTALLY = 0x80000000u;
  static constexpr std::uint32_t FLIPPED_VERTICALLY = 0x40000000u;

  // Decimal ids separated by commas, with blanks and line breaks anywhere between them.
  static std::vector<std::uint32_t> fromCsv(std::string_view text, std::size_t cells);
  // Base64 text (blanks and line breaks ignored) holding 32-bit little-endian ids,
  // compressed as `compression` says: "" (none), "zlib", "gzip" or "zstd".
  static std::vector<std::uint32_t> fromBase64(std::string_view text, const std::string& compression,
                                               std::size_t cells);
  // The bytes of base64 text; blanks and line breaks are skipped, padding is optional.
  static std::vector<std::uint8_t> decodeBase64(std::string_view text);
  // Inflates zlib (`gzip` false) or gzip data into exactly `size` bytes: more or
  // fewer is a fault.
  static std::vector<std::uint8_t> inflate(std::span<const std::uint8_t> data, std::size_t size, bool gzip);
  // Decompresses one zstd frame into exactly `size` bytes.
  static std::vector<std::uint8_t> unzstd(std::span<const std::uint8_t> data, std::size_t size);
  // True when this build reads zstd-compressed layers.
  static bool hasZstd();
};

}  // namespace flixel::addons
