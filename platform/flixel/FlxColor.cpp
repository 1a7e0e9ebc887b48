/*
 * Converts colours between packed ARGB, channel shares, HSB, HSL and text. The HSB and HSL
 * builders both reduce their input to a hue, a chroma and an offset, which fromHueChroma turns
 * into channel shares; fromRGBFloat rounds these and fromRGB packs them. getDarkened and
 * getLightened measure a colour with hue() and its companions, then rebuild it along that same
 * path. fromString tries the hex pattern before the name table; that pattern is built on the first
 * call and shared by later ones.
 */
#include "flixel/FlxColor.h"

// Must come before the include: it maps the unsuffixed pcre2 names to the 8-bit library, which
// matches the chars of std::string.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "lime/Log.h"

namespace flixel {

namespace {

// The hex forms, compiled once on first use and freed at exit.
class HexPattern {
 public:
  HexPattern() {
    int error = 0;
    PCRE2_SIZE offset = 0;
    // \z, unlike $, refuses a trailing newline, so "#FF0000\n" is no match.
    const auto* source = reinterpret_cast<PCRE2_SPTR>(R"(\A(?:#|0x)([0-9a-f]{8}|[0-9a-f]{6})\z)");
    code_ = pcre2_compile(source, PCRE2_ZERO_TERMINATED, PCRE2_CASELESS, &error, &offset, nullptr);
    if (code_ == nullptr) lime::trace("flixel/FlxColor", __LINE__, "Colour pattern failed to compile");
  }
  ~HexPattern() { pcre2_code_free(code_); }
  HexPattern(const HexPattern&) = delete;
  HexPattern& operator=(const HexPattern&) = delete;
  HexPattern(HexPattern&&) = delete;
  HexPattern& operator=(HexPattern&&) = delete;

  // The hex digits of `text` when it is one of the hex forms, else an empty view.
  std::string_view digits(const std::string& text) const {
    // Without a compiled pattern no hex form matches, and fromString knows only the names.
    if (code_ == nullptr) return {};
    pcre2_match_data* const match = pcre2_match_data_create_from_pattern(code_, nullptr);
    if (match == nullptr) return {};
    std::string_view found;
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    // The result is one more than the highest group set, so 2 means the digits were captured; no
    // match and errors are negative.
    if (pcre2_match(code_, subject, text.size(), 0, 0, match, nullptr) >= 2) {
      const PCRE2_SIZE* const ovector = pcre2_get_ovector_pointer(match);
      // Entries 2 and 3 bound group 1: for "#FF8000" they are 1 and 7. The view points into `text`
      // and must not outlive it.
      found = std::string_view(text).substr(ovector[2], ovector[3] - ovector[2]);
    }
    pcre2_match_data_free(match);
    return found;
  }

 private:
  pcre2_code* code_ = nullptr;
};

struct NamedColor {
  std::string_view name;
  uint32_t value = 0;
};

// Names must be lower case here, since fromName lowers its input before comparing.
constexpr std::array<NamedColor, 16> COLOR_NAMES{{
    {"transparent", FlxColor::TRANSPARENT}, {"white", FlxColor::WHITE},   {"gray", FlxColor::GRAY},
    {"grey", FlxColor::GRAY},               {"black", FlxColor::BLACK},   {"green", FlxColor::GREEN},
    {"lime", FlxColor::LIME},               {"yellow", FlxColor::YELLOW}, {"orange", FlxColor::ORANGE},
    {"red", FlxColor::RED},                 {"purple", FlxColor::PURPLE}, {"blue", FlxColor::BLUE},
    {"brown", FlxColor::BROWN},             {"pink", FlxColor::PINK},     {"magenta", FlxColor::MAGENTA},
    {"cyan", FlxColor::CYAN},
}};

std::optional<FlxColor> fromName(const std::string& text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  for (const NamedColor& named : COLOR_NAMES) {
    if (named.name == lower) return FlxColor(named.value);
  }
  return std::nullopt;
}

// A 0..1 share as a 0..255 channel; NaN counts as 0.
int toChannel(double share) {
  // NaN fails every comparison, so the negated test catches it where `share <= 0` would let it
  // through to lround.
  if (!(share > 0)) return 0;
  if (share >= 1) return 255;
  return static_cast<int>(std::lround(share * 255));
}

double clampShare(double share) { return share > 0 ? std::min(share, 1.0) : 0; }

// Builds a colour from a hue, the chroma and the amount m added to every channel.
FlxColor fromHueChroma(double hue, double chroma, double m, double alpha) {
  // Floor wraps negative hues too: -30 becomes 330. An infinite or NaN hue counts as 0.
  const double wrapped = std::isfinite(hue) ? hue - 360 * std::floor(hue / 360) : 0;
  const double sector = wrapped / 60;
  // The middle channel rises and falls across sectors: hue 90 is sector 1.5, which gives half the
  // chroma.
  const double x = chroma * (1 - std::abs(std::fmod(sector, 2) - 1));
  double r = 0, g = 0, b = 0;
  // A tiny negative hue can round up to 360, sector 6; x is then 0, so the last case still gives
  // the red of hue 0.
  switch (std::min(static_cast<int>(sector), 5)) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
  }
  return FlxColor::fromRGBFloat(r + m, g + m, b + m, alpha);
}

}  // namespace

