/*
 * Checks the mouse from sent events to button states, world position and the drawn cursor. Moves
 * and button events take effect when the harness runs a step, which also works out the world
 * position from the camera's scroll and zoom. Movement is judged on that world position in whole
 * pixels, so a scrolling camera counts as movement too. The cursor tests draw a frame and read
 * screen pixels around the pointer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "lime/Image.h"
#include "lime/Input.h"
#include "support/Harness.h"
#include "support/InputEvents.h"
#include "support/TestNames.h"

namespace {

using flixel::FlxG;
using testsupport::Harness;
using testsupport::sendMouseButton;
using testsupport::sendMouseMove;

// Without alpha, as the harness returns its pixels, unlike the opaque 0xFF00FF00 used in the
// cursor image.
constexpr std::uint32_t GREEN = 0x00FF00;

class FlxMouseTest : public testing::Test {
 protected:
  // A 4x4 green cursor, so that it shows on the black screen.
  void loadGreenCursor(int offsetX, int offsetY) {
    h.addImage("test/cursor.png", lime::Image{4, 4, std::vector<std::uint32_t>(16, 0xFF00FF00)});
    FlxG::mouse.load("test/cursor.png", 1, offsetX, offsetY);
  }
  // Groups the three answers so that one comparison checks them all and catches a flag set at the
  // wrong time.
  struct Buttons {
    bool pressed, justPressed, justReleased;
    bool operator==(const Buttons&) const = default;
  };
  static Buttons buttons() { return {FlxG::mouse.pressed(), FlxG::mouse.justPressed(), FlxG::mouse.justReleased()}; }

  Harness h;
};

TEST_F(FlxMouseTest, LeftButtonGoesThroughTheFourStatesAndAClickInOneStepSpansTwo) {
  sendMouseButton(true);
  h.step();
  EXPECT_EQ(buttons(), (Buttons{true, true, false}));
  h.step();
  EXPECT_EQ(buttons(), (Buttons{true, false, false}));
  sendMouseButton(false);
  h.step();
  EXPECT_EQ(buttons(), (Buttons{false, false, true}));
  // Down and up arrive before the same step, yet only the down is taken there. The up waits for
  // the next step, so a fast click is never lost.
  sendMouseButton(true);
  sendMouseButton(false);
  h.step();
  EXPECT_EQ(buttons(), (Buttons{true, true, false}));
  h.step();
  EXPECT_EQ(buttons(), (Buttons{false, false, true}));
  h.step();
  EXPECT_EQ(buttons(), (Buttons{false, false, false}));
}

TEST_F(FlxMouseTest, OtherButtonsLeaveTheLeftOneAlone) {
  sendMouseButton(true, 3);
  sendMouseButton(true, 2);
  h.step();
  EXPECT_EQ(buttons(), (Buttons{false, false, false}));
}

// A pointer position, a camera setting and the world position they must give.
struct WorldCase {
  float screenX, screenY;
  double scrollX, scrollY, zoom;
  double worldX, worldY;
};

class FlxMouseWorld : public testing::TestWithParam<WorldCase> {
 protected:
  Harness h;
};

TEST_P(FlxMouseWorld, WorldPositionGoesThroughScrollAndZoomInWholePixels) {
  const WorldCase& c = GetParam();
  FlxG::camera->scroll.set(c.scrollX, c.scrollY);
  FlxG::camera->zoom = c.zoom;
  sendMouseMove(c.screenX, c.screenY);
  h.step();
  // The screen position drops its fraction: 50.7 becomes 50.
  EXPECT_EQ(FlxG::mouse.screenX, int(c.screenX));
  EXPECT_EQ(FlxG::mouse.x, c.worldX);
  EXPECT_EQ(FlxG::mouse.y, c.worldY);
}

// Zoom works about the centre of the 800x600 screen. For the fourth row, (401 - 400) / 2 + 400 +
// 10 = 410.5, which rounds down to 410. For the last row, (0 - 400) / 2 + 400 + 10 = 210 and (0 -
// 300) / 2 + 300 + 20 = 170.
INSTANTIATE_TEST_SUITE_P(Cameras, FlxMouseWorld,
                         testing::Values(WorldCase{50, 60, 0, 0, 1, 50, 60},             // plain
                                         WorldCase{50.7f, 60.2f, 100, 40, 1, 150, 100},  // scrolled
                                         WorldCase{0, 0, -10.5, 0, 1, -11, 0},           // rounds down
                                         WorldCase{401, 300, 10, 20, 2, 410, 320},       // zoomed about the centre
                                         WorldCase{0, 0, 10, 20, 2, 210, 170}),
                         [](const testing::TestParamInfo<WorldCase>& info) {
                           const WorldCase& c = info.param;
                           return testsupport::testName("Screen", c.screenX, "x", c.screenY, "_Scroll", c.scrollX, "x",
                                                        c.scrollY, "_Zoom", c.zoom);
                         });

TEST_F(FlxMouseTest, JustMovedFollowsTheWorldPositionStepByStep) {
  // The pointer's first known position must not count as a move from wherever it was assumed to
  // be.
  sendMouseMove(100, 100);
  h.step();
  EXPECT_FALSE(FlxG::mouse.justMoved()) << "the first step only finds the pointer";
  sendMouseMove(120, 100);
  h.step();
  EXPECT_TRUE(FlxG::mouse.justMoved());
  h.step();
  EXPECT_FALSE(FlxG::mouse.justMoved()) << "a still pointer";
  sendMouseMove(120.6f, 100.3f);
  h.step();
  EXPECT_FALSE(FlxG::mouse.justMoved()) << "still on the same whole pixel";
  FlxG::camera->scroll.set(5, 0);
  h.step();
  EXPECT_TRUE(FlxG::mouse.justMoved()) << "the camera scrolled under a still pointer";
  // Screen x is still 120 and the scroll adds 5.
  EXPECT_EQ(FlxG::mouse.x, 125);
  // Both moves fall into one step, so only the last counts, and it brings the pointer back to
  // world x 125.
  sendMouseMove(130, 100);
  sendMouseMove(120, 100);
  h.step();
  EXPECT_FALSE(FlxG::mouse.justMoved()) << "back where it was by the end of the step";
}

TEST_F(FlxMouseTest, TheCursorShowsAtThePointerAndTheSystemCursorStaysHidden) {
  // The offset moves the image from the pointer at 300, 200 to a top left corner of 298, 199. Its
  // 4x4 pixels therefore reach 301, 202, and 302, 203 lies just outside.
  loadGreenCursor(-2, -1);
  sendMouseMove(300, 200);
  h.frame();
  EXPECT_EQ(h.pixel(298, 199), GREEN);
  EXPECT_EQ(h.pixel(301, 202), GREEN);
  EXPECT_NE(h.pixel(302, 203), GREEN);
  EXPECT_FALSE(lime::Input::systemCursorShown());

  FlxG::mouse.visible = false;
  h.frame();
  EXPECT_NE(h.pixel(298, 199), GREEN);
  EXPECT_FALSE(lime::Input::systemCursorShown()) << "hiding ours must not bring the system's back";

  FlxG::mouse.visible = true;
  FlxG::mouse.useSystemCursor = true;
  h.frame();
  // With the system cursor in use the loaded one is not drawn, even though visible is true.
  EXPECT_NE(h.pixel(298, 199), GREEN);
  EXPECT_TRUE(lime::Input::systemCursorShown());
}

TEST_F(FlxMouseTest, ResetForgetsPositionButtonAndPendingEvents) {
  sendMouseMove(10, 20);
  sendMouseButton(true);
  h.step();
  // Still waiting when reset() is called. If it survived, the next step would put the pointer at
  // 40, 40 instead of 0.
  sendMouseMove(40, 40);
  FlxG::mouse.reset();
  h.step();
  EXPECT_EQ(FlxG::mouse.screenX, 0);
  EXPECT_EQ(FlxG::mouse.x, 0);
  EXPECT_EQ(buttons(), (Buttons{false, false, false}));
}

}  // namespace
