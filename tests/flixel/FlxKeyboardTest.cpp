/*
 * Follows keyboard events from sending to the states that game code reads. Sent events wait until
 * the harness runs a step, and a key changes at most once per step, so a quick tap spreads over
 * several steps. The parameterised suite checks this timing for one key. The other tests cover the
 * query lists, modifier keys, codes out of range, and disabling and reset.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "flixel/FlxG.h"
#include "flixel/FlxKey.h"
#include "support/Harness.h"
#include "support/InputEvents.h"

namespace {

using flixel::FlxG;
using flixel::FlxKey;
using S = flixel::FlxInputState;
using testsupport::Harness;
using testsupport::sendKey;

// Key events before each step ("d" down, "u" up, "r" an auto-repeat down) and the
// state of the key after that step.
struct KeySteps {
  std::string name;
  std::vector<std::string> events;
  std::vector<S> states;
};

// The harness is a member, so each row gets a new one and no key stays down from the row before.
class FlxKeyboardSteps : public testing::TestWithParam<KeySteps> {
 protected:
  Harness h;
};

TEST_P(FlxKeyboardSteps, KeyStatesAdvanceOncePerStep) {
  const KeySteps& row = GetParam();
  // The two lists run in parallel, one entry per step.
  ASSERT_EQ(row.events.size(), row.states.size());
  for (std::size_t step = 0; step < row.events.size(); ++step) {
    // Both 'd' and 'r' send a key down; 'r' also sets the repeat flag.
    for (const char e : row.events[step]) sendKey(FlxKey::A, e != 'u', e == 'r');
    h.step();
    for (const S state : {S::JUST_RELEASED, S::RELEASED, S::PRESSED, S::JUST_PRESSED}) {
      // Asking for PRESSED also matches JUST_PRESSED, and asking for RELEASED also matches
      // JUST_RELEASED, but not the other way round. All four questions are asked so that wrong
      // extra matches show up too.
      const bool expected = state == row.states[step] || (state == S::PRESSED && row.states[step] == S::JUST_PRESSED) ||
                            (state == S::RELEASED && row.states[step] == S::JUST_RELEASED);
      EXPECT_EQ(FlxG::keys.checkStatus(FlxKey::A, state), expected) << "step " << step << " state " << int(state);
    }
  }
}

// With "dud" the first step takes only the down, the second the up and the third the second down,
// although no further events arrive. In the last row the final "r" comes with the key up and must
// not press it.
INSTANTIATE_TEST_SUITE_P(
    Events, FlxKeyboardSteps,
    testing::Values(
        KeySteps{"PressHoldRelease", {"d", "", "", "u", ""},
                 {S::JUST_PRESSED, S::PRESSED, S::PRESSED, S::JUST_RELEASED, S::RELEASED}},
        KeySteps{"TapWithinOneStepIsSeenInTwo", {"du", "", ""}, {S::JUST_PRESSED, S::JUST_RELEASED, S::RELEASED}},
        KeySteps{"DownUpDownEndsPressed", {"dud", "", ""}, {S::JUST_PRESSED, S::JUST_RELEASED, S::JUST_PRESSED}},
        KeySteps{"AutoRepeatIsIgnored", {"d", "rr", "u", "r"}, {S::JUST_PRESSED, S::PRESSED, S::JUST_RELEASED, S::RELEASED}}),
    [](const auto& info) { return info.param.name; });

class FlxKeyboardTest : public testing::Test {
 protected:
  Harness h;
};

// Goes through press, hold and release of one key, reading the lists through ANY, check() and the
// call operator. The second key, never sent, shows that the lists do not answer for the wrong key.
TEST_F(FlxKeyboardTest, ListsReadEachStateAndAnyHoldsOnlyInItsStep) {
  EXPECT_FALSE(FlxG::keys.justPressed.ANY);
  sendKey(FlxKey::ONE, true);
  h.step();
  EXPECT_TRUE(FlxG::keys.justPressed.ANY);
  EXPECT_TRUE(FlxG::keys.justPressed.check(FlxKey::ONE));
  EXPECT_TRUE(FlxG::keys.pressed(FlxKey::ONE));
  EXPECT_FALSE(FlxG::keys.justPressed(FlxKey::TWO));
  EXPECT_TRUE(FlxG::keys.released(FlxKey::TWO));
  h.step();
  EXPECT_FALSE(FlxG::keys.justPressed.ANY) << "a held key is not just pressed";
  EXPECT_TRUE(FlxG::keys.pressed.ANY);
  sendKey(FlxKey::ONE, false);
  h.step();
  EXPECT_TRUE(FlxG::keys.justReleased.ANY);
  EXPECT_TRUE(FlxG::keys.justReleased(FlxKey::ONE));
  EXPECT_FALSE(FlxG::keys.pressed.ANY);
}

TEST_F(FlxKeyboardTest, CheckKeyArrayStateIsTrueWhenAnyListedKeyIsInTheState) {
  sendKey(FlxKey::SPACE, true);
  h.step();
  // An empty list has no key that could match, so the answer is false.
  const std::array<FlxKey, 0> none{};
  const std::array others{FlxKey::ENTER, FlxKey::ESCAPE};
  const std::array withSpace{FlxKey::ENTER, FlxKey::SPACE};
  const std::array any{FlxKey::ANY};
  const std::array noKey{FlxKey::NONE};
  EXPECT_FALSE(FlxG::keys.checkKeyArrayState(none, S::PRESSED));
  EXPECT_FALSE(FlxG::keys.checkKeyArrayState(others, S::PRESSED));
  EXPECT_TRUE(FlxG::keys.checkKeyArrayState(withSpace, S::PRESSED));
  EXPECT_TRUE(FlxG::keys.checkKeyArrayState(withSpace, S::JUST_PRESSED));
  EXPECT_FALSE(FlxG::keys.checkKeyArrayState(withSpace, S::JUST_RELEASED));
  // ANY in a list matches because SPACE is down, while NONE matches nothing even then.
  EXPECT_TRUE(FlxG::keys.checkKeyArrayState(any, S::PRESSED));
  EXPECT_FALSE(FlxG::keys.checkKeyArrayState(noKey, S::PRESSED));
  EXPECT_TRUE(FlxG::keys.anyJustPressed(withSpace));
  EXPECT_FALSE(FlxG::keys.anyJustReleased(withSpace));
}

TEST_F(FlxKeyboardTest, EitherHandsModifierCountsAsTheOneKey) {
  // These raw codes are fed straight to handleEvent, because the test is about how they map onto
  // the one SHIFT and the one CONTROL key.
  constexpr int RIGHT_SHIFT = 229;
  constexpr int RIGHT_CONTROL = 228;
  lime::Event event;
  event.type = lime::Event::Type::KeyDown;
  for (const int code : {RIGHT_SHIFT, RIGHT_CONTROL}) {
    event.code = code;
    FlxG::keys.handleEvent(event);
  }
  h.step();
  EXPECT_TRUE(FlxG::keys.pressed(FlxKey::SHIFT));
  EXPECT_TRUE(FlxG::keys.pressed(FlxKey::CONTROL));
  EXPECT_FALSE(FlxG::keys.pressed(FlxKey::ALT));
}

TEST_F(FlxKeyboardTest, CodesThatAreNoKeyAreIgnored) {
  lime::Event event;
  event.type = lime::Event::Type::KeyDown;
  // One code below the range, the first one past its end, and one far beyond. None may reach a key
  // slot, and the query further down must likewise answer false for a key out of range.
  for (const int code : {-7, flixel::FlxKeyboard::KEY_SLOTS, 100000}) {
    event.code = code;
    FlxG::keys.handleEvent(event);
  }
  h.step();
  EXPECT_FALSE(FlxG::keys.pressed.ANY);
  EXPECT_FALSE(FlxG::keys.pressed(static_cast<FlxKey>(100000)));
}

TEST_F(FlxKeyboardTest, DisabledKeyboardIgnoresEventsAndResetReleasesEverything) {
  FlxG::keys.enabled = false;
  sendKey(FlxKey::Z, true);
  h.step();
  EXPECT_FALSE(FlxG::keys.pressed(FlxKey::Z));
  FlxG::keys.enabled = true;
  // The key is sent again because the press made while the keyboard was disabled had no effect.
  sendKey(FlxKey::Z, true);
  h.step();
  ASSERT_TRUE(FlxG::keys.pressed(FlxKey::Z));
  // No step runs before the reset, so X is still waiting while Z is already held. Both must be
  // gone afterwards, without any key up being sent.
  sendKey(FlxKey::X, true);
  FlxG::keys.reset();
  h.step();
  EXPECT_FALSE(FlxG::keys.pressed.ANY) << "pending events go with the reset";
}

}  // namespace
