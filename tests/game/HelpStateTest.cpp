// The help screen on the real engine, with the input layer hooked before every step as
// the start-up hooks it, and gamepads as SDL virtual controllers.
#include "HelpState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MenuState.h"
#include "MenuTestSupport.h"
#include "flixel/FlxBitmapText.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSound.h"
#include "lime/VirtualGamepad.h"
#include "support/Harness.h"
#include "support/InputEvents.h"
#include "tovrel/Controls.h"
#include "ui/MenuNav.h"
#include "ui/PixelButton.h"

namespace {

using flixel::FlxG;
using flixel::FlxKey;
using lime::GamepadAxis;
using lime::GamepadButton;
using menutest::findMember;
using menutest::tapKey;
using testsupport::Harness;
using testsupport::sendKey;
using testsupport::sendMouseButton;
using testsupport::sendMouseMove;
using tovrel::Controls;
using ui::MenuNav;
using ui::PixelButton;

// Drives the help screen through real input events and checks its parts, when its gamepad overlay
// shows, and the ways back to the title. The fixture boots the title screen with a virtual gamepad
// and runs Controls::update before every update, so an event sent by a test reaches the device
// flag first and the overlay after it. Tests enter through openHelp, which needs the title to be
// the current screen. Visibility is mostly judged from drawn pixels, so a frame has to be drawn
// before overlayShown is asked. The alpha byte is masked off here because those pixels are
// compared as plain RGB.
constexpr std::uint32_t PANEL_RGB = HelpState::PANEL_COLOR & 0xFFFFFF;
constexpr std::uint32_t TEXT_RGB = HelpState::TEXT_COLOR & 0xFFFFFF;

// The title first (with its music), then "Instructions", with a virtual gamepad plugged in.
class HelpStateTest : public testing::Test {
 public:  // the input table's steps reach in
  // The members are already built when this body runs, so the engine and the pad exist here.
  // Controls keeps its state in statics that outlive a test, hence the reset both here and in the
  // destructor. The two steps let the engine pick up the pad before the count is checked.
  HelpStateTest() {
    menutest::resetControls();
    FlxG::signals.preUpdate.add(&Controls::update);
    FlxG::mouse.visible = false;
    EXPECT_TRUE(pad.attached());
    sendMouseMove(5, 5);
    h.step(2);
    EXPECT_EQ(FlxG::gamepads.numActiveGamepads(), 1);
  }
  ~HelpStateTest() override { menutest::resetControls(); }

  // showHelp only asks for the switch; the step after it brings the help screen in. It is called
  // on the current MenuState, so a test that opens help repeatedly must be back on the title each
  // time.
  void openHelp() {
    h.state<MenuState>()->showHelp();
    h.step();
    ASSERT_NE(screen(), nullptr);
  }
  // Null while another screen is current, which the tests use to tell whether help is open.
  HelpState* screen() const { return h.state<HelpState>(); }
  // The overlay as drawn: a spot of the large panel that no line covers.
  bool overlayShown() { return h.pixel(770, 60) == PANEL_RGB; }
  // Leaves the button held after one frame, so a test can look at the picture while it is down;
  // release must follow before the same button can be pressed anew.
  void tap(GamepadButton button) {
    pad.setButton(button, true);
    h.frame();
  }
  void release(GamepadButton button) {
    pad.setButton(button, false);
    h.step();
  }

  // Declaration order matters: the harness is built before the pad and destroyed after it, so the
  // engine is there for the pad's whole life.
  testsupport::BackgroundGamepads background;
  Harness h{[] { return std::make_unique<MenuState>(); }};
  lime::VirtualGamepad pad;
};

TEST_F(HelpStateTest, BuildsThePictureTheOverlayAndABackButton) {
  openHelp();
  const std::vector<flixel::FlxBasic*>& members = screen()->members;
  ASSERT_EQ(members.size(), 4u);
  auto* picture = dynamic_cast<flixel::FlxSprite*>(members[0]);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->graphic(), FlxG::bitmap.get("assets/images/help.png"));
  EXPECT_EQ(picture->x, 0);
  EXPECT_EQ(members[1], screen()->gamepadHelp) << "the overlay above the picture";
  auto* back = dynamic_cast<PixelButton*>(members[2]);
  ASSERT_NE(back, nullptr) << "the button above the overlay";
  EXPECT_EQ(back->x, 105);
  EXPECT_EQ(back->y, 15);
  EXPECT_EQ(back->label()->text(), "Back");
  auto* nav = dynamic_cast<MenuNav*>(members[3]);
  ASSERT_NE(nav, nullptr);
  EXPECT_EQ(nav->buttons, std::vector<PixelButton*>{back});
  EXPECT_TRUE(back->focused);
  EXPECT_TRUE(nav->onBack);
}

