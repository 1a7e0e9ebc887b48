// The HUD: its pieces and their order on the screen, the name and arrow count of every
// bow and of the drone, the highlighted tile, the crosshair, the places it keeps in the
// view (from the camera's scroll of the moment), and the size-2 texts as drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "EnemyScreen.h"
#include "flixel/FlxBitmapText.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxCameraFollowStyle.h"
#include "flixel/FlxG.h"
#include "flixel/FlxKey.h"
#include "flixel/FlxObject.h"
#include "support/Harness.h"
#include "support/InputEvents.h"
#include "tovrel/ArrowUi.h"
#include "tovrel/Bow.h"
#include "tovrel/Controls.h"
#include "tovrel/Drone.h"
#include "tovrel/Player.h"
#include "tovrel/Sword.h"
#include "ui/PixelText.h"

namespace {

using enemytest::EnemyScreen;
using enemytest::FLOOR_Y;
using flixel::FlxG;
using flixel::FlxKey;
using testsupport::Harness;
using tovrel::ArrowUi;
using tovrel::Controls;
using tovrel::Player;

class ArrowUiTest : public ::testing::Test {
 protected:
  // A screen with the player standing on the floor at x 600 and the HUD as the last
  // member. `setup` runs before the player is made.
  EnemyScreen& start(const EnemyScreen::Setup& setup = nullptr) {
    h.switchTo(enemytest::enemyScreen([setup](EnemyScreen& s) {
      if (setup) setup(s);
      s.addJim<Player>(600, FLOOR_Y - 30);
    }));
    screen = h.state<EnemyScreen>();
    return *screen;
  }
  Player& jim() const { return *static_cast<Player*>(screen->jim); }
  ArrowUi& hud() const { return *screen->hud; }
  void tap(FlxKey key) {
    testsupport::sendKey(key, true);
    h.step();
    testsupport::sendKey(key, false);
    h.step();
  }
  std::vector<double> alphas() const {
    std::vector<double> a;
    for (const flixel::FlxSprite* tile : hud().bowTiles) a.push_back(tile->alpha);
    return a;
  }

