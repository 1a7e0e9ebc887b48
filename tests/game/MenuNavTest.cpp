// The menu navigation over pixel buttons on the real engine: keys handed to the keyboard
// manager as the platform hands them, gamepads as SDL virtual controllers.
#include "ui/MenuNav.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MenuTestSupport.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "lime/VirtualGamepad.h"
#include "support/Harness.h"
#include "support/InputEvents.h"
#include "ui/PixelButton.h"

namespace {

using flixel::FlxButtonState;
using flixel::FlxG;
using flixel::FlxKey;
using lime::GamepadButton;
using menutest::tapKey;
using testsupport::Harness;
using testsupport::sendKey;
using testsupport::sendMouseMove;
using ui::MenuNav;
using ui::PixelButton;

class MenuNavTest : public testing::Test {
 protected:
  // Puts the mouse at (1, 1), away from the buttons the tests place, and runs a step to take it
  // in, so no stray hover moves the focus. `h` is already built here because members are
  // initialised before the body.
  MenuNavTest() {
    menutest::resetControls();
    FlxG::mouse.visible = false;
    sendMouseMove(1, 1);
    h.step();
  }

  // Buttons with the given midpoints, added to the screen, then a navigation over them.
  MenuNav* makeMenu(const std::vector<std::pair<double, double>>& midpoints, bool withBack = false) {
    // Only the list is emptied; earlier buttons stay in the state, so a test that builds several
    // menus kills the old ones itself.
    buttons.clear();
    for (std::size_t i = 0; i < midpoints.size(); ++i) {
      // The button is 80 by 20 and placed by its top left corner, so the midpoint (100, 100)
      // becomes (60, 90). The callback logs the index, and one string then shows both which
      // buttons were pressed and in what order.
      auto* button = FlxG::make<PixelButton>(midpoints[i].first - 40, midpoints[i].second - 10, "Enter",
                                             [this, i] { log += "press" + std::to_string(i) + " "; });
      FlxG::state->add(button);
      buttons.push_back(button);
    }
    MenuNav* nav = FlxG::make<MenuNav>(buttons, withBack ? std::function<void()>([this] { log += "back "; })
                                                         : std::function<void()>());
    FlxG::state->add(nav);
    return nav;
  }
  // The index of every button whose focus flag is set.
  std::vector<int> focusedButtons() const {
    std::vector<int> on;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      if (buttons[i]->focused) on.push_back(int(i));
    }
    return on;
  }
  // Runs the menu's first step, which only checks for held inputs.
  void openMenu() { h.step(); }

  // Declared before `h`, so it is set up before the engine and torn down after it.
  testsupport::BackgroundGamepads background;
  Harness h;
  std::vector<PixelButton*> buttons;
  std::string log;
};

// --- Choosing by direction ----------------------------------------------------------

// Forward distance plus twice the sideways distance from the focused midpoint, among
// the buttons ahead; the lower index on a tie; no wrap.
TEST_F(MenuNavTest, DirectionsChooseTheBestScoredButtonAhead) {
  struct Move {
    // The start index, the direction and the index expected afterwards. `to` equals `from` where
    // no button qualifies.
    int from, dx, dy, to;
  };
  struct Layout {
    const char* name;
    std::vector<std::pair<double, double>> midpoints;
    std::vector<Move> moves;
  };
  // In the tie, going right from (100, 100) scores both others 100 + 2 * 50 = 200, and index 1
  // wins. In the layout after it, going down from (100, 100) leaves out (300, 100), which lies 0
  // ahead, so the choice is index 2.
  const std::vector<Layout> layouts = {
      {"level select",
       {{410, 280}, {170, 520}, {640, 520}, {410, 560}},
       {{0, 0, 1, 3},    // 280 against 720 and 700
        {3, -1, 0, 1},   // 240 + 2 * 40 = 320; (410, 280) is not ahead
        {1, 1, 0, 3},    // 320 rather than 470
        {3, 0, 1, 3},    // nothing below the lowest
        {0, 0, -1, 0},   // nothing above
        {1, -1, 0, 1}}},
      {"a tie keeps the earlier button", {{100, 100}, {200, 50}, {200, 150}}, {{0, 1, 0, 1}, {1, 0, 1, 2}}},
      {"beside is never up or down", {{100, 100}, {300, 100}, {100, 300}}, {{0, 0, 1, 2}, {0, 0, -1, 0}, {1, 0, 1, 2}}},
      {"title", {{690, 390}, {690, 430}},
       {{0, 0, 1, 1}, {1, 0, 1, 1}, {1, 0, -1, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0, -1, 0, 0}}},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    MenuNav* nav = makeMenu(layout.midpoints);
    for (const Move& m : layout.moves) {
      // Each row sets its own start, so it does not depend on where the row before it ended.
      nav->select(m.from);
      nav->move(m.dx, m.dy);
      EXPECT_EQ(nav->selected, m.to) << "from " << m.from << " by (" << m.dx << ", " << m.dy << ")";
      EXPECT_EQ(focusedButtons(), std::vector<int>{m.to});
    }
    // The next layout is built in the same state, so this menu is killed to keep it from reacting
    // alongside the new one.
    for (PixelButton* b : buttons) b->kill();
    nav->kill();
  }
}