TEST_F(HelpStateTest, TheOverlayHasTwoPanelsAndNineLinesAtTwiceTheFontSize) {
  openHelp();
  const std::vector<flixel::FlxSprite*>& parts = screen()->gamepadHelp->members;
  ASSERT_EQ(parts.size(), 11u);
  struct Panel {
    std::size_t index;
    double x, y, w, h;
  };
  // The second panel has index 9 because the first panel and its eight lines take 0 to 8.
  for (const Panel& p : {Panel{0, 20, 55, 760, 370}, Panel{9, 20, 435, 285, 35}}) {
    SCOPED_TRACE("panel " + std::to_string(p.index));
    const flixel::FlxSprite* panel = parts[p.index];
    EXPECT_EQ(dynamic_cast<const flixel::FlxBitmapText*>(panel), nullptr);
    EXPECT_EQ(panel->x, p.x);
    EXPECT_EQ(panel->y, p.y);
    EXPECT_EQ(panel->width, p.w);
    EXPECT_EQ(panel->height, p.h);
    EXPECT_EQ(panel->pixels()->getPixel32(0, 0), HelpState::PANEL_COLOR);
  }
  std::vector<std::string> texts(HelpState::LINES.begin(), HelpState::LINES.end());
  texts.push_back(HelpState::BOW_LINE);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    // Texts 0 to 7 sit at parts 1 to 8, right after the large panel; text 8, the bow line, is part
    // 10, after the small panel at 9.
    auto* line = dynamic_cast<flixel::FlxBitmapText*>(parts[i < 8 ? i + 1 : 10]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), texts[i]);
    EXPECT_EQ(line->x, 33);
    // The first eight lines are 40 apart, so line index 3 is at 70 + 120 = 190 and index 7 at 350.
    // The bow line has its own y inside the small panel, which spans 435 to 470.
    EXPECT_EQ(line->y, i < 8 ? 70 + 40 * double(i) : 444);
    EXPECT_EQ(line->scale, flixel::FlxPoint(2, 2));
    EXPECT_EQ(line->textColor, HelpState::TEXT_COLOR);
  }
  EXPECT_EQ(texts[1], "Right Trigger: Hold to charge up bow. Release to fire");
}

TEST_F(HelpStateTest, OpenedWithTheGamepadInUseTheOverlayShowsAtOnce) {
  for (const bool gamepad : {true, false}) {
    SCOPED_TRACE(gamepad ? "gamepad in use" : "keyboard in use");
    // The first pass starts on the title, but the second finds help still open and has to go back
    // before showHelp can be called again.
    if (screen() != nullptr) {
      screen()->backMenu();
      h.step();
    }
    Controls::usingGamepad = gamepad;
    h.state<MenuState>()->showHelp();
    h.frame();
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(overlayShown(), gamepad);
    // findColour is expected to report a negative left edge when the text colour is not in the
    // picture.
    EXPECT_EQ(menutest::findColour(h, 33, 70, TEXT_RGB).left >= 0, gamepad) << "the first line";
    // With no step in between, the visibility checked next can only have been set while the
    // overlay was being created.
    screen()->createGamepadHelp();  // a second overlay, looked at before any update
    EXPECT_EQ(screen()->gamepadHelp->visible, gamepad);
  }
}

