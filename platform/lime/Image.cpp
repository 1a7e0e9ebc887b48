/*
 * Turns PNG bytes into 32-bit ARGB pixels and back through SDL_image. Decoding reads the size from
 * the raw header first, so an oversized picture is refused before SDL decodes it; the bytes then
 * pass through an SDL surface that is converted to ARGB8888 and copied out without row padding.
 * Encoding wraps the caller's pixels in a surface without copying them and writes through a custom
 * SDL_RWops into a vector. Failed decoding reports through `error`, failed encoding through a log
 * line and an empty result.
 */
#include "lime/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstring>

#include "lime/Log.h"

namespace lime {
namespace {

constexpr std::array<std::uint8_t, 8> PNG_SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, IHDR length and type, then the width and height fields.
constexpr std::size_t IHDR_END = 8 + 4 + 4 + 8;

// PNG stores its numbers most significant byte first: 00 00 03 20 gives 0x320, which is 800. Each
// shifted byte is widened to 32 unsigned bits first, since a promoted int would overflow for a top
// byte of 0x80 or more.
std::uint32_t readBigEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Checks the signature and the size in the header before any decoding; empty when fine.
std::string checkHeader(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < PNG_SIGNATURE.size() || !std::equal(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end(), bytes.begin()))
    return "not a PNG file";
  // decodeToArgb passes the length to SDL as an int, so a larger count must stop here.
  if (bytes.size() > INT32_MAX) return "PNG file is too large to decode";
  if (bytes.size() < IHDR_END || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    return "PNG has no IHDR header";
  const std::uint32_t width = readBigEndian(bytes.data() + 16);
  const std::uint32_t height = readBigEndian(bytes.data() + 20);
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (width == 0 || height == 0) return "PNG is " + size + " pixels, which is empty";
  if (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE)
    return "PNG is " + size + " pixels, above the limit of " + std::to_string(MAX_IMAGE_SIDE);
  // Both sides can pass the test above and still make too many pixels: 8192x512 is 4194304,
  // exactly the limit, while 8192x513 is refused.
  if (static_cast<long>(width) * static_cast<long>(height) > MAX_DECODED_PIXELS)
    return "PNG is " + size + " pixels, more than the " + std::to_string(MAX_DECODED_PIXELS) +
           " pixels a picture may have";
  return {};
}

// Copies an ARGB8888 surface row by row (the surface rows may be padded).
Image copyPixels(SDL_Surface* surface) {
  Image image;
  image.width = surface->w;
  image.height = surface->h;
  image.pixels.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
  const auto* base = static_cast<const std::uint8_t*>(surface->pixels);
  const std::size_t rowBytes = static_cast<std::size_t>(surface->w) * sizeof(std::uint32_t);
  for (int y = 0; y < surface->h; ++y)
    std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * surface->w, base + y * surface->pitch, rowBytes);
  return image;
}

// Decodes with the PNG loader only (never guessing the format) and converts to
// ARGB8888; null with `error` set when SDL fails.
SDL_Surface* decodeToArgb(const std::vector<std::uint8_t>& bytes, std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* decoded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
  // IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not decoding worked.
  if (rw) SDL_RWclose(rw);
  if (!decoded) {
    error = std::string("cannot decode PNG: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(decoded);
  if (!argb) error = std::string("cannot convert PNG pixels: ") + SDL_GetError();
  return argb;
}

// An SDL_RWops that appends what is written to a byte vector.
size_t writeToVector(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
  const auto* p = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), p, p + size * count);
  // SDL counts whole objects of `size` bytes, not bytes; returning less than `count` would report
  // a failed write.
  return count;
}

Sint64 vectorSize(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1)->size());
}

// Only "where am I" queries are answered: the writer never goes back.
Sint64 vectorSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  // Position and end are the same in an append-only stream, so a zero offset from either gives the
  // size so far. SDL_SetError returns -1, which is how a seek signals failure.
  if (offset != 0 || (whence != RW_SEEK_CUR && whence != RW_SEEK_END)) return SDL_SetError("seek not supported");
  return vectorSize(rw);
}

// Frees the SDL_RWops alone; the vector belongs to encodePng and outlives it.
int closeVectorWriter(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

SDL_RWops* vectorWriter(std::vector<std::uint8_t>& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = vectorSize;
  rw->seek = vectorSeek;
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = writeToVector;
  rw->close = closeVectorWriter;
  return rw;
}

}  // namespace

std::optional<Image> decodePng(const std::vector<std::uint8_t>& bytes, std::string& error) {
  error = checkHeader(bytes);
  if (!error.empty()) return std::nullopt;
  SDL_Surface* argb = decodeToArgb(bytes, error);
  if (!argb) return std::nullopt;
  SDL_LockSurface(argb);
  Image image = copyPixels(argb);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return image;
}

std::vector<std::uint8_t> encodePng(const Image& image) {
  const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  // The surface below reads width * height pixels straight from the vector, so a count that is too
  // small would run past its end.
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != count) {
    trace("lime/Image", __LINE__, "Cannot encode a " + std::to_string(image.width) + "x" +
                                      std::to_string(image.height) + " image with " +
                                      std::to_string(image.pixels.size()) + " pixels");
    return {};
  }
  // SDL only reads from the surface, but its API takes a non-const pointer.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image.pixels.data()),
                                                            image.width, image.height, 32, image.width * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
  std::vector<std::uint8_t> out;
  SDL_RWops* rw = surface ? vectorWriter(out) : nullptr;
  // The last argument 1 makes SDL_image close the writer, which calls closeVectorWriter; closing
  // it again here would free it twice.
  const int result = rw ? IMG_SavePNG_RW(surface, rw, 1) : -1;
  if (surface) SDL_FreeSurface(surface);
  if (result != 0) {
    trace("lime/Image", __LINE__, std::string("Cannot encode PNG: ") + SDL_GetError());
    return {};
  }
  return out;
}

}  // namespace lime
