/*
 * Checks how FlxObject moves, remembers contacts, resets and overlaps, by setting its public
 * fields, stepping update() at 1/60 s and comparing the result with hand-computed numbers. Each
 * test builds its own objects on the stack, so nothing carries over from one to the next. The
 * expected positions hold only if a step moves by the average of the velocities before and after
 * it.
 */
#include <gtest/gtest.h>

#include "flixel/FlxGroup.h"
#include "flixel/FlxObject.h"

namespace {

using flixel::FlxObject;

constexpr double STEP = 1.0 / 60;

void run(FlxObject& o, int steps) {
  for (int i = 0; i < steps; ++i) o.update(STEP);
}

TEST(FlxObjectTest, ConstantAccelerationFromRestCoversExactlyHalfATSquared) {
  for (const double a : {300.0, -981.0, 12.5}) {
    FlxObject o;
    // Sixty steps make one second, so x must reach a / 2 exactly. Moving by the end-of-step
    // velocity instead would give 152.5 rather than 150 for a = 300.
    o.acceleration.set(a, a / 2);
    run(o, 60);
    EXPECT_NEAR(o.x, a / 2, 1e-9) << a;
    EXPECT_NEAR(o.y, a / 4, 1e-9) << a;
    EXPECT_NEAR(o.velocity.x, a, 1e-9) << a;
  }
}

TEST(FlxObjectTest, DragSlowsOnlyAnAxisWithoutAccelerationAndStopsAtZero) {
  FlxObject o;
  o.velocity.set(100, 100);
  o.drag.set(600, 600);
  o.acceleration.set(0, 60);
  o.update(STEP);
  // Drag takes 600 / 60 = 10 off x, while y gains 60 / 60 = 1.
  EXPECT_DOUBLE_EQ(o.velocity.x, 90);
  EXPECT_DOUBLE_EQ(o.velocity.y, 101) << "accelerating: no drag";
  EXPECT_DOUBLE_EQ(o.x, 95 * STEP) << "midpoint of 100 and 90";
  run(o, 20);
  EXPECT_EQ(o.velocity.x, 0) << "drag never reverses the motion";

  o.velocity.x = -100;
  o.update(STEP);
  EXPECT_DOUBLE_EQ(o.velocity.x, -90);
}

TEST(FlxObjectTest, VelocityIsClampedToMaxVelocity) {
  FlxObject o;
  o.maxVelocity.set(50, 0);  // 0: no limit
  o.acceleration.set(6000, 6000);
  run(o, 10);
  EXPECT_DOUBLE_EQ(o.velocity.x, 50);
  EXPECT_NEAR(o.velocity.y, 1000, 1e-9);
  // The limit also applies to a velocity set by hand, without acceleration, and keeps its sign.
  o.velocity.x = -400;
  o.acceleration.x = 0;
  o.update(STEP);
  EXPECT_DOUBLE_EQ(o.velocity.x, -50);
}

TEST(FlxObjectTest, UpdateKeepsLastPositionAndRotatesContacts) {
  FlxObject o(10, 20, 8, 8);
  o.velocity.set(60, 0);
  o.touching = FlxObject::FLOOR;
  o.update(STEP);
  EXPECT_EQ(o.last, flixel::FlxPoint(10, 20));
  EXPECT_DOUBLE_EQ(o.x, 11);
  EXPECT_EQ(o.wasTouching, FlxObject::FLOOR);
  EXPECT_EQ(o.touching, FlxObject::NONE);

  o.moves = false;
  o.update(STEP);
  EXPECT_DOUBLE_EQ(o.x, 11) << "moves off";
  EXPECT_EQ(o.last, flixel::FlxPoint(11, 20));
}

TEST(FlxObjectTest, ResetRevivesAtRestAtTheNewPlace) {
  FlxObject o(1, 2, 4, 4);
  o.velocity.set(5, 5);
  o.touching = FlxObject::WALL;
  o.kill();
  o.reset(30, 40);
  EXPECT_TRUE(o.exists && o.alive);
  EXPECT_EQ(o.last, flixel::FlxPoint(30, 40));
  EXPECT_EQ(o.velocity, flixel::FlxPoint(0, 0));
  EXPECT_EQ(o.touching, FlxObject::NONE);
}

TEST(FlxObjectTest, OverlapsComparesHitboxesAndWalksGroups) {
  FlxObject a(0, 0, 10, 10);
  // Shares only the line x = 10 with a, which does not count as overlap.
  FlxObject touchingEdge(10, 0, 5, 5);
  FlxObject inside(9, 9, 5, 5);
  EXPECT_FALSE(a.overlaps(&touchingEdge));
  EXPECT_TRUE(a.overlaps(&inside));
  flixel::FlxGroup group;
  group.add(&touchingEdge);
  EXPECT_FALSE(a.overlaps(&group));
  group.add(&inside);
  EXPECT_TRUE(a.overlaps(&group));
  inside.exists = false;
  EXPECT_FALSE(a.overlaps(&group));
  EXPECT_EQ(a.getMidpoint(), flixel::FlxPoint(5, 5));
}

TEST(FlxObjectTest, SolidFollowsAllowCollisions) {
  FlxObject o;
  EXPECT_TRUE(o.solid());
  o.setSolid(false);
  EXPECT_EQ(o.allowCollisions, FlxObject::NONE);
  o.allowCollisions = FlxObject::CEILING;
  EXPECT_TRUE(o.solid());
}

}  // namespace
