#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "flixel/FlxBitmapFont.h"
#include "flixel/FlxBitmapText.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGraphic.h"
#include "flixel/FlxState.h"
#include "openfl/BitmapData.h"
#include "support/Harness.h"

namespace {

using flixel::FlxBitmapFont;
using flixel::FlxBitmapText;
using flixel::FlxG;
using flixel::FlxTextAlign;
using testsupport::Harness;

constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr const char* HELP_LINE = "Right Trigger: Hold to charge up bow. Release to fire";

FlxBitmapFont& font() { return *FlxBitmapFont::getDefaultFont(); }

// True when the font's atlas lights pixel (column, row) of the glyph of `code`.
bool lit(char32_t code, int column, int row) {
  const flixel::FlxRect cell = font().glyphRect(code);
  return (font().graphic()->bitmap()->getPixel32(int(cell.x) + column, int(cell.y) + row) >> 24) != 0;
}

// The seven rows of a glyph as '#' and '.', read from the atlas.
std::vector<std::string> rowsOf(char32_t code) {
  std::vector<std::string> rows;
  for (int row = 0; row < 7; ++row) {
    std::string line;
    for (int column = 0; column < 5; ++column) line += lit(code, column, row) ? '#' : '.';
    rows.push_back(line);
  }
  return rows;
}

// What a text should show, worked out pixel by pixel from the atlas: line i (single-byte
// characters) starts at font-pixel column lefts[i] of a box of boxWidth x boxHeight font
// pixels, lines 8 pixels apart, glyphs 6 apart; nothing is shown outside the box.
struct Expected {
  std::vector<std::string> lines;
  std::vector<int> lefts;
  int boxWidth = 0;
  int boxHeight = 0;

