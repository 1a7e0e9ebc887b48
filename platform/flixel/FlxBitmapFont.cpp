/*
 * Paints the built-in font from text art held in the source and tells callers which part of the
 * picture shows a character. The art is checked while compiling, painted into a bitmap on first
 * need and then kept by the bitmap cache. Drawing a glyph takes both graphic() for the picture and
 * glyphRect() for the piece of it. The painter and the lookup share one cell grid, so the cell
 * sizes must stay the same for both. The font holds a plain pointer to the cached graphic, along
 * with the cache generation that tells when that pointer has died.
 */
#include "flixel/FlxBitmapFont.h"

#include <array>
#include <memory>
#include <string>

#include "flixel/FlxG.h"
#include "flixel/FlxGraphic.h"
#include "openfl/BitmapData.h"

namespace flixel {
namespace {

// A character's cell number is its code minus FIRST, so the space is cell 0, '~' is cell 94 and
// the box is cell 95, the last of 16 x 6 = 96.
constexpr char32_t FIRST = 32;         // space
constexpr char32_t LAST = 126;         // '~'
constexpr char32_t REPLACEMENT = 127;  // the box, in the cell after '~'
constexpr int COLUMNS = 16;
constexpr int ROWS = 6;
constexpr int GLYPH_WIDTH = 5;
constexpr int GLYPH_HEIGHT = 7;
// A cell is a glyph with a transparent column and row: the advance and the line height.
constexpr int CELL_WIDTH = 6;
// The atlas bitmap is therefore 16 x 6 = 96 pixels wide and 6 x 8 = 48 pixels high.
constexpr int CELL_HEIGHT = 8;

// The atlas as drawn: 16 glyphs a row from the space on, 7 lines each, '#' a lit pixel,
// '.' an unlit one, a space between glyphs. The last cell is the replacement box.
constexpr std::array<std::string_view, ROWS * GLYPH_HEIGHT> ATLAS = {
    //   ! " # $ % & ' ( ) * + , - . /
    "..... ..#.. .#.#. .#.#. ..#.. ##... .##.. ..#.. ...#. .#... ..... ..... ..... ..... ..... .....",
    "..... ..#.. .#.#. .#.#. .#### ##..# #..#. ..#.. ..#.. ..#.. ..#.. ..#.. ..... ..... ..... ....#",
    "..... ..#.. .#.#. ##### #.#.. ...#. #.#.. .#... .#... ...#. #.#.# ..#.. ..... ..... ..... ...#.",
    "..... ..#.. ..... .#.#. .###. ..#.. .#... ..... .#... ...#. .###. ##### ..... ##### ..... ..#..",
    "..... ..#.. ..... ##### ..#.# .#... #.#.# ..... .#... ...#. #.#.# ..#.. .##.. ..... ..... .#...",
    "..... ..... ..... .#.#. ####. #..## #..#. ..... ..#.. ..#.. ..#.. ..#.. ..#.. ..... .##.. #....",
    "..... ..#.. ..... .#.#. ..#.. ...## .##.# ..... ...#. .#... ..... ..... .#... ..... .##.. .....",
    // 0 1 2 3 4 5 6 7 8 9 : ; < = > ?
    ".###. ..#.. .###. ##### ...#. ##### ..##. ##### .###. .###. ..... ..... ...#. ..... .#... .###.",
    "#...# .##.. #...# ...#. ..##. #.... .#... ....# #...# #...# .##.. .##.. ..#.. ..... ..#.. #...#",
    "#..## ..#.. ....# ..#.. .#.#. ####. #.... ...#. #...# #...# .##.. .##.. .#... ##### ...#. ....#",
    "#.#.# ..#.. ...#. ...#. #..#. ....# ####. ..#.. .###. .#### ..... ..... #.... ..... ....# ...#.",
    "##..# ..#.. ..#.. ....# ##### ....# #...# .#... #...# ....# .##.. .##.. .#... ##### ...#. ..#..",
    "#...# ..#.. .#... #...# ...#. #...# #...# .#... #...# ...#. .##.. ..#.. ..#.. ..... ..#.. .....",
    ".###. .###. ##### .###. ...#. .###. .###. .#... .###. .##.. ..... .#... ...#. ..... .#... ..#..",
    // @ A B C D E F G H I J K L M N O
    ".###. .###. ####. .###. ###.. ##### ##### .###. #...# .###. ..### #...# #.... #...# #...# .###.",
    "#...# #...# #...# #...# #..#. #.... #.... #...# #...# ..#.. ...#. #..#. #.... ##.## #...# #...#",
    "....# #...# #...# #.... #...# #.... #.... #.... #...# ..#.. ...#. #.#.. #.... #.#.# ##..# #...#",
    ".##.# ##### ####. #.... #...# ####. ####. #.### ##### ..#.. ...#. ##... #.... #.#.# #.#.# #...#",
    "#.#.# #...# #...# #.... #...# #.... #.... #...# #...# ..#.. ...#. #.#.. #.... #...# #..## #...#",
    "#.#.# #...# #...# #...# #..#. #.... #.... #...# #...# ..#.. #..#. #..#. #.... #...# #...# #...#",
    ".###. #...# ####. .###. ###.. ##### #.... .#### #...# .###. .##.. #...# ##### #...# #...# .###.",
    // P Q R S T U V W X Y Z [ \ ] ^ _
    "####. .###. ####. .#### ##### #...# #...# #...# #...# #...# ##### .###. ..... .###. ..#.. .....",
    "#...# #...# #...# #.... ..#.. #...# #...# #...# #...# #...# ....# .#... #.... ...#. .#.#. .....",
    "#...# #...# #...# #.... ..#.. #...# #...# #...# .#.#. #...# ...#. .#... .#... ...#. #...# .....",
    "####. #...# ####. .###. ..#.. #...# #...# #.#.# ..#.. .#.#. ..#.. .#... ..#.. ...#. ..... .....",
    "#.... #.#.# #.#.. ....# ..#.. #...# #...# #.#.# .#.#. ..#.. .#... .#... ...#. ...#. ..... .....",
    "#.... #..#. #..#. ....# ..#.. #...# .#.#. #.#.# #...# ..#.. #.... .#... ....# ...#. ..... .....",
    "#.... .##.# #...# ####. ..#.. .###. ..#.. .#.#. #...# ..#.. ##### .###. ..... .###. ..... #####",
    // ` a b c d e f g h i j k l m n o
    ".#... ..... #.... ..... ....# ..... ..##. ..... #.... ..#.. ...#. #.... .##.. ..... ..... .....",
    "..#.. ..... #.... ..... ....# ..... .#..# ..... #.... ..... ..... #.... ..#.. ..... ..... .....",
    "...#. .###. #.##. .###. .##.# .###. .#... .#### #.##. .##.. ..##. #..#. ..#.. ##.#. #.##. .###.",
    "..... ....# ##..# #.... #..## #...# ###.. #...# ##..# ..#.. ...#. #.#.. ..#.. #.#.# ##..# #...#",
    "..... .#### #...# #.... #...# ##### .#... .#### #...# ..#.. ...#. ##... ..#.. #.#.# #...# #...#",
    "..... #...# #...# #...# #...# #.... .#... ....# #...# ..#.. #..#. #.#.. ..#.. #...# #...# #...#",
    "..... .#### ####. .###. .#### .###. .#... .###. #...# .###. .##.. #..#. .###. #...# #...# .###.",
    // p q r s t u v w x y z { | } ~ DEL
    "..... ..... ..... ..... .#... ..... ..... ..... ..... ..... ..... ...#. ..#.. .#... ..... #####",
    "..... ..... ..... ..... .#... ..... ..... ..... ..... ..... ..... ..#.. ..#.. ..#.. ..... #...#",
    "####. .##.# #.##. .###. ###.. #...# #...# #...# #...# #...# ##### ..#.. ..#.. ..#.. .#... #...#",
    "#...# #..## ##..# #.... .#... #...# #...# #...# .#.#. #...# ...#. .#... ..#.. ...#. #.#.# #...#",
    "####. .#### #.... .###. .#... #...# #...# #.#.# ..#.. .#### ..#.. ..#.. ..#.. ..#.. ...#. #...#",
    "#.... ....# #.... ....# .#..# #..## .#.#. #.#.# .#.#. ....# .#... ..#.. ..#.. ..#.. ..... #...#",
    "#.... ....# #.... ####. ..##. .##.# ..#.. .#.#. #...# .###. ##### ...#. ..#.. .#... ..... #####",
};

// Being consteval, this runs only in the compiler: a mistyped line of art stops the build instead
// of shifting glyphs on screen.
consteval bool wellFormed() {
  for (const std::string_view line : ATLAS) {
    // Sixteen glyphs of 5 with 15 gaps make 95 characters, as no gap follows the last glyph. An
    // art line left out leaves an empty string_view at the end of the array, which fails here too.
    if (line.size() != COLUMNS * CELL_WIDTH - 1) return false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const bool gap = i % CELL_WIDTH == CELL_WIDTH - 1;
      // The conditional binds more loosely than &&, so a gap must be a space and any other
      // position must be '.' or '#'.
      if (gap ? line[i] != ' ' : line[i] != '.' && line[i] != '#') return false;
    }
  }
  return true;
}
static_assert(wellFormed(), "every atlas line holds 16 glyph rows of five '.' or '#' between single spaces");

// The bitmap starts out transparent and only the '#' pixels are written, so unlit pixels and the
// gaps between cells need no work.
std::shared_ptr<openfl::BitmapData> paintAtlas() {
  auto bitmap = std::make_shared<openfl::BitmapData>(COLUMNS * CELL_WIDTH, ROWS * CELL_HEIGHT, true, 0x00000000);
  for (int row = 0; row < ROWS; ++row) {
    for (int line = 0; line < GLYPH_HEIGHT; ++line) {
      const std::string_view pixels = ATLAS[static_cast<std::size_t>(row * GLYPH_HEIGHT + line)];
      for (std::size_t x = 0; x < pixels.size(); ++x) {
        // The space between glyphs stands for the cell's empty sixth column, so the index in the
        // line is already the x in the bitmap.
        if (pixels[x] == '#') bitmap->setPixel32(static_cast<int>(x), row * CELL_HEIGHT + line, 0xFFFFFFFF);
      }
    }
  }
  return bitmap;
}

}  // namespace

