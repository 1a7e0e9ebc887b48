// Gamepads through the real platform path: SDL virtual controllers plugged in, their
// buttons and axes set, SDL's events read by the engine's step.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxGamepad.h"
#include "flixel/FlxGamepadManager.h"
#include "lime/VirtualGamepad.h"
#include "openfl/Application.h"
#include "openfl/Stage.h"
#include "support/Harness.h"
#include "support/InputEvents.h"
#include "support/TestNames.h"

namespace {

using flixel::FlxG;
using flixel::FlxGamepad;
using ID = flixel::FlxGamepadInputID;
using Mode = flixel::FlxGamepadDeadZoneMode;
using S = flixel::FlxInputState;
using lime::GamepadAxis;
using lime::GamepadButton;
using lime::VirtualGamepad;
using testsupport::Harness;

using testsupport::BackgroundGamepads;

// Owns the running game for the pad tests. A pad is a local of the test body, so it is gone before
// the harness is torn down.
class FlxGamepadTest : public testing::Test {
 protected:
  // Plugs in a pad and runs the step that reports it; null if it did not arrive.
  FlxGamepad* plugIn(VirtualGamepad& pad) {
    EXPECT_TRUE(pad.attached());
    // Arrival is an SDL event, so the engine knows nothing of the pad until a step has read it.
    h.step();
    for (FlxGamepad* gamepad : FlxG::gamepads.getActiveGamepads()) {
      // Matched by platform instance rather than by id or position, because several pads may be
      // active and ids are reused.
      if (gamepad->instance() == pad.instance()) return gamepad;
    }
    // Marks the test failed without ending it, so callers still have to check for null before
    // using the pad.
    ADD_FAILURE() << "the virtual pad did not arrive";
    return nullptr;
  }

