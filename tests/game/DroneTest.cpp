// The drone on the real engine: flight from the arrow keys, braking, stowing and
// deploying, and the bow it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flixel/FlxBar.h"
#include "flixel/FlxG.h"
#include "flixel/FlxKey.h"
#include "game/Arena.h"
#include "support/InputEvents.h"
#include "tovrel/Arm.h"
#include "tovrel/Bow.h"
#include "tovrel/BowBasic.h"
#include "tovrel/Drone.h"
#include "tovrel/WinPointer.h"

namespace {

using arena::Arena;
using arena::Dummy;
using flixel::FlxG;
using flixel::FlxKey;
using flixel::FlxPoint;
using testsupport::sendKey;
using tovrel::Drone;

// Puts a drone holding a basic bow into an arena without a player, where a dummy 200 pixels to its
// left takes the player's place. The dummy is made first because the drone receives it on
// construction and its pointer aims at it. Tests set keys with hold() and then step the arena, so
// the drone reads them through the engine's real input.
class DroneTest : public testing::Test, public arena::ArenaTest {
 protected:
  void SetUp() override {
    Arena& a = start(arena::withoutPlayer());
    jim = a.make<Dummy>(100, 100);
    drone = FlxG::make<Drone>(300, 200, jim);
    bow = FlxG::make<tovrel::BowBasic>(1000, 2.5, 100, tovrel::Team::PLAYER, 1);
    drone->pickupArm(bow);
    a.add(drone);
  }
  // Holds exactly `keys` of the arrow keys for the next step.
  void hold(const std::vector<FlxKey>& keys) {
    // Keys missing from the list get an explicit release, so nothing from an earlier hold() stays
    // down and hold({}) lets go of all four.
    for (FlxKey k : {FlxKey::LEFT, FlxKey::RIGHT, FlxKey::UP, FlxKey::DOWN}) {
      sendKey(k, std::find(keys.begin(), keys.end(), k) != keys.end());
    }
  }

