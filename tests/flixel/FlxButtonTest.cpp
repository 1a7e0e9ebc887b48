// The engine's button on the real engine: mouse events handed to the mouse manager as
// the platform hands them, the button drawn through the real renderer.
#include "flixel/FlxButton.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flixel/FlxBitmapText.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGraphic.h"
#include "flixel/FlxSound.h"
#include "flixel/FlxState.h"
#include "lime/Event.h"
#include "openfl/BitmapData.h"
#include "support/Harness.h"
#include "support/InputEvents.h"

namespace {

using flixel::FlxBitmapText;
using flixel::FlxButtonState;
using flixel::FlxG;
using Button = flixel::FlxTypedButton<FlxBitmapText>;
using testsupport::Harness;
using testsupport::sendMouseButton;
using testsupport::sendMouseMove;

// Size of one frame. The test picture is one row of such frames, W * COUNT = 160 pixels wide and
// 20 high, and the drawing test scans this same area for the label.
constexpr int W = 40;
constexpr int H = 20;
// The frame colours of the test picture, RGB, one per state.
constexpr std::uint32_t FRAME_RGB[FlxButtonState::COUNT] = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
// Differs from the four frame colours, so a screen pixel of this value can only come from the
// label. The alpha byte is left out because pixels are compared as plain RGB.
constexpr std::uint32_t LABEL_RGB = 0xFFFF00;
// Whole numbers, so the int and float casts below lose nothing, and far enough from (10, 10) that
// this point serves as "off the button".
constexpr double BX = 100;
constexpr double BY = 100;

// A button at (BX, BY) with a four-frame picture of plain colours and a yellow one-glyph
// label, added to the current screen, with every event written to `log`.
class FlxButtonTest : public testing::Test {
 protected:
  FlxButtonTest() {
    FlxG::mouse.visible = false;
    auto bitmap = std::make_shared<openfl::BitmapData>(W * FlxButtonState::COUNT, H, true, 0);
    // Frame i fills x from 40 * i up to 40 * i + 39, in the order of the state values, so a
    // state's number is also its frame's number.
    for (int i = 0; i < FlxButtonState::COUNT; ++i) {
      bitmap->fillRect({double(i * W), 0, W, H}, 0xFF000000u | FRAME_RGB[i]);
    }
    // The click goes in through the constructor, while the other three callbacks are set on their
    // events below. All four append a word and a space, so the log also shows their order.
    button = FlxG::make<Button>(BX, BY, [this] { log += "click "; });
    button->loadGraphic(FlxG::bitmap.add(bitmap, false, "test:button"), true, W, H);
    label = FlxG::make<FlxBitmapText>(0, 0, "#");
    label->useTextColor = true;
    label->textColor = 0xFF000000u | LABEL_RGB;
    button->set_label(label);
    button->onDown.callback = [this] { log += "down "; };
    button->onOver.callback = [this] { log += "over "; };
    button->onOut.callback = [this] { log += "out "; };
    FlxG::state->add(button);
  }

  // Everything logged since the last call.
  std::string takeLog() { return std::exchange(log, ""); }