  // Declared before the harness so that it is set up first and outlives it.
  BackgroundGamepads background;
  Harness h;
};

TEST_F(FlxGamepadTest, APluggedInPadIsActiveButNotLastActiveUntilUsed) {
  EXPECT_EQ(FlxG::gamepads.numActiveGamepads(), 0);
  VirtualGamepad pad;
  FlxGamepad* gamepad = plugIn(pad);
  ASSERT_NE(gamepad, nullptr);
  EXPECT_EQ(FlxG::gamepads.numActiveGamepads(), 1);
  EXPECT_EQ(gamepad->id, 0);
  EXPECT_EQ(FlxG::gamepads.getFirstActiveGamepad(), gamepad);
  EXPECT_EQ(FlxG::gamepads.getByID(0), gamepad);
  EXPECT_EQ(FlxG::gamepads.lastActive(), nullptr);
  // The cases further down depend on this default: deflections such as 0.12 and 0.14 count as
  // rest, and 0.3 counts as use.
  EXPECT_EQ(gamepad->deadZone, 0.15);
  pad.setButton(GamepadButton::X, true);
  h.step();
  EXPECT_EQ(FlxG::gamepads.lastActive(), gamepad);
}

TEST_F(FlxGamepadTest, ButtonGoesThroughTheFourStates) {
  VirtualGamepad pad;
  FlxGamepad* gamepad = plugIn(pad);
  ASSERT_NE(gamepad, nullptr);
  // One step passes for each state: just pressed, pressed, just released, released. "Just pressed"
  // also counts as pressed, and ACCEPT reads the same button as A.
  pad.setButton(GamepadButton::A, true);
  h.step();
  EXPECT_TRUE(gamepad->justPressed(ID::A));
  EXPECT_TRUE(gamepad->pressed(ID::ACCEPT));
  EXPECT_TRUE(FlxG::gamepads.anyHasState(ID::A, S::JUST_PRESSED));
  EXPECT_TRUE(gamepad->anyButton(S::JUST_PRESSED));
  h.step();
  EXPECT_FALSE(gamepad->justPressed(ID::A));
  EXPECT_TRUE(gamepad->pressed(ID::A));
  EXPECT_TRUE(FlxG::gamepads.anyButton());
  pad.setButton(GamepadButton::A, false);
  h.step();
  EXPECT_TRUE(gamepad->justReleased(ID::A));
  EXPECT_TRUE(FlxG::gamepads.anyJustReleased(ID::A));
  h.step();
  EXPECT_TRUE(gamepad->checkStatus(ID::A, S::RELEASED));
  EXPECT_FALSE(gamepad->checkStatus(ID::A, S::JUST_RELEASED));
}

TEST_F(FlxGamepadTest, EveryButtonReadsAsItsOwnInput) {
  // B is looked up as CANCEL, so the table covers that alias too.
  const std::vector<std::pair<GamepadButton, ID>> table = {
      {GamepadButton::A, ID::A},
      {GamepadButton::B, ID::CANCEL},
      {GamepadButton::X, ID::X},
      {GamepadButton::Y, ID::Y},
      {GamepadButton::BACK, ID::BACK},
      {GamepadButton::GUIDE, ID::GUIDE},
      {GamepadButton::START, ID::START},
      {GamepadButton::LEFT_STICK, ID::LEFT_STICK_CLICK},
      {GamepadButton::RIGHT_STICK, ID::RIGHT_STICK_CLICK},
      {GamepadButton::LEFT_SHOULDER, ID::LEFT_SHOULDER},
      {GamepadButton::RIGHT_SHOULDER, ID::RIGHT_SHOULDER},
      {GamepadButton::DPAD_UP, ID::DPAD_UP},
      {GamepadButton::DPAD_DOWN, ID::DPAD_DOWN},
      {GamepadButton::DPAD_LEFT, ID::DPAD_LEFT},
      {GamepadButton::DPAD_RIGHT, ID::DPAD_RIGHT},
  };
  VirtualGamepad pad;
  FlxGamepad* gamepad = plugIn(pad);
  ASSERT_NE(gamepad, nullptr);
  for (const auto& [button, id] : table) {
    pad.setButton(button, true);
    h.step();
    // Asks for every input while one button is down, which catches a button that is mapped twice
    // or swapped with another.
    for (const auto& [other, otherId] : table) {
      EXPECT_EQ(gamepad->pressed(otherId), otherId == id) << "button " << int(button) << " asked " << int(otherId);
    }
    // SDL holds back the release of a guide press shorter than a quarter second.
    if (button == GamepadButton::GUIDE) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Without the release, the next round would find two buttons down and fail.
    pad.setButton(button, false);
    h.step();
  }
}

// Axis readings and the digital inputs they make.
struct AxisCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // be unique.
  std::string name;
  std::vector<std::pair<GamepadAxis, double>> axes;
  // Complete list: every other input the test asks about must read as not pressed.
  std::vector<ID> pressed;
  // Triggers count as buttons here, but stick directions do not, however far the stick is pushed.
  bool anyButton;
};

class FlxGamepadAxes : public FlxGamepadTest, public testing::WithParamInterface<AxisCase> {};

TEST_P(FlxGamepadAxes, TriggersAndStickDirectionsArePressedPastTheirThresholds) {
  // The two whole-stick ids are asked as well, though no case lists them as pressed: a moved stick
  // presses its directions, never the stick id.
  const std::vector<ID> digital = {
      ID::LEFT_TRIGGER,           ID::RIGHT_TRIGGER,           ID::LEFT_STICK_DIGITAL_UP,   ID::LEFT_STICK_DIGITAL_DOWN,
      ID::LEFT_STICK_DIGITAL_LEFT, ID::LEFT_STICK_DIGITAL_RIGHT, ID::RIGHT_STICK_DIGITAL_UP, ID::RIGHT_STICK_DIGITAL_DOWN,
      ID::RIGHT_STICK_DIGITAL_LEFT, ID::RIGHT_STICK_DIGITAL_RIGHT, ID::LEFT_ANALOG_STICK,   ID::RIGHT_ANALOG_STICK};
  VirtualGamepad pad;
  FlxGamepad* gamepad = plugIn(pad);
  ASSERT_NE(gamepad, nullptr);
  // All axes are set before the single step, so the engine reads them as one position.
  for (const auto& [axis, value] : GetParam().axes) pad.setAxis(axis, value);
  h.step();
  for (const ID id : digital) {
    const bool expected = std::find(GetParam().pressed.begin(), GetParam().pressed.end(), id) != GetParam().pressed.end();
    EXPECT_EQ(gamepad->pressed(id), expected) << "input " << int(id);
  }
  EXPECT_EQ(gamepad->anyButton(), GetParam().anyButton);
}

