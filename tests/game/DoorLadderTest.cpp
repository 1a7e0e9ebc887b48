/*
 * Checks a swinging door and a ladder on a running engine. A push sets the door's speed to a
 * thousandth of its value, but only while scale.x lies strictly between -0.6 and 0.6. Each update
 * adds the speed to the position, divides the speed by 1.02 and sets scale.x to sin(position) +
 * 0.2. The tests call these steps directly or let the harness run them on a door added to the
 * state. An unusable height must end in a vertical scale of 0 and a log line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>

#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "openfl/BitmapData.h"
#include "support/Harness.h"
#include "tovrel/Door.h"
#include "tovrel/Ladder.h"

namespace {

using flixel::FlxG;
using testsupport::Harness;
using tovrel::Door;

constexpr double FRAME = 1.0 / 60;

class DoorTest : public ::testing::Test {
 protected:
  void SetUp() override { FlxG::mouse.visible = false; }

  Door* addDoor(double x = 100, double y = 200, double height = 96) {
    auto* door = FlxG::make<Door>(x, y, height);
    FlxG::state->add(door);
    return door;
  }

  Harness h;
};

TEST_F(DoorTest, ANewDoorIsThinScaledToItsHeightAndStaysAtRest) {
  Door* door = addDoor(100, 200, 96);
  EXPECT_EQ(door->doorSpeed, 0);
  EXPECT_EQ(door->doorPosition, 0);
  EXPECT_FALSE(door->open);
  EXPECT_EQ(door->scale.x, 0.2);
  EXPECT_EQ(door->scale.y, 2.0) << "96 px from a 48 px picture";
  EXPECT_EQ(door->origin.x, 0);
  EXPECT_EQ(door->origin.y, 0);
  EXPECT_TRUE(door->immovable);
  // The hitbox is the picture's own box, not the scaled one.
  EXPECT_EQ(door->width, 16);
  EXPECT_EQ(door->height, 48);
  h.step(120);
  EXPECT_EQ(door->doorSpeed, 0);
  EXPECT_EQ(door->doorPosition, 0);
  EXPECT_EQ(door->scale.x, 0.2);
  EXPECT_EQ(door->x, 100);
  EXPECT_EQ(door->y, 200);
}

TEST_F(DoorTest, PushesCountOnlyStrictlyInsideTheWindow) {
  struct Case {
    double scaleX;
    bool pushed;
  };
  for (const Case c : {Case{0.6, false}, Case{-0.6, false}, Case{0.59, true}, Case{-0.59, true}, Case{0.2, true},
                       Case{0.61, false}, Case{1.2, false}, Case{-0.8, false}, Case{0, true}}) {
    SCOPED_TRACE(c.scaleX);
    Door* door = addDoor();
    // A marker speed that no push here yields: if it survives, the push was refused. No update
    // runs before the check, since it would recompute scale.x from the position.
    door->doorSpeed = 0.007;
    door->scale.x = c.scaleX;
    door->hitDoor(300);
    EXPECT_DOUBLE_EQ(door->doorSpeed, c.pushed ? 0.3 : 0.007);
  }
}

TEST_F(DoorTest, OneSwingStepAfterAPush) {
  Door* door = addDoor();
  door->hitDoor(300);
  EXPECT_DOUBLE_EQ(door->doorSpeed, 0.3);
  door->update(FRAME);
  EXPECT_DOUBLE_EQ(door->doorPosition, 0.3);
  EXPECT_DOUBLE_EQ(door->doorSpeed, 0.3 / 1.02);
  // The width uses the position already moved in this update: sin(0.3) + 0.2 is about 0.496, still
  // inside the window for another push.
  EXPECT_DOUBLE_EQ(door->scale.x, std::sin(0.3) + 0.2);
  // The step is per frame: a longer elapsed time moves it no further.
  door->update(1.0);
  EXPECT_DOUBLE_EQ(door->doorPosition, 0.3 + 0.3 / 1.02);
}

TEST_F(DoorTest, ALaterPushReplacesTheSpeed) {
  Door* door = addDoor();
  door->hitDoor(-150);
  door->hitDoor(100);
  EXPECT_DOUBLE_EQ(door->doorSpeed, 0.1);
}

TEST_F(DoorTest, AFreeSwingTurnsFiftyOneTimesThePushAndNeverSwingsBack) {
  struct Case {
    double push;
  };
  for (const Case c : {Case{200}, Case{-200}, Case{37}}) {
    SCOPED_TRACE(c.push);
    Door* door = addDoor();
    door->hitDoor(c.push);
    h.step(3000);
    // The speeds form a geometric series, v * (1 + 1/1.02 + 1/1.02^2 + ...) = 51v, so a push of
    // 200 ends at 0.2 * 51 = 10.2 radians. After 3000 steps the remainder is far below the
    // tolerance.
    EXPECT_NEAR(door->doorPosition, 51 * c.push / 1000, 1e-9);
    EXPECT_NEAR(door->scale.x, std::sin(51 * c.push / 1000) + 0.2, 1e-9);
    EXPECT_NE(door->scale.x, 0.2);
  }
}

TEST_F(DoorTest, ADoorAtRestOutsideTheWindowCannotBePushed) {
  // 51 * speed = pi / 2: the door stops wide open at scale.x 1.2.
  Door* door = addDoor();
  door->hitDoor(1000 * (std::numbers::pi / 2) / 51);
  h.step(3000);
  ASSERT_NEAR(door->scale.x, 1.2, 1e-9);
  const double position = door->doorPosition;
  door->hitDoor(500);
  h.step(60);
  // Exact equality holds because the speed left after 3000 steps is too small to change the stored
  // position, while an accepted push would add 0.5 in its first step.
  EXPECT_EQ(door->doorPosition, position);
}

TEST_F(DoorTest, StandingStillInsideTheWindowStopsTheDoor) {
  Door* door = addDoor();
  door->hitDoor(100);
  h.step(3);
  // Three steps turn it 0.1 + 0.098 + 0.096 = 0.294, so scale.x is about 0.49; outside the window
  // the zero push would be ignored.
  ASSERT_LT(std::abs(door->scale.x), 0.6);
  const double position = door->doorPosition;
  door->hitDoor(0);
  h.step(30);
  EXPECT_EQ(door->doorPosition, position);
  EXPECT_EQ(door->doorSpeed, 0);
}

TEST_F(DoorTest, ABadHeightGivesAFlatDoorAndALogLine) {
  struct Case {
    double height;
    const char* text;
  };
  for (const Case c : {Case{0.0, "0"}, Case{-48.0, "-48"}, Case{std::numeric_limits<double>::quiet_NaN(), "nan"},
                       Case{std::numeric_limits<double>::infinity(), "inf"}}) {
    SCOPED_TRACE(c.text);
    // The capture has to start before the door is made, since making it writes the log line.
    testing::internal::CaptureStdout();
    Door* door = addDoor(10, 20, c.height);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log, std::string("source/tovrel/Door:24: Door at 10,20 has height ") + c.text +
                       " and picture height 48; it is not drawn\n");
    EXPECT_EQ(door->scale.y, 0);
    door->hitDoor(300);
    h.frame();
    EXPECT_TRUE(std::isfinite(door->scale.x));
    EXPECT_TRUE(std::isfinite(door->doorPosition));
  }
}

TEST_F(DoorTest, APictureWithoutHeightDividesByNothing) {
  // An empty picture in the cache under the door's path stands for a broken asset.
  FlxG::bitmap.add(std::make_shared<openfl::BitmapData>(0, 0), false, "assets/images/door.png");
  testing::internal::CaptureStdout();
  // Dividing 96 by 0 would give infinity; the door must end as it does for a bad height.
  Door* door = addDoor(10, 20, 96);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("source/tovrel/Door:24:"), std::string::npos) << log;
  EXPECT_EQ(door->scale.y, 0);
  EXPECT_FALSE(std::isnan(door->scale.y));
  h.frame();
}

TEST(LadderTest, ALadderIsItsRectangleAndNothingElse) {
  Harness h;
  auto* ladder = FlxG::make<tovrel::Ladder>(32, 64, 16, 128);
  EXPECT_EQ(ladder->x, 32);
  EXPECT_EQ(ladder->y, 64);
  EXPECT_EQ(ladder->width, 16);
  EXPECT_EQ(ladder->height, 128);
  EXPECT_EQ(ladder->graphic(), nullptr) << "no picture is loaded";
  // Making an object does not put it in the state; that takes a separate add, as in addDoor.
  EXPECT_FALSE(FlxG::state->contains(ladder));
}

}  // namespace