TEST_F(MenuNavTest, ConstructionFocusesTheFirstButtonAndTakesTheHoverCallbacks) {
  MenuNav* nav = makeMenu({{100, 100}, {100, 200}});
  EXPECT_EQ(nav->selected, 0);
  EXPECT_EQ(focusedButtons(), std::vector<int>{0});
  EXPECT_TRUE(nav->waitForRelease);
  // Fires the callback by hand, with no mouse movement and no step, so only the navigation's own
  // hook on the button can change the selection.
  buttons[1]->onOver.fire();
  EXPECT_EQ(nav->selected, 1);
}

// --- Keys, the wait and one action per step ------------------------------------------

TEST_F(MenuNavTest, KeysMoveConfirmAndGoBack) {
  MenuNav* nav = makeMenu({{100, 100}, {100, 200}, {300, 200}}, true);
  openMenu();
  // Every expectation builds on the one before: the walk is 0, 1, 2, 1, 0, 1, 2, 1, 0. It has to
  // end on 0, because the confirm keys below are expected to press button 0.
  const std::vector<std::pair<FlxKey, int>> moves = {{FlxKey::DOWN, 1}, {FlxKey::D, 2}, {FlxKey::LEFT, 1},
                                                     {FlxKey::W, 0},    {FlxKey::S, 1},  {FlxKey::RIGHT, 2},
                                                     {FlxKey::A, 1},    {FlxKey::UP, 0}};
  for (const auto& [key, expected] : moves) {
    tapKey(h, key);
    EXPECT_EQ(nav->selected, expected) << int(key);
  }
  EXPECT_EQ(log, "");
  for (const FlxKey key : {FlxKey::ENTER, FlxKey::SPACE, FlxKey::ESCAPE, FlxKey::BACKSPACE}) tapKey(h, key);
  EXPECT_EQ(log, "press0 press0 back back ");
}

TEST_F(MenuNavTest, WithoutABackActionTheBackKeysDoNothing) {
  MenuNav* nav = makeMenu({{100, 100}, {100, 200}});
  openMenu();
  tapKey(h, FlxKey::ESCAPE);
  tapKey(h, FlxKey::BACKSPACE);
  EXPECT_EQ(log, "");
  EXPECT_EQ(nav->selected, 0);
}

TEST_F(MenuNavTest, TheFirstStepHandlesNothingEvenWithNothingHeld) {
  MenuNav* nav = makeMenu({{100, 100}, {100, 200}}, true);
  // Down would move the focus in a later step, but the first step passes it over. Holding a
  // direction does not prolong the wait either, so the wait ends in this same step.
  sendKey(FlxKey::DOWN, true);
  h.step();
  EXPECT_EQ(nav->selected, 0) << "the menu's first step moves nothing";
  EXPECT_FALSE(nav->waitForRelease) << "nothing confirm-like is held";
  // The press was used up by the first step, so the key has to come up before it can count as
  // pressed again.
  sendKey(FlxKey::DOWN, false);
  h.step();
  tapKey(h, FlxKey::DOWN);
  EXPECT_EQ(nav->selected, 1);
}

