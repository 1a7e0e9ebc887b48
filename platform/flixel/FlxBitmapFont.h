#pragma once
#include <cstdint>
#include <string_view>

#include "flixel/FlxRect.h"

namespace flixel {

class FlxGraphic;

// A fixed-pitch pixel font whose glyphs sit in one atlas picture of the bitmap cache.
// The built-in font (getDefaultFont) covers printable ASCII, 32 to 126, lower case
// included: each glyph is 5x7 pixels, set in a 6-pixel advance on an 8-pixel line, so
// that n glyphs are 6n - 1 pixels wide (no gap after the last) and n lines 8n - 1
// pixels high. Any other character is drawn as a hollow 5x7 box. Glyph pixels are
// opaque white on transparent, so a draw's colour and alpha modulation give the text
// colour exactly.
class FlxBitmapFont {
 public:
  FlxBitmapFont(const FlxBitmapFont&) = delete;
  FlxBitmapFont& operator=(const FlxBitmapFont&) = delete;
  FlxBitmapFont(FlxBitmapFont&&) = delete;
  FlxBitmapFont& operator=(FlxBitmapFont&&) = delete;

  // The engine's built-in font, which lives for the whole run.
  static FlxBitmapFont* getDefaultFont();

  // Key of the built-in font's atlas in FlxG::bitmap.
  static constexpr std::string_view DEFAULT_KEY = "flixel:font:default";

  // The atlas: painted once and cached as persistent, so state switches keep it; after
  // an engine reset (FlxG::bitmap.reset()) the next call paints it again.
  FlxGraphic* graphic();

  // True when the font has a glyph of its own for Unicode code point `code`.
  bool hasGlyph(char32_t code) const;
  // The part of the atlas that shows `code`, glyphWidth() x glyphHeight() pixels; the
  // replacement box for a character outside the font.
  FlxRect glyphRect(char32_t code) const;

  // Metrics in font pixels (unscaled).
  int glyphWidth() const;
  int glyphHeight() const;
  // Horizontal distance from one glyph's left edge to the next one's.
  int advance() const;
  // Vertical distance from one line's top to the next one's.
  int lineHeight() const;

 private:
  FlxBitmapFont() = default;

  FlxGraphic* graphic_ = nullptr;
  std::uint64_t generation_ = 0;
};

}  // namespace flixel