  // Declared first, so it is built before the constructor body uses FlxG::state and FlxG::bitmap,
  // and is the last of these members to be destroyed.
  Harness h;
  Button* button = nullptr;
  FlxBitmapText* label = nullptr;
  std::string log;
};

// --- The mouse rules ---------------------------------------------------------------

struct MouseAction {
  // The last two kinds put two mouse events in front of a single engine step; the others send one
  // event.
  enum Kind { MOVE_ON, MOVE_OFF, DOWN, UP, DOWN_AND_UP, ON_AND_DOWN } kind;
  int status;        // after the step
  const char* log;   // the events of the step, in order
};
// One story on one button: each action starts from the state the previous one left. The name
// becomes part of the test's name, so it may hold only letters, digits and underscores.
struct MouseCase {
  std::string name;
  std::vector<MouseAction> actions;
};

class FlxButtonMouse : public FlxButtonTest, public testing::WithParamInterface<MouseCase> {};

// Sends one action, runs one engine step, then compares the state, the frame and the events of
// that step alone, since takeLog() empties the log each time.
TEST_P(FlxButtonMouse, EachStepShowsItsStateAndFiresItsEvents) {
  // Parks the pointer outside the button, which covers x 100 to 140 and y 100 to 120, so the first
  // action starts from a known place with nothing fired.
  sendMouseMove(10, 10);
  h.step();
  ASSERT_EQ(takeLog(), "");
  for (std::size_t i = 0; i < GetParam().actions.size(); ++i) {
    const MouseAction& action = GetParam().actions[i];
    SCOPED_TRACE("action " + std::to_string(i));
    switch (action.kind) {
      case MouseAction::MOVE_ON: sendMouseMove(float(BX + 10), float(BY + 5)); break;
      case MouseAction::MOVE_OFF: sendMouseMove(10, 10); break;
      // Sends no position, so the press lands wherever the earlier actions left the pointer.
      case MouseAction::DOWN: sendMouseButton(true); break;
      case MouseAction::UP: sendMouseButton(false); break;
      case MouseAction::DOWN_AND_UP:
        // Both events arrive before the step. The table expects this step to show only the press
        // and the next one to deliver the click.
        sendMouseButton(true);
        sendMouseButton(false);
        break;
      case MouseAction::ON_AND_DOWN: {
        // A press that arrives with the pointer's move, as the platform reports it.
        lime::Event press;
        press.type = lime::Event::Type::MouseDown;
        press.button = 1;
        press.x = float(BX + 10);
        press.y = float(BY + 5);
        // The move goes first and the press carries the same coordinates. Both are queued up
        // before the one step below, which has to fire "over" and then "down".
        sendMouseMove(press.x, press.y);
        FlxG::mouse.handleEvent(press);
        break;
      }
    }
    h.step();
    EXPECT_EQ(button->status(), action.status);
    EXPECT_EQ(button->animation.frameIndex, action.status) << "the frame shown is the state";
    EXPECT_EQ(takeLog(), action.log);
  }
}

constexpr auto ON = MouseAction::MOVE_ON;
constexpr auto OFF = MouseAction::MOVE_OFF;
constexpr auto DOWN = MouseAction::DOWN;
constexpr auto UP = MouseAction::UP;
constexpr int NS = FlxButtonState::NORMAL;
constexpr int HS = FlxButtonState::HIGHLIGHT;
constexpr int PS = FlxButtonState::PRESSED;

// An empty log string demands silence: staying on the button must not fire "over" again. Where the
// press began decides the drag cases. Pressed on the button, dragged off and back, it shows
// PRESSED again and clicks on release; pressed outside and dragged on, it shows only HIGHLIGHT and
// its release fires nothing. The closing lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Rules, FlxButtonMouse,
    testing::Values(
        MouseCase{"HoverHighlightsLeavingRestores", {{ON, HS, "over "}, {ON, HS, ""}, {OFF, NS, "out "}}},
        MouseCase{"ReleaseOverThePressedButtonClicks", {{ON, HS, "over "}, {DOWN, PS, "down "}, {UP, HS, "click "}}},
        MouseCase{"ReleasedElsewhereNoClick",
                  {{ON, HS, "over "}, {DOWN, PS, "down "}, {OFF, NS, "out "}, {UP, NS, ""}}},
        MouseCase{"DraggedOffAndBackStillClicks",
                  {{ON, HS, "over "}, {DOWN, PS, "down "}, {OFF, NS, "out "}, {ON, PS, "over "}, {UP, HS, "click "}}},
        MouseCase{"PressBegunElsewhereNeverClicks", {{DOWN, NS, ""}, {ON, HS, "over "}, {UP, HS, ""}}},
        MouseCase{"ClickWithinOneStepLandsOverTwo",
                  {{ON, HS, "over "}, {MouseAction::DOWN_AND_UP, PS, "down "}, {ON, HS, "click "}}},
        MouseCase{"ArrivingAndPressingInOneStep", {{MouseAction::ON_AND_DOWN, PS, "over down "}, {UP, HS, "click "}}}),
    [](const testing::TestParamInfo<MouseCase>& info) { return info.param.name; });

TEST_F(FlxButtonTest, DisabledButtonIgnoresTheMouse) {
  button->set_status(FlxButtonState::DISABLED);
  // The unary plus turns each captureless lambda into a plain function pointer. Without it the
  // four would have different types and could not share one initializer list.
  for (auto act : {+[] { sendMouseMove(float(BX + 10), float(BY + 5)); }, +[] { sendMouseButton(true); },
                   +[] { sendMouseButton(false); }, +[] { sendMouseMove(10, 10); }}) {
    act();
    h.step();
    EXPECT_EQ(button->status(), FlxButtonState::DISABLED);
  }
  EXPECT_EQ(takeLog(), "");
}

