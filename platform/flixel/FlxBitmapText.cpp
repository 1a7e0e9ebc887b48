/*
 * Measures text and draws it line by line, storing only the number of lines: line starts and
 * widths are found again from the UTF-8 bytes when needed. The setters run layout() only when a
 * value really changes, and layout() fixes the line count, frame size and hitbox that draw()
 * relies on. draw() works out tint and alpha once, then drawLine() sends the camera one atlas
 * piece per visible glyph.
 */
#include "flixel/FlxBitmapText.h"

#include <algorithm>
#include <cmath>

#include "flixel/FlxBitmapFont.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"

namespace flixel {
namespace {

constexpr char32_t NOT_IN_ANY_FONT = 0xFFFD;

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The character at `i`, moving `i` past it. ASCII is itself; a multi-byte UTF-8
// character (lead byte and the continuation bytes after it), or a stray byte, is one
// character that no font here has.
char32_t nextCharacter(const std::string& text, std::size_t& i) {
  const auto byte = static_cast<unsigned char>(text[i++]);
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) {
    while (i < text.size() && continuation(static_cast<unsigned char>(text[i]))) ++i;
  }
  return NOT_IN_ANY_FONT;
}

// Channel by channel, rounded.
std::uint32_t multiplyRgb(std::uint32_t a, std::uint32_t b) {
  std::uint32_t out = 0;
  for (const int shift : {0, 8, 16}) {
    const std::uint32_t product = ((a >> shift) & 0xFF) * ((b >> shift) & 0xFF);
    // Adding 127 first rounds to the nearest value: 3 x 128 = 384 gives 511 / 255 = 2, and a
    // channel times 255 comes back unchanged. The top byte stays 0, as alpha travels apart from
    // the tint.
    out |= ((product + 127) / 255) << shift;
  }
  return out;
}

}  // namespace

FlxBitmapText::FlxBitmapText(double x, double y, std::string_view text, FlxBitmapFont* font)
    : FlxSprite(x, y), text_(text), font_(font != nullptr ? font : FlxBitmapFont::getDefaultFont()) {
  font_->graphic();  // the atlas is painted now, not at the first draw
  layout();
}

void FlxBitmapText::setText(std::string_view value) {
  if (value == text_) return;
  text_.assign(value);
  layout();
}

void FlxBitmapText::setAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  layout();
}

void FlxBitmapText::setFieldWidth(int value) {
  value = std::max(value, 0);
  if (value == fieldWidth_) return;
  fieldWidth_ = value;
  layout();
}

std::size_t FlxBitmapText::nextLine(std::size_t start) const {
  // Without a further '\n', find() returns npos, which min() cuts to the text's size; the result
  // is then size + 1, which ends the loop in layout().
  return std::min(text_.find('\n', start), text_.size()) + 1;
}

int FlxBitmapText::lineWidth(std::size_t start) const {
  int characters = 0;
  for (std::size_t i = start; i < text_.size() && text_[i] != '\n';) {
    nextCharacter(text_, i);
    ++characters;
  }
  return characters == 0 ? 0 : (characters - 1) * font_->advance() + font_->glyphWidth();
}

void FlxBitmapText::layout() {
  int widest = 0;
  numLines_ = 0;
  // The <= counts the empty line after a final '\n': "a\n" has lines at 0 and 2. An empty text
  // would then count one line too, hence the empty() test.
  for (std::size_t start = 0; !text_.empty() && start <= text_.size(); start = nextLine(start)) {
    widest = std::max(widest, lineWidth(start));
    ++numLines_;
  }
  frameWidth = autoSize_ ? widest : fieldWidth_;
  frameHeight = numLines_ == 0 ? 0 : (numLines_ - 1) * font_->lineHeight() + font_->glyphHeight();
  setSize(std::abs(scale.x) * frameWidth, std::abs(scale.y) * frameHeight);
}

void FlxBitmapText::draw() {
  FlxCamera* camera = FlxG::camera;
  if (camera == nullptr || alpha <= 0 || numLines_ == 0 || frameWidth <= 0) return;
  lime::DrawOptions options;
  options.tint = useTextColor ? multiplyRgb(textColor, color) : color & 0xFFFFFF;
  const double textAlpha = useTextColor ? (textColor >> 24) / 255.0 : 1.0;
  options.alpha = float(std::min(alpha, 1.0) * textAlpha);
  if (options.alpha <= 0) return;
  const FlxRect box = getScreenBounds(camera);
  std::size_t start = 0;
  for (int line = 0; line < numLines_; ++line, start = nextLine(start)) drawLine(*camera, start, line, box, options);
}

// Each glyph is cut to the part inside the box's width, in font pixels, then scaled.
void FlxBitmapText::drawLine(FlxCamera& camera, std::size_t start, int line, const FlxRect& box,
                             const lime::DrawOptions& options) {
  FlxGraphic* atlas = font_->graphic();
  const double sx = std::abs(scale.x);
  const double sy = std::abs(scale.y);
  const int glyphWidth = font_->glyphWidth();
  const double top = box.y + line * font_->lineHeight() * sy;
  int left = 0;
  // floor() also rounds a negative start to the left: a 17-pixel line in a 10-pixel box starts at
  // -4 and is cut on both sides.
  if (alignment_ == FlxTextAlign::CENTER) left = int(std::floor((frameWidth - lineWidth(start)) / 2.0));
  for (std::size_t i = start; i < text_.size() && text_[i] != '\n'; left += font_->advance()) {
    const char32_t code = nextCharacter(text_, i);
    const int from = std::max(left, 0);
    const int to = std::min(left + glyphWidth, frameWidth);
    // Skipped characters still move `left` on through the loop header, so spaces keep their room.
    if (code == U' ' || to <= from) continue;
    FlxRect source = font_->glyphRect(code);
    // Cutting the left side moves the source by the same amount, so the glyph's remaining columns
    // stay in place.
    source.x += from - left;
    source.width = to - from;
    const FlxRect view(box.x + from * sx, top, source.width * sx, source.height * sy);
    camera.drawFrame(*atlas, source, view, options);
  }
}

}  // namespace flixel
