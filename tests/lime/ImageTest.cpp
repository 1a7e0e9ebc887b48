/*
 * Sends pictures built in memory through encodePng and decodePng and checks what each of them
 * refuses. A good picture must come back with equal sizes and equal 32-bit ARGB pixels, up to and
 * including the limits on side and pixel count. The decoder's refusals are checked by the text it
 * leaves in `error`, the encoder's by an empty result and a line on standard output.
 */
#include "lime/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pixels go in row by row, so (x, y) sits at y * width + x. Where x + y is odd the pixel is
// half-transparent red; elsewhere the alpha is 0x10 and the colour depends on the position, so (1,
// 1) is 0x10203040 + 7 + 0x100 = 0x10203147. Low alphas matter here: a round trip that multiplied
// colour by alpha would lose bits and fail the comparison.
lime::Image checkerboard(int width, int height) {
  lime::Image image{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.pixels.push_back((x + y) % 2 ? 0x80FF0000u : static_cast<std::uint32_t>(0x10203040u + x * 7 + y * 0x100));
  return image;
}

// A PNG signature and an IHDR chunk claiming `width` x `height`, and nothing after it.
std::vector<std::uint8_t> pngHeader(std::uint32_t width, std::uint32_t height) {
  // The four bytes before "IHDR" are the chunk's length, 13, with the high byte first.
  std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // PNG integers are big-endian, hence the shifts from 24 down to 0: 20000 becomes 00 00 4E 20.
  for (const std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
  // Eight bits per channel, colour type 6 (RGBA), three zero method bytes, then four zeros where
  // the chunk's checksum goes.
  for (const std::uint8_t rest : {8, 6, 0, 0, 0, 0, 0, 0, 0}) bytes.push_back(rest);
  return bytes;
}

TEST(Image, EncodedPngDecodesToTheSameStraightPixels) {
  const lime::Image original = checkerboard(5, 3);
  const std::vector<std::uint8_t> png = lime::encodePng(original);
  ASSERT_FALSE(png.empty());
  std::string error;
  const std::optional<lime::Image> decoded = lime::decodePng(png, error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->width, 5);
  EXPECT_EQ(decoded->height, 3);
  EXPECT_EQ(decoded->pixels, original.pixels);
}

TEST(Image, DecodesAPictureAtTheSizeLimit) {
  const lime::Image wide = checkerboard(lime::MAX_IMAGE_SIDE, 1);
  std::string error;
  const std::optional<lime::Image> decoded = lime::decodePng(lime::encodePng(wide), error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->width, lime::MAX_IMAGE_SIDE);
  EXPECT_EQ(decoded->pixels, wide.pixels);
}

TEST(Image, DecodesPicturesAtThePixelCap) {
  // Both shapes hold exactly 4194304 pixels, as 2048 x 2048 and as 8192 x 512, so the cap itself
  // is still allowed.
  const struct {
    int width, height;
  } cases[] = {{2048, 2048}, {lime::MAX_IMAGE_SIDE, lime::MAX_DECODED_PIXELS / lime::MAX_IMAGE_SIDE}};
  for (const auto& c : cases) {
    ASSERT_EQ(static_cast<long>(c.width) * c.height, lime::MAX_DECODED_PIXELS);
    // One colour compresses fast; the corners show the picture keeps its orientation.
    lime::Image picture{c.width, c.height, std::vector<std::uint32_t>(lime::MAX_DECODED_PIXELS, 0xFF336699u)};
    picture.pixels.front() = 0xFF000001u;
    picture.pixels[static_cast<std::size_t>(c.width) - 1] = 0x80000002u;
    picture.pixels.back() = 0x01000003u;
    std::string error;
    const std::optional<lime::Image> decoded = lime::decodePng(lime::encodePng(picture), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width, c.width);
    EXPECT_EQ(decoded->height, c.height);
    EXPECT_TRUE(decoded->pixels == picture.pixels) << c.width << "x" << c.height;
  }
}

TEST(Image, RefusesBytesThatAreNotAPng) {
  const std::string text = "GIF89a this was never a PNG";
  // Nothing at all, a signature cut after three bytes, and text longer than a signature share one
  // message.
  const std::vector<std::uint8_t> cases[] = {{}, {0x89, 'P', 'N'}, std::vector<std::uint8_t>(text.begin(), text.end())};
  for (const auto& bytes : cases) {
    std::string error;
    EXPECT_FALSE(lime::decodePng(bytes, error));
    EXPECT_EQ(error, "not a PNG file");
  }
}

// The side limit is tested before the pixel count: 20000x10 has few pixels but is refused for its
// side, while 8192x8192 passes on its sides and fails on the count. 8192x513 is one row over the
// cap.
TEST(Image, RefusesSizesFromTheHeaderBeforeDecoding) {
  const struct {
    std::uint32_t width, height;
    std::string error;
  } cases[] = {
      {20000, 20000, "PNG is 20000x20000 pixels, above the limit of 8192"},
      {20000, 10, "PNG is 20000x10 pixels, above the limit of 8192"},
      {10, 8193, "PNG is 10x8193 pixels, above the limit of 8192"},
      {8192, 8192, "PNG is 8192x8192 pixels, more than the 4194304 pixels a picture may have"},
      {2049, 2048, "PNG is 2049x2048 pixels, more than the 4194304 pixels a picture may have"},
      {8192, 513, "PNG is 8192x513 pixels, more than the 4194304 pixels a picture may have"},
      {0, 5, "PNG is 0x5 pixels, which is empty"},
      {5, 0, "PNG is 5x0 pixels, which is empty"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(lime::decodePng(pngHeader(c.width, c.height), error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(Image, ReportsSdlsReasonForACorruptBody) {
  std::vector<std::uint8_t> bytes = lime::encodePng(checkerboard(4, 4));
  // Half of the file still passes the signature and size checks, so the failure comes from the
  // decoding itself.
  bytes.resize(bytes.size() / 2);
  std::string error;
  EXPECT_FALSE(lime::decodePng(bytes, error));
  EXPECT_TRUE(error.starts_with("cannot decode PNG: ")) << error;
  EXPECT_GT(error.size(), std::string("cannot decode PNG: ").size());
}

TEST(Image, RefusesToEncodeAnImageWhosePixelsDoNotMatchItsSize) {
  testing::internal::CaptureStdout();
  // A 4x4 image needs 16 pixels and gets 15.
  EXPECT_TRUE(lime::encodePng(lime::Image{4, 4, std::vector<std::uint32_t>(15)}).empty());
  EXPECT_TRUE(lime::encodePng(lime::Image{}).empty());
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("lime/Image:"), std::string::npos) << log;
}

}  // namespace
