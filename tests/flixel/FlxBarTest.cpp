#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "flixel/FlxBar.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxState.h"
#include "support/Harness.h"
#include "support/TestNames.h"

namespace {

using flixel::FlxBar;
using flixel::FlxBarFillDirection;
using flixel::FlxG;
using flixel::FlxObject;
using testsupport::Harness;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A bar as a character makes it: 26 x 4, bound to the parent's health.
FlxBar* barOf(FlxObject& parent, double min, double max, double x = 0, double y = 0) {
  return FlxG::make<FlxBar>(x, y, FlxBarFillDirection::LEFT_TO_RIGHT, 26, 4, &parent, &FlxObject::health, min,
                            max, false);
}

struct Fill {
  double value, min, max, share;
};

class FlxBarFillTest : public ::testing::TestWithParam<Fill> {
 protected:
  void TearDown() override { FlxG::reset(); }
};

// The fill is clamped to the range: a drone's 1000 health on the untouched range 0..1
// shows full, a dead character's negative health shows empty, an empty range is
// full at or above its one value; a value that is not a number shows empty.
TEST_P(FlxBarFillTest, ShareOfTheRangeIsClamped) {
  const Fill c = GetParam();
  FlxObject parent;
  parent.health = c.value;
  FlxBar* bar = barOf(parent, c.min, c.max);
  EXPECT_DOUBLE_EQ(bar->fillShare(), c.share);
}

INSTANTIATE_TEST_SUITE_P(Values, FlxBarFillTest,
                         ::testing::Values(Fill{0.5, 0, 1, 0.5}, Fill{1000, 0, 1, 1}, Fill{-40, 0, 100, 0},
                                           Fill{75, 0, 100, 0.75}, Fill{100, 0, 100, 1}, Fill{0, 0, 100, 0},
                                           Fill{-3, -5, 5, 0.2}, Fill{7, 7, 7, 1}, Fill{8, 7, 7, 1},
                                           Fill{6, 7, 7, 0}, Fill{NaN, 0, 100, 0}),
                         [](const auto& info) {
                           const Fill& c = info.param;
                           if (std::isnan(c.value)) return std::string("NotANumber");
                           return testsupport::testName("Value", c.value, "_Range", c.min, "_", c.max);
                         });

TEST(FlxBar, ReadsTheBoundValueOnItsOwnUpdateOnly) {
  FlxObject parent;
  parent.health = 80;
  FlxBar* bar = barOf(parent, 0, 100);
  EXPECT_EQ(bar->value, 80);
  parent.health = 30;
  EXPECT_EQ(bar->value, 80) << "the bar reads the value when it updates, not when the value changes";
  bar->update(1.0 / 60);
  EXPECT_EQ(bar->value, 30);
  EXPECT_DOUBLE_EQ(bar->fillShare(), 0.3);
  FlxG::reset();
}

TEST(FlxBar, SetRangeRereadsAndSwapsAReversedRange) {
  FlxObject parent;
  parent.health = 1;
  FlxBar* bar = barOf(parent, 0, 1);
  parent.health = 250;
  bar->setRange(0, 500);
  EXPECT_EQ(bar->value, 250);
  EXPECT_DOUBLE_EQ(bar->fillShare(), 0.5);
  bar->setRange(100, 0);
  EXPECT_EQ(bar->min, 0);
  EXPECT_EQ(bar->max, 100);
  FlxG::reset();
}

TEST(FlxBar, OriginIsTheCentreAndSizeIsTheBars) {
  FlxObject parent;
  FlxBar* bar = barOf(parent, 0, 1, 12, 34);
  EXPECT_EQ(bar->x, 12);
  EXPECT_EQ(bar->y, 34);
  EXPECT_EQ(bar->width, 26);
  EXPECT_EQ(bar->height, 4);
  EXPECT_EQ(bar->origin.x, 13);
  EXPECT_EQ(bar->origin.y, 2);
  FlxG::reset();
}

TEST(FlxBar, AnUnboundBarShowsTheValueSetByHand) {
  FlxBar* bar = FlxG::make<FlxBar>(0, 0, FlxBarFillDirection::LEFT_TO_RIGHT, 10, 2, nullptr, nullptr, 0, 10);
  bar->value = 4;
  bar->update(1.0 / 60);
  EXPECT_EQ(bar->value, 4);
  EXPECT_DOUBLE_EQ(bar->fillShare(), 0.4);
  FlxG::reset();
}

// Drawn on a running screen: the fill from the left, the back over the rest, nothing
// when killed, shown again when revived, and no picture made for it.
class BarScreen : public flixel::FlxState {
 public:
  void create() override {
    bgColor = 0xFFFFFFFF;
    parent = make<FlxObject>();
    parent->health = 25;
    bar = make<FlxBar>(100, 200, FlxBarFillDirection::LEFT_TO_RIGHT, 40, 4, parent, &FlxObject::health, 0, 100);
    add(bar);
  }
  FlxObject* parent = nullptr;
  FlxBar* bar = nullptr;
};

TEST(FlxBarDraw, FillAndBackAreTwoRectanglesWithoutAPicture) {
  Harness h([] { return std::make_unique<BarScreen>(); });
  auto* screen = h.state<BarScreen>();
  ASSERT_NE(screen, nullptr);
  h.frame();
  const std::uint32_t fill = FlxBar::FILLED_COLOR & 0xFFFFFF;
  const std::uint32_t back = FlxBar::EMPTY_COLOR & 0xFFFFFF;
  // A quarter of 40 pixels filled: columns 100..109, the back from 110 to 139.
  for (int row = 200; row < 204; ++row) {
    EXPECT_EQ(h.pixel(100, row), fill);
    EXPECT_EQ(h.pixel(109, row), fill);
    EXPECT_EQ(h.pixel(110, row), back);
    EXPECT_EQ(h.pixel(139, row), back);
  }
  EXPECT_EQ(h.pixel(140, 201), 0xFFFFFFu);
  EXPECT_EQ(h.pixel(120, 204), 0xFFFFFFu);
  EXPECT_EQ(screen->bar->graphic(), nullptr) << "a bar draws rectangles; it loads no picture";

  screen->parent->health = -10;
  h.frame();
  EXPECT_EQ(h.pixel(100, 201), back) << "below the range the bar is empty";

  screen->bar->kill();
  h.frame();
  EXPECT_EQ(h.pixel(100, 201), 0xFFFFFFu);
  EXPECT_EQ(h.pixel(120, 201), 0xFFFFFFu);

  screen->parent->health = 100;
  screen->bar->revive();
  h.frame();
  EXPECT_EQ(h.pixel(100, 201), fill);
  EXPECT_EQ(h.pixel(139, 201), fill);
}

}  // namespace
