/*
 * Turns the text of a tile layer into exactly as many 32-bit ids as the caller asks for, or throws
 * TiledError naming the fault. CSV text is parsed straight into ids; base64 text goes through
 * decodeBase64, then through inflate or unzstd when a compression is named, and last through
 * littleEndianIds. Both decompressors are told the expected byte count, so their output buffer is
 * sized by the layer and not by the data. The functions share no state.
 */
#include "flixel/addons/tiled/TiledEncoding.h"

#include <zlib.h>

#include <array>
#include <charconv>
#include <climits>

#include "flixel/addons/tiled/TiledError.h"

#ifdef TALVESH_HAVE_ZSTD
#include <zstd.h>
#include <zstd_errors.h>
#endif

namespace flixel::addons {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string countFault(std::size_t found, std::size_t cells, const char* what) {
  return std::string(what) + " has " + std::to_string(found) + " tiles, the layer needs " + std::to_string(cells);
}

// Value of a base64 digit, or -1.
int base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Quotes printable ASCII and gives other bytes, blanks included, as a number, so a message stays
// readable. The unsigned cast keeps bytes above 127 from turning negative where char is signed.
std::string describe(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code >= 0x21 && code < 0x7F) return std::string("'") + c + "'";
  return "byte " + std::to_string(code);
}

// Expects a length that is a multiple of 4, since leftover bytes would be dropped; fromBase64
// makes sure of it. Bytes 01 02 00 80 (hex) give 0x80000201. Each byte is widened before the
// shift, because a byte promoted to int could overflow at << 24.
std::vector<std::uint32_t> littleEndianIds(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint32_t> ids(bytes.size() / 4);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::uint8_t* b = &bytes[i * 4];
    ids[i] = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
  }
  return ids;
}

// Skips blanks from `at`; returns the position of the next other character.
std::size_t skipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && isBlank(text[at])) ++at;
  return at;
}

// Reads one decimal id at `at` (after blanks), moving `at` past it.
std::uint32_t csvNumber(std::string_view text, std::size_t& at) {
  at = skipBlanks(text, at);
  std::uint32_t value = 0;
  const char* begin = text.data() + at;
  // For an unsigned type from_chars takes neither blanks nor a sign, so blanks are skipped first
  // and "-1" ends up as a fault naming '-'.
  const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) throw TiledError("CSV tile data holds a number above 4294967295");
  if (ec != std::errc() || end == begin) {
    const std::string seen = at < text.size() ? describe(text[at]) : "the end of the data";
    throw TiledError("CSV tile data has " + seen + " where a tile number should be");
  }
  at += std::size_t(end - begin);
  return value;
}

}  // namespace

std::vector<std::uint32_t> TiledEncoding::fromCsv(std::string_view text, std::size_t cells) {
  std::vector<std::uint32_t> ids;
  ids.reserve(cells);
  std::size_t at = skipBlanks(text, 0);
  while (at < text.size()) {
    // Checked before parsing the next number, so the list never outgrows the space reserved for
    // it.
    if (ids.size() == cells) throw TiledError("CSV tile data has more than the " + std::to_string(cells) +
                                              " tiles the layer needs");
    ids.push_back(csvNumber(text, at));
    at = skipBlanks(text, at);
    if (at < text.size() && text[at] != ',') throw TiledError("CSV tile data has " + describe(text[at]) +
                                                              " where a comma should be");
    // Steps over the comma. A comma as the very last character ends the loop without a fault,
    // while "1,,2" fails in csvNumber, which finds ',' instead of a digit.
    if (at < text.size()) ++at;
  }
  if (ids.size() != cells) throw TiledError(countFault(ids.size(), cells, "CSV tile data"));
  return ids;
}

std::vector<std::uint8_t> TiledEncoding::decodeBase64(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  // Upper bound: 3 bytes for each 4 characters, plus room for an unfinished last group.
  bytes.reserve(text.size() / 4 * 3 + 3);
  std::uint32_t bits = 0;
  int count = 0;
  bool padded = false;
  for (const char c : text) {
    if (isBlank(c)) continue;
    if (c == '=') {
      // Padding only marks the end of the digits; the number of leftover digits decides the last
      // bytes.
      padded = true;
      continue;
    }
    const int digit = base64Digit(c);
    if (digit < 0 || padded) throw TiledError("bad base64 tile data: " + describe(c) +
                                              (padded ? " after the padding" : " is not a base64 digit"));
    // Each digit adds 6 bits, so four make 24 bits, or 3 bytes: "TWFu" gives 0x4D616E, the bytes
    // 4D 61 6E.
    bits = bits << 6 | std::uint32_t(digit);
    if (++count % 4 == 0) {
      bytes.insert(bytes.end(), {std::uint8_t(bits >> 16), std::uint8_t(bits >> 8), std::uint8_t(bits)});
      bits = 0;
    }
  }
  // A single leftover digit carries 6 bits, too few for a byte. Two carry 12 and three carry 18,
  // so the lowest 4 or 2 bits are dropped: "TQ" gives 1232, and 1232 >> 4 is 77.
  if (count % 4 == 1) throw TiledError("bad base64 tile data: it ends in the middle of a byte");
  if (count % 4 == 2) bytes.push_back(std::uint8_t(bits >> 4));
  if (count % 4 == 3) bytes.insert(bytes.end(), {std::uint8_t(bits >> 10), std::uint8_t(bits >> 2)});
  return bytes;
}

