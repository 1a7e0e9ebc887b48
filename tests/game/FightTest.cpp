// A fight on a small screen with a wall tile map, the player and a target: every bow
// drawn and released with the mouse, arrows that stick in the target or stop on the
// map, a level that restarts again and again with the fight still running, and a
// picture of it all.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlayState.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxKey.h"
#include "game/Arena.h"
#include "lime/Image.h"
#include "tovrel/Bow.h"
#include "tovrel/Character.h"
#include "tovrel/Drone.h"
#include "tovrel/Player.h"

namespace {

using arena::Arena;
using flixel::FlxG;
using flixel::FlxKey;
using flixel::FlxPoint;
using testsupport::Harness;
using tovrel::Bow;
using tovrel::Player;

constexpr double STAND = arena::FLOOR_Y - 30;  // y of a 30-pixel body on the floor

arena::Setup duel() {
  arena::Setup setup;
  setup.player = FlxPoint(100, STAND);
  setup.target = FlxPoint(250, STAND);
  return setup;
}

class FightTest : public testing::Test, public arena::ArenaTest {};

struct BowCase {
  std::string name;
  FlxKey key;
  double holdSeconds;  // long enough for a full charge
  int arrowsPerVolley;
  bool firesByItself;  // the automatic bow shoots at every full charge while held
};

class FightWithEachBow : public FightTest, public testing::WithParamInterface<BowCase> {};

TEST_P(FightWithEachBow, ArrowsLeaveOnReleaseStickInTheTargetOrStopOnTheMap) {
  const BowCase& c = GetParam();
  Arena& a = start(duel());
  h.step(3);
  tap(c.key);
  Bow* bow = dynamic_cast<Bow*>(a.player->getArm());
  ASSERT_NE(bow, nullptr);
  const int ammo = bow->getAmmo();
  aimAt(258, 556);  // the target's middle, a little high
  fireDown();
  play(c.holdSeconds);
  if (!c.firesByItself) {
    EXPECT_EQ(a.shot(), 0) << "nothing leaves before the release";
    EXPECT_EQ(bow->power, bow->maxPower);
    EXPECT_TRUE(bow->trailEmitter->emitting) << "a full charge sparkles";
  }
  fireUp();
  EXPECT_FALSE(bow->charging);
  EXPECT_FALSE(bow->trailEmitter->emitting);
  play(2);

  const int volleys = ammo - bow->getAmmo();
  if (c.firesByItself) {
    EXPECT_GE(volleys, 6) << "a shot every 13 steps for 1.5 s, and one at the release";
  } else {
    EXPECT_EQ(volleys, 1);
  }
  const int fired = volleys * c.arrowsPerVolley;
  EXPECT_EQ(a.flying(), 0) << "every arrow has hit something within two seconds";
  EXPECT_GE(a.hits, 1) << "at least one arrow hit the target";
  EXPECT_EQ(a.fading() + a.hits, fired) << "an arrow either sticks or stops on the map";
  EXPECT_EQ(a.wallHits, a.fading());
  EXPECT_LT(a.target->health, arena::Dummy::HEALTH);
  ASSERT_EQ(static_cast<int>(a.stuck.size()), a.hits);
  for (const tovrel::StuckArrow* s : a.stuck) {
    EXPECT_TRUE(s->exists);
    EXPECT_EQ(s->parent, a.target);
    EXPECT_DOUBLE_EQ(s->x, a.target->x + s->offsetX) << "the stuck arrow rides on the target";
  }
  for (const tovrel::Arrow* arrow : a.arrows->members) {
    if (!arrow->exists) continue;
    EXPECT_FALSE(arrow->alive);
    EXPECT_EQ(arrow->velocity, FlxPoint(0, 0)) << "a fading arrow lies still";
  }
}

INSTANTIATE_TEST_SUITE_P(Bows, FightWithEachBow,
                         testing::Values(BowCase{"Basic", FlxKey::ONE, 3.2, 1, false},
                                         BowCase{"Triple", FlxKey::TWO, 5.2, 3, false},
                                         BowCase{"Automatic", FlxKey::THREE, 1.5, 1, true},
                                         BowCase{"Shotgun", FlxKey::FOUR, 9.2, 10, false}),
                         [](const auto& info) { return info.param.name; });

// Ten deaths in mid-fight, each followed by a fresh screen: arrows in flight, fading
// on the map and stuck in the target, blood in the air, the drone out (odd rounds) or
// the automatic bow drawn (even rounds) while fire is held. The sanitised build checks
// that nothing reaches freed memory on the way.
TEST_F(FightTest, TheLevelRestartsTenTimesWithTheFightRunning) {
  PlayState::levelOn = 1;
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    Arena& a = start(duel());
    h.step(3);
    tap(FlxKey::THREE);
    aimAt(round % 3 == 0 ? 700 : 258, 400 + 20 * round);
    fireDown();
    play(1);
    const bool droneOut = round % 2 == 1;
    if (droneOut) {
      tap(FlxKey::F);
      ASSERT_NE(a.player->getDrone(), nullptr);
      fireUp();
      fireDown();  // now drawing the drone's bow
      play(0.3);
      ASSERT_TRUE(a.player->getDrone()->getBow()->charging);
    }
    ASSERT_GT(a.shot(), 0);
    press(FlxKey::K);
    ASSERT_TRUE(a.player->dead);
    testsupport::sendKey(FlxKey::K, false);
    const int steps = stepUntil([this] { return h.state<PlayState>() != nullptr; }, 240);
    ASSERT_GT(steps, 0) << "the level did not restart";
    EXPECT_EQ(PlayState::levelOn, 1);
    // The old pool went with its screen; a pool now is the new level's own.
    if (tovrel::Character::ArrowGroup* pool = tovrel::Character::getArrows()) {
      EXPECT_EQ(pool->ownerStore(), &flixel::FlxG::state->store()) << "the pool is the new screen's";
    }
    fireUp();
    h.step(2);
  }
}