// Triggers switch between 0.45 and 0.55, sticks at the 0.15 dead zone, and a negative Y means up.
// Each stick axis is judged alone: with X at -0.8 and Y at -0.1 only "left" is pressed, even
// though the stick as a whole is far from its centre.
INSTANTIATE_TEST_SUITE_P(
    Readings, FlxGamepadAxes,
    testing::Values(
        AxisCase{"TriggersBelowHalf", {{GamepadAxis::LEFT_TRIGGER, 0.45}, {GamepadAxis::RIGHT_TRIGGER, 0.3}}, {}, false},
        AxisCase{"TriggersPastHalf",
                 {{GamepadAxis::LEFT_TRIGGER, 0.55}, {GamepadAxis::RIGHT_TRIGGER, 1}},
                 {ID::LEFT_TRIGGER, ID::RIGHT_TRIGGER},
                 true},
        AxisCase{"LeftStickRight", {{GamepadAxis::LEFT_X, 0.5}}, {ID::LEFT_STICK_DIGITAL_RIGHT}, false},
        AxisCase{"LeftStickUpLeft",
                 {{GamepadAxis::LEFT_X, -0.3}, {GamepadAxis::LEFT_Y, -0.3}},
                 {ID::LEFT_STICK_DIGITAL_UP, ID::LEFT_STICK_DIGITAL_LEFT},
                 false},
        AxisCase{"RightStickDown", {{GamepadAxis::RIGHT_Y, 0.9}}, {ID::RIGHT_STICK_DIGITAL_DOWN}, false},
        AxisCase{"RightStickRight", {{GamepadAxis::RIGHT_X, 0.9}}, {ID::RIGHT_STICK_DIGITAL_RIGHT}, false},
        AxisCase{"RightStickLeftInsideTheDeadZoneUp",
                 {{GamepadAxis::RIGHT_X, -0.8}, {GamepadAxis::RIGHT_Y, -0.1}},
                 {ID::RIGHT_STICK_DIGITAL_LEFT},
                 false},
        AxisCase{"SticksInsideTheDeadZone", {{GamepadAxis::LEFT_X, 0.12}, {GamepadAxis::RIGHT_Y, -0.14}}, {}, false}),
    [](const auto& info) { return info.param.name; });

struct DeadZoneCase {
  // The position given to the right stick; expectX and expectY are what should be read back once
  // the dead zone is applied.
  double x, y;
  Mode mode;
  double expectX, expectY;
};

class FlxGamepadDeadZone : public FlxGamepadTest, public testing::WithParamInterface<DeadZoneCase> {};

TEST_P(FlxGamepadDeadZone, AnalogAxesApplyTheDeadZoneInItsMode) {
  const DeadZoneCase& c = GetParam();
  VirtualGamepad pad;
  FlxGamepad* gamepad = plugIn(pad);
  ASSERT_NE(gamepad, nullptr);
  pad.setAxis(GamepadAxis::RIGHT_X, c.x);
  pad.setAxis(GamepadAxis::RIGHT_Y, c.y);
  // A different value on the left stick shows up if the two sticks are ever mixed.
  pad.setAxis(GamepadAxis::LEFT_X, 0.9);
  h.step();
  // Set after the step has read the axes and still effective, since the dead zone is applied when
  // the axes are asked for, not when the events arrive.
  gamepad->deadZoneMode = c.mode;
  const flixel::FlxPoint right = gamepad->getAnalogAxes(ID::RIGHT_ANALOG_STICK);
  // Axes travel as 16-bit integers, so 0.1 becomes a whole number of 1/32767 steps and comes back
  // slightly off.
  constexpr double STEP = 1.0 / 32767;  // SDL's resolution
  EXPECT_NEAR(right.x, c.expectX, STEP);
  EXPECT_NEAR(right.y, c.expectY, STEP);
  EXPECT_NEAR(gamepad->getAnalogAxes(ID::LEFT_ANALOG_STICK).x, 0.9, STEP) << "the other stick is read apart";
  EXPECT_EQ(gamepad->getAnalogAxes(ID::A), flixel::FlxPoint()) << "a button is no stick";
}

