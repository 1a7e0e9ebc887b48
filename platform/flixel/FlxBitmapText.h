#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "flixel/FlxSprite.h"
#include "lime/Renderer.h"

namespace flixel {

class FlxBitmapFont;

// Where each line sits in the text's box: flush left, or centred (rounded down to a
// whole font pixel, so the spare pixel of an odd gap is on the right).
enum class FlxTextAlign { LEFT, CENTER };

// Text in a bitmap font, drawn as one copy per glyph from the font's atlas (no picture
// of its own), tinted by the draw's colour and alpha modulation. UTF-8 text; '\n'
// starts a new line; every other character the font lacks shows the font's replacement
// box, one box per UTF-8 character.
//
// Size. The text's box, in font pixels, is `frameWidth` x `frameHeight`: the widest line
// by the number of lines (autoSize, the default) or fieldWidth by the number of lines
// (autoSize off, where lines are cut at the box's sides). With the built-in font a line
// of n characters is 6n - 1 pixels wide and n lines are 8n - 1 pixels high; an empty
// text is 0 x 0. Whenever the box changes, the hitbox (`width`, `height`) becomes the
// box times |scale|, as updateHitbox() would make it.
//
// Placement. As for any sprite, the box is drawn at (x, y) - offset, scaled by `scale`
// about `origin`, so its top-left lies at x - offset.x + origin.x * (1 - |scale.x|)
// (likewise down). A new text starts with origin and offset 0, so that is (x, y) at any
// scale; updateHitbox() sets origin to the box's centre and offset to the matching
// (box - hitbox) / 2, which again puts the top-left at (x, y). A change of text,
// fieldWidth or autoSize never touches origin or offset: the top-left stays where it is
// and the text grows right and down (an empty text scaled by 2 and filled later does not
// move). Text is drawn upright and unmirrored: `angle` and the sign of scale are not
// applied.
//
// Setting the text it already has does nothing at all; the text keeps its buffer, so once
// that is big enough, new text allocates nothing.
class FlxBitmapText : public FlxSprite {
 public:
  // `font` null: the built-in font (FlxBitmapFont::getDefaultFont()).
  explicit FlxBitmapText(double x = 0, double y = 0, std::string_view text = {}, FlxBitmapFont* font = nullptr);

  const std::string& text() const { return text_; }
  void setText(std::string_view value);

  // On (the default): the box is as wide as the widest line. Off: fieldWidth wide.
  bool autoSize() const { return autoSize_; }
  void setAutoSize(bool value);
  // Width of the box in font pixels while autoSize is off (below 0 counts as 0).
  int fieldWidth() const { return fieldWidth_; }
  void setFieldWidth(int value);
  FlxTextAlign alignment() const { return alignment_; }
  void setAlignment(FlxTextAlign value) { alignment_ = value; }

  FlxBitmapFont* font() const { return font_; }
  int numLines() const { return numLines_; }

  // Draws every glyph but spaces; nothing when fully transparent or empty.
  void draw() override;

  // ARGB colour of the glyphs while useTextColor is on, multiplied with the sprite's
  // `color`; its alpha multiplies `alpha`. Off: the font's own white, tinted by `color`.
  std::uint32_t textColor = 0xFFFFFFFF;
  bool useTextColor = false;

 private:
  void layout();
  // Where the line after the one that starts at byte `start` starts (past the end for the last).
  std::size_t nextLine(std::size_t start) const;
  // Width in font pixels of the line that starts at `start` (up to '\n' or the end).
  int lineWidth(std::size_t start) const;
  // Line number `line`, starting at byte `start`, into `box` (the text's scaled box in
  // view coordinates).
  void drawLine(FlxCamera& camera, std::size_t start, int line, const FlxRect& box,
                const lime::DrawOptions& options);

  std::string text_;
  FlxBitmapFont* font_ = nullptr;
  bool autoSize_ = true;
  int fieldWidth_ = 0;
  FlxTextAlign alignment_ = FlxTextAlign::LEFT;
  int numLines_ = 0;
};

}  // namespace flixel