// Enter held from the previous screen: nothing until it is released; the release step
// only ends the wait; the next press presses the focused button.
TEST_F(MenuNavTest, InputHeldWhenTheMenuOpensWaitsForItsRelease) {
  struct Held {
    const char* name;
    FlxKey key;
  };
  for (const Held& held : {Held{"Enter", FlxKey::ENTER}, Held{"Space", FlxKey::SPACE},
                           Held{"Escape", FlxKey::ESCAPE}, Held{"Backspace", FlxKey::BACKSPACE}}) {
    SCOPED_TRACE(held.name);
    log.clear();
    // The key goes down one step before the menu exists, so the menu finds it held and not newly
    // pressed.
    sendKey(held.key, true);
    h.step();
    MenuNav* nav = makeMenu({{100, 100}, {100, 200}}, true);
    // Thirty steps pass with the key down: the release ends the wait, not a number of steps.
    h.step(30);
    // A whole tap made during the wait is dropped and not kept for later. With Enter and Space,
    // the confirm further down still presses button 0.
    tapKey(h, FlxKey::DOWN);
    EXPECT_EQ(log, "");
    EXPECT_EQ(nav->selected, 0) << "no move while the held input waits";
    sendKey(held.key, false);
    h.step();
    EXPECT_FALSE(nav->waitForRelease);
    EXPECT_EQ(log, "") << "the release step only ends the wait";
    tapKey(h, held.key);
    EXPECT_EQ(log, held.key == FlxKey::ENTER || held.key == FlxKey::SPACE ? "press0 " : "back ");
    for (PixelButton* b : buttons) b->kill();
    nav->kill();
  }
}

TEST_F(MenuNavTest, OneActionPerStepAndDirectionsComeFirst) {
  MenuNav* nav = makeMenu({{100, 100}, {100, 200}}, true);
  openMenu();
  // All three go down for the same step. The direction uses that step up, so the confirm and the
  // back action are not carried out.
  sendKey(FlxKey::DOWN, true);
  sendKey(FlxKey::ENTER, true);
  sendKey(FlxKey::ESCAPE, true);
  h.step();
  EXPECT_EQ(nav->selected, 1);
  EXPECT_EQ(log, "") << "only the focus moves";
  // A step with everything released separates the two halves. The ignored Enter and Escape are not
  // made up for later, and the focus stays on 1, which is why the next confirm logs press1.
  sendKey(FlxKey::DOWN, false);
  sendKey(FlxKey::ENTER, false);
  sendKey(FlxKey::ESCAPE, false);
  h.step();
  sendKey(FlxKey::SPACE, true);
  sendKey(FlxKey::BACKSPACE, true);
  h.step();
  EXPECT_EQ(log, "press1 ") << "confirm before back";
}

TEST_F(MenuNavTest, ConfirmPressesTheFocusedButtonWhereverTheMouseIs) {
  makeMenu({{100, 100}, {100, 200}});
  openMenu();
  // The mouse rests on button 0 while Down takes the focus to button 1. A mouse that does not move
  // must not pull the focus back before Enter.
  menutest::pointAt(*buttons[0]);
  h.step();
  tapKey(h, FlxKey::DOWN);
  tapKey(h, FlxKey::ENTER);
  EXPECT_EQ(log, "press1 ");
}

// --- The mouse ----------------------------------------------------------------------

TEST_F(MenuNavTest, HoveringAButtonFocusesItAndTheOldOneFollowsTheMouseRules) {
  MenuNav* nav = makeMenu({{100, 100}, {100, 200}, {100, 300}});
  openMenu();
  // Highlighted through the focus alone, since the mouse is still at (1, 1).
  EXPECT_EQ(buttons[0]->status(), FlxButtonState::HIGHLIGHT);
  menutest::pointAt(*buttons[2]);
  h.step();
  EXPECT_EQ(nav->selected, 2);
  EXPECT_EQ(focusedButtons(), std::vector<int>{2});
  // The focus changed during the last step; another step lets button 0 settle into the status its
  // cleared flag calls for.
  h.step();
  EXPECT_EQ(buttons[0]->status(), FlxButtonState::NORMAL) << "no longer focused, mouse elsewhere";
  tapKey(h, FlxKey::UP);
  EXPECT_EQ(nav->selected, 1) << "the keys go on from the hovered button";
  h.step();
  // Two buttons can be highlighted at once, one through the mouse and one through the focus, so a
  // highlight alone does not tell which is selected.
  EXPECT_EQ(buttons[2]->status(), FlxButtonState::HIGHLIGHT) << "still under the mouse";
  EXPECT_EQ(buttons[1]->status(), FlxButtonState::HIGHLIGHT);
}