// INDEPENDENT_AXES compares each axis with 0.15, CIRCULAR the length of the pair. For (0.12, 0.1)
// the length is about 0.156, so CIRCULAR keeps both values while INDEPENDENT_AXES drops both;
// (0.1, 0.1) has about 0.141 and is dropped. Values that pass come back unscaled: 0.5 stays 0.5.
INSTANTIATE_TEST_SUITE_P(Modes, FlxGamepadDeadZone,
                         testing::Values(DeadZoneCase{0.1, 0.5, Mode::INDEPENDENT_AXES, 0, 0.5},
                                         DeadZoneCase{0.1, 0.5, Mode::CIRCULAR, 0.1, 0.5},
                                         DeadZoneCase{0.1, 0.1, Mode::CIRCULAR, 0, 0},
                                         DeadZoneCase{0.12, 0.1, Mode::CIRCULAR, 0.12, 0.1},
                                         DeadZoneCase{0.12, 0.1, Mode::INDEPENDENT_AXES, 0, 0},
                                         DeadZoneCase{-0.7, -0.2, Mode::INDEPENDENT_AXES, -0.7, -0.2}),
                         [](const testing::TestParamInfo<DeadZoneCase>& info) {
                           const DeadZoneCase& c = info.param;
                           // The mode has to be in the name because the same coordinates occur
                           // under both modes, and GoogleTest does not accept duplicate names.
                           return testsupport::testName("X", c.x, "_Y", c.y,
                                                        c.mode == Mode::CIRCULAR ? "_Circular" : "_IndependentAxes");
                         });

TEST_F(FlxGamepadTest, TwoPadsAreSeparateAndLastActiveFollowsTheOneUsed) {
  VirtualGamepad first("First pad");
  FlxGamepad* one = plugIn(first);
  // Plugged in only after the first pad has arrived, which fixes the ids: the first gets 0, the
  // second 1.
  VirtualGamepad second("Second pad");
  FlxGamepad* two = plugIn(second);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(FlxG::gamepads.getActiveGamepads(), (std::vector<FlxGamepad*>{one, two}));
  EXPECT_EQ(two->id, 1);
  second.setButton(GamepadButton::B, true);
  h.step();
  EXPECT_EQ(FlxG::gamepads.lastActive(), two);
  EXPECT_TRUE(FlxG::gamepads.anyPressed(ID::B));
  EXPECT_FALSE(one->pressed(ID::B));
  // 0.1 lies below the 0.15 dead zone, so this movement must not make the first pad the last
  // active one.
  first.setAxis(GamepadAxis::LEFT_X, 0.1);
  h.step();
  EXPECT_EQ(FlxG::gamepads.lastActive(), two) << "a stick inside the dead zone is no use";
  // B on the second pad is still held at this point, so a held button does not keep a pad last
  // active against fresh use of another.
  first.setAxis(GamepadAxis::RIGHT_Y, -0.6);
  h.step();
  EXPECT_EQ(FlxG::gamepads.lastActive(), one);
}

TEST_F(FlxGamepadTest, UnpluggingInMidPressLeavesAReleasedPadThatCanBeHeldSafely) {
  VirtualGamepad first("First pad");
  FlxGamepad* held = plugIn(first);
  VirtualGamepad second("Second pad");
  FlxGamepad* other = plugIn(second);
  ASSERT_NE(held, nullptr);
  // Leaves a button and a stick engaged, so that stale values would be seen after the pad is
  // detached.
  first.setButton(GamepadButton::A, true);
  first.setAxis(GamepadAxis::RIGHT_X, 1);
  h.step();
  ASSERT_EQ(FlxG::gamepads.lastActive(), held);
  first.detach();
  h.step();
  EXPECT_EQ(FlxG::gamepads.getActiveGamepads(), std::vector<FlxGamepad*>{other});
  EXPECT_EQ(FlxG::gamepads.lastActive(), nullptr);
  // The pointer stays valid after unplugging: game code may keep it and simply reads a pad at
  // rest.
  EXPECT_FALSE(held->connected());
  EXPECT_FALSE(held->pressed(ID::A));
  EXPECT_FALSE(held->justReleased(ID::A)) << "an unplugged pad reads released, with no release to act on";
  EXPECT_EQ(held->getAnalogAxes(ID::RIGHT_ANALOG_STICK), flixel::FlxPoint());
  EXPECT_FALSE(FlxG::gamepads.anyHasState(ID::A, S::PRESSED));
  // The place stays empty; the remaining pad is not moved down into id 0.
  EXPECT_EQ(FlxG::gamepads.getByID(0), nullptr);

  VirtualGamepad third("Third pad");
  FlxGamepad* again = plugIn(third);
  // The same object is used again, so a pointer kept from the old pad now reads the new one, and
  // nothing of the earlier press may remain.
  EXPECT_EQ(again, held) << "the next pad takes the free place";
  EXPECT_EQ(again->id, 0);
  EXPECT_FALSE(again->pressed(ID::A));
}

