// The rules of play on a small level: arrow hits by team on enemies and the player, doors
// that slow arrows only at rest but take pushes further open, the order of the pushes,
// ladders, the win and the crown, contact damage, finished enemies dropped, the clouds'
// chance and the menu control.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "flixel/FlxAngle.h"
#include "flixel/FlxRandom.h"
#include "flixel/FlxSound.h"
#include "game/PlayScreen.h"
#include "helpers/VelocityHelpers.h"
#include "tovrel/Arrow.h"
#include "tovrel/Cloud.h"
#include "tovrel/Crown.h"
#include "tovrel/Door.h"
#include "tovrel/Drone.h"
#include "tovrel/Enemy.h"
#include "tovrel/Player.h"
#include "tovrel/Spawn.h"
#include "tovrel/StuckArrow.h"
#include "tovrel/Team.h"
#include "tovrel/WinPointer.h"

namespace {

using flixel::FlxBasic;
using flixel::FlxG;
using flixel::FlxKey;
using flixel::FlxObject;
using playscreen::MapObject;
using playscreen::MapText;
using playscreen::player;
using playscreen::PlayTest;
using tovrel::Arrow;
using tovrel::Enemy;
using tovrel::Team;

constexpr int COLUMNS = 60;
constexpr int ROWS = 40;
constexpr int FLOOR_TOP = (ROWS - 2) * 16;
// The y of a 30 pixel high body with its feet on the floor: the floor's top is 38 * 16 = 608, so
// this is 578.
constexpr double STANDING = FLOOR_TOP - 30;
constexpr const char* MAP = "maps/rules.tmx";
// A launch angle (0 up, clockwise) and power that give both velocity components.
constexpr double SHOT_ANGLE = 60;
constexpr double SHOT_POWER = 500;

// Puts `object` at (x, y) at rest, with no sweep.
void put(FlxObject& object, double x, double y) {
  object.setPosition(x, y);
  // Collision reads the way from last to the position as travel, so last has to jump along with
  // the object.
  object.last.set(x, y);
  object.velocity.set(0, 0);
}

template <class T>
int countOn(const flixel::FlxGroup& group, bool (*pred)(const T&) = nullptr) {
  int n = 0;
  for (FlxBasic* m : group.members) {
    // Casting an empty slot gives null again, so the holes that dropped members leave in a group
    // are skipped here too.
    const auto* t = dynamic_cast<const T*>(m);
    if (t != nullptr && t->exists && (pred == nullptr || pred(*t))) ++n;
  }
  return n;
}

// A floor, the player at x = 64 and three enemies standing far off, a door, a ladder,
// the crown and the nodes that give the enemies no route.
class PlayRules : public PlayTest {
 protected:
  PlayRules() {
    // The map is registered under its path before start() loads it. The pieces stand well apart,
    // which leaves the floor around x = 300 free for tests that need a target touching nothing
    // else.
    addMap(MAP, MapText(COLUMNS, ROWS)
                    .backdrop()
                    .floorLayer()
                    .objectLayer("objects", {player(64, FLOOR_TOP - 32),
                                             {"enemy", "e1", 700, FLOOR_TOP, 14, 30},
                                             {"enemy", "e2", 750, FLOOR_TOP, 14, 30},
                                             {"enemy_bow", "a1", 800, FLOOR_TOP, 14, 30},
                                             {"door", "", 400, FLOOR_TOP - 48, 16, 48},
                                             {"ladder", "", 500, FLOOR_TOP - 160, 16, 160},
                                             {"crown", "", 600, FLOOR_TOP - 32, 16, 32}}));
  }

  // Has to come first in a test: screen is null until then, and the accessors below dereference it
  // unchecked.
  PlayState& start() {
    screen = &play(1, MAP);
    h.step(5);  // everyone stands on the floor
    return *screen;
  }
  tovrel::Player& jim() const { return *screen->jim; }
  // Not usable for an enemy that has been dropped, because its slot then holds null.
  Enemy& enemy(int i) const { return *screen->enemies->members.at(static_cast<std::size_t>(i)); }
  tovrel::Door& door() const { return *screen->doors->members.at(0); }

