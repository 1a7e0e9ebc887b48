// The painted menu button on the real engine, drawn through the real renderer.
#include "ui/PixelButton.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGraphic.h"
#include "flixel/FlxSound.h"
#include "flixel/FlxState.h"
#include "openfl/BitmapData.h"
#include "support/Harness.h"
#include "support/InputEvents.h"
#include "ui/PixelText.h"

namespace {

using flixel::FlxButtonState;
using flixel::FlxG;
using menutest::findColour;
using menutest::LabelBox;
using testsupport::Harness;
using testsupport::sendMouseButton;
using testsupport::sendMouseMove;
using ui::PixelButton;

// Screen pixels carry no alpha, so a style colour is cut to its low 24 bits before comparing:
// 0xFFF3E2C0 becomes 0xF3E2C0.
constexpr std::uint32_t rgb(std::uint32_t argb) { return argb & 0xFFFFFF; }
// A status is both the index into the style table and the number of its frame in the picture, so
// it has to lie between 0 and COUNT - 1.
const ui::PixelButtonStyle& style(int status) { return PixelButton::STYLES[static_cast<std::size_t>(status)]; }

class PixelButtonTest : public testing::Test {
 protected:
  // The mouse rests at (5, 5), outside every button the tests add to the screen, the nearest of
  // which starts at (10, 10). Otherwise a new button would start out hovered.
  PixelButtonTest() {
    FlxG::mouse.visible = false;
    sendMouseMove(5, 5);
    h.step();
  }

  // All buttons of a test share one counter, so a test that counts clicks repeatedly sets it to 0
  // first.
  PixelButton* addButton(double x, double y, const std::string& text) {
    auto* button = FlxG::make<PixelButton>(x, y, text, [this] { ++clicks; });
    FlxG::state->add(button);
    return button;
  }
  // The face colour shown at a point of the button that the label never covers.
  std::uint32_t faceShown(const PixelButton& b) { return h.pixel(int(b.x) + 40, int(b.y) + 3); }

