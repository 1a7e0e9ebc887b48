// A virtual controller's life as the application's events report it, and the system cursor.
#include <gtest/gtest.h>

#include <vector>

#include "lime/Application.h"
#include "lime/Input.h"
#include "lime/ScopedEnv.h"
#include "lime/VirtualGamepad.h"

namespace {

using lime::Event;
using lime::GamepadAxis;
using lime::GamepadButton;
using testing_support::ScopedEnv;

// Opens a hidden window and records the gamepad events that the application hands to its
// listeners. Nothing arrives by itself: a test changes the pad, then polls to see what that
// produced.
class GamepadEventsTest : public testing::Test {
 protected:
  GamepadEventsTest() {
    app.createWindow({{"width", 40}, {"height", 30}, {"hidden", true}});
    app.onEvent.push_back([this](const Event& e) {
      // Relies on the order of the enumeration, where the gamepad types tested here do not come
      // before GamepadAdded.
      if (e.type >= Event::Type::GamepadAdded) events.push_back(e);
    });
  }
  // The gamepad events of the next poll.
  std::vector<Event> poll() {
    // Drops what earlier polls recorded, so the result holds this poll's events alone.
    events.clear();
    app.pollEvents();
    return events;
  }

  // Declared before the application so that it is set when SDL starts. Without it SDL holds back
  // gamepad events, since a hidden window has no focus.
  ScopedEnv background{"SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1"};
  lime::Application app;
  std::vector<Event> events;
};

TEST_F(GamepadEventsTest, ArrivalButtonsAxesAndRemovalCarryTheInstanceAndValues) {
  lime::VirtualGamepad pad;
  ASSERT_TRUE(pad.attached());
  std::vector<Event> got = poll();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, Event::Type::GamepadAdded);
  EXPECT_EQ(got[0].instance, pad.instance());
  EXPECT_EQ(app.openGamepads(), std::vector<int>{pad.instance()});

  pad.setButton(GamepadButton::START, true);
  got = poll();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, Event::Type::GamepadButtonDown);
  EXPECT_EQ(got[0].code, int(GamepadButton::START));
  EXPECT_EQ(got[0].instance, pad.instance());

  struct AxisCase {
    GamepadAxis axis;
    double value;
  };
  for (const AxisCase c : {AxisCase{GamepadAxis::LEFT_X, -1}, AxisCase{GamepadAxis::RIGHT_Y, 0.5},
                           AxisCase{GamepadAxis::RIGHT_TRIGGER, 1}, AxisCase{GamepadAxis::LEFT_TRIGGER, 0.25}}) {
    pad.setAxis(c.axis, c.value);
    got = poll();
    ASSERT_EQ(got.size(), 1u) << int(c.axis);
    EXPECT_EQ(got[0].type, Event::Type::GamepadAxis);
    EXPECT_EQ(got[0].code, int(c.axis));
    // Axis values travel as 16-bit integers, so 0.5 becomes about 16383.5 / 32767 and cannot come
    // back exactly; the tolerance is two steps.
    EXPECT_NEAR(got[0].value, c.value, 2.0 / 32767) << int(c.axis);
  }

  pad.detach();
  got = poll();
  ASSERT_FALSE(got.empty());
  // START is still held and the axes are off their rest positions, so other events may come first.
  // Only the last one has to be the removal.
  EXPECT_EQ(got.back().type, Event::Type::GamepadRemoved);
  EXPECT_EQ(got.back().instance, pad.instance());
  EXPECT_TRUE(app.openGamepads().empty());
}

TEST(Input, TheSystemCursorShowsAndHidesOnRequest) {
  lime::Application app;
  app.createWindow({{"width", 40}, {"height", 30}, {"hidden", true}});
  EXPECT_TRUE(lime::Input::systemCursorShown());
  lime::Input::showSystemCursor(false);
  EXPECT_FALSE(lime::Input::systemCursorShown());
  // Shows the cursor again, which also proves that hiding can be undone.
  lime::Input::showSystemCursor(true);
  EXPECT_TRUE(lime::Input::systemCursorShown());
}

}  // namespace