// The picture: four players on the floor, each holding one of the bows with fire held.
// After nine seconds the basic, triple and shotgun bows are fully drawn with their star
// trails, and the automatic bow keeps firing at the target, so arrows are in flight and
// stuck in it.
TEST_F(FightTest, AScreenshotOfEveryBowDrawnWithArrowsInFlightAndStuck) {
  arena::Setup setup;
  setup.player = FlxPoint(310, STAND);
  setup.crowd = {{100, STAND}, {170, STAND}, {240, STAND}};
  setup.target = FlxPoint(420, STAND);
  Arena& a = start(setup);
  h.step(3);
  a.player->selectBow(2);
  for (int i = 0; i < 3; ++i) a.crowd[static_cast<std::size_t>(i)]->selectBow(i == 2 ? 3 : i);
  // A closer view of the floor, and the mouse over the target's middle in it.
  FlxG::camera->zoom = 2;
  FlxG::camera->focusOn({268, 500});
  FlxG::camera->bindScrollPos();
  const FlxPoint mouse = FlxG::camera->worldToScreen({428, 556});
  aimAt(mouse.x, mouse.y);
  ASSERT_NEAR(FlxG::mouse.x, 428, 1);
  ASSERT_NEAR(FlxG::mouse.y, 556, 1);
  fireDown();
  play(9.3);
  ASSERT_GT(stepUntil([&] { return a.flying() > 0; }, 60), 0) << "no arrow in flight";
  h.frame();

  for (tovrel::Player* p : a.crowd) {
    const Bow* bow = dynamic_cast<const Bow*>(p->getArm());
    ASSERT_NE(bow, nullptr);
    EXPECT_EQ(bow->power, bow->maxPower) << bow->getName();
    EXPECT_TRUE(bow->trailEmitter->emitting) << bow->getName();
    EXPECT_GT(bow->trailEmitter->countLiving(), 10) << bow->getName() << " shows its stars";
  }
  EXPECT_GT(a.hits, 0) << "no arrow stuck in the target";
  EXPECT_GT(a.flying(), 0);

  const std::vector<std::uint32_t>& shot = h.screenshot();
  ASSERT_EQ(shot.size(), std::size_t(Harness::WIDTH) * Harness::HEIGHT);
  lime::Image image{Harness::WIDTH, Harness::HEIGHT, shot};
  const std::string path = std::string(TALVESH_BUILD_DIR) + "fight-scene.png";
  const std::vector<std::uint8_t> png = lime::encodePng(image);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                              static_cast<std::streamsize>(png.size()));
  std::ifstream back(path, std::ios::binary);
  const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, png) << "could not write " << path;
}

}  // namespace