TEST(FlxGamepadMapping, AControllerWithoutAMappingIsIgnoredWithOneLogLine) {
  BackgroundGamepads background;
  Harness h;
  // Starts after the harness is up, so start-up output is not counted, but before the pad exists,
  // so its message is.
  testing::internal::CaptureStdout();
  // The second argument plugs the device in without a mapping.
  VirtualGamepad plain("Plain stick", false);
  // Several steps, so a message repeated in every step would give more than one line.
  h.step(3);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(FlxG::gamepads.numActiveGamepads(), 0);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_NE(out.find("lime/Application:"), std::string::npos) << out;
  EXPECT_NE(out.find("Plain stick"), std::string::npos) << out;
  EXPECT_NE(out.find(plain.guid()), std::string::npos) << "the line names the device as a mapping would: " << out;
}

TEST(FlxGamepadMapping, SdlGameControllerConfigMapsAnUnknownController) {
  BackgroundGamepads background;
  std::string guid;
  {
    Harness first;
    VirtualGamepad probe("Plain stick", false);
    guid = probe.guid();
  }
  ASSERT_FALSE(guid.empty());
  // After the GUID and name, each pair ties a control to a raw input: "b:b1" makes raw button 1
  // the B button, and "leftx:a0" makes raw axis 0 the left stick's X.
  setenv("SDL_GAMECONTROLLERCONFIG", (guid + ",Plain stick,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,").c_str(), 1);
  {
    Harness h;
    VirtualGamepad plain("Plain stick", false);
    h.step();
    ASSERT_EQ(FlxG::gamepads.numActiveGamepads(), 1);
    // Cast from a raw index, since this device has no named buttons of its own; index 1 must
    // arrive as B through the mapping.
    plain.setButton(static_cast<GamepadButton>(1), true);
    plain.setAxis(GamepadAxis::LEFT_X, -1);
    h.step();
    EXPECT_TRUE(FlxG::gamepads.anyPressed(ID::B));
    EXPECT_TRUE(FlxG::gamepads.anyPressed(ID::LEFT_STICK_DIGITAL_LEFT));
  }
  // The environment belongs to the whole process, so the mapping would otherwise reach later
  // tests.
  unsetenv("SDL_GAMECONTROLLERCONFIG");
}

TEST(FlxGamepadStartUp, APadPluggedInBeforeTheGameStartsArrives) {
  BackgroundGamepads background;
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  // Clears engine state left by earlier tests, as no harness does the setup here.
  FlxG::reset();
  {
    openfl::Application app;
    app.createWindow({{"width", 800}, {"height", 600}, {"hidden", true}, {"context", {{"hardware", false}}}});
    VirtualGamepad pad("Early pad");
    app.pollEvents();  // the platform opens it while nothing of the engine listens yet
    // Confirms that the platform has already consumed the arrival event, so the game cannot learn
    // of the pad from that event later.
    ASSERT_EQ(app.openGamepads(), std::vector<int>{pad.instance()});
    auto* game = new flixel::FlxGame(800, 600, [] { return std::make_unique<flixel::FlxState>(); });
    app.stage()->addChild(game);
    // The first step has to report pads that were open before the game existed.
    game->step();
    ASSERT_EQ(FlxG::gamepads.numActiveGamepads(), 1);
    EXPECT_EQ(FlxG::gamepads.getFirstActiveGamepad()->instance(), pad.instance());
    pad.detach();
    // Resets the engine while the application it uses is still alive; the block's end then
    // destroys the application.
    FlxG::reset();
  }
  FlxG::reset();
}

}  // namespace