  // An arrow of `team` launched with its centre 6 pixels left of and 8 above `target`'s,
  // both velocity components set, ready to be tested by the next step's rules.
  Arrow& shootAt(const FlxObject& target, Team team) {
    Arrow* arrow = Arrow::fire(nullptr, 0, 0, SHOT_ANGLE, SHOT_POWER, team);
    EXPECT_NE(arrow, nullptr);
    put(*arrow, target.x + target.width / 2 - arrow->width / 2 - 6,
        target.y + target.height / 2 - arrow->height / 2 - 8);
    // put() stopped the arrow, so its velocity is worked out again: 60 + 90 = 150 degrees gives x
    // = -cos(150) * 500, about 433 to the right, and y = -sin(150) * 500 = -250, which is upward.
    const double a = (SHOT_ANGLE + 90) * M_PI / 180;
    arrow->velocity.set(-std::cos(a) * SHOT_POWER, -std::sin(a) * SHOT_POWER);
    return *arrow;
  }

  int stuckArrows() const { return countOn<tovrel::StuckArrow>(*screen); }

  PlayState* screen = nullptr;
};

// --- Arrow hits ----------------------------------------------------------------------

struct HitCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // or underscores.
  const char* name;
  Team team;
  bool atPlayer;      // else at enemy 0
  bool targetDown;    // the enemy is dying / the player is dead
  bool zeroX, zeroY;  // a velocity component set to exactly 0
  bool hits;
};

class ArrowHits : public PlayRules, public testing::WithParamInterface<HitCase> {};

TEST_P(ArrowHits, ByTeamAliveStateAndVelocity) {
  const HitCase& c = GetParam();
  start();
  // Player and Enemy are different types, so one branch is cast to their common base to give the
  // conditional a single type.
  tovrel::Character& target = c.atPlayer ? static_cast<tovrel::Character&>(jim()) : enemy(0);
  put(target, 300, STANDING);
  // The two go down differently: the player is marked dead in the step after health reaches 0,
  // while an enemy is put down by kill() and goes on existing as it fades.
  if (c.targetDown && c.atPlayer) {
    jim().health = 0;
    h.step();
    ASSERT_TRUE(jim().dead);
  } else if (c.targetDown) {
    enemy(0).kill();
    ASSERT_TRUE(enemy(0).exists);
  }
  // Fired after the target is in place, because the arrow is positioned from the target's current
  // box.
  Arrow& arrow = shootAt(target, c.team);
  if (c.zeroX) arrow.velocity.x = 0;
  if (c.zeroY) arrow.velocity.y = 0;
  // Speed, angle and position are noted after a component may have been zeroed and before the
  // step, which can move, slow or retire the arrow.
  const double speed = helpers::VelocityHelpers::getTotalVelocity(arrow.velocity);
  // The centres lie 6 across and 8 down from each other, a line of about 53 degrees downward,
  // while the arrow flies 30 degrees upward. Blood sent along the flight would therefore fail the
  // check below.
  const double expectedAngle = flixel::FlxAngle::angleBetween(arrow, target, true);
  const double arrowX = arrow.x;
  const double arrowAngle = arrow.angle;
  const double health = target.health;
  const int stuckBefore = stuckArrows();
  h.step();

  if (!c.hits) {
    EXPECT_EQ(target.health, health);
    EXPECT_TRUE(arrow.alive) << "the arrow flies on";
    EXPECT_TRUE(arrow.exists);
    EXPECT_EQ(stuckArrows(), stuckBefore);
    return;
  }
  EXPECT_NEAR(target.health, health - speed, 1e-6) << "damage is the arrow's speed";
  // The emitter launches within a range of angles, so the middle of the range is compared with the
  // expected direction.
  EXPECT_NEAR((target.bloodEmitter->launchAngle.min + target.bloodEmitter->launchAngle.max) / 2, expectedAngle, 2.0)
      << "towards the angle from the arrow to the character (which the level's collision may nudge)";
  // A hit on a character takes the arrow out at once, unlike a hit on the level, where it goes on
  // existing while it fades.
  EXPECT_FALSE(arrow.exists) << "the arrow is retired";
  EXPECT_FALSE(arrow.alive);
  ASSERT_EQ(stuckArrows(), stuckBefore + 1);
  const tovrel::StuckArrow* stuck = nullptr;
  for (FlxBasic* m : screen->members) {
    auto* s = dynamic_cast<tovrel::StuckArrow*>(m);
    if (s != nullptr && s->exists) stuck = s;
  }
  ASSERT_NE(stuck, nullptr);
  EXPECT_EQ(stuck->parent, &target);
  EXPECT_EQ(stuck->angle, arrowAngle);
  // The target was put at x = 300, so the offset is the arrow's x less 300. Half a pixel is
  // allowed for movement within the step.
  EXPECT_NEAR(stuck->offsetX, arrowX - 300, 0.5) << "rides where the arrow hit";
  if (!c.atPlayer) {
    EXPECT_TRUE(enemy(0).detected) << "a hit makes the enemy notice the player";
  }
}

