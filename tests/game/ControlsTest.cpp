// The input layer on the real engine: keyboard and mouse events handed to the engine's
// managers, gamepads as SDL virtual controllers read through the engine's step.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/GameStatics.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGamepad.h"
#include "lime/Event.h"
#include "lime/Image.h"
#include "lime/VirtualGamepad.h"
#include "support/Harness.h"
#include "support/InputEvents.h"
#include "support/TestNames.h"
#include "tovrel/Controls.h"

namespace {

using flixel::FlxG;
using flixel::FlxKey;
using ID = flixel::FlxGamepadInputID;
using Mode = flixel::FlxGamepadDeadZoneMode;
using lime::GamepadAxis;
using lime::GamepadButton;
using lime::VirtualGamepad;
using testsupport::Harness;
using testsupport::sendKey;
using testsupport::sendMouseButton;
using testsupport::sendMouseMove;
using tovrel::Controls;

// One engine step in seconds, for the tests that run without a Harness and must set FlxG::elapsed
// themselves.
constexpr double STEP = 1.0 / 60;
// The colour of the test cursor without its alpha byte, the form in which h.pixel is compared.
constexpr std::uint32_t GREEN = 0x00FF00;

using testsupport::BackgroundGamepads;

using gametest::resetControls;

// A started engine with Controls::update on the pre-update signal, as the start-up hooks it.
class ControlsTest : public testing::Test {
 protected:
  // The state of Controls is static and outlives a test, so it is reset before anything runs. The
  // members are built before this body, so the engine already exists when update is hooked to its
  // signal.
  ControlsTest() {
    resetControls();
    FlxG::signals.preUpdate.add(&Controls::update);
  }
  // This body runs before the members are destroyed, so Controls is reset while the engine is
  // still there.
  ~ControlsTest() override { resetControls(); }

  // Plugs in `pad` and runs the step that reports it.
  void plugIn(VirtualGamepad& pad) {
    // ASSERT can only be used in a function that returns void, and it leaves just that function.
    // This is why the helper returns nothing.
    ASSERT_TRUE(pad.attached());
    // Counting before the step lets the helper serve a second pad too, where the number goes from
    // 1 to 2.
    const int before = FlxG::gamepads.numActiveGamepads();
    h.step();
    ASSERT_EQ(FlxG::gamepads.numActiveGamepads(), before + 1) << "the virtual pad did not arrive";
  }
  void tapKey(FlxKey key) {
    sendKey(key, true);
    h.step();
    sendKey(key, false);
    h.step();
  }