  Harness h;
  enemytest::PlayerInput input;
  EnemyScreen* screen = nullptr;
};

// Made invisible at (0, 0), the HUD adds the two texts, the hidden crosshair and the four
// tiles to the screen in that order, and resets the highlight to tile 0.
TEST_F(ArrowUiTest, IsMadeWithItsPiecesInOrderAndResetsTheHighlight) {
  start([](EnemyScreen&) { ArrowUi::currentBow = 3; });
  ArrowUi& u = hud();
  EXPECT_EQ(ArrowUi::currentBow, 0);
  EXPECT_FALSE(u.visible);
  EXPECT_TRUE(u.active);
  EXPECT_EQ(u.jimPointer, &jim());
  const auto& m = screen->members;
  const auto at = [&m](const flixel::FlxBasic* o) { return std::find(m.begin(), m.end(), o) - m.begin(); };
  std::vector<const flixel::FlxBasic*> order = {u.bowText, u.ammoText, u.crosshair};
  for (const flixel::FlxSprite* tile : u.bowTiles) order.push_back(tile);
  order.push_back(&u);
  for (std::size_t i = 1; i < order.size(); ++i) EXPECT_EQ(at(order[i]), at(order[i - 1]) + 1) << i;
  EXPECT_GT(at(u.bowText), at(screen->arrows)) << "above the arrow pool";
  EXPECT_FALSE(u.crosshair->visible);
  EXPECT_EQ(u.crosshair->frameWidth, 15);
  for (const flixel::FlxSprite* tile : u.bowTiles) EXPECT_EQ(tile->frameWidth, 40);
  EXPECT_EQ(u.bowText->scale.x, 2);
  EXPECT_EQ(u.ammoText->scale.y, 2);
}

struct Shown {
  FlxKey key;
  int index;
  const char* name;
  const char* ammo;
};

class ArrowUiBows : public ArrowUiTest, public ::testing::WithParamInterface<Shown> {};

// The name of the bow in hand and its arrows, in the step the player picks it; its tile
// at full opacity, the others at 0.6.
TEST_P(ArrowUiBows, ShowsTheHeldBowsNameArrowsAndTile) {
  const Shown c = GetParam();
  start();
  testsupport::sendKey(c.key, true);
  h.step();
  EXPECT_EQ(hud().bowText->text(), c.name);
  EXPECT_EQ(hud().ammoText->text(), c.ammo);
  std::vector<double> expected(4, ArrowUi::DIM_ALPHA);
  expected[static_cast<std::size_t>(c.index)] = 1;
  EXPECT_EQ(alphas(), expected);
}

INSTANTIATE_TEST_SUITE_P(Bows, ArrowUiBows,
                         testing::Values(Shown{FlxKey::ONE, 0, "Bow", "Arrows: 1000"},
                                         Shown{FlxKey::TWO, 1, "Bow Triple", "Arrows: 20"},
                                         Shown{FlxKey::THREE, 2, "Bowtomatic", "Arrows: 50"},
                                         Shown{FlxKey::FOUR, 3, "Shotbow", "Arrows: 10"}),
                         [](const testing::TestParamInfo<Shown>& i) { return "Bow" + std::to_string(i.param.index); });

// While the drone is out the name stays the held bow's and the count is the drone's:
// one arrow, then none once it has shot.
TEST_F(ArrowUiTest, WithTheDroneOutItCountsTheDronesArrow) {
  start();
  tap(FlxKey::F);
  ASSERT_NE(jim().getDrone(), nullptr);
  EXPECT_EQ(hud().bowText->text(), "Bow");
  EXPECT_EQ(hud().ammoText->text(), "Arrows: 1");
  testsupport::sendMouseButton(true);
  h.step(30);
  testsupport::sendMouseButton(false);
  h.step();
  EXPECT_EQ(hud().ammoText->text(), "Arrows: 0");
  EXPECT_EQ(hud().bowText->text(), "Bow");
}

// An index outside 0..3 highlights no tile; the next index in range is shown again.
TEST_F(ArrowUiTest, AnIndexOutsideTheTilesHighlightsNone) {
  start();
  for (const int index : {4, -1, 1000}) {
    ArrowUi::setBow(index);
    h.step();
    EXPECT_EQ(alphas(), std::vector<double>(4, ArrowUi::DIM_ALPHA)) << index;
  }
  ArrowUi::setBow(2);
  EXPECT_EQ(alphas(), std::vector<double>(4, ArrowUi::DIM_ALPHA)) << "applied at the next update";
  h.step();
  EXPECT_EQ(alphas(), (std::vector<double>{0.6, 0.6, 1, 0.6}));
}

// Held in the hand, an arm that is not a bow shows its own name and no arrows.
TEST_F(ArrowUiTest, AnArmThatIsNotABowShowsItsNameAndNoArrows) {
  start();
  jim().pickupArm(screen->make<tovrel::Sword>());
  h.step();
  EXPECT_EQ(hud().bowText->text(), "Sword");
  EXPECT_EQ(hud().ammoText->text(), "Arrows: 0");
}

// A HUD made for no player is logged and keeps its texts empty, its tiles still in place.
TEST_F(ArrowUiTest, AHudWithNoPlayerShowsNoTexts) {
  start();
  auto* lone = screen->make<ArrowUi>(nullptr);
  screen->add(lone);
  h.step(2);
  EXPECT_EQ(lone->bowText->text(), "");
  EXPECT_EQ(lone->ammoText->text(), "");
  EXPECT_EQ(lone->bowTiles[3]->x, 160);
  EXPECT_EQ(hud().bowText->text(), "Bow") << "the player's HUD is unaffected";
}

// The crosshair is shown only while the aim comes from a stick, and is centred on the
// aim point even while hidden.
TEST_F(ArrowUiTest, TheCrosshairShowsForStickAimAndAlwaysFollowsTheAim) {
  start();
  testsupport::sendMouseMove(300, 200);
  h.step();
  const flixel::FlxSprite& c = *hud().crosshair;
  EXPECT_FALSE(c.visible);
  EXPECT_EQ(c.x, 300 - 7.5);
  EXPECT_EQ(c.y, 200 - 7.5);
  Controls::gamepadAim = true;
  Controls::aimAngle = 0;
  h.step();
  EXPECT_TRUE(c.visible);
  EXPECT_DOUBLE_EQ(Controls::aim.x - Controls::AIM_DISTANCE, jim().getArm()->x + jim().getArm()->width / 2);
  EXPECT_DOUBLE_EQ(c.x, Controls::aim.x - 7.5);
  EXPECT_DOUBLE_EQ(c.y, Controls::aim.y - 7.5);
  testsupport::sendMouseMove(100, 100);
  h.step();
  EXPECT_FALSE(c.visible) << "the mouse takes the aim back";
  EXPECT_EQ(c.x, 100 - 7.5);
}

// The pieces sit at fixed offsets from the camera's scroll as it is when the HUD updates:
// the camera moves after the screen, so a scrolling view is trailed by one step.
TEST_F(ArrowUiTest, KeepsItsPlaceFromTheScrollOfTheMoment) {
  start();
  flixel::FlxCamera& camera = *FlxG::camera;
  camera.setScrollBounds(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  camera.scroll.set(120, 40);
  h.step();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(hud().bowTiles[static_cast<std::size_t>(i)]->x, 130 + 50 * i);
    EXPECT_EQ(hud().bowTiles[static_cast<std::size_t>(i)]->y, 50);
  }
  EXPECT_EQ(hud().bowText->x, 130);
  EXPECT_EQ(hud().bowText->y, 102);
  EXPECT_EQ(hud().ammoText->x, 130);
  EXPECT_EQ(hud().ammoText->y, 120);

  auto* mover = screen->make<flixel::FlxObject>(400, 300, 10, 10);
  screen->add(mover);
  mover->velocity.set(240, -120);
  camera.follow(mover, flixel::FlxCameraFollowStyle::LOCKON, 1);
  h.step();
  for (int i = 0; i < 20; ++i) {
    const flixel::FlxPoint before = camera.scroll;
    h.step();
    ASSERT_NE(camera.scroll, before) << "the view scrolls";
    EXPECT_EQ(hud().bowTiles[0]->x, before.x + 10) << "step " << i;
    EXPECT_EQ(hud().bowTiles[0]->y, before.y + 10);
    EXPECT_EQ(hud().ammoText->y, before.y + 80);
  }
}

// A size-2 text is the size-1 text with every font pixel drawn as a 2 x 2 block.
TEST_F(ArrowUiTest, ItsTextsAreDrawnAtTwiceTheFontsSize) {
  constexpr int REF_X = 400;
  constexpr int REF_Y = 300;
  start([](EnemyScreen& s) { s.add(ui::PixelText::create("Arrows: 1000", REF_X, REF_Y, 1)); });
  // The follower bird, made where the player was made (0, 0), flies over to it first.
  h.step(120);
  h.frame();
  ASSERT_EQ(hud().ammoText->text(), "Arrows: 1000");
  // 12 glyphs of 5 x 7 on a 6-pixel advance.
  constexpr int W = 12 * 6 - 1;
  constexpr int H = 7;
  EXPECT_EQ(hud().ammoText->width, 2 * W);
  EXPECT_EQ(hud().ammoText->height, 2 * H);
  int lit = 0;
  for (int j = -1; j <= H; ++j) {
    for (int i = -1; i <= W; ++i) {
      const std::uint32_t font = h.pixel(REF_X + i, REF_Y + j);
      lit += font == 0xFFFFFF;
      for (int b = 0; b < 2; ++b) {
        for (int a = 0; a < 2; ++a) {
          ASSERT_EQ(h.pixel(10 + 2 * i + a, 80 + 2 * j + b), font) << "font pixel " << i << "," << j;
        }
      }
    }
  }
  EXPECT_GT(lit, 60) << "the text is drawn in white";
}

}  // namespace