  Harness h;
  int clicks = 0;
};

// --- The picture --------------------------------------------------------------------

TEST_F(PixelButtonTest, EachFrameHasTransparentCornersOutlineBevelAndFace) {
  flixel::FlxGraphic* graphic = PixelButton::getGraphic();
  ASSERT_NE(graphic, nullptr);
  // Four frames of 80 pixels lie side by side, 4 * 80 = 320.
  ASSERT_EQ(graphic->width(), 320);
  ASSERT_EQ(graphic->height(), 20);
  const openfl::BitmapData& bitmap = *graphic->bitmap();
  // The values serve as indices into `expected` below, so both have to keep the same order.
  enum Part { CORNER, OUTLINE, LIGHT, SHADOW, FACE };
  struct Spot {
    int x, y;
    Part part;
  };
  // Positions within one frame. The bevel's ends are the delicate part: the light edge stops at x
  // 77 along the top and y 17 down the left, and the shadow owns column 78 and row 18, including
  // (78, 1) and (1, 18).
  const std::vector<Spot> spots = {
      {0, 0, CORNER},   {79, 0, CORNER},  {0, 19, CORNER},  {79, 19, CORNER},  {1, 0, OUTLINE},
      {40, 0, OUTLINE}, {78, 0, OUTLINE}, {0, 1, OUTLINE},  {0, 10, OUTLINE},  {79, 10, OUTLINE},
      {40, 19, OUTLINE}, {1, 1, LIGHT},   {40, 1, LIGHT},   {77, 1, LIGHT},    {1, 10, LIGHT},
      {1, 17, LIGHT},   {78, 1, SHADOW},  {1, 18, SHADOW},  {40, 18, SHADOW},  {78, 10, SHADOW},
      {78, 18, SHADOW}, {2, 2, FACE},     {40, 10, FACE},   {77, 17, FACE},    {2, 17, FACE}};
  for (int frame = 0; frame < FlxButtonState::COUNT; ++frame) {
    const ui::PixelButtonStyle& s = style(frame);
    const std::array<std::uint32_t, 5> expected = {0x00000000, s.outline, s.light, s.shadow, s.face};
    for (const Spot& spot : spots) {
      // Each frame is shifted by 80, so the spot (2, 2) of frame 3 is read at (242, 2).
      EXPECT_EQ(bitmap.getPixel32(frame * 80 + spot.x, spot.y), expected[spot.part])
          << "frame " << frame << " at (" << spot.x << ", " << spot.y << ")";
    }
  }
}

TEST_F(PixelButtonTest, OnePersistentPictureIsSharedByEveryButtonOfEveryScreen) {
  const PixelButton* first = addButton(10, 10, "Back");
  flixel::FlxGraphic* graphic = first->graphic();
  ASSERT_EQ(graphic, PixelButton::getGraphic());
  EXPECT_TRUE(graphic->persist);
  EXPECT_EQ(FlxG::bitmap.get(PixelButton::GRAPHIC_KEY), graphic);
  // Holding the pixels keeps them alive through the cache clearing, so a newly made bitmap cannot
  // end up at the same address and pass for the old one.
  const std::shared_ptr<openfl::BitmapData> pixels = graphic->sharedBitmap();
  // Painting again into the same bitmap would leave the pointers equal, so the version is
  // remembered as well.
  const auto version = pixels->version();

  // Both the change of screen and the clearing of the cache can drop a graphic that is not
  // persistent.
  h.switchTo([] { return std::make_unique<flixel::FlxState>(); });
  FlxG::bitmap.clearCache();
  const PixelButton* second = addButton(10, 10, "Enter");
  EXPECT_EQ(second->graphic(), graphic);
  EXPECT_EQ(second->graphic()->sharedBitmap(), pixels) << "the picture was made anew";
  EXPECT_EQ(pixels->version(), version) << "the picture was painted again";
  EXPECT_EQ(second->width, 80);
  EXPECT_EQ(second->height, 20);
  EXPECT_EQ(second->numFrames, 4);
}

// --- The label ----------------------------------------------------------------------

// The label sits in the button's 80 pixels, centred (the spare pixel of an odd gap on the
// right), seven pixels below the top, in every length the screens use. The glyphs' own
// ink is read from the same text drawn left-aligned at a known place.
TEST_F(PixelButtonTest, LabelIsCentredInTheButtonSevenPixelsDown) {
  const std::vector<std::string> texts = {"Back", "Enter", "Start Game", "Instructions"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Rows 60 apart keep the 20-pixel areas searched for colour from overlapping, and the
    // reference text stands 200 pixels to the right of its button.
    const double y = 20 + 60 * double(i);
    addButton(100, y, texts[i]);
    auto* reference = ui::PixelText::create(texts[i], 300, y);
    reference->textColor = 0xFFFFFFFF;
    FlxG::state->add(reference);
  }
  h.draw();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    const int y = 20 + 60 * int(i);
    const LabelBox ink = findColour(h, 300, y, 0xFFFFFF);
    const LabelBox label = findColour(h, 100, y, style(FlxButtonState::NORMAL).text);
    ASSERT_GE(ink.left, 0);
    // Each character takes 6 pixels, and the gap after the last one does not count. "Back" is 6 *
    // 4 - 1 = 23 wide and starts at (80 - 23) / 2 = 28, which leaves 28 pixels before it and 29
    // after.
    const int textWidth = 6 * int(texts[i].size()) - 1;
    const int start = (80 - textWidth) / 2;
    // The reference's offsets are the blank columns and rows before its ink, so adding them to the
    // expected text position gives where the label's ink must be.
    EXPECT_EQ(label.left, start + ink.left);
    EXPECT_EQ(label.right, start + ink.right);
    EXPECT_EQ(label.top, 7 + ink.top);
  }
}

TEST_F(PixelButtonTest, LabelIsOpaqueInEveryStateAndTakesTheStateTextColour) {
  PixelButton* button = addButton(10, 10, "Back");
  EXPECT_EQ(button->label()->textColor, style(FlxButtonState::NORMAL).text) << "a new button";
  // No step runs between the change and the checks, so the label has to follow set_status at once
  // and not at the next update.
  for (int s = 0; s < FlxButtonState::COUNT; ++s) {
    button->set_status(s);
    EXPECT_EQ(button->label()->alpha, 1) << s;
    EXPECT_EQ(button->label()->textColor, style(s).text) << s;
    // 10 for the button and 7 for the label's offset make 17, or 18 when pressed.
    EXPECT_EQ(button->label()->y, 10 + 7 + (s == FlxButtonState::PRESSED ? 1 : 0)) << s;
  }
  // Centring works within the field, so the field has to span the whole button and must not shrink
  // to the text.
  EXPECT_EQ(button->label()->fieldWidth(), 80);
  EXPECT_FALSE(button->label()->autoSize());
  EXPECT_EQ(button->label()->alignment(), flixel::FlxTextAlign::CENTER);
}

// --- Focus, mouse and press ---------------------------------------------------------