FlxColor FlxColor::fromRGB(int red, int green, int blue, int alpha) {
  // Clamping keeps a channel from spilling into its neighbours, and the unsigned type lets alpha
  // reach the top bit.
  const auto byte = [](int c) { return static_cast<uint32_t>(std::clamp(c, 0, 255)); };
  return FlxColor(byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue));
}

FlxColor FlxColor::fromRGBFloat(double red, double green, double blue, double alpha) {
  return fromRGB(toChannel(red), toChannel(green), toChannel(blue), toChannel(alpha));
}

FlxColor FlxColor::fromHSB(double hue, double saturation, double brightness, double alpha) {
  const double chroma = clampShare(brightness) * clampShare(saturation);
  // Brightness 0.8 with saturation 0.5 gives chroma 0.4 and offset 0.4, so the channels span 0.4
  // to 0.8.
  return fromHueChroma(hue, chroma, clampShare(brightness) - chroma, alpha);
}

FlxColor FlxColor::fromHSL(double hue, double saturation, double lightness, double alpha) {
  const double l = clampShare(lightness);
  // Chroma peaks at lightness 0.5 and vanishes at 0 and 1. Lightness 0.75 at full saturation gives
  // channels from 0.5 to 1.
  const double chroma = (1 - std::abs(2 * l - 1)) * clampShare(saturation);
  return fromHueChroma(hue, chroma, l - chroma / 2, alpha);
}

std::optional<FlxColor> FlxColor::fromString(const std::string& text) {
  static const HexPattern pattern;
  const std::string_view digits = pattern.digits(text);
  if (digits.empty()) return fromName(text);
  uint32_t parsed = 0;
  // The result needs no check: the pattern admits only six or eight hex digits, which fit 32 bits.
  std::from_chars(digits.data(), digits.data() + digits.size(), parsed, 16);
  return FlxColor(digits.size() == 6 ? parsed | 0xFF000000u : parsed);
}

FlxColor FlxColor::interpolate(FlxColor from, FlxColor to, double factor) {
  const double f = clampShare(factor);
  const auto mix = [f](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * f)); };
  return fromRGB(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
                 mix(from.alpha(), to.alpha()));
}

double FlxColor::hue() const {
  const int max = std::max({red(), green(), blue()});
  // Held as a double so that the divisions below keep their fractions.
  const double delta = max - std::min({red(), green(), blue()});
  if (delta == 0) return 0;
  double h = 0;
  if (max == red()) h = (green() - blue()) / delta;
  else if (max == green()) h = (blue() - red()) / delta + 2;
  else h = (red() - green()) / delta + 4;
  // Only the red branch can go negative, when blue exceeds green: (255, 0, 128) gives about -30,
  // returned as about 330.
  return h < 0 ? h * 60 + 360 : h * 60;
}

double FlxColor::saturation() const {
  const int max = std::max({red(), green(), blue()});
  // Black has no largest channel to divide by, so it counts as unsaturated.
  return max == 0 ? 0 : (max - std::min({red(), green(), blue()})) / static_cast<double>(max);
}

double FlxColor::brightness() const { return std::max({red(), green(), blue()}) / 255.0; }

double FlxColor::lightness() const {
  return (std::max({red(), green(), blue()}) + std::min({red(), green(), blue()})) / 510.0;
}

FlxColor FlxColor::getDarkened(double factor) const {
  return fromHSB(hue(), saturation(), brightness() * (1 - clampShare(factor)), alphaFloat());
}

FlxColor FlxColor::getLightened(double factor) const {
  const double l = lightness();
  const double spread = 1 - std::abs(2 * l - 1);
  const double delta = (std::max({red(), green(), blue()}) - std::min({red(), green(), blue()})) / 255.0;
  // saturation() is the HSB measure, so the HSL one is worked out here; black and white have zero
  // spread and get 0.
  const double hslSaturation = spread > 0 ? delta / spread : 0;
  return fromHSL(hue(), hslSaturation, l + (1 - l) * clampShare(factor), alphaFloat());
}

// Flipping all eight bits of a channel equals 255 - c; the mask's zero top byte spares alpha.
FlxColor FlxColor::getInverted() const { return FlxColor(value ^ 0x00FFFFFFu); }

std::string FlxColor::toHexString(bool withAlpha) const {
  std::array<char, 16> text{};
  if (withAlpha) std::snprintf(text.data(), text.size(), "0x%08X", static_cast<unsigned>(value));
  else std::snprintf(text.data(), text.size(), "0x%06X", static_cast<unsigned>(rgb()));
  return text.data();
}

}  // namespace flixel