// The font is made on the first call and belongs to this function, so callers must not delete it.
FlxBitmapFont* FlxBitmapFont::getDefaultFont() {
  static FlxBitmapFont font;
  return &font;
}

FlxGraphic* FlxBitmapFont::graphic() {
  // The generation is compared before the stored pointer is handed out, because a cache reset
  // destroys even persistent graphics.
  if (graphic_ != nullptr && generation_ == FlxG::bitmap.generation()) return graphic_;
  const std::string key(DEFAULT_KEY);
  // An atlas already cached under the key is taken up again rather than painted a second time.
  graphic_ = FlxG::bitmap.get(key);
  if (graphic_ == nullptr) graphic_ = FlxG::bitmap.add(paintAtlas(), false, key);
  // Without this flag clearCache() could drop the atlas while no sprite counts itself as a user.
  // The generation moves on at a reset, so it would not reveal that loss and graphic_ would
  // dangle.
  graphic_->persist = true;
  generation_ = FlxG::bitmap.generation();
  return graphic_;
}

int FlxBitmapFont::glyphWidth() const { return GLYPH_WIDTH; }
int FlxBitmapFont::glyphHeight() const { return GLYPH_HEIGHT; }
int FlxBitmapFont::advance() const { return CELL_WIDTH; }
int FlxBitmapFont::lineHeight() const { return CELL_HEIGHT; }

bool FlxBitmapFont::hasGlyph(char32_t code) const { return code >= FIRST && code <= LAST; }

FlxRect FlxBitmapFont::glyphRect(char32_t code) const {
  // The replacement is chosen before the subtraction, since a code below 32 would wrap round in
  // unsigned arithmetic. 'A' (65) is cell 33, that is column 1 of row 2, at (6, 16); an unknown
  // character is cell 95, at (90, 40).
  const int cell = static_cast<int>((hasGlyph(code) ? code : REPLACEMENT) - FIRST);
  return {double(cell % COLUMNS * CELL_WIDTH), double(cell / COLUMNS * CELL_HEIGHT), double(GLYPH_WIDTH),
          double(GLYPH_HEIGHT)};
}

}  // namespace flixel