TEST_F(PixelButtonTest, AFocusedButtonStaysHighlightedWhereverTheMouseGoes) {
  PixelButton* button = addButton(100, 100, "Start Game");
  button->focused = true;
  h.frame();
  EXPECT_EQ(button->status(), FlxButtonState::HIGHLIGHT);
  EXPECT_EQ(faceShown(*button), rgb(style(FlxButtonState::HIGHLIGHT).face));
  EXPECT_GE(findColour(h, 100, 100, 0xFFFFFF).left, 0) << "white text";
  // The mouse enters and leaves twice. Leaving is the case that matters most, since it returns an
  // unfocused button to NORMAL.
  for (float mx : {140.0f, 5.0f, 140.0f, 5.0f}) {
    sendMouseMove(mx, 110);
    h.frame();
    EXPECT_EQ(button->status(), FlxButtonState::HIGHLIGHT) << "mouse at " << mx;
    EXPECT_EQ(faceShown(*button), rgb(style(FlxButtonState::HIGHLIGHT).face));
  }
}

TEST_F(PixelButtonTest, AnUnfocusedButtonFollowsTheMouse) {
  PixelButton* button = addButton(100, 100, "Instructions");
  h.frame();
  EXPECT_EQ(button->status(), FlxButtonState::NORMAL);
  EXPECT_EQ(faceShown(*button), rgb(style(FlxButtonState::NORMAL).face));
  sendMouseMove(140, 110);
  h.frame();
  EXPECT_EQ(button->status(), FlxButtonState::HIGHLIGHT);
  EXPECT_EQ(faceShown(*button), rgb(style(FlxButtonState::HIGHLIGHT).face));
  sendMouseMove(5, 5);
  h.frame();
  EXPECT_EQ(button->status(), FlxButtonState::NORMAL);
  // The colour is written out here and not taken from the style table, so a change to that table
  // fails the test.
  EXPECT_EQ(button->label()->textColor, 0xFFF3E2C0u);
  EXPECT_GE(findColour(h, 100, 100, 0xF3E2C0).left, 0);
}

TEST_F(PixelButtonTest, MousePressShowsThePressedFrameAndReleaseClicks) {
  for (bool focused : {false, true}) {
    SCOPED_TRACE(focused ? "focused" : "not focused");
    PixelButton* button = addButton(100, 100, "Enter");
    // Both runs put their button in the same place, and the first is killed at the end so that it
    // does not answer the second one's click.
    button->focused = focused;
    clicks = 0;
    sendMouseMove(140, 110);
    h.frame();
    // While hovered the text is white, and its top row is the baseline for the one-pixel shift
    // measured under the press.
    const int restingTop = findColour(h, 100, 100, 0xFFFFFF).top;
    sendMouseButton(true);
    h.frame();
    EXPECT_EQ(button->status(), FlxButtonState::PRESSED);
    EXPECT_EQ(faceShown(*button), rgb(style(FlxButtonState::PRESSED).face));
    EXPECT_EQ(findColour(h, 100, 100, 0xE8C890).top, restingTop + 1) << "the pressed label is a pixel lower";
    EXPECT_EQ(clicks, 0);
    sendMouseButton(false);
    h.frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->status(), FlxButtonState::HIGHLIGHT);
    // The mouse was still over the button after the release, so both runs were highlighted. Only
    // once it moves away does the focus make a difference.
    sendMouseMove(5, 5);
    h.step();
    EXPECT_EQ(button->status(), focused ? FlxButtonState::HIGHLIGHT : FlxButtonState::NORMAL);
    button->kill();
  }
}

TEST_F(PixelButtonTest, PressClicksOnceAndLeavesTheStateAlone) {
  PixelButton* button = addButton(100, 100, "Back");
  // press() is called without any mouse input or step, so the click has to come from the call
  // itself, whatever status the button is in.
  for (int s : {FlxButtonState::NORMAL, FlxButtonState::HIGHLIGHT, FlxButtonState::PRESSED}) {
    button->set_status(s);
    clicks = 0;
    button->press();
    EXPECT_EQ(clicks, 1) << s;
    EXPECT_EQ(button->status(), s);
  }
}

TEST_F(PixelButtonTest, PressWithoutACallbackOnlyPlaysTheSound) {
  // Built without a callback and not added to the state, so no step updates it and whatever
  // happens comes from press() alone.
  auto* silent = FlxG::make<PixelButton>(0, 0, "Back");
  silent->press();  // nothing to run
  EXPECT_EQ(silent->status(), FlxButtonState::NORMAL);

  auto* click = FlxG::make<flixel::FlxSound>();
  click->load("assets/sounds/bell.mp3");
  // press() plays the sound of the release event, so the sound is attached there.
  silent->onUp.sound = click;
  silent->press();
  EXPECT_TRUE(click->playing());
  // Ten steps are about 167 ms, enough to pass the 100 checked next. Had the second press let the
  // sound run on, its time would stay above 100 instead of falling below 1.
  h.step(10);
  ASSERT_GT(click->time(), 100);
  silent->press();
  EXPECT_LT(click->time(), 1) << "played again from its start";
}

}  // namespace