// The two sides are not symmetric: a dying enemy lets arrows through, but a dead player is still
// hit. Otherwise an arrow needs the opposing team and two non-zero velocity components.
INSTANTIATE_TEST_SUITE_P(
    Table, ArrowHits,
    testing::Values(HitCase{"PlayerArrowHitsEnemy", Team::PLAYER, false, false, false, false, true},
                    HitCase{"EnemyArrowPassesEnemy", Team::ENEMY, false, false, false, false, false},
                    HitCase{"PlayerArrowPassesDyingEnemy", Team::PLAYER, false, true, false, false, false},
                    HitCase{"EnemyArrowHitsPlayer", Team::ENEMY, true, false, false, false, true},
                    HitCase{"PlayerArrowPassesPlayer", Team::PLAYER, true, false, false, false, false},
                    HitCase{"EnemyArrowHitsDeadPlayer", Team::ENEMY, true, true, false, false, true},
                    HitCase{"NoSideSpeedNoHit", Team::PLAYER, false, false, true, false, false},
                    HitCase{"NoFallingSpeedNoHit", Team::PLAYER, false, false, false, true, false},
                    HitCase{"NoSideSpeedNoHitOnPlayer", Team::ENEMY, true, false, true, false, false}),
    [](const testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST_F(PlayRules, AnArrowIntoTheLevelStopsAndFadesThere) {
  start();
  Arrow* arrow = Arrow::fire(nullptr, 0, 0, 180, SHOT_POWER, Team::PLAYER);  // straight down
  ASSERT_NE(arrow, nullptr);
  put(*arrow, 250, FLOOR_TOP - 8);
  // Hardly any sideways movement, but not zero. At 60 steps a second the arrow falls about 8
  // pixels a step, so the floor 8 pixels below its top is reached well within the ten steps
  // allowed.
  arrow->velocity.set(0.01, SHOT_POWER);
  for (int i = 0; i < 10 && arrow->alive; ++i) h.step();
  EXPECT_FALSE(arrow->alive);
  EXPECT_TRUE(arrow->exists) << "fading where it stopped";
  EXPECT_LE(arrow->y + arrow->height, FLOOR_TOP + 1.0);
}

// --- Doors ---------------------------------------------------------------------------

struct DoorCase {
  const char* name;
  double scale;
  bool slowsArrows;  // -0.2 <= scale.x <= 0.2
  bool takesPushes;  // -0.6 < scale.x < 0.6
};

class DoorWindows : public PlayRules, public testing::WithParamInterface<DoorCase> {};

TEST_P(DoorWindows, ArrowsSlowOnlyAtRestWhileCharactersPushFurther) {
  const DoorCase& c = GetParam();
  start();
  tovrel::Door& d = door();
  d.active = false;  // holds its swing for the test
  d.scale.x = c.scale;

  Arrow& arrow = shootAt(d, Team::PLAYER);
  const double vx = arrow.velocity.x;
  const double vy = arrow.velocity.y;
  // The rule is called directly, so it acts exactly once and the results can be compared without
  // any movement or collision of a whole step.
  screen->hitArrowTarget(&arrow, &d);
  EXPECT_DOUBLE_EQ(arrow.velocity.x, c.slowsArrows ? vx / 1.2 : vx);
  EXPECT_DOUBLE_EQ(arrow.velocity.y, c.slowsArrows ? vy / 1.2 : vy);
  // With vx about 433 the arrow is slowed to about 361, and the door gets a thousandth of that,
  // 0.361. Dividing before slowing would give 0.433.
  EXPECT_DOUBLE_EQ(d.doorSpeed, c.slowsArrows ? vx / 1.2 / 1000 : 0) << "the slowed arrow pushes the door";
  EXPECT_TRUE(arrow.alive) << "an arrow is never stopped by a door";
  // Removed before the step below, where an arrow still over the door could set doorSpeed as well
  // and hide what the player's push does.
  arrow.finishKill();

  // Cleared so that a refused push shows as 0 and not as the speed left by the arrow.
  d.doorSpeed = 0;
  put(jim(), d.x, STANDING);
  // Set after put(), which zeroes the velocity. A push is a thousandth of the mover's speed, so
  // 150 gives 0.15.
  jim().velocity.x = 150;
  h.step();
  EXPECT_DOUBLE_EQ(d.doorSpeed, c.takesPushes ? 0.15 : 0);
}

// The limits differ in kind: 0.2 itself still slows arrows and 0.2001 does not, whereas 0.6 itself
// already refuses pushes. Between them a door takes pushes but lets arrows pass at full speed.
INSTANTIATE_TEST_SUITE_P(
    Table, DoorWindows,
    testing::Values(DoorCase{"AtRest", 0.2, true, true}, DoorCase{"RestMirrored", -0.2, true, true},
                    DoorCase{"EdgeOn", 0.0, true, true}, DoorCase{"JustPastRest", 0.2001, false, true},
                    DoorCase{"SwungAThirdOpen", 0.3, false, true}, DoorCase{"SwungBackAThird", -0.3, false, true},
                    DoorCase{"AtPushLimit", 0.6, false, false}, DoorCase{"PastPushLimitBack", -0.6, false, false},
                    DoorCase{"WideOpen", 1.1, false, false}),
    [](const testing::TestParamInfo<DoorCase>& info) { return std::string(info.param.name); });

TEST_F(PlayRules, AnArrowCrossingARestingDoorIsSlowedInEachStepOfOverlap) {
  start();
  tovrel::Door& d = door();
  d.active = false;
  Arrow& arrow = shootAt(d, Team::PLAYER);
  const double vx = arrow.velocity.x;
  h.step();
  EXPECT_NEAR(arrow.velocity.x, vx / 1.2, 1e-9);
  EXPECT_NEAR(d.doorSpeed, vx / 1.2 / 1000, 1e-12);
  // One step moves the arrow about 7 pixels at most, from 6 left of the door's centre, so it still
  // overlaps the 16 pixel wide door and is divided by 1.2 a second time.
  h.step();
  EXPECT_NEAR(arrow.velocity.x, vx / 1.44, 1e-9) << "still over the door";
  EXPECT_TRUE(arrow.alive);
}

// A push replaces the door's speed, so of the movers on one door in one step the last
// in the rule's order wins: the drone, then the player, then the enemies.
TEST_F(PlayRules, OfThePushesOfOneStepTheDroneComesFirstThenThePlayerThenTheEnemies) {
  start();
  tovrel::Door& d = door();
  d.active = false;
  hold({FlxKey::F});
  h.step();
  releaseAll();
  tovrel::Drone* drone = jim().getDrone();
  ASSERT_NE(drone, nullptr);
  // Without its own update the enemy keeps the velocity given to it in the loop.
  enemy(0).active = false;

  struct Movers {
    bool player, enemy;
    double expected;
  };
  // The drone is on the door in each round and the others join it one by one. The expected values
  // are the last mover's speed over 1000; if pushes added up, the second round would give 0.21 and
  // the third 0.12.
  for (const Movers m : {Movers{false, false, 0.06}, Movers{true, false, 0.15}, Movers{true, true, -0.09}}) {
    SCOPED_TRACE(std::string(m.player ? "player " : "") + (m.enemy ? "enemy" : ""));
    d.doorSpeed = 0;
    // Positions and speeds are set afresh each round because the step moves things. The speeds are
    // the same in all rounds, so being on the door or away from it is what decides who pushes.
    put(*drone, d.x, d.y + 10);
    drone->velocity.x = 60;
    put(jim(), m.player ? d.x : 64, STANDING);
    jim().velocity.x = 150;
    put(enemy(0), m.enemy ? d.x : 700, STANDING);
    enemy(0).velocity.x = -90;
    h.step();
    EXPECT_DOUBLE_EQ(d.doorSpeed, m.expected);
  }
}

// --- Ladders, the crown and the win --------------------------------------------------

TEST_F(PlayRules, TheLadderOverlapTellsThePlayerWhereAndWhether) {
  start();
  // The ladder covers x from 500 to 516. Standing at 505 shows that ladderX is the ladder's own x
  // and not the player's, and 540 is clear of it.
  put(jim(), 505, STANDING);
  h.step();
  EXPECT_TRUE(jim().isOnLadder);
  EXPECT_EQ(jim().ladderX, 500);
  put(jim(), 540, STANDING);
  h.step();
  EXPECT_FALSE(jim().isOnLadder);
}

TEST_F(PlayRules, TheStartPointWinsOnlyWithTheCrownAndTheWinComesAStepAfterBoth) {
  start();
  // The player starts on the start point, so contact alone, even for many steps, must not win.
  h.step(30);
  EXPECT_FALSE(jim().hasWon) << "standing on the start point without the crown";

  // Crown and start point under the player at once: taken now, won in the next step.
  put(*screen->gameCrown, jim().x, jim().y);
  h.step();
  EXPECT_TRUE(screen->gameCrown->isTaken());
  EXPECT_FALSE(jim().hasWon);
  h.step();
  EXPECT_TRUE(jim().hasWon);
}

TEST_F(PlayRules, TheCrownEnablesThePointerOnEveryStepOfContact) {
  start();
  EXPECT_FALSE(screen->winPointer->visible);
  put(jim(), 600, STANDING);
  h.step();
  EXPECT_TRUE(screen->gameCrown->isTaken());
  EXPECT_TRUE(screen->winPointer->visible);
  // Switched off by hand while the player still touches the crown, so that a pointer enabled just
  // once, when the crown was taken, would stay hidden and fail.
  screen->winPointer->setEnabled(false);
  h.step();
  EXPECT_TRUE(screen->winPointer->visible) << "enabled again while the contact lasts";
  put(jim(), 64, STANDING);
  // This step ends the contact before the pointer is switched off again, so the next one runs with
  // the crown out of reach.
  h.step();
  screen->winPointer->setEnabled(false);
  h.step();
  EXPECT_FALSE(screen->winPointer->visible) << "no contact, no call";
  EXPECT_TRUE(jim().hasWon) << "back at the start with the crown";
}

// --- Contact damage and finished enemies ---------------------------------------------

TEST_F(PlayRules, EachLivingEnemyTouchingThePlayerDoesAHundredAStep) {
  start();
  put(jim(), 300, STANDING);
  // All three overlap the player at once, so the damage has to add up: two living enemies take 200
  // a step, and 400 after two steps, with no pause after the first hit.
  for (int i : {0, 1, 2}) {
    put(enemy(i), 300, STANDING);
    enemy(i).active = false;  // standing still on the player
  }
  enemy(2).kill();  // dying: no contact damage
  // Read after the enemies are placed and one is killed, so the steps below account for the whole
  // loss.
  const double health = jim().health;
  h.step();
  EXPECT_DOUBLE_EQ(jim().health, health - 200);
  h.step();
  EXPECT_DOUBLE_EQ(jim().health, health - 400);
}

TEST_F(PlayRules, AnEnemyWhoseFadeIsOverLeavesAnEmptySlot) {
  start();
  // Kept as a pointer, since the slot it came from is empty by the end of the test.
  Enemy* dying = &enemy(1);
  dying->kill();
  // Four seconds of steps at most, so a fade that does not end fails the check below instead of
  // hanging.
  for (int i = 0; i < 4 * 60 && dying->exists; ++i) h.step();
  ASSERT_FALSE(dying->exists) << "the fade did not end";
  // The slot is emptied at the latest in the step after the enemy stops existing. Its neighbours
  // must keep their indices.
  h.step();
  ASSERT_EQ(screen->enemies->members.size(), 3u) << "the group is not compacted";
  EXPECT_EQ(screen->enemies->members[1], nullptr);
  EXPECT_NE(screen->enemies->members[0], nullptr);
  EXPECT_NE(screen->enemies->members[2], nullptr);
}

// --- Clouds --------------------------------------------------------------------------

// The cloud rule draws first in a step of this level (no fight going on), so a seed
// whose first draw of 0..1000 is `wanted` decides it.
std::uint64_t seedDrawingFirst(int wanted) {
  // Tries about a thousand seeds on average, as one value in 1001 is wanted. There is no upper
  // bound, so a value outside 0 to 1000 would loop forever.
  for (std::uint64_t seed = 1;; ++seed) {
    flixel::FlxRandom random(seed);
    if (random.randomInt(0, 1000) == wanted) return seed;
  }
}

TEST_F(PlayRules, ACloudComesWhenTheDrawIsOneAndOnlyThen) {
  start();
  // The neighbours of 1 and the top of the range must bring nothing; 1 comes last and is the one
  // draw that goes on to the checks of the new cloud.
  for (int draw : {0, 2, 1000, 1}) {
    SCOPED_TRACE("draw " + std::to_string(draw));
    const int before = countOn<tovrel::Cloud>(*screen);
    const std::uint64_t seed = seedDrawingFirst(draw);
    // Seeded right before the step, as any other draw in between would use up the chosen value.
    // The search above works on generators of its own.
    FlxG::random.setSeed(seed);
    h.step();
    EXPECT_EQ(countOn<tovrel::Cloud>(*screen), before + (draw == 1 ? 1 : 0));
    if (draw != 1) continue;
    const auto* cloud = dynamic_cast<tovrel::Cloud*>(screen->members.back());
    ASSERT_NE(cloud, nullptr) << "added to the screen, last";
    // Between -100 and -99 means that the cloud has already moved, by less than a pixel, in the
    // step that added it.
    EXPECT_GT(cloud->x, -100) << "it drifts right from x = -100";
    EXPECT_LT(cloud->x, -99);
  }
}

// --- The menu control ----------------------------------------------------------------

TEST_F(PlayRules, HoldingTheMenuControlStopsTheMusicAndLeavesAfterTheStep) {
  start();
  // Without music playing at the start, the check that it has stopped would prove nothing.
  ASSERT_TRUE(FlxG::sound.music->playing());
  // The crown just serves as a place to launch from; position and velocity are both replaced in
  // the next lines.
  Arrow& arrow = shootAt(*screen->gameCrown, Team::ENEMY);
  put(arrow, 200, 100);  // in flight, far from anyone
  arrow.velocity.set(300, -100);
  const double arrowX = arrow.x;
  hold({FlxKey::ESCAPE});
  h.step();
  EXPECT_FALSE(FlxG::sound.music->playing()) << "stopped in the step of the press";
  ASSERT_NE(h.state<PlayState>(), nullptr) << "the switch comes at the start of the next step";
  EXPECT_NE(arrow.x, arrowX) << "the members still updated in that step";
  // The level's objects are read before this step, which replaces the play state with the menu.
  h.step();
  EXPECT_NE(h.state<MenuState>(), nullptr);
}

}  // namespace
