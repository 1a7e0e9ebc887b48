/*
 * Checks how a camera's scroll answers to a followed target, to zoom and to scroll bounds. Most
 * tests place a target or a scroll, call update() for one sixtieth of a second and read back the
 * scroll or the world-to-screen mapping. No game runs: the camera is a plain fixture member with a
 * view of 800 x 600, so the middle of the view is (400, 300). Tables of cases run on one camera,
 * so where the scroll is not set afresh a row starts from what the row before left.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"

namespace {

using flixel::FlxCamera;
using flixel::FlxCameraFollowStyle;
using flixel::FlxObject;
using flixel::FlxPoint;

constexpr double STEP = 1.0 / 60;

class FlxCameraTest : public ::testing::Test {
 protected:
  // One test writes FlxG::worldBounds, which outlives the fixture, so the engine's shared state is
  // reset after each test.
  void TearDown() override { flixel::FlxG::reset(); }
  FlxCamera camera{0, 0, 800, 600};
};

TEST_F(FlxCameraTest, LockOnHoldsTheTargetAtTheCentreRaisedByAQuarterOfItsHeight) {
  FlxObject target(1000, 500, 20, 40);
  camera.follow(&target, FlxCameraFollowStyle::LOCKON);
  // The moves add up. The first is zero, so the lock must already hold after the very first
  // update; the midpoint then sits at y 300 - 10 = 290 each time.
  for (const FlxPoint move : {FlxPoint(0, 0), FlxPoint(37, -12), FlxPoint(-500, 900)}) {
    target.x += move.x;
    target.y += move.y;
    camera.update(STEP);
    const FlxPoint mid = camera.worldToScreen(target.getMidpoint());
    EXPECT_DOUBLE_EQ(mid.x, 400) << move.x;
    EXPECT_DOUBLE_EQ(mid.y, 300 - 40 * 0.25) << move.y;
  }
}

TEST_F(FlxCameraTest, NoDeadZoneCentresTheMidpoint) {
  FlxObject target(1000, 500, 20, 40);
  camera.follow(&target, FlxCameraFollowStyle::NO_DEAD_ZONE);
  // The midpoint is (1010, 520), so one update has to bring the scroll to (610, 220).
  camera.update(STEP);
  EXPECT_EQ(camera.worldToScreen(target.getMidpoint()), FlxPoint(400, 300));
}

TEST_F(FlxCameraTest, PlatformerMovesOnlyWhenTheTargetLeavesItsDeadZone) {
  // Dead zone: 100 x 200 at (350, 150) in the view.
  FlxObject target(400, 250, 10, 10);
  camera.follow(&target, FlxCameraFollowStyle::PLATFORMER);
  ASSERT_TRUE(camera.deadzone.has_value());
  EXPECT_EQ(*camera.deadzone, flixel::FlxRect(350, 150, 100, 200));
  struct Case {
    FlxPoint position;
    FlxPoint scroll;
  };
  // Order matters, as each row starts from the scroll of the one before. In the fourth row the
  // target is back inside and the scroll keeps its 5. In the last, the target's top is at 100 - 15
  // = 85 in the view, 65 above the zone, so the scroll goes from 15 to -50.
  const std::vector<Case> cases = {
      {{400, 250}, {0, 0}},     // inside: no move
      {{440, 340}, {0, 0}},     // right and bottom edges on the zone's edges
      {{445, 250}, {5, 0}},     // past the right edge by 5
      {{420, 250}, {5, 0}},     // back inside: the camera stays
      {{340, 250}, {-10, 0}},   // past the left edge (scroll 5 - 15)
      {{340, 355}, {-10, 15}},  // past the bottom edge
      {{340, 100}, {-10, -50}}, // past the top edge
  };
  for (const Case& c : cases) {
    target.setPosition(c.position.x, c.position.y);
    camera.update(STEP);
    EXPECT_NEAR(camera.scroll.x, c.scroll.x, 1e-9) << c.position.x << "," << c.position.y;
    EXPECT_NEAR(camera.scroll.y, c.scroll.y, 1e-9) << c.position.x << "," << c.position.y;
  }
}

TEST_F(FlxCameraTest, LerpCoversItsShareOfTheRemainingDistancePerSixtiethOfASecond) {
  FlxObject target(0, 0, 0, 0);
  camera.follow(&target, FlxCameraFollowStyle::NO_DEAD_ZONE, 0.25);
  target.setPosition(500, 400);  // settles at scroll (100, 100)
  // A quarter of 100 is 25; the next step adds a quarter of the remaining 75, giving 43.75.
  camera.update(STEP);
  EXPECT_NEAR(camera.scroll.x, 25, 1e-9);
  camera.update(STEP);
  EXPECT_NEAR(camera.scroll.x, 43.75, 1e-9);

  FlxCamera longStep(0, 0, 800, 600);
  longStep.follow(&target, FlxCameraFollowStyle::NO_DEAD_ZONE, 0.25);
  // Two steps leave 0.75 * 0.75 = 0.5625 of the way, so a double step must cover 43.75 and not 2 *
  // 25 = 50.
  longStep.update(2 * STEP);
  EXPECT_NEAR(longStep.scroll.y, 43.75, 1e-9) << "one double step covers what two steps do";

  FlxCamera eager(0, 0, 800, 600);
  eager.follow(&target, FlxCameraFollowStyle::NO_DEAD_ZONE, 3);
  eager.update(STEP);
  EXPECT_EQ(eager.scroll, FlxPoint(100, 100)) << "a lerp above 1 counts as 1";
}

TEST_F(FlxCameraTest, ZoomScalesTheViewAboutItsCentre) {
  camera.scroll.set(200, 100);
  camera.zoom = 1.8;
  EXPECT_EQ(camera.worldToScreen({600, 400}), FlxPoint(600 - 200, 400 - 100)) << "the view centre stays";
  const FlxPoint corner = camera.worldToScreen({200, 100});
  // The corner lies 400 left of the view's centre, and zoom stretches that to 720, which puts it
  // at x -320, outside the screen.
  EXPECT_NEAR(corner.x, 400 - 400 * 1.8, 1e-9);
  EXPECT_NEAR(corner.y, 300 - 300 * 1.8, 1e-9);
  EXPECT_NEAR(camera.viewWidth(), 800 / 1.8, 1e-9);
  EXPECT_NEAR(camera.viewLeft(), 200 + 400 - 400 / 1.8, 1e-9);
  const FlxPoint back = camera.screenToWorld(corner);
  EXPECT_NEAR(back.x, 200, 1e-9);
  EXPECT_NEAR(back.y, 100, 1e-9);
}

TEST_F(FlxCameraTest, ScrollStaysInsideTheBoundsAllowingForZoom) {
  struct Case {
    double zoom;
    FlxPoint wanted;
    FlxPoint expected;
  };
  const std::vector<Case> cases = {
      {1, {-50, 2000}, {0, 600}},      // max y = 1200 - 600
      {1, {300, 200}, {300, 200}},     // inside
      {2, {-500, -500}, {-200, -150}}, // view left/top on the bounds (margins 200, 150)
      {2, {5000, 5000}, {1000, 750}},  // 1600 - 800 + 200, 1200 - 600 + 150
  };
  camera.setScrollBounds(0, 1600, 0, 1200);
  for (const Case& c : cases) {
    camera.zoom = c.zoom;
    // Assigned directly, so a scroll outside the bounds is brought back by the update that
    // follows.
    camera.scroll = c.wanted;
    camera.update(STEP);
    EXPECT_EQ(camera.scroll, c.expected) << c.zoom << ": " << c.wanted.x << "," << c.wanted.y;
  }
  camera.zoom = 2;
  camera.scroll.set(-500, -500);
  camera.update(STEP);
  EXPECT_DOUBLE_EQ(camera.viewLeft(), 0);
  EXPECT_DOUBLE_EQ(camera.viewTop(), 0);
}

TEST_F(FlxCameraTest, BoundsNarrowerThanTheViewKeepTheMinimumSide) {
  // The bounds are 400 wide and the view 800, so the largest scroll would be 500 - 800 = -300,
  // below the smallest, 100; the smallest wins. The y axis has no bounds, so -1000 stays.
  camera.setScrollBounds(100, 500, std::nullopt, std::nullopt);
  camera.scroll.set(300, -1000);
  camera.update(STEP);
  EXPECT_EQ(camera.scroll, FlxPoint(100, -1000));
}

TEST_F(FlxCameraTest, BoundsRectCanSetTheWorldBounds) {
  camera.setScrollBoundsRect(0, 0, 2000, 1000);
  EXPECT_EQ(flixel::FlxG::worldBounds, flixel::FlxRect());
  camera.setScrollBoundsRect(-5, 0, 2000, 1000, true);
  EXPECT_EQ(flixel::FlxG::worldBounds, flixel::FlxRect(-5, 0, 2000, 1000));
  // The right bound is x plus width, -5 + 2000, not the width alone.
  EXPECT_EQ(camera.maxScrollX, std::optional<double>(1995));
}

TEST_F(FlxCameraTest, FollowingStartsFromAScrollMovedByHand) {
  FlxObject target(400, 250, 10, 10);
  camera.follow(&target, FlxCameraFollowStyle::PLATFORMER);
  camera.update(STEP);
  camera.scroll.set(30, 0);  // target now at view x 370: inside the zone
  camera.update(STEP);
  EXPECT_EQ(camera.scroll, FlxPoint(30, 0));
}

TEST_F(FlxCameraTest, ScreenByScreenJumpsAWholeView) {
  FlxObject target(100, 100, 10, 10);
  camera.follow(&target, FlxCameraFollowStyle::SCREEN_BY_SCREEN);
  camera.update(STEP);
  EXPECT_EQ(camera.scroll, FlxPoint(0, 0));
  // The target is now in the second column and second row of 800 x 600 screens. Moving back to x
  // 700 below changes the column only.
  target.setPosition(850, 650);
  camera.update(STEP);
  EXPECT_EQ(camera.scroll, FlxPoint(800, 600));
  target.setPosition(700, 650);
  camera.update(STEP);
  EXPECT_EQ(camera.scroll, FlxPoint(0, 600));
}

TEST_F(FlxCameraTest, FocusOnCentresAPoint) {
  // Takes effect without an update: half the view is subtracted, 1000 - 400 and 1000 - 300.
  camera.focusOn({1000, 1000});
  EXPECT_EQ(camera.scroll, FlxPoint(600, 700));
}

}  // namespace
