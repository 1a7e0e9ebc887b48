/*
 * Decodes the game's pictures and checks the pixels and sizes that drawing code relies on: whole
 * frames in the sheets, grips at the turning point, a symmetrical cursor, and a title that fits
 * its place. The tests go through picture(), which reads and decodes a file, and those that look
 * at single pixels ask opaque(). kSheets holds the frame sizes and counts for the two sheet tests,
 * so a changed sheet layout has to be entered there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "lime/Image.h"

namespace {

// Reads a picture under assets/ of the repository through the platform's decoder.
std::optional<lime::Image> picture(const std::string& path) {
  // The path is joined by plain concatenation, so TALVESH_SOURCE_DIR has to end with a separator.
  // Binary mode keeps the bytes as they are on platforms that translate line ends.
  std::ifstream in(std::string(TALVESH_SOURCE_DIR) + path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  std::optional<lime::Image> image = lime::decodePng(bytes, error);
  // A failed decode marks the test as failed but does not stop it, and the empty optional is still
  // returned. Callers have to test the result before they use it.
  EXPECT_TRUE(image.has_value()) << path << ": " << error;
  return image;
}

// The alpha is the top byte of a pixel, and a value above zero is enough, so a faint pixel counts
// too. Pixels are stored row by row and x and y are not checked: the caller keeps them inside the
// picture.
bool opaque(const lime::Image& image, int x, int y) { return (image.pixels[y * image.width + x] >> 24) != 0; }

struct Sheet {
  const char* path;
  int frameWidth;
  int frameHeight;
  int frames;  // the least number of frames the game plays
};

// The sheets the game cuts into frames, with the frame sizes and counts it uses.
const Sheet kSheets[] = {
    {"assets/images/player.png", 23, 30, 68},          {"assets/images/enemy.png", 14, 30, 8},
    {"assets/images/enemy_archer.png", 14, 30, 8},     {"assets/images/birbfly.png", 16, 16, 6},
    {"assets/images/bow_arm.png", 47, 24, 16},         {"assets/images/bow_arm_triple.png", 47, 24, 16},
    {"assets/images/bow_arm_shotgun.png", 47, 24, 16}, {"assets/images/bow_arm_automatic.png", 47, 24, 16},
    {"assets/images/crown.png", 16, 32, 5},            {"assets/images/horse.png", 44, 32, 3},
    {"assets/images/win_arrow.png", 11, 11, 6},        {"assets/images/tree.png", 48, 64, 4},
    {"assets/images/torch.png", 16, 16, 4},            {"assets/images/campfire.png", 16, 16, 1},
    {"assets/images/tirefire.png", 64, 32, 1},         {"assets/maps/level1_tiles.png", 16, 16, 64},
    {"assets/images/mountains.png", 256, 116, 1},      {"assets/images/trees.png", 256, 116, 1},
    {"assets/images/backdrop_spooky.png", 256, 116, 1}, {"assets/images/level.png", 800, 600, 1},
    {"assets/images/help.png", 800, 600, 1},
};

TEST(AssetPictures, SheetsHoldWholeFramesOfTheSizeTheGameCuts) {
  for (const Sheet& sheet : kSheets) {
    SCOPED_TRACE(sheet.path);
    const std::optional<lime::Image> image = picture(sheet.path);
    if (!image) continue;
    EXPECT_EQ(image->width % sheet.frameWidth, 0);
    EXPECT_EQ(image->height % sheet.frameHeight, 0);
    // Columns times rows gives the frames the sheet can hold. Spare frames are allowed, so this is
    // a lower bound and not an exact count.
    EXPECT_GE((image->width / sheet.frameWidth) * (image->height / sheet.frameHeight), sheet.frames);
  }
}

TEST(AssetPictures, EveryFrameOfACharacterSheetShowsSomething) {
  for (const Sheet& sheet : kSheets) {
    // Picks the player and the two enemies by their height of 30, and the four bows by their width
    // of 47. A new sheet with either size joins this test by itself.
    if (sheet.frameHeight != 30 && sheet.frameWidth != 47) continue;
    SCOPED_TRACE(sheet.path);
    const std::optional<lime::Image> image = picture(sheet.path);
    if (!image) continue;
    for (int frame = 0; frame < sheet.frames; ++frame) {
      bool seen = false;
      // Frames are looked for side by side in the top row of the sheet, frame 2 of the player
      // starting at x 46. Both loops stop at the first visible pixel.
      for (int y = 0; y < sheet.frameHeight && !seen; ++y)
        for (int x = 0; x < sheet.frameWidth && !seen; ++x) seen = opaque(*image, frame * sheet.frameWidth + x, y);
      EXPECT_TRUE(seen) << "frame " << frame << " is empty";
    }
  }
}

// A bow turns about (23.5, 15) and shoots up at angle 0: the grip is drawn there and the
// arrow head is the highest thing above it.
TEST(AssetPictures, BowsHoldTheirGripAtTheTurningPointAndPointUp) {
  for (const char* path : {"assets/images/bow_arm.png", "assets/images/bow_arm_triple.png",
                           "assets/images/bow_arm_shotgun.png", "assets/images/bow_arm_automatic.png"}) {
    SCOPED_TRACE(path);
    const std::optional<lime::Image> image = picture(path);
    if (!image) continue;
    // The first and the last of a bow's 16 frames.
    for (int frame : {0, 15}) {
      EXPECT_TRUE(opaque(*image, frame * 47 + 23, 15)) << "frame " << frame;
      // Starts one below the last row, 23, so a column with nothing in it keeps 24 and fails the
      // check below.
      int top = 24;
      // Going upwards and overwriting top leaves the smallest y that is drawn, whatever gaps lie
      // in between.
      for (int y = 23; y >= 0; --y)
        if (opaque(*image, frame * 47 + 23, y)) top = y;
      // Row 7 or higher, which is at least 8 pixels above the grip in row 15.
      EXPECT_LE(top, 15 - 8) << "frame " << frame << ": nothing points up from the grip";
    }
  }
}

TEST(AssetPictures, HudTilesFitTheirPitchAndTheCursorIsCentredOnSevenSeven) {
  for (const char* path : {"assets/images/bow_ui.png", "assets/images/bow_triple_ui.png",
                           "assets/images/bow_automatic_ui.png", "assets/images/bow_shotgun_ui.png"}) {
    const std::optional<lime::Image> image = picture(path);
    ASSERT_TRUE(image.has_value()) << path;
    EXPECT_LE(image->width, 48) << path;
  }
  const std::optional<lime::Image> cursor = picture("assets/images/cursor.png");
  ASSERT_TRUE(cursor.has_value());
  EXPECT_EQ(cursor->width, 15);
  EXPECT_EQ(cursor->height, 15);
  EXPECT_TRUE(opaque(*cursor, 7, 7));
  // Compares the middle row and the middle column with their mirror images about pixel 7; k = 2,
  // for example, is held against 12. The rest of the picture may be uneven.
  for (int k = 0; k < 15; ++k) {
    EXPECT_EQ(opaque(*cursor, k, 7), opaque(*cursor, 14 - k, 7)) << k;
    EXPECT_EQ(opaque(*cursor, 7, k), opaque(*cursor, 7, 14 - k)) << k;
  }
}

// The title is drawn at (150, 50); the buttons start at (650, 380).
TEST(AssetPictures, TheTitleStaysInTheWindowAndClearOfTheButtons) {
  const std::optional<lime::Image> title = picture("assets/images/title.png");
  ASSERT_TRUE(title.has_value());
  EXPECT_LE(150 + title->width, 800);
  // Two rectangles overlap only if they do so on both axes, so one of the two is enough: a width
  // of at most 500 ends left of the buttons, a height of at most 330 ends above them.
  EXPECT_TRUE(150 + title->width <= 650 || 50 + title->height <= 380);
}

}  // namespace