  Dummy* jim = nullptr;
  Drone* drone = nullptr;
  tovrel::BowBasic* bow = nullptr;
};

TEST_F(DroneTest, IsMadeFlyingAndFull) {
  EXPECT_EQ(drone->health, 1000);
  EXPECT_EQ(drone->acceleration.y, 0) << "no gravity";
  EXPECT_EQ(drone->frameWidth, 16);
  EXPECT_EQ(drone->frameHeight, 16);
  EXPECT_EQ(drone->animation.name(), "idle");
  ASSERT_NE(drone->dronePointer, nullptr);
  EXPECT_EQ(drone->dronePointer->spriteToPoint, jim) << "it points at the player";
  EXPECT_EQ(drone->dronePointer->player, drone) << "it circles the drone";
  EXPECT_TRUE(drone->dronePointer->visible);
  EXPECT_TRUE(arena()->contains(drone->dronePointer));
  EXPECT_EQ(drone->getBow(), bow);
  h.step();
  EXPECT_DOUBLE_EQ(drone->healthBar->fillShare(), 1) << "health 1000 shows a full bar";
}

// One row of the flight table: the keys and motion before a single step, and what that step must
// leave. The velocity after it mostly equals the starting one, because a newly set acceleration
// moves the drone only from the next step on; it differs just where the drone stops a slow drift
// outright.
struct FlightCase {
  std::string name;
  std::vector<FlxKey> keys;
  FlxPoint velocity;       // at the start of the step
  double scaleX;           // at the start of the step
  FlxPoint acceleration;   // expected after the step
  FlxPoint velocityAfter;  // expected after the step
  std::string animation;
  double scaleXAfter;
};

class DroneFlight : public DroneTest, public testing::WithParamInterface<FlightCase> {};

TEST_P(DroneFlight, OneStepSetsTheAccelerationFacingAndAnimation) {
  const FlightCase& c = GetParam();
  drone->velocity = c.velocity;
  // Cleared so that the step's own motion leaves the starting velocity alone; otherwise a leftover
  // acceleration would blur the expected values.
  drone->acceleration.set(0, 0);
  drone->scale.x = c.scaleX;
  hold(c.keys);
  h.step();
  EXPECT_NEAR(drone->acceleration.x, c.acceleration.x, 1e-9);
  EXPECT_NEAR(drone->acceleration.y, c.acceleration.y, 1e-9);
  EXPECT_NEAR(drone->velocity.x, c.velocityAfter.x, 1e-9);
  EXPECT_NEAR(drone->velocity.y, c.velocityAfter.y, 1e-9);
  EXPECT_EQ(drone->animation.name(), c.animation);
  EXPECT_EQ(drone->scale.x, c.scaleXAfter);
}

using K = FlxKey;
// Along a held direction the push is 10 * (200 - speed that way), never below 0: left at +100
// gives -10 * (200 + 100) = -3000, and right at 250 gives 0 rather than a brake. An axis without a
// key brakes at 2 * (200 + speed), so 100 gives -600, and below 5 its velocity becomes 0. Right
// wins over left and down over up. Down shows the glide even with a side key, and scale.x changes
// only with a side key: 1 for left, -1 for right.
INSTANTIATE_TEST_SUITE_P(
    Keys, DroneFlight,
    testing::Values(
        FlightCase{"NoKeyAtRestStaysIdle", {}, {0, 0}, 1, {0, 0}, {0, 0}, "idle", 1},
        FlightCase{"LeftFromRest", {K::LEFT}, {0, 0}, -1, {-2000, 0}, {0, 0}, "fly", 1},
        FlightCase{"RightFromRest", {K::RIGHT}, {0, 0}, 1, {2000, 0}, {0, 0}, "fly", -1},
        FlightCase{"UpFromRest", {K::UP}, {0, 0}, 1, {0, -2000}, {0, 0}, "fly", 1},
        FlightCase{"DownFromRestGlides", {K::DOWN}, {0, 0}, 1, {0, 2000}, {0, 0}, "glide", 1},
        FlightCase{"LeftAndRightGoRight", {K::LEFT, K::RIGHT}, {0, 0}, 1, {2000, 0}, {0, 0}, "fly", -1},
        FlightCase{"UpAndDownGoDownGliding", {K::UP, K::DOWN}, {0, 0}, 1, {0, 2000}, {0, 0}, "glide", 1},
        FlightCase{"LeftAndDownShowTheGlide", {K::LEFT, K::DOWN}, {0, 0}, -1, {-2000, 2000}, {0, 0}, "glide", 1},
        FlightCase{"LeftAgainstARightwardMotion", {K::LEFT}, {100, 0}, 1, {-3000, 0}, {100, 0}, "fly", 1},
        FlightCase{"LeftAtTopSpeedIsNoBrake", {K::LEFT}, {-200, 0}, 1, {0, 0}, {-200, 0}, "fly", 1},
        FlightCase{"RightPastTopSpeedIsNoBrake", {K::RIGHT}, {250, 0}, -1, {0, 0}, {250, 0}, "fly", -1},
        FlightCase{"UpAtTopSpeedIsNoBrake", {K::UP}, {0, -200}, 1, {0, 0}, {0, -200}, "fly", 1},
        FlightCase{"DownAtTopSpeedIsNoBrake", {K::DOWN}, {0, 200}, 1, {0, 0}, {0, 200}, "glide", 1},
        FlightCase{"LeftAloneBrakesTheVerticalMotion", {K::LEFT}, {0, 50}, 1, {-2000, -500}, {0, 50}, "fly", 1},
        FlightCase{"UpAloneStopsASlowSideDrift", {K::UP}, {3, 0}, 1, {0, -2000}, {0, 0}, "fly", 1},
        FlightCase{"NoKeyBrakesBothAxes", {}, {100, -100}, 1, {-600, 600}, {100, -100}, "idle", 1},
        FlightCase{"NoKeyAtFiveStillBrakes", {}, {5, -5}, 1, {-410, 410}, {5, -5}, "idle", 1},
        FlightCase{"NoKeyBelowFiveStopsDead", {}, {4.9, -4.9}, -1, {0, 0}, {0, 0}, "idle", -1}),
    [](const auto& info) { return info.param.name; });

TEST_F(DroneTest, BrakesToRestAndHangsInTheAir) {
  hold({K::RIGHT, K::DOWN});
  h.step(120);
  EXPECT_GT(drone->velocity.x, 190);
  EXPECT_GT(drone->velocity.y, 190);
  EXPECT_LE(drone->velocity.x, 200) << "the push fades out at the top speed";
  hold({});
  // Waiting for exactly 0 works because the drone zeroes speeds below 5. Braking alone does not
  // fade near rest: at 5 it still takes about 7 off per step, which would carry the speed past 0,
  // but too little to jump the whole range from -5 to 5.
  const int stopped = stepUntil([&] { return drone->velocity.x == 0 && drone->velocity.y == 0; }, 120);
  ASSERT_GT(stopped, 0) << "never came to rest";
  // Braking at 2 x (200 + v) from 200: v = 400 e^(-2t) - 200, zero after ln 2 / 2 s (21 steps).
  EXPECT_GE(stopped, 18);
  // The range leaves room for the cut-off below 5 and for motion in whole steps, both of which
  // shift the stop slightly from the smooth formula.
  EXPECT_LE(stopped, 26);
  EXPECT_EQ(drone->acceleration.x, 0);
  EXPECT_EQ(drone->acceleration.y, 0);
  EXPECT_EQ(drone->animation.name(), "idle");
  const FlxPoint rest(drone->x, drone->y);
  h.step(60);
  EXPECT_EQ(drone->x, rest.x);
  EXPECT_EQ(drone->y, rest.y) << "a drone at rest never falls";
}

TEST_F(DroneTest, TheBowFollowsTheDrone) {
  hold({K::LEFT, K::UP});
  h.step(30);
  // The exact offset also shows that the bow is placed after the drone's move in the same step; at
  // this speed, near 200 on each axis, a bow one step behind would be about 3 pixels off.
  EXPECT_DOUBLE_EQ(bow->x, drone->x - 10) << "the basic bow's own offset";
  EXPECT_DOUBLE_EQ(bow->y, drone->y - 5);
}

TEST_F(DroneTest, KillStowsItWithItsPartsAndDeployBringsItBackAtRest) {
  hold({K::RIGHT, K::UP});
  h.step(20);
  // Released before the kill so that no key pushes the drone once it is deployed. No step follows,
  // so it is stowed at nearly full speed, which deploy() then has to clear.
  hold({});
  drone->kill();
  EXPECT_FALSE(drone->alive);
  EXPECT_FALSE(drone->exists);
  EXPECT_FALSE(drone->dronePointer->exists);
  EXPECT_FALSE(bow->exists);
  EXPECT_FALSE(drone->healthBar->exists);
  EXPECT_FALSE(drone->bloodEmitter->exists);
  EXPECT_TRUE(arena()->contains(drone)) << "a stowed drone stays on the screen";
  const FlxPoint stowedAt(drone->x, drone->y);
  // The drone still had its speed when killed, so even one update in these ten steps would move
  // it.
  h.step(10);
  EXPECT_EQ(drone->x, stowedAt.x) << "a stowed drone is not updated";

  drone->deploy(40, 50);
  EXPECT_TRUE(drone->alive);
  EXPECT_TRUE(drone->exists);
  EXPECT_EQ(drone->x, 40);
  EXPECT_EQ(drone->y, 50);
  EXPECT_EQ(drone->velocity, FlxPoint(0, 0));
  EXPECT_EQ(drone->acceleration, FlxPoint(0, 0));
  EXPECT_TRUE(drone->dronePointer->exists);
  EXPECT_TRUE(drone->dronePointer->visible);
  EXPECT_TRUE(bow->exists);
  EXPECT_TRUE(bow->alive);
  EXPECT_TRUE(drone->healthBar->exists);
  EXPECT_FALSE(drone->bloodEmitter->exists) << "the blood emitter waits for a hit";
  h.step(60);
  EXPECT_EQ(drone->x, 40);
  EXPECT_EQ(drone->y, 50) << "a fresh drone stands still until a key is pressed";
}

TEST_F(DroneTest, GetBowIsNullForAnArmThatIsNoBow) {
  // Takes the place of the bow from SetUp. The drone carries an arm of either kind, so code that
  // calls getBow() has to expect null even while getArm() returns something.
  drone->pickupArm(FlxG::make<tovrel::Arm>());
  EXPECT_EQ(drone->getBow(), nullptr);
  h.step();
  EXPECT_EQ(drone->getArm()->x, drone->x) << "a plain arm still follows";
}

}  // namespace