// Any gamepad button but the two that confirm and go back, or a stick past its dead zone,
// shows the overlay in that very frame; a key, a mouse move or a click hides it.
TEST_F(HelpStateTest, TheOverlayFollowsTheDeviceInUseFrameByFrame) {
  openHelp();
  h.frame();
  ASSERT_FALSE(overlayShown());
  struct Input {
    const char* name;
    std::function<void(HelpStateTest&)> apply;
    std::function<void(HelpStateTest&)> undo;
    bool shows;
  };
  // The expected results alternate, starting from a hidden overlay, so every input has to flip
  // what the one before it left; an input that did nothing would fail. The click lands where the
  // mouse move left the cursor, at (700, 500), away from the Back button at (105, 15).
  const std::vector<Input> inputs = {
      {"X", [](HelpStateTest& t) { t.tap(GamepadButton::X); }, [](HelpStateTest& t) { t.release(GamepadButton::X); },
       true},
      {"key Q", [](HelpStateTest& t) { sendKey(FlxKey::Q, true);
        t.h.frame(); },
       [](HelpStateTest& t) { sendKey(FlxKey::Q, false);
        t.h.step(); }, false},
      {"left stick", [](HelpStateTest& t) { t.pad.setAxis(GamepadAxis::LEFT_X, 0.9);
        t.h.frame(); },
       [](HelpStateTest& t) { t.pad.setAxis(GamepadAxis::LEFT_X, 0);
        t.h.step(); }, true},
      {"mouse move", [](HelpStateTest& t) { sendMouseMove(700, 500);
        t.h.frame(); },
       [](HelpStateTest& t) { t.h.step(); }, false},
      {"Y", [](HelpStateTest& t) { t.tap(GamepadButton::Y); }, [](HelpStateTest& t) { t.release(GamepadButton::Y); },
       true},
      {"click", [](HelpStateTest& t) { sendMouseButton(true);
        t.h.frame(); },
       [](HelpStateTest& t) { sendMouseButton(false);
        t.h.step(); }, false},
      {"right stick", [](HelpStateTest& t) { t.pad.setAxis(GamepadAxis::RIGHT_Y, -0.8);
        t.h.frame(); },
       [](HelpStateTest& t) { t.pad.setAxis(GamepadAxis::RIGHT_Y, 0);
        t.h.step(); }, true},
      {"key Tab", [](HelpStateTest& t) { sendKey(FlxKey::TAB, true);
        t.h.frame(); },
       [](HelpStateTest& t) { sendKey(FlxKey::TAB, false);
        t.h.step(); }, false},
      {"left shoulder", [](HelpStateTest& t) { t.tap(GamepadButton::LEFT_SHOULDER); },
       [](HelpStateTest& t) { t.release(GamepadButton::LEFT_SHOULDER); }, true},
  };
  for (const Input& input : inputs) {
    SCOPED_TRACE(input.name);
    input.apply(*this);
    EXPECT_EQ(overlayShown(), input.shows) << "in the same frame";
    // Letting go of a key, button or stick must not count as a change of device, so the overlay is
    // checked again after the input is undone.
    input.undo(*this);
    h.frame();
    EXPECT_EQ(overlayShown(), input.shows) << "and after it";
    ASSERT_NE(screen(), nullptr) << "still on the help screen";
  }
}

TEST_F(HelpStateTest, DirectionsLeaveTheFocusOnBack) {
  openHelp();
  MenuNav* nav = findMember<MenuNav>();
  for (const FlxKey key : {FlxKey::UP, FlxKey::DOWN, FlxKey::LEFT, FlxKey::RIGHT}) {
    tapKey(h, key);
    EXPECT_EQ(nav->selected, 0);
  }
  for (const GamepadButton b : {GamepadButton::DPAD_UP, GamepadButton::DPAD_RIGHT}) {
    tap(b);
    release(b);
    EXPECT_EQ(nav->selected, 0);
  }
  EXPECT_TRUE(findMember<PixelButton>()->focused);
  ASSERT_NE(screen(), nullptr);
}

// "Back" by click, the back keys and the gamepad's B and A (A presses the focused Back)
// all return to the title, the music playing on from where it was.
TEST_F(HelpStateTest, EveryWayBackReturnsToTheTitleWithTheMusicPlayingOn) {
  enum Way { CLICK, ESCAPE, BACKSPACE, PAD_B, PAD_A };
  for (const Way way : {CLICK, ESCAPE, BACKSPACE, PAD_B, PAD_A}) {
    SCOPED_TRACE(int(way));
    openHelp();
    // Lets the music run on before its time is noted. A later time at the end then shows that it
    // was neither restarted nor paused by the switch.
    h.step(10);
    flixel::FlxSound* music = FlxG::sound.music;
    ASSERT_NE(music, nullptr);
    const double before = music->time();
    switch (way) {
      case CLICK: {
        // Pointing, pressing and releasing each get their own step, so the button sees them as
        // separate changes.
        menutest::pointAt(*findMember<PixelButton>());
        h.step();
        sendMouseButton(true);
        h.step();
        sendMouseButton(false);
        h.step();
        break;
      }
      case ESCAPE: tapKey(h, FlxKey::ESCAPE); break;
      case BACKSPACE: tapKey(h, FlxKey::BACKSPACE); break;
      case PAD_B:
        tap(GamepadButton::B);
        release(GamepadButton::B);
        break;
      case PAD_A:
        tap(GamepadButton::A);
        release(GamepadButton::A);
        break;
    }
    h.step();
    ASSERT_NE(h.state<MenuState>(), nullptr);
    EXPECT_TRUE(music->playing());
    EXPECT_GT(music->time(), before);
    // Takes the cursor off the spot where Back was, so the next pass starts with it in the same
    // corner as the first.
    sendMouseMove(5, 5);
    h.step();
  }
}

}  // namespace
