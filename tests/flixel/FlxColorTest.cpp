/*
 * Checks colours held as one packed 0xAARRGGBB number: reading them from text, splitting them into
 * channels, converting them to and from hue-based models, and deriving darker, lighter, inverted
 * and mixed ones. Most results are compared as the whole packed value, so a wrong alpha fails just
 * like a wrong channel. Inputs outside their range are included on purpose, to fix where values
 * are clamped and where they wrap.
 */
#include "flixel/FlxColor.h"

#include <gtest/gtest.h>

#include <string>

namespace flixel {
namespace {

TEST(FlxColorTest, FromStringAcceptsHexFormsAndNames) {
  // Six digits get full alpha, while eight carry their own alpha first. Names match in any letter
  // case. Zero is a valid result, so success is told by has_value() and not by the number.
  const std::pair<std::string, uint32_t> table[] = {
      {"#FF0000", 0xFFFF0000},     {"#abcdef", 0xFFABCDEF},    {"#80ff0000", 0x80FF0000},
      {"0x00ff00", 0xFF00FF00},    {"0XaBcDeF12", 0xABCDEF12}, {"0x00000000", 0x00000000},
      {"red", 0xFFFF0000},         {"GREY", 0xFF808080},       {"Gray", 0xFF808080},
      {"transparent", 0x00000000}, {"Lime", 0xFF00FF00},       {"cyan", 0xFF00FFFF},
  };
  for (const auto& [text, argb] : table) {
    const auto parsed = FlxColor::fromString(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    EXPECT_EQ(parsed->value, argb) << text;
  }
}

TEST(FlxColorTest, FromStringRejectsEverythingElse) {
  // Covers wrong digit counts, stray spaces, doubled prefixes and near-names. The last two entries
  // pass their length so the zero byte stays inside the string; without it, the final one would be
  // the valid name "red".
  const std::string table[] = {
      "#12345", "#1234567", "#123456789", "0xZZZZZZ", "", "#", "0x", "  #FFFFFF", "#FFFFFF ",
      "#FFFFFF\n", "FFFFFF", "##FFFFFF", "0x0xFFFFFF", "redd", "re d", std::string("#FF\0FFFF", 8),
      std::string("red\0", 4),
  };
  for (const std::string& text : table) EXPECT_FALSE(FlxColor::fromString(text).has_value()) << text;
}

TEST(FlxColorTest, ChannelsAndConversions) {
  const FlxColor c = FlxColor::fromRGB(0x12, 0x34, 0x56, 0x78);
  EXPECT_EQ(c.value, 0x78123456u);
  EXPECT_EQ(c.red(), 0x12);
  EXPECT_EQ(c.green(), 0x34);
  EXPECT_EQ(c.blue(), 0x56);
  EXPECT_EQ(c.alpha(), 0x78);
  EXPECT_EQ(c.rgb(), 0x123456u);
  EXPECT_DOUBLE_EQ(c.redFloat(), 0x12 / 255.0);
  EXPECT_DOUBLE_EQ(c.alphaFloat(), 0x78 / 255.0);
  const uint32_t raw = FlxColor::RED;
  EXPECT_EQ(raw, 0xFFFF0000u);
  // Channels are clamped, 300 to 255 and -5 to 0, and a missing alpha means opaque.
  EXPECT_EQ(FlxColor::fromRGB(300, -5, 128).value, 0xFFFF0080u);
  // Fractions are rounded: 0.5 * 255 = 127.5 becomes 0x80, and 0.25 * 255 = 63.75 becomes 0x40.
  EXPECT_EQ(FlxColor::fromRGBFloat(1, 0.5, 0, 2).value, 0xFFFF8000u);
  EXPECT_EQ(FlxColor::fromRGBFloat(-1, 0.25, 0.2).value, 0xFF004033u);
}

TEST(FlxColorTest, HueSaturationBrightness) {
  struct Row {
    uint32_t argb;
    double hue, saturation, brightness, lightness;
  };
  // For 0x804020 the largest channel is 128 and the smallest 32: saturation is 96 / 128 = 0.75,
  // brightness 128 / 255 and lightness their mean, 80 / 255. Greys have no hue and report 0.
  const Row table[] = {
      {0xFFFF0000, 0, 1, 1, 0.5},     {0xFF00FF00, 120, 1, 1, 0.5}, {0xFF0000FF, 240, 1, 1, 0.5},
      {0xFF00FFFF, 180, 1, 1, 0.5},   {0xFFFF00FF, 300, 1, 1, 0.5}, {0xFF808080, 0, 0, 128 / 255.0, 128 / 255.0},
      {0xFF804020, 20, 0.75, 128 / 255.0, 80 / 255.0}, {0xFF000000, 0, 0, 0, 0},
  };
  for (const Row& r : table) {
    const FlxColor c(r.argb);
    SCOPED_TRACE(c.toHexString());
    EXPECT_NEAR(c.hue(), r.hue, 1e-9);
    EXPECT_NEAR(c.saturation(), r.saturation, 1e-9);
    EXPECT_NEAR(c.brightness(), r.brightness, 1e-9);
    EXPECT_NEAR(c.lightness(), r.lightness, 1e-9);
  }
}

TEST(FlxColorTest, HsbAndHslRoundTrip) {
  // The round trip must return the same number bit for bit, alpha included, so rounding may not
  // shift a channel by even one.
  for (const uint32_t argb : {0xFF123456u, 0x80FF8000u, 0xFFABCDEFu, 0xFFFFFFFFu, 0x00000000u, 0xFF00FFFFu,
                              0xFF7F007Fu, 0xFFFE01C3u}) {
    const FlxColor c(argb);
    SCOPED_TRACE(c.toHexString());
    EXPECT_EQ(FlxColor::fromHSB(c.hue(), c.saturation(), c.brightness(), c.alphaFloat()).value, argb);
  }
  // Hue wraps round the circle where other inputs clamp: 480 is 120, green, and -120 is 240, blue.
  EXPECT_EQ(FlxColor::fromHSB(480, 1, 1).value, 0xFF00FF00u);
  EXPECT_EQ(FlxColor::fromHSB(-120, 1, 1).value, 0xFF0000FFu);
  EXPECT_EQ(FlxColor::fromHSL(0, 1, 0.75).value, 0xFFFF8080u);
  EXPECT_EQ(FlxColor::fromHSL(240, 1, 0.25).value, 0xFF000080u);
}

TEST(FlxColorTest, Darkened) {
  const std::tuple<uint32_t, double, uint32_t> table[] = {
      {0xFF804020, 0.5, 0xFF402010},  // hue and saturation kept
      {0xFFFF8000, 0.5, 0xFF804000},
      {0x80FFFFFF, 0.75, 0x80404040},  // alpha kept
      {0xFFFFFFFF, 0.8, 0xFF333333},   // white darkened by 1 - f is grey of brightness f
      {0xFFFFFFFF, 0.2, 0xFFCCCCCC},   // the default factor
      {0xFF123456, 2, 0xFF000000},    // factor clamped to 1
      {0xFF123456, -1, 0xFF123456},   // and to 0
  };
  for (const auto& [in, factor, out] : table) {
    EXPECT_EQ(FlxColor(in).getDarkened(factor).value, out) << FlxColor(in).toHexString() << " by " << factor;
  }
  EXPECT_EQ(FlxColor::WHITE.getDarkened().value, 0xFFCCCCCCu);
}

TEST(FlxColorTest, LightenedInvertedInterpolated) {
  EXPECT_EQ(FlxColor::BLACK.getLightened(0.5).value, 0xFF808080u);
  EXPECT_EQ(FlxColor::RED.getLightened(0.5).value, 0xFFFF8080u);
  EXPECT_EQ(FlxColor(0x40804020).getLightened(0).value, 0x40804020u);
  EXPECT_EQ(FlxColor(0x80123456).getInverted().value, 0x80EDCBA9u);
  EXPECT_EQ(FlxColor::interpolate(FlxColor::BLACK, FlxColor::WHITE).value, 0xFF808080u);
  // Alpha is mixed like the other channels: a quarter of 255 rounds to 0x40, while red keeps three
  // quarters, 0xBF.
  EXPECT_EQ(FlxColor::interpolate(0x00FF0000, 0xFF0000FF, 0.25).value, 0x40BF0040u);
  EXPECT_EQ(FlxColor::interpolate(0xFF000000, 0xFFFFFFFF, 3).value, 0xFFFFFFFFu);
}

TEST(FlxColorTest, HexString) {
  EXPECT_EQ(FlxColor(0x0A0B0C0D).toHexString(), "0x0A0B0C0D");
  EXPECT_EQ(FlxColor(0xFFABCDEF).toHexString(false), "0xABCDEF");
}

}  // namespace
}  // namespace flixel