// --- The gamepad --------------------------------------------------------------------

TEST_F(MenuNavTest, GamepadDpadStickAConfirmAndBBack) {
  lime::VirtualGamepad pad;
  ASSERT_TRUE(pad.attached());
  // The engine gets a step to take in the new device before the active gamepads are counted.
  h.step();
  ASSERT_EQ(FlxG::gamepads.numActiveGamepads(), 1);
  MenuNav* nav = makeMenu({{100, 100}, {100, 200}, {300, 200}}, true);
  openMenu();
  // The gamepad's counterpart of tapKey. The step after the release is needed so that the same
  // button can count as newly pressed next time.
  const auto tap = [&](GamepadButton button) {
    pad.setButton(button, true);
    h.step();
    pad.setButton(button, false);
    h.step();
  };
  tap(GamepadButton::DPAD_DOWN);
  EXPECT_EQ(nav->selected, 1);
  tap(GamepadButton::DPAD_RIGHT);
  EXPECT_EQ(nav->selected, 2);
  tap(GamepadButton::DPAD_LEFT);
  EXPECT_EQ(nav->selected, 1);
  // Minus one on the vertical axis is up. The stick returns to 0 before the buttons are tried, so
  // no direction competes with them.
  pad.setAxis(lime::GamepadAxis::LEFT_Y, -1);
  h.step();
  pad.setAxis(lime::GamepadAxis::LEFT_Y, 0);
  h.step();
  EXPECT_EQ(nav->selected, 0) << "the left stick pushed up";
  // A and START each confirm, B goes back, and X leaves nothing in the log.
  tap(GamepadButton::A);
  tap(GamepadButton::START);
  tap(GamepadButton::B);
  tap(GamepadButton::X);
  EXPECT_EQ(log, "press0 press0 back ");
}

TEST_F(MenuNavTest, AGamepadButtonHeldWhenTheMenuOpensWaitsForItsRelease) {
  lime::VirtualGamepad pad;
  ASSERT_TRUE(pad.attached());
  h.step();
  // The press is taken in by a step before the menu is built, so the menu finds the button already
  // held.
  pad.setButton(GamepadButton::A, true);
  h.step();
  makeMenu({{100, 100}}, true);
  h.step(10);
  EXPECT_EQ(log, "");
  // The release ends the wait without pressing anything, so the log at the end holds one entry,
  // from the fresh press.
  pad.setButton(GamepadButton::A, false);
  h.step(2);
  pad.setButton(GamepadButton::A, true);
  h.step();
  EXPECT_EQ(log, "press0 ");
}

// --- No buttons, bad indices --------------------------------------------------------

TEST_F(MenuNavTest, AnEmptyMenuSelectsNothingAndDoesNothing) {
  MenuNav* nav = makeMenu({}, true);
  EXPECT_EQ(nav->selected, -1);
  // No index is valid in an empty list, so direct calls must leave the -1 for no selection in
  // place.
  nav->select(0);
  nav->move(0, 1);
  EXPECT_EQ(nav->selected, -1);
  h.step(2);
  for (const FlxKey key : {FlxKey::DOWN, FlxKey::ENTER, FlxKey::ESCAPE}) tapKey(h, key);
  EXPECT_EQ(log, "") << "not even the back action";
  EXPECT_TRUE(nav->waitForRelease) << "an empty menu never looks at the input";
}

TEST_F(MenuNavTest, SelectOutsideTheListIsIgnored) {
  MenuNav* nav = makeMenu({{100, 100}, {100, 200}});
  nav->select(1);
  // One below the range, one just past the two buttons and one far past them. Starting at 1 shows
  // that a bad index does not fall back to the first button.
  for (int bad : {-1, 2, 50}) {
    nav->select(bad);
    EXPECT_EQ(nav->selected, 1) << bad;
    EXPECT_EQ(focusedButtons(), std::vector<int>{1});
  }
}

}  // namespace