  // Declared before h on purpose: members are built in this order and destroyed in reverse, so
  // this one is in place before the engine starts and outlasts it.
  BackgroundGamepads background;
  Harness h;
};

// --- The device switch -----------------------------------------------------------

struct SwitchCase {
  std::string name;
  // Written straight into Controls::usingGamepad just before the tested step.
  bool startWithGamepad;
  bool keyHeldBefore;  // Q went down in an earlier step and is still held
  bool padButton;      // A goes down in the tested step
  GamepadAxis stick;   // pushed along +x (LEFT_X or RIGHT_X) to `push` in the tested step
  double push;
  bool keyPress, mouseMove, click;  // also in the tested step
  // The device expected after the tested step; the mouse cursor must be visible exactly when this
  // is false.
  bool expectGamepad;
};

class ControlsSwitch : public ControlsTest, public testing::WithParamInterface<SwitchCase> {};

// Everything that must count as old happens in earlier steps. The inputs of the case are then all
// sent before one single step, so Controls::update sees them together and has to choose between
// them.
TEST_P(ControlsSwitch, LaterInputsOfTheStepWinAndTheCursorFollows) {
  const SwitchCase& c = GetParam();
  VirtualGamepad pad;
  plugIn(pad);
  // Gives the mouse a known place, so that the later event at 410 is a real move of 10 pixels. The
  // second step passes without input, so this first move is no longer fresh in the tested step.
  sendMouseMove(400, 300);
  h.step(2);
  // Pressed one step early, Q is down in the tested step but not just pressed.
  if (c.keyHeldBefore) {
    sendKey(FlxKey::Q, true);
    h.step();
  }
  // This has to come after the set-up steps, because each of them runs Controls::update, which may
  // choose the device anew.
  Controls::usingGamepad = c.startWithGamepad;

  if (c.padButton) pad.setButton(GamepadButton::A, true);
  // A push of 0 leaves the stick at rest, so rows without a stick need no branch.
  pad.setAxis(c.stick, c.push);
  if (c.keyPress) sendKey(FlxKey::E, true);
  if (c.mouseMove) sendMouseMove(410, 300);
  if (c.click) sendMouseButton(true);
  h.step();
  EXPECT_EQ(Controls::usingGamepad, c.expectGamepad);
  EXPECT_EQ(FlxG::mouse.visible, !c.expectGamepad);
  // The circular mode is checked in every row, also where the keyboard and mouse win, because
  // update sets it whichever device is in use.
  EXPECT_EQ(FlxG::gamepads.getFirstActiveGamepad()->deadZoneMode, Mode::CIRCULAR);
}

constexpr GamepadAxis LX = GamepadAxis::LEFT_X;
constexpr GamepadAxis RX = GamepadAxis::RIGHT_X;

// From keyboard and mouse, a pad button or a stick beyond 0.2 switches over, with 0.2 itself still
// too little and 0.21 enough. A fresh key press, mouse move or click in the same step beats both.
// From the gamepad, only such fresh input ends it: an idle step or a key that is merely held does
// not.
INSTANTIATE_TEST_SUITE_P(
    Steps, ControlsSwitch,
    testing::Values(
        SwitchCase{"PadButtonSwitchesToGamepad", false, false, true, LX, 0, false, false, false, true},
        SwitchCase{"LeftStickPastTheDeadZoneSwitches", false, false, false, LX, 0.5, false, false, false, true},
        SwitchCase{"RightStickPastTheDeadZoneSwitches", false, false, false, RX, -0.5, false, false, false, true},
        SwitchCase{"StickAtTwoTenthsDoesNotSwitch", false, false, false, LX, 0.2, false, false, false, false},
        SwitchCase{"StickAtTwentyOneHundredthsSwitches", false, false, false, RX, 0.21, false, false, false, true},
        SwitchCase{"HeldKeyDoesNotHoldTheGamepadOff", false, true, false, LX, 0.5, false, false, false, true},
        SwitchCase{"KeyPressInTheSameStepWins", false, false, true, LX, 0.5, true, false, false, false},
        SwitchCase{"MouseMoveInTheSameStepWins", false, false, true, RX, 0.5, false, true, false, false},
        SwitchCase{"ClickInTheSameStepWins", false, false, true, LX, 0, false, false, true, false},
        SwitchCase{"NothingKeepsTheGamepad", true, false, false, LX, 0, false, false, false, true},
        SwitchCase{"HeldKeyKeepsTheGamepad", true, true, false, LX, 0, false, false, false, true},
        SwitchCase{"NothingKeepsKeyboardAndMouse", false, false, false, LX, 0.1, false, false, false, false},
        SwitchCase{"KeyPressEndsTheGamepad", true, false, false, LX, 0, true, false, false, false},
        SwitchCase{"MouseMoveEndsTheGamepad", true, false, false, LX, 0, false, true, false, false},
        SwitchCase{"ClickEndsTheGamepad", true, false, false, LX, 0, false, false, true, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(ControlsTest, AHeldKeyAndAPushedStickKeepTheGamepadUntilTheNextKeyPress) {
  VirtualGamepad pad;
  plugIn(pad);
  // The key goes down in a step of its own, so during the loop it is held and never newly pressed.
  sendKey(FlxKey::A, true);
  h.step();
  pad.setAxis(GamepadAxis::LEFT_X, -0.8);
  // The first pass makes the switch. The other four show that the held key does not take the
  // device back while the stick stays pushed.
  for (int i = 0; i < 5; ++i) {
    h.step();
    EXPECT_TRUE(Controls::usingGamepad) << "step " << i;
  }
  sendKey(FlxKey::SPACE, true);
  h.step();
  EXPECT_FALSE(Controls::usingGamepad) << "a key press wins in its own step";
  // No event is sent for this step: SPACE is now only held, so the stick is the only input that
  // still counts.
  h.step();
  EXPECT_TRUE(Controls::usingGamepad) << "the stick, still pushed, takes over again";
}

// One raw stick reading, the dead zone mode it is read with, and whether it counts as a move.
struct StickCase {
  double x, y;
  Mode mode;
  bool moved;
};

class ControlsStickMoved : public testing::TestWithParam<StickCase> {};

// Exact readings need no device: a pad fed the platform's axis events directly.
TEST_P(ControlsStickMoved, CountsOnlyLengthsAboveTwoTenthsAfterTheDeadZone) {
  const StickCase& c = GetParam();
  flixel::FlxGamepad pad(0);
  pad.connect(1);
  lime::Event axis;
  axis.type = lime::Event::Type::GamepadAxis;
  // An axis event carries a single axis, so a reading of both x and y takes two events.
  for (const auto& [code, value] : {std::pair{GamepadAxis::LEFT_X, c.x}, std::pair{GamepadAxis::LEFT_Y, c.y}}) {
    axis.code = static_cast<int>(code);
    axis.value = value;
    pad.apply(axis);
  }
  // The mode is set after the readings went in, so the cases can tell the two modes apart only if
  // the dead zone is applied when the stick is read, not when the event arrives.
  pad.deadZoneMode = c.mode;
  EXPECT_EQ(Controls::stickMoved(pad, ID::LEFT_ANALOG_STICK), c.moved);
  // The right stick got no events, so a true here would mean that the answer came from the wrong
  // stick.
  EXPECT_FALSE(Controls::stickMoved(pad, ID::RIGHT_ANALOG_STICK));
}

// Circular mode measures the length of the stick vector: (-0.15, 0.15) is 0.212 long and counts
// although neither axis reaches 0.2, while (0.1, 0.1) is only 0.141 long. The reading (0.1, 0.19)
// is 0.215 long and counts in circular mode, but with independent axes each value falls inside the
// dead zone by itself.
INSTANTIATE_TEST_SUITE_P(Readings, ControlsStickMoved,
                         testing::Values(StickCase{0.2, 0, Mode::CIRCULAR, false},
                                         StickCase{0, -0.2, Mode::CIRCULAR, false},
                                         StickCase{0.21, 0, Mode::CIRCULAR, true},
                                         StickCase{-0.15, 0.15, Mode::CIRCULAR, true},
                                         StickCase{0.1, 0.19, Mode::CIRCULAR, true},
                                         StickCase{0.1, 0.19, Mode::INDEPENDENT_AXES, false},
                                         StickCase{0.1, 0.1, Mode::CIRCULAR, false}),
                         [](const testing::TestParamInfo<StickCase>& info) {
                           const StickCase& c = info.param;
                           return testsupport::testName("X", c.x, "_Y", c.y,
                                                        c.mode == Mode::CIRCULAR ? "_Circular" : "_IndependentAxes");
                         });

TEST_F(ControlsTest, CursorIsHiddenAndShownInTheFrameOfTheSwitch) {
  // A solid green 4x4 picture, so that a single pixel tells whether the cursor was drawn.
  h.addImage("test/cursor.png", lime::Image{4, 4, std::vector<std::uint32_t>(16, 0xFF00FF00)});
  FlxG::mouse.load("test/cursor.png");
  VirtualGamepad pad;
  plugIn(pad);
  sendMouseMove(200, 200);
  h.step();

  struct Frame {
    std::string what;
    std::function<void()> input;
    bool cursorShown;
  };
  // Kept outside the rows so that the mouse row can advance it by 20, which makes its event a real
  // change of place.
  float pointerX = 200;
  // The rows run in this order and build on each other, since nothing is released. Pad A is still
  // down when the mouse moves, and the right stick is still pushed when the click comes, yet the
  // newer input wins in its own frame.
  const std::vector<Frame> frames = {
      {"pad A", [&] { pad.setButton(GamepadButton::A, true); }, false},
      {"pad A held", [] {}, false},
      {"mouse move", [&] { sendMouseMove(pointerX += 20, 200); }, true},
      {"pad B", [&] { pad.setButton(GamepadButton::B, true); }, false},
      {"key", [] { sendKey(FlxKey::ENTER, true); }, true},
      {"right stick", [&] { pad.setAxis(GamepadAxis::RIGHT_Y, 1); }, false},
      {"click", [] { sendMouseButton(true); }, true},
  };
  for (const Frame& f : frames) {
    f.input();
    // A whole frame rather than a bare step, because the pixel check below needs the picture drawn
    // after the switch.
    h.frame();
    EXPECT_EQ(FlxG::mouse.visible, f.cursorShown) << f.what;
    // The point one pixel right of and below the pointer lies inside the 4x4 cursor. The check
    // thus covers what is on the screen, not just the visible flag.
    EXPECT_EQ(h.pixel(FlxG::mouse.screenX + 1, 201) == GREEN, f.cursorShown) << f.what;
  }
}

TEST_F(ControlsTest, TwoPadsBothAnswerAndBothGetTheCircularDeadZoneEveryStep) {
  VirtualGamepad first("First pad");
  plugIn(first);
  VirtualGamepad second("Second pad");
  plugIn(second);
  // Both pads are put into the other mode by hand, so the check after the step can pass only if
  // update sets the circular mode again on each of them.
  for (flixel::FlxGamepad* pad : FlxG::gamepads.getActiveGamepads()) pad->deadZoneMode = Mode::INDEPENDENT_AXES;
  // Only the second pad is pressed, so jump must look beyond the first active pad.
  second.setButton(GamepadButton::A, true);
  h.step();
  EXPECT_TRUE(Controls::jump());
  EXPECT_TRUE(Controls::usingGamepad);
  for (flixel::FlxGamepad* pad : FlxG::gamepads.getActiveGamepads()) EXPECT_EQ(pad->deadZoneMode, Mode::CIRCULAR);
  // The pads swap roles in one step: the first now gives the drone toggle, while letting go of A
  // on the second ends the jump.
  first.setButton(GamepadButton::Y, true);
  second.setButton(GamepadButton::A, false);
  h.step();
  EXPECT_TRUE(Controls::toggleDrone());
  EXPECT_FALSE(Controls::jump());
  first.setAxis(GamepadAxis::LEFT_X, 0.7);
  h.step();
  EXPECT_TRUE(Controls::right(FlxKey::D));
}

TEST_F(ControlsTest, CameraScrollingUnderAStillMouseHandsBackToTheMouse) {
  VirtualGamepad pad;
  plugIn(pad);
  sendMouseMove(300, 300);
  h.step();
  // The stick first takes over both the device and the aim, so that there is something for the
  // mouse to take back.
  pad.setAxis(GamepadAxis::RIGHT_X, 1);
  h.step();
  Controls::updateAim(0, 0);
  ASSERT_TRUE(Controls::usingGamepad);
  ASSERT_TRUE(Controls::gamepadAim);
  // The stick must be at rest before the camera moves, because a pushed stick would claim the aim
  // again in updateAim.
  pad.setAxis(GamepadAxis::RIGHT_X, 0);
  h.step();
  Controls::updateAim(0, 0);
  ASSERT_TRUE(Controls::gamepadAim) << "a stick at rest leaves the aim where it was";

  // No mouse event is sent. The pointer stays at (300, 300) on the screen, but the scroll of (40,
  // 10) moves its world position to (340, 310), and that change counts as a mouse move.
  FlxG::camera->scroll.set(40, 10);
  h.step();
  const flixel::FlxPoint& aim = Controls::updateAim(0, 0);
  EXPECT_FALSE(Controls::usingGamepad);
  EXPECT_TRUE(FlxG::mouse.visible);
  EXPECT_FALSE(Controls::gamepadAim);
  EXPECT_EQ(aim, flixel::FlxPoint(340, 310));
}

// --- Actions --------------------------------------------------------------------

// One input of a device: a key, a gamepad button, or a gamepad axis pushed to `value`.
struct Input {
  enum Kind { KEY, BUTTON, AXIS } kind;
  // The defaults let the helpers below name just the members their kind needs; ControlsAction::set
  // reads only those that match kind.
  FlxKey key = FlxKey::NONE;
  GamepadButton button = GamepadButton::A;
  GamepadAxis axis = GamepadAxis::LEFT_X;
  double value = 0;
};
Input key(FlxKey k) { return {Input::KEY, k}; }
Input button(GamepadButton b) { return {Input::BUTTON, FlxKey::NONE, b}; }
// The members are filled in the order they are declared, so NONE and A merely hold the places
// before axis and are not read for this kind.
Input axis(GamepadAxis a, double v) { return {Input::AXIS, FlxKey::NONE, GamepadButton::A, a, v}; }

struct ActionCase {
  std::string name;
  // Wrapped in a lambda without arguments, so that actions which take the caller's key fit the
  // same table as those which take none.
  std::function<bool()> action;
  Input input;
  std::array<bool, 3> expect;  // in the step the input goes down, the next (held), the step it comes up
};

class ControlsAction : public ControlsTest, public testing::WithParamInterface<ActionCase> {
 protected:
  // Exactly one branch applies to an input. Keys and buttons go up with false, while an axis is
  // let go by setting it back to 0.
  void set(VirtualGamepad& pad, const Input& input, bool down) {
    if (input.kind == Input::KEY) sendKey(input.key, down);
    if (input.kind == Input::BUTTON) pad.setButton(input.button, down);
    if (input.kind == Input::AXIS) pad.setAxis(input.axis, down ? input.value : 0);
  }
};

TEST_P(ControlsAction, AnswersToItsInputsWithItsTest) {
  const ActionCase& c = GetParam();
  VirtualGamepad pad;
  plugIn(pad);
  const char* stepNames[] = {"down", "held", "up"};
  for (int i = 0; i < 3; ++i) {
    // Events are sent only for the first and the last step. The middle one runs without any, so
    // the input is held there and a just-pressed action must already be false.
    if (i != 1) set(pad, c.input, i == 0);
    h.step();
    EXPECT_EQ(c.action(), c.expect[static_cast<std::size_t>(i)]) << stepNames[i];
  }
}

// For actions that answer as long as their input is down.
constexpr std::array HELD{true, true, false};
// For actions that answer only in the step in which the input goes down.
constexpr std::array ONCE{true, false, false};
// For inputs that belong to another action or to none, and must not set this one off.
constexpr std::array NEVER{false, false, false};

// The four directions take the key from the caller: left(A) ignores the LEFT arrow, while
// left(LEFT) answers to it. The d-pad and the left stick work whichever key is passed. Up is the
// negative side of LEFT_Y, hence -0.6 for up and 0.6 for down. The triggers are axes, yet they
// work like buttons for jump and fire.
INSTANTIATE_TEST_SUITE_P(
    Bindings, ControlsAction,
    testing::Values(
        ActionCase{"LeftKey", [] { return Controls::left(FlxKey::A); }, key(FlxKey::A), HELD},
        ActionCase{"LeftDpad", [] { return Controls::left(FlxKey::A); }, button(GamepadButton::DPAD_LEFT), HELD},
        ActionCase{"LeftStick", [] { return Controls::left(FlxKey::A); }, axis(GamepadAxis::LEFT_X, -0.6), HELD},
        ActionCase{"LeftNotTheOtherCallersKey", [] { return Controls::left(FlxKey::A); }, key(FlxKey::LEFT), NEVER},
        ActionCase{"LeftNotTheRightStick", [] { return Controls::left(FlxKey::A); }, axis(GamepadAxis::RIGHT_X, -1), NEVER},
        ActionCase{"DroneLeftArrow", [] { return Controls::left(FlxKey::LEFT); }, key(FlxKey::LEFT), HELD},
        ActionCase{"RightKey", [] { return Controls::right(FlxKey::D); }, key(FlxKey::D), HELD},
        ActionCase{"RightDpad", [] { return Controls::right(FlxKey::D); }, button(GamepadButton::DPAD_RIGHT), HELD},
        ActionCase{"RightStick", [] { return Controls::right(FlxKey::RIGHT); }, axis(GamepadAxis::LEFT_X, 0.6), HELD},
        ActionCase{"UpKey", [] { return Controls::up(FlxKey::W); }, key(FlxKey::W), HELD},
        ActionCase{"UpDpad", [] { return Controls::up(FlxKey::W); }, button(GamepadButton::DPAD_UP), HELD},
        ActionCase{"UpStick", [] { return Controls::up(FlxKey::UP); }, axis(GamepadAxis::LEFT_Y, -0.6), HELD},
        ActionCase{"DownKey", [] { return Controls::down(FlxKey::DOWN); }, key(FlxKey::DOWN), HELD},
        ActionCase{"DownDpad", [] { return Controls::down(FlxKey::S); }, button(GamepadButton::DPAD_DOWN), HELD},
        ActionCase{"DownStick", [] { return Controls::down(FlxKey::S); }, axis(GamepadAxis::LEFT_Y, 0.6), HELD},
        ActionCase{"JumpSpace", [] { return Controls::jump(); }, key(FlxKey::SPACE), HELD},
        ActionCase{"JumpA", [] { return Controls::jump(); }, button(GamepadButton::A), HELD},
        ActionCase{"JumpLeftTrigger", [] { return Controls::jump(); }, axis(GamepadAxis::LEFT_TRIGGER, 1), HELD},
        ActionCase{"JumpNotB", [] { return Controls::jump(); }, button(GamepadButton::B), NEVER},
        ActionCase{"DroneF", [] { return Controls::toggleDrone(); }, key(FlxKey::F), ONCE},
        ActionCase{"DroneY", [] { return Controls::toggleDrone(); }, button(GamepadButton::Y), ONCE},
        ActionCase{"NextBowRightShoulder", [] { return Controls::nextBow(); }, button(GamepadButton::RIGHT_SHOULDER), ONCE},
        ActionCase{"NextBowNotLeftShoulder", [] { return Controls::nextBow(); }, button(GamepadButton::LEFT_SHOULDER), NEVER},
        ActionCase{"PreviousBowLeftShoulder", [] { return Controls::previousBow(); }, button(GamepadButton::LEFT_SHOULDER), ONCE},
        ActionCase{"MenuEscape", [] { return Controls::menu(); }, key(FlxKey::ESCAPE), HELD},
        ActionCase{"MenuStart", [] { return Controls::menu(); }, button(GamepadButton::START), HELD},
        ActionCase{"MenuNotBackspace", [] { return Controls::menu(); }, key(FlxKey::BACKSPACE), NEVER},
        ActionCase{"SuicideK", [] { return Controls::suicide(); }, key(FlxKey::K), HELD},
        ActionCase{"SuicideBack", [] { return Controls::suicide(); }, button(GamepadButton::BACK), HELD},
        ActionCase{"FirePressRightTrigger", [] { return Controls::fireJustPressed(); }, axis(GamepadAxis::RIGHT_TRIGGER, 1), ONCE},
        ActionCase{"FirePressNotLeftTrigger", [] { return Controls::fireJustPressed(); }, axis(GamepadAxis::LEFT_TRIGGER, 1), NEVER},
        ActionCase{"FirePressNotAKey", [] { return Controls::fireJustPressed(); }, key(FlxKey::SPACE), NEVER}),
    [](const auto& info) { return info.param.name; });

// Fire from the mouse and from the right trigger, press by press.
struct FireCase {
  std::string name;
  // True sends the left-hand source of set below, the mouse button; false moves the right trigger.
  bool useMouse;
  bool startWithGamepad;
};

class ControlsFire : public ControlsTest, public testing::WithParamInterface<FireCase> {};

TEST_P(ControlsFire, JustPressedAndJustReleasedHoldInTheirOwnSteps) {
  VirtualGamepad pad;
  plugIn(pad);
  // Set after plugIn, whose step runs Controls::update. The case that starts on the gamepad and
  // uses the mouse shows that a click fires without the device having been switched beforehand.
  Controls::usingGamepad = GetParam().startWithGamepad;
  const auto set = [&](bool down) {
    // The trigger goes back to 0.1 rather than 0, so a release has to be seen although the trigger
    // is still slightly pulled.
    if (GetParam().useMouse) sendMouseButton(down);
    else pad.setAxis(GamepadAxis::RIGHT_TRIGGER, down ? 0.8 : 0.1);
  };
  struct Expect {
    bool pressed, released;
  };
  // The input goes down before step 0 and up before step 2. Steps 1 and 3 have no events, and
  // there both answers must be false again.
  const Expect steps[] = {{true, false}, {false, false}, {false, true}, {false, false}};
  for (int i = 0; i < 4; ++i) {
    if (i == 0) set(true);
    if (i == 2) set(false);
    h.step();
    EXPECT_EQ(Controls::fireJustPressed(), steps[i].pressed) << "step " << i;
    EXPECT_EQ(Controls::fireJustReleased(), steps[i].released) << "step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, ControlsFire,
                         testing::Values(FireCase{"Mouse", true, false}, FireCase{"MouseWhileOnTheGamepad", true, true},
                                         FireCase{"RightTrigger", false, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ControlsTest, BowSwitchingNeverAnswersToTheKeyboard) {
  lime::Event down;
  down.type = lime::Event::Type::KeyDown;
  // The events go straight to the keyboard manager, one for every slot, so that all keys go down
  // within the same step and none has to be listed.
  for (int code = 0; code < flixel::FlxKeyboard::KEY_SLOTS; ++code) {
    down.code = code;
    FlxG::keys.handleEvent(down);
  }
  h.step();
  // Makes sure that the presses arrived, since otherwise the three checks below would pass without
  // proving anything.
  ASSERT_TRUE(FlxG::keys.justPressed.ANY);
  EXPECT_FALSE(Controls::nextBow());
  EXPECT_FALSE(Controls::previousBow());
  EXPECT_FALSE(Controls::fireJustPressed());
}

TEST_F(ControlsTest, ActionListsTryTheKeysThenEachButton) {
  VirtualGamepad pad;
  plugIn(pad);
  const std::array keys{FlxKey::ENTER, FlxKey::SPACE};
  const std::array buttons{ID::ACCEPT, ID::START};
  // An empty list can never match, so passing one leaves the decision to the other list alone.
  const std::array<FlxKey, 0> noKeys{};
  const std::array<ID, 0> noButtons{};
  EXPECT_FALSE(Controls::pressed(keys, buttons));
  pad.setButton(GamepadButton::START, true);
  h.step();
  EXPECT_TRUE(Controls::pressed(keys, buttons)) << "the second button of the list";
  EXPECT_TRUE(Controls::justPressed(noKeys, buttons));
  // START is down, but with no buttons to try, only the two keys count, and neither is pressed.
  EXPECT_FALSE(Controls::pressed(keys, noButtons));
  // SPACE is the second key of the list, so the search must go past ENTER.
  sendKey(FlxKey::SPACE, true);
  h.step();
  EXPECT_TRUE(Controls::justPressed(keys, noButtons));
  EXPECT_FALSE(Controls::justPressed(noKeys, buttons)) << "START is held, no longer just pressed";
  EXPECT_TRUE(Controls::pressed(noKeys, buttons));
}

// --- Aiming ---------------------------------------------------------------------

struct PushCase {
  double length;
  double push;
};

class ControlsPush : public testing::TestWithParam<PushCase> {
 protected:
  ControlsPush() { resetControls(); }
  ~ControlsPush() override { resetControls(); }
};

// The push is the share of the way from 0.2 to 0.95, held between 0 and 1.
TEST_P(ControlsPush, PushRisesFromTheInnerToTheOuterDeadZone) {
  // With the same length before and now there is no fall, so the freeze that follows a let-go
  // cannot change the result.
  Controls::lastAimLength = GetParam().length;
  EXPECT_NEAR(Controls::readStickPush(GetParam().length), GetParam().push, 1e-12);
  EXPECT_EQ(Controls::lastAimLength, GetParam().length);
}

// For 0.35 the push is (0.35 - 0.2) / 0.75 = 0.2, and for 0.575 it is 0.375 / 0.75 = 0.5. Lengths
// up to 0.2 give 0 and those from 0.95 on give 1, even 1.2, which lies beyond a full push.
INSTANTIATE_TEST_SUITE_P(Lengths, ControlsPush,
                         testing::Values(PushCase{0, 0}, PushCase{0.2, 0}, PushCase{0.35, 0.2}, PushCase{0.575, 0.5},
                                         PushCase{0.95, 1}, PushCase{1.0, 1}, PushCase{1.2, 1}),
                         [](const testing::TestParamInfo<PushCase>& info) {
                           return testsupport::testName("Length", info.param.length, "_Push", info.param.push);
                         });

// A sudden fall of the stick's length counts as letting go. From then on readStickPush answers 0
// until aimHeldFor has run out, however far the stick is pushed meanwhile.
TEST(ControlsRelease, ALetGoFreezesThisAndTheNextTenthOfASecondOfReadings) {
  resetControls();
  // No engine is stepping here, so the time that each reading takes off the freeze has to be set
  // by hand.
  FlxG::elapsed = STEP;
  EXPECT_EQ(Controls::readStickPush(1.0), 1);
  EXPECT_EQ(Controls::readStickPush(0.1), 0) << "the reading of the let-go";
  EXPECT_EQ(Controls::aimHeldFor, Controls::AIM_RELEASE_HOLD);
  // Five readings use up 5/60 = 0.083 s of the tenth of a second, so every one of them is still
  // frozen.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(Controls::readStickPush(0.9), 0) << "reading " << i << " after";
  // Its result is left unchecked because six times 1/60 may come out just below or just above the
  // tenth.
  Controls::readStickPush(0.9);  // the sixth lands on the end of the tenth, up to rounding
  // Once free, a length of 0.9 gives (0.9 - 0.2) / 0.75 = 0.933.
  EXPECT_GT(Controls::readStickPush(0.9), 0.9) << "the freeze is over";
  EXPECT_EQ(Controls::aimHeldFor, 0);
  resetControls();
}

TEST(ControlsRelease, AFallOfExactlyAQuarterDoesNotFreeze) {
  resetControls();
  FlxG::elapsed = STEP;
  Controls::readStickPush(0.75);
  // Both 0.75 and 0.5 are exact in binary, so the fall is exactly 0.25 and tests the limit itself.
  // The push is then 0.3 / 0.75 = 0.4.
  EXPECT_NEAR(Controls::readStickPush(0.5), 0.4, 1e-12);
  EXPECT_EQ(Controls::aimHeldFor, 0);
  Controls::readStickPush(1.0);
  EXPECT_GT(Controls::readStickPush(0.75), 0);
  // The fall is measured from the previous reading, 0.75. Without the freeze, 0.49 would give a
  // push of about 0.39, so the 0 can only come from the let-go.
  EXPECT_EQ(Controls::readStickPush(0.49), 0) << "a fall of 0.26 does freeze";
  resetControls();
}

struct TurnCase {
  std::string name;
  // The angles are in degrees and need not lie within one turn; push runs from 0 to 1.
  double from, target, push;
  double expected;
};

class ControlsTurn : public testing::TestWithParam<TurnCase> {
 protected:
  ControlsTurn() { resetControls(); }
  ~ControlsTurn() override { resetControls(); }
};

// From 170 to -170 the short way is +20 through 180, so a full push ends at 170 + 7.87 = 177.87.
// The result is not wrapped: 710 points the same way as -10, so a target of -5 is 5 degrees
// further on and gives 711.97.
TEST_P(ControlsTurn, EasesTheShortestWayAtTheRateOfThePush) {
  const TurnCase& c = GetParam();
  FlxG::elapsed = STEP;
  Controls::aimAngle = c.from;
  // Without this flag turnAim would jump to the target instead of easing, as the snap test below
  // shows.
  Controls::gamepadAim = true;
  Controls::turnAim(c.target, c.push);
  ASSERT_TRUE(Controls::aimAngle.has_value());
  EXPECT_NEAR(*Controls::aimAngle, c.expected, 1e-3);
}

// Shares of the turn per 1/60 s: 0.1248 at the smallest push, 0.2714 at half, 0.3935 at full.
INSTANTIATE_TEST_SUITE_P(Turns, ControlsTurn,
                         testing::Values(TurnCase{"ThroughOneEightyNotZero", 170, -170, 1, 170 + 20 * 0.393469},
                                         TurnCase{"BackThroughOneEighty", -170, 170, 0.5, -170 - 20 * 0.271420},
                                         TurnCase{"ExactlyOneEightyGoesNegative", 0, 180, 1, -180 * 0.393469},
                                         TurnCase{"SmallestPush", 0, 90, 0, 90 * 0.124827},
                                         TurnCase{"UnwrappedAngle", 710, -5, 1, 710 + 5 * 0.393469},
                                         TurnCase{"OnTarget", 33, 33, 1, 33}),
                         [](const auto& info) { return info.param.name; });

TEST(ControlsSnap, FirstUseAndFirstUseAfterTheMouseJumpStraightToTheStick) {
  resetControls();
  // There is no angle yet after the reset, so there is nothing to ease from. With so small a push,
  // easing would cover just a part of the way, so landing exactly on the target proves the jump.
  Controls::turnAim(-45, 0.1);
  EXPECT_EQ(Controls::aimAngle, -45);
  EXPECT_TRUE(Controls::gamepadAim);
  Controls::gamepadAim = false;  // what a mouse move does
  // An old angle of -45 exists this time, but with gamepadAim off it must be ignored.
  Controls::turnAim(120, 0.1);
  EXPECT_EQ(Controls::aimAngle, 120);
  EXPECT_TRUE(Controls::gamepadAim);
  resetControls();
}

TEST_F(ControlsTest, GamepadAimPointLiesTheAimDistanceAlongTheAngle) {
  // The state is set by hand and no pad is plugged in, so updateAim only has to turn the stored
  // angle into a point.
  Controls::gamepadAim = true;
  Controls::aimAngle = 90;
  // The point lies 120 from the given centre and y grows downwards, so 90 degrees from (100, 50)
  // gives (100, 170) and 180 degrees gives (-20, 50).
  const flixel::FlxPoint& aim = Controls::updateAim(100, 50);
  // The result is a reference to Controls::aim itself, so the next call changes what an earlier
  // caller still holds.
  EXPECT_EQ(&aim, &Controls::aim);
  EXPECT_NEAR(aim.x, 100, 1e-9);
  EXPECT_NEAR(aim.y, 170, 1e-9);
  Controls::aimAngle = 180;
  Controls::updateAim(100, 50);
  EXPECT_NEAR(Controls::aim.x, -20, 1e-9);
  EXPECT_NEAR(Controls::aim.y, 50, 1e-9);
}

TEST_F(ControlsTest, WithoutAGamepadTheAimIsTheMouseWorldPositionEveryStep) {
  // The third entry repeats the second, so there the pointer stays where it is and only the camera
  // moves.
  const std::vector<std::pair<float, float>> moves = {{10, 20}, {400, 300}, {400, 300}, {799, 0}};
  double scroll = 0;
  for (const auto& [x, y] : moves) {
    sendMouseMove(x, y);
    // The scroll is set before the step so that the mouse's world position takes it in. The
    // expected x values are 17, 414, 421 and 827.
    FlxG::camera->scroll.set(scroll += 7, 0);
    h.step();
    const flixel::FlxPoint& aim = Controls::updateAim(100, 100);
    EXPECT_EQ(aim, flixel::FlxPoint(FlxG::mouse.x, FlxG::mouse.y));
    EXPECT_EQ(aim.x, x + scroll);
  }
  // Mouse aiming never fills in an angle, so the first push of a stick later on snaps.
  EXPECT_FALSE(Controls::gamepadAim);
  EXPECT_FALSE(Controls::aimAngle.has_value());
}

// The whole path: an SDL virtual controller, SDL's events pumped by the engine's step,
// Controls answering; then the pad is pulled out in mid-press.
TEST_F(ControlsTest, AVirtualControllerDrivesControlsAndCanBePulledOutInMidPress) {
  VirtualGamepad pad("Player pad");
  plugIn(pad);
  // Starts with the mouse in charge of the aim, which is what makes the first stick push below
  // snap instead of ease.
  sendMouseMove(500, 400);
  h.step();
  EXPECT_EQ(Controls::updateAim(100, 50), flixel::FlxPoint(500, 400));

  pad.setButton(GamepadButton::A, true);
  pad.setAxis(GamepadAxis::RIGHT_TRIGGER, 1);
  pad.setAxis(GamepadAxis::RIGHT_Y, 1);
  h.step();
  EXPECT_TRUE(Controls::usingGamepad);
  EXPECT_FALSE(FlxG::mouse.visible);
  EXPECT_TRUE(Controls::jump());
  EXPECT_TRUE(Controls::fireJustPressed());
  // Copied on purpose: a reference would follow Controls::aim through the later calls.
  const flixel::FlxPoint aim = Controls::updateAim(100, 50);
  EXPECT_EQ(Controls::aimAngle, 90) << "the first push snaps";
  EXPECT_NEAR(aim.x, 100, 1e-9);
  EXPECT_NEAR(aim.y, 170, 1e-9);

  // Both axes change before the same step, so the stick's length stays 1 and no let-go is seen.
  // The target turns from 90 to 0 degrees, and one step at full push brings the angle to about
  // 54.6.
  pad.setAxis(GamepadAxis::RIGHT_Y, 0);
  pad.setAxis(GamepadAxis::RIGHT_X, 1);
  h.step();
  Controls::updateAim(100, 50);
  EXPECT_NEAR(*Controls::aimAngle, 90 - 90 * 0.393469, 1e-2) << "then eases";

  // A and the right trigger are still down at this point, so the checks below show that presses do
  // not outlive their pad.
  pad.detach();
  h.step();
  EXPECT_EQ(FlxG::gamepads.numActiveGamepads(), 0);
  EXPECT_EQ(FlxG::gamepads.lastActive(), nullptr);
  EXPECT_FALSE(Controls::jump());
  EXPECT_FALSE(Controls::fireJustPressed());
  const double angle = *Controls::aimAngle;
  Controls::updateAim(100, 50);
  EXPECT_EQ(Controls::aimAngle, angle) << "no stick to read";
  EXPECT_TRUE(Controls::gamepadAim);
  EXPECT_TRUE(Controls::usingGamepad) << "nothing else was used since";
  // The engine goes on for a few steps to show that nothing still reaches for the removed pad.
  h.step(3);
}

TEST_F(ControlsTest, LettingGoOfTheStickKeepsTheAimThoughItOvershootsTheCentre) {
  VirtualGamepad pad;
  plugIn(pad);
  pad.setAxis(GamepadAxis::RIGHT_X, 1);
  h.step();
  Controls::updateAim(0, 0);
  ASSERT_EQ(Controls::aimAngle, 0);
  // The length falls from 1 to 0.3, far more than a quarter, which starts the freeze. Otherwise
  // the reading of -0.3, being outside the dead zone, would turn the aim towards 180 degrees.
  pad.setAxis(GamepadAxis::RIGHT_X, -0.3);  // springs back past the centre in one step
  // Six steps are the let-go itself and the five readings that are surely inside the tenth of a
  // second.
  for (int i = 0; i < 6; ++i) {
    h.step();
    Controls::updateAim(0, 0);
    EXPECT_EQ(Controls::aimAngle, 0) << "step " << i;
  }
  // The first of these may still be frozen through rounding, the second is past the end. So only
  // the angle after both is checked.
  for (int i = 0; i < 2; ++i) {
    h.step();
    Controls::updateAim(0, 0);
  }
  ASSERT_TRUE(Controls::aimAngle.has_value());
  // The target is exactly 180 degrees away, and that tie is turned in the negative direction.
  EXPECT_LT(*Controls::aimAngle, 0) << "after the freeze the stick turns the aim again, the negative way round";
}

TEST_F(ControlsTest, AMouseMoveWithAPushedStickFollowsTheStickSnapped) {
  VirtualGamepad pad;
  plugIn(pad);
  pad.setAxis(GamepadAxis::RIGHT_X, 1);
  h.step();
  Controls::updateAim(0, 0);
  ASSERT_EQ(Controls::aimAngle, 0);
  // The stick swings from right to up within one step, so its length stays 1 and there is no
  // freeze to hide the result.
  pad.setAxis(GamepadAxis::RIGHT_X, 0);
  pad.setAxis(GamepadAxis::RIGHT_Y, -1);
  sendMouseMove(30, 30);
  h.step();
  Controls::updateAim(0, 0);
  EXPECT_TRUE(Controls::gamepadAim);
  // The mouse move ends the gamepad aim and the pushed stick takes it again at once, as on first
  // use. Easing from 0 would have reached only about -35.
  EXPECT_EQ(Controls::aimAngle, -90) << "snapped, not eased";
  EXPECT_FALSE(Controls::usingGamepad) << "the device switch still goes to the mouse";

  // With the stick at rest nothing claims the aim back, so the same kind of mouse move now wins.
  // The camera is not scrolled, so the world position equals the pointer's.
  pad.setAxis(GamepadAxis::RIGHT_Y, 0);
  sendMouseMove(60, 30);
  h.step();
  EXPECT_EQ(Controls::updateAim(0, 0), flixel::FlxPoint(60, 30)) << "a mouse move with the stick at rest";
  EXPECT_FALSE(Controls::gamepadAim);
}

}  // namespace