  bool at(int fx, int fy) const {
    if (fx < 0 || fy < 0 || fx >= boxWidth || fy >= boxHeight) return false;
    const std::size_t line = std::size_t(fy / 8);
    if (line >= lines.size() || fy % 8 == 7) return false;
    const int inLine = fx - lefts[line];
    if (inLine < 0 || inLine % 6 == 5) return false;
    const std::size_t index = std::size_t(inLine / 6);
    if (index >= lines[line].size()) return false;
    return lit(static_cast<unsigned char>(lines[line][index]), inLine % 6, fy % 8);
  }
};

Expected leftAligned(std::vector<std::string> lines, int boxWidth, int boxHeight) {
  std::vector<int> lefts(lines.size(), 0);
  return {std::move(lines), std::move(lefts), boxWidth, boxHeight};
}

// The drawn frame shows `expected` with its box's top-left at screen pixel (x, y), each
// font pixel a `scale` x `scale` block of `rgb` on black, with black for 3 pixels around.
::testing::AssertionResult shows(Harness& h, const Expected& expected, int x, int y, int scale,
                                 std::uint32_t rgb = WHITE) {
  int wrong = 0;
  std::ostringstream first;
  for (int sy = y - 3; sy < y + expected.boxHeight * scale + 3; ++sy) {
    for (int sx = x - 3; sx < x + expected.boxWidth * scale + 3; ++sx) {
      const bool on = sx >= x && sy >= y && expected.at((sx - x) / scale, (sy - y) / scale);
      const std::uint32_t want = on ? rgb : 0;
      const std::uint32_t got = h.pixel(sx, sy);
      if (got == want) continue;
      if (wrong++ < 5) first << " (" << sx << "," << sy << ")=" << std::hex << got << " not " << want << std::dec;
    }
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels differ:" << first.str();
}

class FlxBitmapTextTest : public ::testing::Test {
 protected:
  void SetUp() override { FlxG::mouse.visible = false; }

  static FlxBitmapText* add(double x, double y, const std::string& text, double scale = 1) {
    auto* label = FlxG::make<FlxBitmapText>(x, y, text);
    label->scale.set(scale, scale);
    label->updateHitbox();
    FlxG::state->add(label);
    return label;
  }

  Harness h;
};

TEST_F(FlxBitmapTextTest, FontMetricsAndGlyphCoverage) {
  EXPECT_EQ(font().glyphWidth(), 5);
  EXPECT_EQ(font().glyphHeight(), 7);
  EXPECT_EQ(font().advance(), 6);
  EXPECT_EQ(font().lineHeight(), 8);
  EXPECT_FALSE(font().hasGlyph(31));
  EXPECT_TRUE(font().hasGlyph(U' '));
  EXPECT_TRUE(font().hasGlyph(U'~'));
  EXPECT_FALSE(font().hasGlyph(127));
  EXPECT_FALSE(font().hasGlyph(U'é'));

  // Every printable character has a glyph of its own, unlike any other and unlike the
  // replacement box; only the space is blank.
  std::set<std::vector<std::string>> seen{rowsOf(0)};
  for (char32_t code = 32; code <= 126; ++code) {
    SCOPED_TRACE(std::string(1, char(code)));
    const std::vector<std::string> rows = rowsOf(code);
    EXPECT_TRUE(seen.insert(rows).second) << "looks like another glyph";
    const bool blank = rows == std::vector<std::string>(7, ".....");
    EXPECT_EQ(blank, code == U' ');
    const flixel::FlxRect cell = font().glyphRect(code);
    EXPECT_EQ(cell.width, 5);
    EXPECT_EQ(cell.height, 7);
    const openfl::BitmapData& atlas = *font().graphic()->bitmap();
    for (int i = -1; i <= 5; ++i) {  // the column and row after a glyph are clear, so no glyph bleeds
      EXPECT_EQ(atlas.getPixel32(int(cell.x) + 5, int(cell.y) + i + 1) >> 24, 0u);
      EXPECT_EQ(atlas.getPixel32(int(cell.x) + i, int(cell.y) + 7) >> 24, 0u);
    }
  }
}

TEST_F(FlxBitmapTextTest, CharactersMapToTheirOwnGlyphs) {
  struct Case {
    char32_t code;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {U'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
      {U'g', {".....", ".....", ".####", "#...#", ".####", "....#", ".###."}},
      {U'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
      {U':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
      {0x01, {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#####"}},
      {U'é', {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#####"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rowsOf(c.code), c.rows) << "character " << std::uint32_t(c.code);
  }
}

TEST_F(FlxBitmapTextTest, SizeFollowsTheTextLinesAndScale) {
  struct Case {
    std::string text;
    double scale;
    int frameWidth, frameHeight, lines;
  };
  const std::vector<Case> cases = {
      {"", 1, 0, 0, 0},
      {"A", 1, 5, 7, 1},
      {"Instructions", 1, 71, 7, 1},
      {"Back", 2, 23, 7, 1},
      {HELP_LINE, 2, 317, 7, 1},
      {"ab\ncde", 1, 17, 15, 2},
      {"\n", 1, 0, 15, 2},
      {"A\n\nB\n", 3, 5, 31, 4},
      {"  ", 1, 11, 7, 1},
      {"caf\xC3\xA9!", 1, 29, 7, 1},  // the two-byte 'é' is one character
      {"a\tb\r", 1, 23, 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FlxBitmapText* text = add(0, 0, c.text, c.scale);
    EXPECT_EQ(text->frameWidth, c.frameWidth);
    EXPECT_EQ(text->frameHeight, c.frameHeight);
    EXPECT_EQ(text->numLines(), c.lines);
    EXPECT_EQ(text->width, c.frameWidth * c.scale);
    EXPECT_EQ(text->height, c.frameHeight * c.scale);
  }
  // What the game's screens need: a button label in 80 pixels, a help line in its 760-pixel panel at size 2.
  EXPECT_LE(add(0, 0, "Instructions")->width, 80);
  EXPECT_LE(add(33, 0, HELP_LINE, 2)->width + 33, 780);
}

TEST_F(FlxBitmapTextTest, GlyphsAreDrawnFromTheAtlasAtEveryScale) {
  struct Case {
    double x, y;
    int scale;
    std::string text;
  };
  const std::vector<Case> cases = {
      {10, 10, 1, "Instructions"},
      {40, 30, 2, "Back"},
      {200, 100, 2, "Arrows: 1000"},
      {20, 300, 3, "The quick brown fox, 42%!"},
      {5, 450, 1, " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"},
  };
  for (const Case& c : cases) add(c.x, c.y, c.text, c.scale);
  h.draw();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int width = int(c.text.size()) * 6 - 1;
    EXPECT_TRUE(shows(h, leftAligned({c.text}, width, 7), int(c.x), int(c.y), c.scale));
  }
}

TEST_F(FlxBitmapTextTest, LinesStackEightFontPixelsApart) {
  add(10, 10, "AB\nCDE\n\nx");
  add(100, 10, "Left Stick\nY: Deploy", 2);
  h.draw();
  EXPECT_TRUE(shows(h, leftAligned({"AB", "CDE", "", "x"}, 17, 31), 10, 10, 1));
  EXPECT_TRUE(shows(h, leftAligned({"Left Stick", "Y: Deploy"}, 59, 15), 100, 10, 2));
}

TEST_F(FlxBitmapTextTest, CharactersOutsideTheFontShowTheReplacementBox) {
  add(10, 10, "a\xC3\xA9" "b");     // UTF-8 'é'
  add(10, 30, "\t\x01\x7F|");       // control characters
  add(10, 50, "x\xE2\x86\x92y\xC3");  // a three-byte arrow, and a lead byte cut off at the end
  add(10, 70, "\x80\x80z");         // stray continuation bytes
  h.draw();
  EXPECT_TRUE(shows(h, leftAligned({"a\x7F" "b"}, 17, 7), 10, 10, 1));
  EXPECT_TRUE(shows(h, leftAligned({"\x7F\x7F\x7F|"}, 23, 7), 10, 30, 1));
  EXPECT_TRUE(shows(h, leftAligned({"x\x7Fy\x7F"}, 23, 7), 10, 50, 1));
  EXPECT_TRUE(shows(h, leftAligned({"\x7F\x7Fz"}, 17, 7), 10, 70, 1));
}

TEST_F(FlxBitmapTextTest, TextColourAlphaAndTintModulateTheGlyphs) {
  struct Case {
    bool useTextColor;
    std::uint32_t textColor;
    std::uint32_t color;
    double alpha;
    std::uint32_t expected;  // RGB over the black background
  };
  const std::vector<Case> cases = {
      {true, 0xFF3366CC, 0xFFFFFF, 1, 0x3366CC},
      {true, 0xFF222222, 0xFFFFFF, 1, 0x222222},
      {false, 0xFF3366CC, 0xFFFFFF, 1, 0xFFFFFF},  // the text colour is not applied
      {false, 0xFF3366CC, 0x00FF00, 1, 0x00FF00},
      {true, 0xFFFF8000, 0x80FFFF, 1, 0x808000},   // both multiply
      {true, 0xFFFFFFFF, 0xFFFFFF, 0.5, 0x808080},
      {true, 0x80FFFFFF, 0xFFFFFF, 1, 0x808080},   // the text colour's alpha counts
      {true, 0x80FFFFFF, 0xFFFFFF, 0.5, 0x404040},
      {true, 0xFFFFFFFF, 0xFFFFFF, 0, 0x000000},
      {true, 0x00FFFFFF, 0xFFFFFF, 1, 0x000000},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    FlxBitmapText* text = add(10, 10 + 20.0 * i, "I", 2);  // 'I' lights font pixel (2, 1)
    text->useTextColor = cases[i].useTextColor;
    text->textColor = cases[i].textColor;
    text->color = cases[i].color;
    text->alpha = cases[i].alpha;
  }
  h.draw();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const std::uint32_t got = h.pixel(10 + 2 * 2, 10 + 20 * int(i) + 2 * 1);
    for (const int shift : {16, 8, 0}) {
      EXPECT_NEAR(int((got >> shift) & 0xFF), int((cases[i].expected >> shift) & 0xFF), 2) << "channel " << shift;
    }
    EXPECT_EQ(h.pixel(10, 10 + 20 * int(i)), 0u) << "unlit pixels stay clear";
  }
}

TEST_F(FlxBitmapTextTest, AlignmentPlacesEachLineInTheBox) {
  struct Case {
    std::string text;
    bool autoSize;
    int fieldWidth;
    FlxTextAlign alignment;
    int scale;
    Expected expected;
  };
  const std::vector<Case> cases = {
      // (80 - 23) / 2 rounded down: the odd pixel goes to the right.
      {"Back", false, 80, FlxTextAlign::CENTER, 1, {{"Back"}, {28}, 80, 7}},
      {"Instructions", false, 80, FlxTextAlign::CENTER, 1, {{"Instructions"}, {4}, 80, 7}},
      {"Back", false, 80, FlxTextAlign::CENTER, 2, {{"Back"}, {28}, 80, 7}},
      {"Back", false, 80, FlxTextAlign::LEFT, 1, {{"Back"}, {0}, 80, 7}},
      // Automatic size: lines centred within the widest.
      {"Back\nInstructions\nEnter", true, 0, FlxTextAlign::CENTER, 1,
       {{"Back", "Instructions", "Enter"}, {24, 0, 21}, 71, 23}},
      // A fixed box cuts what does not fit, on both sides when centred.
      {"Instructions", false, 30, FlxTextAlign::LEFT, 1, {{"Instructions"}, {0}, 30, 7}},
      {"Instructions", false, 30, FlxTextAlign::CENTER, 2, {{"Instructions"}, {-21}, 30, 7}},
      {"Hi", false, 0, FlxTextAlign::LEFT, 1, {{"Hi"}, {0}, 0, 7}},
  };
  double y = 10;
  std::vector<FlxBitmapText*> texts;
  for (const Case& c : cases) {
    FlxBitmapText* text = add(10, y, c.text);
    text->setAutoSize(c.autoSize);
    text->setFieldWidth(c.fieldWidth);
    text->setAlignment(c.alignment);
    text->scale.set(c.scale, c.scale);
    text->updateHitbox();
    texts.push_back(text);
    y += c.expected.boxHeight * c.scale + 10;
  }
  h.draw();
  y = 10;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.text + " in " + std::to_string(c.fieldWidth));
    EXPECT_EQ(texts[i]->width, c.expected.boxWidth * c.scale);
    EXPECT_EQ(texts[i]->height, c.expected.boxHeight * c.scale);
    EXPECT_TRUE(shows(h, c.expected, 10, int(y), c.scale));
    y += c.expected.boxHeight * c.scale + 10;
  }
}

TEST_F(FlxBitmapTextTest, SwitchingAutoSizeAndFieldWidthResizesTheBox) {
  FlxBitmapText* text = add(0, 0, "Back", 2);
  text->setFieldWidth(80);
  EXPECT_EQ(text->width, 46) << "the field width counts only while autoSize is off";
  text->setAutoSize(false);
  EXPECT_EQ(text->width, 160);
  EXPECT_EQ(text->height, 14);
  text->setFieldWidth(-5);
  EXPECT_EQ(text->fieldWidth(), 0);
  EXPECT_EQ(text->width, 0);
  text->setAutoSize(true);
  EXPECT_EQ(text->width, 46);
}

// The top-left stays put whatever the text becomes, whether it was made empty, short or
// long, and whatever its scale; a later text is drawn exactly like a text made with it.
TEST_F(FlxBitmapTextTest, ChangingTheTextKeepsTheTopLeft) {
  struct Case {
    std::string first;
    std::string later;
    int scale;
  };
  const std::vector<Case> cases = {
      {"", "Arrows: 1000", 2},
      {"Bow", "Bowtomatic", 2},
      {HELP_LINE, "Shotbow", 2},
      {"", "Two\nlines", 3},
      {"Back", "Instructions", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + " -> " + c.later);
    FlxG::state->clear();
    FlxBitmapText* text = add(10, 10, c.first, c.scale);
    h.draw();
    text->setText(c.later);
    EXPECT_EQ(text->x, 10);
    EXPECT_EQ(text->y, 10);
    EXPECT_EQ(text->width, text->frameWidth * c.scale);
    EXPECT_EQ(text->height, text->frameHeight * c.scale);
    h.draw();
    const std::size_t newline = c.later.find('\n');
    const Expected expected =
        newline == std::string::npos
            ? leftAligned({c.later}, int(c.later.size()) * 6 - 1, 7)
            : leftAligned({c.later.substr(0, newline), c.later.substr(newline + 1)}, text->frameWidth, 15);
    EXPECT_TRUE(shows(h, expected, 10, 10, c.scale));
  }
}

TEST_F(FlxBitmapTextTest, PositionFollowsSetPositionOffsetAndCameraScroll) {
  FlxBitmapText* hud = add(0, 0, "Bow", 2);
  hud->setPosition(310, 62);
  FlxBitmapText* shifted = add(100, 200, "Bow");
  shifted->offset.set(-5, 3);
  FlxG::camera->scroll.set(300, 50);
  h.draw();
  EXPECT_TRUE(shows(h, leftAligned({"Bow"}, 17, 7), 10, 12, 2)) << "the HUD's place: scroll plus offset";
  FlxG::camera->scroll.set(0, 0);
  h.draw();
  EXPECT_TRUE(shows(h, leftAligned({"Bow"}, 17, 7), 105, 197, 1));
}

TEST_F(FlxBitmapTextTest, SettingTheSameTextChangesNothing) {
  FlxBitmapText* text = add(0, 0, "Arrows: 12", 2);
  text->setSize(3, 4);  // a hand-set hitbox shows whether the text was laid out again
  text->setText(std::string("Arrows: ") + "12");
  EXPECT_EQ(text->width, 3);
  EXPECT_EQ(text->height, 4);
  text->setAutoSize(true);
  text->setFieldWidth(0);
  EXPECT_EQ(text->width, 3);
  text->setText("Arrows: 11");
  EXPECT_EQ(text->text(), "Arrows: 11");
  EXPECT_EQ(text->width, 118);
  EXPECT_EQ(text->height, 14);
}

TEST_F(FlxBitmapTextTest, HiddenOrTransparentTextsDrawNothing) {
  FlxBitmapText* hidden = add(10, 10, "Hidden", 2);
  hidden->visible = false;
  FlxBitmapText* clear = add(10, 30, "Clear", 2);
  clear->alpha = 0;
  add(10, 50, "Shown", 2);
  h.draw();
  EXPECT_TRUE(shows(h, leftAligned({}, 35, 7), 10, 10, 2));
  EXPECT_TRUE(shows(h, leftAligned({}, 29, 7), 10, 30, 2));
  EXPECT_TRUE(shows(h, leftAligned({"Shown"}, 29, 7), 10, 50, 2));
}

// The atlas is one persistent picture of the bitmap cache: a state switch keeps it, an
// engine reset drops it and the next use paints it again.
TEST(FlxBitmapTextFontTest, TheAtlasOutlivesStateSwitchesAndComesBackAfterAReset) {
  const std::string key(FlxBitmapFont::DEFAULT_KEY);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Harness h;
    FlxG::mouse.visible = false;
    auto* before = FlxG::make<FlxBitmapText>(10, 10, "Bow");
    FlxG::state->add(before);
    flixel::FlxGraphic* atlas = FlxG::bitmap.get(key);
    ASSERT_NE(atlas, nullptr) << "a text paints the atlas when it is made";
    EXPECT_EQ(font().graphic(), atlas);
    const std::size_t cached = FlxG::bitmap.size();
    auto* other = FlxG::make<FlxBitmapText>(10, 30, "Shotbow");
    FlxG::state->add(other);
    EXPECT_EQ(FlxG::bitmap.size(), cached) << "texts share the one atlas";
    h.draw();
    h.switchTo([] { return std::make_unique<flixel::FlxState>(); });
    EXPECT_EQ(FlxG::bitmap.get(key), atlas) << "kept across the switch";
    FlxG::state->add(FlxG::make<FlxBitmapText>(10, 10, "Bow"));
    h.draw();
    EXPECT_TRUE(shows(h, leftAligned({"Bow"}, 17, 7), 10, 10, 1));
  }
}

}  // namespace