std::vector<std::uint8_t> TiledEncoding::inflate(std::span<const std::uint8_t> data, std::size_t size, bool gzip) {
  const std::string name = gzip ? "gzip" : "zlib";
  // zlib counts buffer space in unsigned int; with >= the spare byte added to `size` below still
  // fits.
  if (data.size() >= UINT_MAX || size >= UINT_MAX) throw TiledError(name + " tile data is too large");
  // One spare byte tells "exactly full" from "more to come".
  std::vector<std::uint8_t> out(size + 1);
  z_stream stream{};
  // 15 is the largest window; adding 16 makes zlib expect a gzip wrapper instead of its own.
  if (inflateInit2(&stream, gzip ? 15 + 16 : 15) != Z_OK) throw TiledError("cannot start the zlib decoder");
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = uInt(data.size());
  stream.next_out = out.data();
  stream.avail_out = uInt(out.size());
  const int result = ::inflate(&stream, Z_FINISH);
  // The byte count and message are taken before inflateEnd releases the stream.
  const std::size_t produced = stream.total_out;
  const std::string reason = stream.msg != nullptr ? stream.msg : "";
  inflateEnd(&stream);
  const std::string needs = " the " + std::to_string(size) + " bytes the layer needs";
  // Must come before the Z_BUF_ERROR test: a full output buffer gives that result too, and would
  // be reported as cut short. For a size of 16, a 17th byte written proves there is too much.
  if (produced > size) throw TiledError(name + " tile data inflates to more than" + needs);
  if (result == Z_STREAM_END && produced == size) {
    out.resize(size);
    return out;
  }
  if (result == Z_STREAM_END) throw TiledError(name + " tile data inflates to " + std::to_string(produced) +
                                               " bytes, fewer than" + needs);
  if (result == Z_BUF_ERROR) throw TiledError(name + " tile data is cut short");
  throw TiledError("bad " + name + " tile data" + (reason.empty() ? "" : ": " + reason));
}

bool TiledEncoding::hasZstd() {
#ifdef TALVESH_HAVE_ZSTD
  return true;
#else
  return false;
#endif
}

std::vector<std::uint8_t> TiledEncoding::unzstd(std::span<const std::uint8_t> data, std::size_t size) {
#ifdef TALVESH_HAVE_ZSTD
  std::vector<std::uint8_t> out(size + 1);
  const std::size_t produced = ZSTD_decompress(out.data(), out.size(), data.data(), data.size());
  // One return value carries either a length or an error code, so it must be tested before it is
  // used as a length. Output one byte too long still fits the buffer and is caught by the size
  // comparison below.
  if (ZSTD_isError(produced)) {
    if (ZSTD_getErrorCode(produced) == ZSTD_error_dstSize_tooSmall)
      throw TiledError("zstd tile data decompresses to more than the " + std::to_string(size) +
                       " bytes the layer needs");
    throw TiledError(std::string("bad zstd tile data: ") + ZSTD_getErrorName(produced));
  }
  if (produced != size) throw TiledError("zstd tile data decompresses to " + std::to_string(produced) +
                                         " bytes, the layer needs " + std::to_string(size));
  out.resize(size);
  return out;
#else
  (void)data;
  (void)size;
  throw TiledError("zstd-compressed tile data is not supported by this build");
#endif
}

std::vector<std::uint32_t> TiledEncoding::fromBase64(std::string_view text, const std::string& compression,
                                                     std::size_t cells) {
  const std::vector<std::uint8_t> raw = decodeBase64(text);
  const std::size_t size = cells * 4;
  std::vector<std::uint8_t> bytes;
  if (compression.empty()) {
    // Uncompressed data gets its exact length check here; the decompressors do their own. A layer
    // of 100 cells needs 400 bytes.
    if (raw.size() != size) throw TiledError("base64 tile data has " + std::to_string(raw.size()) +
                                             " bytes, the layer needs " + std::to_string(size));
    return littleEndianIds(raw);
  }
  if (compression == "zlib" || compression == "gzip") return littleEndianIds(inflate(raw, size, compression == "gzip"));
  if (compression == "zstd") return littleEndianIds(unzstd(raw, size));
  throw TiledError("unknown compression \"" + compression + "\"");
}

}  // namespace flixel::addons