// The pointer is tested in the button's own view: a button that does not scroll stays
// under the same screen pixels while the camera moves.
TEST_F(FlxButtonTest, MouseOverlapFollowsTheCameraAndTheScrollFactor) {
  struct Case {
    double scrollX;
    double factor;
    float mouseX;
    bool over;
  };
  // The button's left edge on screen is 100 - scrollX * factor. With scroll 50 and factor 1 it
  // covers 50 to 90, so 60 hits and 110 misses; with factor 0 it stays at 100 to 140. The last
  // rows fix the edges: 100 and 140 count as over, 99 and 141 do not.
  const std::vector<Case> cases = {{0, 1, 110, true},  {50, 1, 110, false}, {50, 1, 60, true},
                                   {50, 0, 110, true}, {50, 0, 60, false},  {0, 1, 99, false},
                                   {0, 1, 100, true},  {0, 1, 140, true},   {0, 1, 141, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("scroll " + std::to_string(c.scrollX) + " factor " + std::to_string(c.factor) + " mouse " +
                 std::to_string(c.mouseX));
    FlxG::camera->scroll.set(c.scrollX, 0);
    button->scrollFactor.set(c.factor, c.factor);
    sendMouseMove(c.mouseX, float(BY + 5));
    h.step();
    // Set again after the step, so the overlap check uses this row's scroll whatever the step did
    // to it.
    FlxG::camera->scroll.set(c.scrollX, 0);
    EXPECT_EQ(button->checkMouseOverlap(), c.over);
  }
}

// --- Status, frame and label --------------------------------------------------------

TEST_F(FlxButtonTest, SetStatusShowsTheFrameAndPlacesAndFadesTheLabel) {
  // Not 1, so the checks can tell that the label's alpha is the product of the button's alpha and
  // the state's: NORMAL gives 0.5 * 0.8 = 0.4.
  button->alpha = 0.5;
  const double defaultAlphas[FlxButtonState::COUNT] = {0.8, 1.0, 0.5, 0.3};
  const double defaultDrops[FlxButtonState::COUNT] = {0, 0, 1, 0};
  for (int s = 0; s < FlxButtonState::COUNT; ++s) {
    SCOPED_TRACE("status " + std::to_string(s));
    EXPECT_EQ(button->set_status(s), s);
    EXPECT_EQ(button->status(), s);
    EXPECT_EQ(button->animation.frameIndex, s);
    EXPECT_DOUBLE_EQ(label->alpha, 0.5 * defaultAlphas[s]);
    EXPECT_EQ(label->x, BX);
    EXPECT_EQ(label->y, BY + defaultDrops[s]);
  }
  // The loop ended on another state, so the call below is a real change and has to pick up the new
  // values: the label moves to (103, 104) and fades to 0.5 * 0.25 = 0.125.
  button->labelOffsets[FlxButtonState::HIGHLIGHT].set(3, 4);
  button->labelAlphas[FlxButtonState::HIGHLIGHT] = 0.25;
  button->set_status(FlxButtonState::HIGHLIGHT);
  EXPECT_EQ(label->x, BX + 3);
  EXPECT_EQ(label->y, BY + 4);
  EXPECT_DOUBLE_EQ(label->alpha, 0.125);
}

TEST_F(FlxButtonTest, AStatusThatIsNoStateChangesNothing) {
  button->set_status(FlxButtonState::PRESSED);
  // One below the first state, one past the last, and one far outside. The call returns the state
  // that is kept, not the number passed in.
  for (int bad : {-1, 4, 100}) {
    EXPECT_EQ(button->set_status(bad), FlxButtonState::PRESSED) << bad;
    EXPECT_EQ(button->status(), FlxButtonState::PRESSED);
    EXPECT_EQ(button->animation.frameIndex, FlxButtonState::PRESSED);
    // The label still has the one-pixel drop of PRESSED, so a refused status does not move it
    // either.
    EXPECT_EQ(label->y, BY + 1);
  }
}

TEST_F(FlxButtonTest, ANewButtonIsNormalWithItsClickOnRelease) {
  // Made without a click callback, so its onUp stays empty; the fixture's button, made with one,
  // fires it from onUp below.
  auto* bare = FlxG::make<Button>(5, 6);
  EXPECT_EQ(bare->status(), FlxButtonState::NORMAL);
  EXPECT_EQ(bare->label(), nullptr);
  EXPECT_FALSE(bare->onUp.callback);
  bare->set_status(FlxButtonState::PRESSED);  // no label: nothing to place
  EXPECT_EQ(bare->status(), FlxButtonState::PRESSED);
  button->onUp.fire();
  EXPECT_EQ(takeLog(), "click ");
}

// The button draws its frame, then the label over it; the pressed label sits one pixel lower.
TEST_F(FlxButtonTest, DrawsTheStateFrameThenTheLabelOverIt) {
  // Full opacity, so label pixels reach the screen as exactly LABEL_RGB. At the default 0.8 the
  // frame would show through and the comparison in labelTop would find nothing.
  button->labelAlphas = {1, 1, 1, 1};
  // The first screen row of the button's area with a label pixel, -1 for none.
  const auto labelTop = [this] {
    // Goes row by row from the top, so the first match is the label's highest row.
    for (int y = int(BY); y < int(BY) + H; ++y) {
      for (int x = int(BX); x < int(BX) + W; ++x) {
        if (h.pixel(x, y) == LABEL_RGB) return y;
      }
    }
    return -1;
  };
  int tops[FlxButtonState::COUNT] = {};
  for (int s = 0; s < FlxButtonState::COUNT; ++s) {
    SCOPED_TRACE("status " + std::to_string(s));
    button->set_status(s);
    h.draw();
    // The bottom right pixel of the frame, (139, 119), is away from the small label at the top
    // left, so it shows the plain frame colour.
    EXPECT_EQ(h.pixel(int(BX) + W - 1, int(BY) + H - 1), FRAME_RGB[s]) << "frame " << s << " is shown";
    tops[s] = labelTop();
  }
  // Rules out -1, so the comparisons below are between rows where a label was really found.
  EXPECT_GE(tops[FlxButtonState::NORMAL], int(BY)) << "the label is drawn over the frame";
  EXPECT_EQ(tops[FlxButtonState::HIGHLIGHT], tops[FlxButtonState::NORMAL]);
  EXPECT_EQ(tops[FlxButtonState::PRESSED], tops[FlxButtonState::NORMAL] + 1);
  EXPECT_EQ(tops[FlxButtonState::DISABLED], tops[FlxButtonState::NORMAL]);
  label->visible = false;
  h.draw();
  EXPECT_EQ(labelTop(), -1) << "a hidden label is not drawn";
}

// --- Events -------------------------------------------------------------------------

TEST_F(FlxButtonTest, AnEventRunsItsReplaceableCallbackThenPlaysItsSoundFromTheStart) {
  auto* sound = FlxG::make<flixel::FlxSound>();
  sound->load("assets/sounds/bell.mp3");
  // The sound must outlast the six steps below, about 100 ms, or the second fire would find it
  // already finished.
  ASSERT_GT(sound->length(), 200);
  button->onUp.sound = sound;
  // Takes the place of the click callback and records whether the sound is playing at the moment
  // the callback runs, which reveals the order of the two.
  button->onUp.callback = [this, sound] { log += sound->playing() ? "playing " : "quiet "; };

  button->onUp.fire();
  EXPECT_EQ(takeLog(), "quiet ") << "the callback runs before the sound starts";
  EXPECT_TRUE(sound->playing());
  h.step(6);
  ASSERT_GT(sound->time(), 50);
  // Fired while the sound is still running: the callback sees it playing, and the position then
  // drops from over 50 back to the start.
  button->onUp.fire();
  EXPECT_EQ(takeLog(), "playing ");
  EXPECT_LT(sound->time(), 1) << "the sound starts again from its beginning";

  flixel::FlxButtonEvent empty;
  empty.fire();  // neither callback nor sound: nothing happens
}

// After destroy() the button holds no label, callback or sound, but the label object itself must
// stay usable.
TEST_F(FlxButtonTest, DestroyLetsGoOfTheLabelAndTheEvents) {
  button->destroy();
  EXPECT_EQ(button->label(), nullptr);
  EXPECT_FALSE(button->onUp.callback);
  EXPECT_FALSE(button->onOver.callback);
  EXPECT_EQ(button->onUp.sound, nullptr);
  EXPECT_FALSE(label->destroyed) << "the label belongs to its store, not to the button";
}

}  // namespace
