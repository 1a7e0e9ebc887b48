/*
 * Loads texts, bytes and pictures by id from a library built afresh in a temporary folder for each
 * fixture test. SetUp writes the files and registers the library under "default", the static
 * Assets calls look ids up there, and TearDown unregisters it. Successful loads are compared with
 * what was written, while refused ones go through expectRefused, which checks both the empty
 * result and the single log line giving the reason. The font test needs no library.
 */
#include "openfl/Assets.h"

#include <gtest/gtest.h>

#include <string>

#include "lime/AssetRegistry.h"
#include "lime/Image.h"
#include "lime/TempFolder.h"

namespace {

using openfl::Assets;

// A "default" library with a real PNG, a text, a text renamed .png and an id whose
// file is missing; a file that exists on disk but is not listed sits beside them.
class AssetsTest : public testing::Test {
 protected:
  testing_support::TempFolder folder;

  void SetUp() override {
    const lime::Image image{2, 1, {0xFFFF0000, 0x8000FF00}};
    const std::vector<std::uint8_t> png = lime::encodePng(image);
    folder.write("assets/images/tile.png", std::string(png.begin(), png.end()));
    folder.write("assets/images/fake.PNG", "this is text, not a picture");
    folder.write("assets/data/notes.txt", "line one\nline two");
    folder.write("assets/images/unlisted.png", std::string(png.begin(), png.end()));
    // Only the header claims the huge size; the pixel data is still that of the 2x1 picture, so
    // the file stays tiny.
    folder.write("assets/images/huge.png", withSize(png, 8192, 8192));
    lime::AssetRegistry::registerLibrary(
        "default", lime::AssetLibrary::fromEntries(folder.path(), {{"", "assets/images/tile.png", ""},
                                                                   {"", "assets/images/fake.PNG", ""},
                                                                   {"", "assets/data/notes.txt", ""},
                                                                   {"", "assets/images/gone.png", ""},
                                                                   {"", "assets/images/huge.png", ""},
                                                                   {"tile-as-text", "assets/images/tile.png", ""}}));
  }
  // The registry outlives the fixture, so the library must leave it before `folder` is destroyed
  // and its files go.
  void TearDown() override { lime::AssetRegistry::unregisterLibrary("default"); }

  // `png` with the size in its header replaced (the header's checksum no longer fits,
  // so only a check made before decoding can give the size as the reason).
  static std::string withSize(const std::vector<std::uint8_t>& png, std::uint32_t width, std::uint32_t height) {
    std::string bytes(png.begin(), png.end());
    for (int i = 0; i < 4; ++i) {
      // In a PNG the width is at bytes 16 to 19 and the height at 20 to 23, most significant byte
      // first. For 8192, which is 0x2000, the shifts by 24, 16, 8 and 0 give 00, 00, 20, 00.
      bytes[16 + i] = static_cast<char>(width >> (24 - 8 * i));
      bytes[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    return bytes;
  }

  // Calls `load`, expecting one "openfl/Assets" log line that mentions `id` and `reason`.
  template <typename Load>
  void expectRefused(Load load, const std::string& id, const std::string& reason) {
    // Capturing starts just before the call and ends right after it, so the log holds what this
    // one load printed and the line count below is exact.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(load());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(log.starts_with("openfl/Assets:")) << log;
    EXPECT_NE(log.find("\"" + id + "\""), std::string::npos) << log;
    EXPECT_NE(log.find(reason), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  }
};

TEST_F(AssetsTest, ReadsListedFiles) {
  EXPECT_TRUE(Assets::exists("assets/data/notes.txt"));
  EXPECT_EQ(Assets::getText("assets/data/notes.txt"), "line one\nline two");
  const auto bytes = Assets::getBytes("assets/data/notes.txt");
  ASSERT_TRUE(bytes);
  // Eight characters, a newline and eight more make 17, so the bytes arrive without any newline
  // conversion or terminator.
  EXPECT_EQ(bytes->size(), 17u);
  EXPECT_EQ(Assets::getLibrary("default"), lime::AssetRegistry::getLibrary("default"));
}

TEST_F(AssetsTest, DecodesAListedPng) {
  const auto bitmap = Assets::getBitmapData("assets/images/tile.png");
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->width(), 2);
  EXPECT_EQ(bitmap->pixels(), (std::vector<std::uint32_t>{0xFFFF0000, 0x8000FF00}));
  // This compares pointers, not pixels: a second load gives a separate picture, so drawing into
  // one does not alter the other.
  EXPECT_NE(Assets::getBitmapData("assets/images/tile.png"), bitmap);
}

TEST_F(AssetsTest, RefusesIdsThatAreNotInALibraryEvenWhenTheFileExists) {
  const std::string unlisted = "assets/images/unlisted.png";
  const std::string absolute = folder.path() + "assets/data/notes.txt";
  EXPECT_FALSE(Assets::exists(unlisted));
  expectRefused([&] { return Assets::getBitmapData(unlisted); }, unlisted, "not in any asset library");
  expectRefused([&] { return Assets::getText(absolute); }, absolute, "not in any asset library");
  expectRefused([&] { return Assets::getBytes("../assets/data/notes.txt"); }, "../assets/data/notes.txt",
                "not in any asset library");
}

TEST_F(AssetsTest, RefusesImagesThatAreNotPngs) {
  // The file behind this id is a real PNG, so valid content alone is not enough. The next id ends
  // in ".PNG" and gets as far as the content check, so the ending is matched without regard to
  // case.
  expectRefused([] { return Assets::getBitmapData("tile-as-text"); }, "tile-as-text", ".png");
  expectRefused([] { return Assets::getBitmapData("assets/images/fake.PNG"); }, "assets/images/fake.PNG",
                "not a PNG file");
  expectRefused([] { return Assets::getBitmapData("assets/images/gone.png"); }, "assets/images/gone.png",
                "file not found");
}

TEST_F(AssetsTest, RefusesAPngAboveThePixelCapFromItsHeader) {
  // 8192 x 8192 is 67108864 pixels, sixteen times the cap of 4194304.
  expectRefused([] { return Assets::getBitmapData("assets/images/huge.png"); }, "assets/images/huge.png",
                "PNG is 8192x8192 pixels, more than the 4194304 pixels a picture may have");
}

TEST(AssetsFonts, RegistrationOnlyRecordsTheName) {
  EXPECT_FALSE(Assets::isFontRegistered("pixel"));
  Assets::registerFont("pixel");
  EXPECT_TRUE(Assets::isFontRegistered("pixel"));
  // Names are case-sensitive, so "Pixel" is not the font registered as "pixel".
  EXPECT_FALSE(Assets::isFontRegistered("Pixel"));
}

}  // namespace
