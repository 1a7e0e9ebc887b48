/*
 * Checks the state machine behind a single key or button. A press or release moves it to a "just"
 * state, and the update at the start of the next step settles that into the plain one. Only one
 * change fits in a step, so a further one is refused and the caller has to offer it again. Scripts
 * of calls drive the first suite, while the other tests cover the state queries and reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flixel/FlxInput.h"

namespace {

using flixel::FlxInput;
using S = flixel::FlxInputState;

// One call on an input: 'P' press, 'R' release, 'U' the start of a step.
struct Call {
  char op;
  bool accepted;  // what press()/release() returns; always true for 'U'
  S after;
};

struct Script {
  std::string name;
  std::vector<Call> calls;
};

// Holds no state of its own; every script starts with a new input in the test body.
class FlxInputScript : public testing::TestWithParam<Script> {};

TEST_P(FlxInputScript, StatesFollowTheCallsAndAChangeWaitsForTheNextStep) {
  FlxInput input;
  int i = 0;
  for (const Call& call : GetParam().calls) {
    // Stays true for 'U', which returns nothing to compare.
    bool accepted = true;
    if (call.op == 'P') accepted = input.press();
    if (call.op == 'R') accepted = input.release();
    if (call.op == 'U') input.update();
    EXPECT_EQ(accepted, call.accepted) << "call " << i << " '" << call.op << "'";
    EXPECT_EQ(input.current(), call.after) << "call " << i << " '" << call.op << "'";
    ++i;
  }
}

// In the third script the second 'P' is refused although the input is already pressed. The release
// before it is still waiting, and accepting the press would swap their order. In the fourth script
// nothing waits, so a repeated press is accepted without changing the state. The lambda uses each
// script's name as the test name.
INSTANTIATE_TEST_SUITE_P(
    Calls, FlxInputScript,
    testing::Values(
        Script{"PressHoldReleaseRest",
               {{'P', true, S::JUST_PRESSED}, {'U', true, S::PRESSED}, {'U', true, S::PRESSED},
                {'R', true, S::JUST_RELEASED}, {'U', true, S::RELEASED}}},
        Script{"ReleaseInTheStepOfThePressWaits",
               {{'P', true, S::JUST_PRESSED}, {'R', false, S::JUST_PRESSED}, {'U', true, S::PRESSED},
                {'R', true, S::JUST_RELEASED}}},
        Script{"EverythingAfterARefusedChangeWaitsToo",
               {{'P', true, S::JUST_PRESSED}, {'R', false, S::JUST_PRESSED}, {'P', false, S::JUST_PRESSED},
                {'U', true, S::PRESSED}, {'R', true, S::JUST_RELEASED}, {'P', false, S::JUST_RELEASED},
                {'U', true, S::RELEASED}, {'P', true, S::JUST_PRESSED}}},
        Script{"RepeatedPressAndIdleReleaseChangeNothing",
               {{'R', true, S::RELEASED}, {'P', true, S::JUST_PRESSED}, {'P', true, S::JUST_PRESSED},
                {'U', true, S::PRESSED}, {'P', true, S::PRESSED}}}),
    [](const auto& info) { return info.param.name; });

TEST(FlxInput, PressedAndReleasedQueriesIncludeTheJustStates) {
  const S states[] = {S::JUST_RELEASED, S::RELEASED, S::PRESSED, S::JUST_PRESSED};
  // Rows: the input's state; columns: the state asked for, in the order of `states`.
  const bool expected[4][4] = {
      {true, true, false, false},
      {false, true, false, false},
      {false, false, true, false},
      {false, false, true, true},
  };
  // Drives a real input into each state.
  const std::vector<std::string> scripts = {"PUR", "", "PU", "P"};
  for (int row = 0; row < 4; ++row) {
    FlxInput input;
    // An empty script leaves the input untouched, which is the RELEASED row.
    for (const char op : scripts[static_cast<std::size_t>(row)]) {
      if (op == 'P') input.press();
      if (op == 'R') input.release();
      if (op == 'U') input.update();
    }
    // Stops at once if the script missed its state, since the row of expectations would then
    // describe the wrong one.
    ASSERT_EQ(input.current(), states[row]);
    for (int col = 0; col < 4; ++col) {
      EXPECT_EQ(input.hasState(states[col]), expected[row][col]) << "state " << row << " asked " << col;
    }
  }
}

// reset() skips JUST_RELEASED, so nothing sees a release that never happened. It also forgets the
// press made in this step, and a new press is therefore accepted without an update in between.
TEST(FlxInput, ResetReleasesAtOnceAndAcceptsAChangeInTheSameStep) {
  FlxInput input;
  input.press();
  input.reset();
  EXPECT_EQ(input.current(), S::RELEASED);
  EXPECT_FALSE(input.justReleased());
  EXPECT_TRUE(input.press());
  EXPECT_TRUE(input.justPressed());
}

}  // namespace
