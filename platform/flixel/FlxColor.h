#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace flixel {

// A 32-bit ARGB colour (alpha in the top byte), converting freely to and from uint32_t.
class FlxColor {
 public:
  constexpr FlxColor() = default;
  // Implicit both ways, so a colour passes wherever a 0xAARRGGBB number is expected.
  constexpr FlxColor(uint32_t argb) : value(argb) {}
  constexpr operator uint32_t() const { return value; }

  static const FlxColor TRANSPARENT;
  static const FlxColor WHITE;
  static const FlxColor GRAY;
  static const FlxColor BLACK;
  static const FlxColor GREEN;
  static const FlxColor LIME;
  static const FlxColor YELLOW;
  static const FlxColor ORANGE;
  static const FlxColor RED;
  static const FlxColor PURPLE;
  static const FlxColor BLUE;
  static const FlxColor BROWN;
  static const FlxColor PINK;
  static const FlxColor MAGENTA;
  static const FlxColor CYAN;

  // Channels 0 to 255, each clamped.
  static FlxColor fromRGB(int red, int green, int blue, int alpha = 255);
  // Channels 0 to 1, each clamped, rounded to the nearest of 256 steps.
  static FlxColor fromRGBFloat(double red, double green, double blue, double alpha = 1);
  // Hue in degrees (any value, wrapped), saturation, brightness and alpha 0 to 1.
  static FlxColor fromHSB(double hue, double saturation, double brightness, double alpha = 1);
  // Hue in degrees (any value, wrapped), saturation, lightness and alpha 0 to 1.
  static FlxColor fromHSL(double hue, double saturation, double lightness, double alpha = 1);
  // Parses "#RRGGBB", "#AARRGGBB", "0xRRGGBB" or "0xAARRGGBB" (any case; six digits are
  // opaque) or a colour name in any case (black, white, gray, grey, red, green, blue,
  // yellow, orange, purple, pink, brown, cyan, magenta, lime, transparent). Anything else,
  // surrounding blanks included, gives nothing.
  static std::optional<FlxColor> fromString(const std::string& text);
  // Each channel, alpha included, moved `factor` (0 to 1, clamped) of the way from `from` to `to`.
  static FlxColor interpolate(FlxColor from, FlxColor to, double factor = 0.5);

  constexpr int alpha() const { return static_cast<int>(value >> 24); }
  constexpr int red() const { return static_cast<int>((value >> 16) & 0xFF); }
  constexpr int green() const { return static_cast<int>((value >> 8) & 0xFF); }
  constexpr int blue() const { return static_cast<int>(value & 0xFF); }
  double alphaFloat() const { return alpha() / 255.0; }
  double redFloat() const { return red() / 255.0; }
  double greenFloat() const { return green() / 255.0; }
  double blueFloat() const { return blue() / 255.0; }
  // The colour without its alpha, 0xRRGGBB.
  constexpr uint32_t rgb() const { return value & 0xFFFFFF; }

  // Hue in degrees [0, 360); 0 for greys.
  double hue() const;
  // HSB saturation and brightness, 0 to 1.
  double saturation() const;
  double brightness() const;
  // HSL lightness, 0 to 1.
  double lightness() const;

  // HSB brightness multiplied by 1 - factor (factor clamped to 0..1); hue, saturation and
  // alpha kept. Opaque white darkened by 1 - f is an opaque grey of brightness f.
  FlxColor getDarkened(double factor = 0.2) const;
  // HSL lightness moved `factor` (clamped to 0..1) of the way to 1; hue and alpha kept.
  FlxColor getLightened(double factor = 0.2) const;
  // Each colour channel c becomes 255 - c; alpha kept.
  FlxColor getInverted() const;
  // "0xAARRGGBB" in upper-case hex, or "0xRRGGBB" without alpha.
  std::string toHexString(bool withAlpha = true) const;

  uint32_t value = 0;
};

inline constexpr FlxColor FlxColor::TRANSPARENT{0x00000000};
inline constexpr FlxColor FlxColor::WHITE{0xFFFFFFFF};
inline constexpr FlxColor FlxColor::GRAY{0xFF808080};
inline constexpr FlxColor FlxColor::BLACK{0xFF000000};
inline constexpr FlxColor FlxColor::GREEN{0xFF008000};
inline constexpr FlxColor FlxColor::LIME{0xFF00FF00};
inline constexpr FlxColor FlxColor::YELLOW{0xFFFFFF00};
inline constexpr FlxColor FlxColor::ORANGE{0xFFFFA500};
inline constexpr FlxColor FlxColor::RED{0xFFFF0000};
inline constexpr FlxColor FlxColor::PURPLE{0xFF800080};
inline constexpr FlxColor FlxColor::BLUE{0xFF0000FF};
inline constexpr FlxColor FlxColor::BROWN{0xFF8B4513};
inline constexpr FlxColor FlxColor::PINK{0xFFFFC0CB};
inline constexpr FlxColor FlxColor::MAGENTA{0xFFFF00FF};
inline constexpr FlxColor FlxColor::CYAN{0xFF00FFFF};

}  // namespace flixel
