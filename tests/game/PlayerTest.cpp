// The player on the real engine, driven by keyboard, mouse and a virtual gamepad: its
// making, walking and braking, ladders, bow choice, the drone, and the two ends of a
// level (death and win).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "MenuState.h"
#include "PlayState.h"
#include "flixel/FlxAnimation.h"
#include "flixel/FlxBar.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxKey.h"
#include "flixel/FlxSound.h"
#include "game/Arena.h"
#include "lime/GamepadButton.h"
#include "lime/VirtualGamepad.h"
#include "support/InputEvents.h"
#include "tovrel/Arm.h"
#include "tovrel/ArrowUi.h"
#include "tovrel/BowAutomatic.h"
#include "tovrel/BowBasic.h"
#include "tovrel/BowShotgun.h"
#include "tovrel/BowTriple.h"
#include "tovrel/Drone.h"
#include "tovrel/Follower.h"
#include "tovrel/Player.h"
#include "tovrel/WinPointer.h"

namespace {

using arena::Arena;
using flixel::FlxG;
using flixel::FlxKey;
using flixel::FlxPoint;
using lime::GamepadButton;
using lime::VirtualGamepad;
using testsupport::sendKey;
using tovrel::ArrowUi;
using tovrel::Bow;
using tovrel::Player;
using Style = flixel::FlxCameraFollowStyle;

// A body's y is its top edge and the player is 30 high, so a player standing on the floor has its
// y 30 above FLOOR_Y.
constexpr double FLOOR_TOP = arena::FLOOR_Y - 30;  // the player's y standing on the floor
// On a ladder the vertical speed starts every step at 0 but gravity still acts within
// the step: the body sinks this much per step and ends it at GRAVITY / 60.
constexpr double LADDER_SINK = tovrel::Character::GRAVITY / 2 / 3600;

// Sounds of the engine's list made from `path` that are playing now.
int playing(const std::string& path) {
  // Two sounds made from the same file are two entries and count twice, which lets tests tell
  // "played once" from "played again". The cast narrows the iterator difference that count_if
  // returns.
  return static_cast<int>(std::count_if(FlxG::sound.list.begin(), FlxG::sound.list.end(), [&](flixel::FlxSound* s) {
    return s->path() == path && s->playing();
  }));
}

// Tests get the gtest hooks and the arena harness in one fixture. Most open with begin(), which
// builds the screen, and then read the player through jim(), which looks it up in the arena at the
// time of the call.
class PlayerTest : public testing::Test, public arena::ArenaTest {
 protected:
  // A screen with the player standing on the floor.
  Player& begin(arena::Setup setup = {}) {
    start(std::move(setup));
    // These steps settle the contacts before a test reads anything: a ladder test expects
    // isOnLadder to be true as soon as begin() returns.
    h.step(3);
    return *jim();
  }
  Player* jim() const { return arena()->player; }
  // Null when the arm in hand is not a Bow. The arm is looked up on each call, so after a bow
  // change this returns the new bow, while a pointer kept from before still names the old one.
  Bow* held() const { return dynamic_cast<Bow*>(jim()->getArm()); }
  // Keeps the player's keys A, D, W, S and the number keys of the last step up.
  void releaseAll() {
    for (FlxKey k : {FlxKey::A, FlxKey::D, FlxKey::W, FlxKey::S, FlxKey::ONE, FlxKey::TWO, FlxKey::THREE,
                     FlxKey::FOUR, FlxKey::F, FlxKey::SPACE, FlxKey::K}) {
      sendKey(k, false);
    }
  }
  // Puts the deployed drone on the player, at rest, so the drone control collects it.
  void bringDroneHome() {
    tovrel::Drone* drone = jim()->getDrone();
    // A failed ASSERT leaves only this helper; the calling test goes on after it.
    ASSERT_NE(drone, nullptr);
    drone->velocity.set(0, 0);
    drone->setPosition(jim()->x, jim()->y);
    // `last` is the position before the current step. If it kept the old place, the relocation
    // would look like one huge movement to the collision code, which compares the two.
    drone->last.set(jim()->x, jim()->y);
  }
};

// --- Making ----------------------------------------------------------------------

TEST_F(PlayerTest, IsMadeWithItsPictureHealthAndFollowerBird) {
  Player& p = begin();
  EXPECT_EQ(p.health, 10000);
  EXPECT_EQ(p.healthBar->min, 0);
  EXPECT_EQ(p.healthBar->max, 10000);
  EXPECT_EQ(p.frameWidth, 23);
  EXPECT_EQ(p.frameHeight, 30);
  EXPECT_EQ(p.width, 16);
  EXPECT_EQ(p.height, 30);
  EXPECT_EQ(p.offset, FlxPoint(3, 0));
  EXPECT_EQ(p.movementSpeedMax, 200);
  EXPECT_EQ(p.animation.name(), "idle");
  EXPECT_EQ(p.getDrone(), nullptr);
  ASSERT_NE(p.droneFollower, nullptr);
  EXPECT_EQ(p.droneFollower->parent, &p);
  // The two iterators can be compared with < because members has random access, so EXPECT_LT
  // checks the order of adding. It means something only if both were found; the bird's search is
  // asserted first.
  const auto& members = arena()->members;
  const auto bird = std::find(members.begin(), members.end(), p.droneFollower);
  const auto body = std::find(members.begin(), members.end(), &p);
  ASSERT_NE(bird, members.end());
  EXPECT_LT(bird, body) << "the bird is added by the constructor, before its maker adds the player";

  struct Anim {
    const char* name;
    int first;
    int count;
    double rate;
    bool looped;
  };
  // The last frame follows from first and count: "die" runs from 32 to 32 + 31 - 1 = 62 and
  // "climb" from 64 to 67. Only "die" does not loop, so the body stays on its final frame.
  for (const Anim a : {Anim{"walk", 0, 16, 20, true}, Anim{"idle", 16, 16, 5, true}, Anim{"climb", 64, 4, 5, true},
                       Anim{"die", 32, 31, 15, false}}) {
    SCOPED_TRACE(a.name);
    const flixel::FlxAnimation* anim = p.animation.getByName(a.name);
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(anim->numFrames(), a.count);
    EXPECT_EQ(anim->frames.front(), a.first);
    EXPECT_EQ(anim->frames.back(), a.first + a.count - 1);
    EXPECT_EQ(anim->frameRate, a.rate);
    EXPECT_EQ(anim->looped, a.looped);
  }
}

TEST_F(PlayerTest, CarriesFourBowsAndHoldsTheFirst) {
  Player& p = begin();
  struct Expected {
    // A type_info cannot be copied, so the table keeps references. The objects that typeid names
    // live until the program ends.
    const std::type_info& type;
    const char* name;
    double maxPower, chargeTime, minPower;
    int ammo;
  };
  const Expected expected[] = {{typeid(tovrel::BowBasic), "Bow", 600, 3, 100, 1000},
                               {typeid(tovrel::BowTriple), "Bow Triple", 600, 5, 100, 20},
                               {typeid(tovrel::BowAutomatic), "Bowtomatic", 400, 0.2, 100, 50},
                               {typeid(tovrel::BowShotgun), "Shotbow", 400, 9, 20, 10}};
  for (int i = 0; i < Player::BOW_COUNT; ++i) {
    SCOPED_TRACE(i);
    Bow* bow = p.bows[static_cast<std::size_t>(i)];
    ASSERT_NE(bow, nullptr);
    // typeid on a dereferenced polymorphic pointer gives the exact dynamic type. A dynamic_cast
    // would also accept a class derived from the expected one.
    EXPECT_EQ(typeid(*bow), expected[i].type);
    EXPECT_EQ(bow->getName(), expected[i].name);
    EXPECT_EQ(bow->maxPower, expected[i].maxPower);
    EXPECT_EQ(bow->chargeTime, expected[i].chargeTime);
    EXPECT_EQ(bow->minPower, expected[i].minPower);
    EXPECT_EQ(bow->team, tovrel::Team::PLAYER);
    EXPECT_EQ(bow->getAmmo(), expected[i].ammo);
    EXPECT_EQ(arena()->contains(bow), i == 0) << "only the held bow is on the screen";
  }
  EXPECT_EQ(p.getArm(), p.bows[0]);
  EXPECT_EQ(p.currentBow, 0);
  EXPECT_EQ(p.getAmmo(), 1000);
}

TEST_F(PlayerTest, OneStartInFiveSaysNothing) {
  begin();
  const char* lines[] = {"assets/sounds/jim_saying1.mp3", "assets/sounds/jim_saying2.mp3",
                         "assets/sounds/jim_saying3.mp3", "assets/sounds/jim_saying4.mp3"};
  auto spoken = [&] {
    int n = 0;
    for (const char* line : lines) n += playing(line);
    return n;
  };
  // begin() has already made one player, which may have spoken, so its line is subtracted from the
  // count below.
  const int before = spoken();
  constexpr int STARTS = 100;
  for (int i = 0; i < STARTS; ++i) FlxG::make<Player>(0, 0);
  // No step runs, so every line said is still playing.
  const int silent = STARTS - (spoken() - before);
  // With a chance of one in five, 100 starts give 20 silent ones on average with a standard
  // deviation of 4. The bounds 8 and 35 lie three or more deviations away, so a random run rarely
  // leaves them.
  EXPECT_GE(silent, 8) << "about 20 of 100 starts are silent";
  EXPECT_LE(silent, 35);
  // If the 80 or so spoken starts spread evenly, a line is heard about 20 times, so a count of
  // zero points to a line that cannot be picked rather than to bad luck.
  for (const char* line : lines) EXPECT_GT(playing(line), 0) << line << " is never said";
}

// Uses TEST rather than the fixture because the case needs FlxG::state to be null. The reset at
// the start gives that, and the one at the end keeps this player out of the tests that follow.
TEST(PlayerAlone, APlayerMadeWithNoScreenLogsAndWorks) {
  FlxG::reset();
  ASSERT_EQ(FlxG::state, nullptr);
  testing::internal::CaptureStdout();
  Player* p = FlxG::make<Player>(5, 6);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("source/tovrel/Player:"), std::string::npos) << log;
  ASSERT_NE(p->droneFollower, nullptr);
  EXPECT_EQ(p->getArm(), p->bows[0]);
  // gtest allows one stdout capture at a time, so the first had to be read before this one starts.
  // This second capture only keeps the output of the calls below out of the test log; its text is
  // dropped.
  testing::internal::CaptureStdout();
  p->update(1.0 / 60);
  p->selectBow(2);
  EXPECT_EQ(p->getArm(), p->bows[2]);
  // Winning first and dying second checks that a win does not block the death, and that neither
  // call needs a screen.
  p->win();
  p->die();
  p->update(1.0 / 60);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(p->dead);
  FlxG::reset();
}

// --- Walking and braking ---------------------------------------------------------

struct WalkCase {
  std::string name;
  std::vector<FlxKey> keys;
  // Signed, with positive to the right, as is the velocity it leads to.
  double acceleration;
  double facing;  // sign of scale.x
};

class PlayerWalk : public PlayerTest, public testing::WithParamInterface<WalkCase> {};

TEST_P(PlayerWalk, FromRestTheFirstStepPushesAt2000) {
  const WalkCase& c = GetParam();
  arena::Setup setup;
  setup.player = FlxPoint(400, FLOOR_TOP);  // clear of the walls for a second each way
  Player& p = begin(setup);
  // Starts the player facing the wrong way, so the check on scale.x passes only if the step really
  // turned it.
  p.scale.x = -c.facing;
  for (FlxKey k : c.keys) sendKey(k, true);
  h.step();
  EXPECT_DOUBLE_EQ(p.acceleration.x, c.acceleration);
  EXPECT_EQ(p.animation.name(), "walk");
  EXPECT_EQ(p.scale.x > 0 ? 1 : -1, c.facing);
  h.step(60);
  // The speed nears 200 from below. The first check accepts 199 and up, and the second rules out
  // overshooting.
  EXPECT_NEAR(std::abs(p.velocity.x), 200, 1) << "the speed approaches 200";
  EXPECT_LE(std::abs(p.velocity.x), 200);
}

// The case with both keys down fixes the priority: A wins over D, and the two do not cancel out.
INSTANTIATE_TEST_SUITE_P(Keys, PlayerWalk,
                         testing::Values(WalkCase{"DGoesRight", {FlxKey::D}, 2000, 1},
                                         WalkCase{"AGoesLeft", {FlxKey::A}, -2000, -1},
                                         WalkCase{"AAndDGoLeft", {FlxKey::A, FlxKey::D}, -2000, -1}),
                         [](const auto& info) { return info.param.name; });

struct BrakeCase {
  std::string name;
  double velocity;
  bool onLadder;
  // The acceleration left after the step. It has not yet acted on velocityAfter, which is why a
  // braking case keeps its starting speed there.
  double acceleration;
  double velocityAfter;
  std::string animation;
};

class PlayerBrake : public PlayerTest, public testing::WithParamInterface<BrakeCase> {};

TEST_P(PlayerBrake, NoDirectionHeldBrakesOrStops) {
  const BrakeCase& c = GetParam();
  arena::Setup setup;
  // The ladder starts 100 above the standing height and is 130 tall, so it ends at the floor line
  // and the standing player overlaps it.
  if (c.onLadder) setup.ladders.push_back({90, FLOOR_TOP - 100, 40, 130});
  Player& p = begin(setup);
  p.velocity.x = c.velocity;
  // Clears what earlier steps left behind. The step moves the body with the old acceleration
  // before the new one shows its effect, so a leftover value would change the velocity compared
  // below.
  p.acceleration.x = 0;
  h.step();
  EXPECT_DOUBLE_EQ(p.acceleration.x, c.acceleration);
  EXPECT_DOUBLE_EQ(p.velocity.x, c.velocityAfter);
  EXPECT_EQ(p.animation.name(), c.animation);
}

// The braking values fit 400 + 2 * speed, against the motion: 800 at 200, 600 at 100 and 410 at 5.
// Below a speed of 5 the velocity is set to 0 instead, and 5 itself still brakes. On a ladder the
// picture is "climb" whether the player moves or not.
INSTANTIATE_TEST_SUITE_P(Speeds, PlayerBrake,
                         testing::Values(BrakeCase{"AtTopSpeed", 200, false, -800, 200, "walk"},
                                         BrakeCase{"AtFive", 5, false, -410, 5, "walk"},
                                         BrakeCase{"AtMinusFive", -5, false, 410, -5, "walk"},
                                         BrakeCase{"JustUnderFiveStops", 4.99, false, 0, 0, "idle"},
                                         BrakeCase{"JustOverMinusFiveStops", -4.99, false, 0, 0, "idle"},
                                         BrakeCase{"OnALadderAtRest", 0, true, 0, 0, "climb"},
                                         BrakeCase{"OnALadderBraking", 100, true, -600, 100, "climb"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PlayerTest, LettingGoAtTopSpeedBrakesThenStopsDead) {
  Player& p = begin();
  sendKey(FlxKey::D, true);
  // Three seconds bring the speed close to 200 without quite reaching it. Braking at 400 + 2 *
  // speed then gives a little less than 800, hence the tolerance of 2, which allows for a speed of
  // 199.
  h.step(180);
  sendKey(FlxKey::D, false);
  h.step();
  EXPECT_NEAR(p.acceleration.x, -800, 2);
  // Comparing with exactly 0 works because a slow body has its velocity set to 0 and does not
  // merely fade towards it. A result that is not positive means the limit ran out.
  const int stopped = stepUntil([&] { return p.velocity.x == 0; }, 60);
  ASSERT_GT(stopped, 0);
  EXPECT_EQ(p.acceleration.x, 0);
  EXPECT_EQ(p.animation.name(), "idle");
}

TEST_F(PlayerTest, JumpsAt250AndAgainOnLandingWhileHeld) {
  Player& p = begin();
  const double standing = p.y;
  sendKey(FlxKey::SPACE, true);
  h.step();
  EXPECT_EQ(p.velocity.y, -Player::JUMP_VELOCITY);
  // One step at 250 a second rises 250 / 60, about 4.17, which 4 with a tolerance of 0.2 admits.
  EXPECT_NEAR(p.y, standing - 4, 0.2);
  int takeOffs = 1;
  for (int i = 0; i < 180; ++i) {
    h.step();
    // Gravity changes the velocity from the step after take-off, so the exact jump value marks one
    // take-off and is not counted twice. The 180 steps are 3 s, room for three or four more jumps
    // of 0.8 s.
    if (p.velocity.y == -Player::JUMP_VELOCITY) ++takeOffs;
  }
  // A jump of 250 under 627.2 lasts 0.8 s.
  EXPECT_GE(takeOffs, 3);
  EXPECT_LE(takeOffs, 5);
}

// --- Ladders ---------------------------------------------------------------------

TEST_F(PlayerTest, OnALadderItHangsClimbsAPixelAStepSnapsToItAndCannotJump) {
  arena::Setup setup;
  setup.player = FlxPoint(100, 300);
  // The ladder's x differs from the player's by 4, so a snap is visible, while the 16 wide body
  // still overlaps it.
  setup.ladders.push_back({104, 200, 16, 376});
  Player& p = begin(setup);
  EXPECT_TRUE(p.isOnLadder);
  EXPECT_EQ(p.ladderX, 104);
  EXPECT_NEAR(p.velocity.y, tovrel::Character::GRAVITY / 60, 1e-9) << "the fall starts anew every step";
  EXPECT_EQ(p.x, 100) << "no snap until W or S is held";
  const double hanging = p.y;
  sendKey(FlxKey::W, true);
  h.step();
  EXPECT_EQ(p.x, 104);
  // Climbing moves the body up 1 a step while the sink of about 0.087 pulls it down, so the net
  // rise is about 0.913.
  EXPECT_NEAR(p.y, hanging - 1 + LADDER_SINK, 1e-9);
  EXPECT_EQ(p.animation.name(), "climb");
  h.step(9);
  // Ten steps of W in all, the first one included, each with the same net rise.
  EXPECT_NEAR(p.y, hanging - 10 * (1 - LADDER_SINK), 1e-9);
  sendKey(FlxKey::W, false);
  sendKey(FlxKey::S, true);
  h.step(4);
  // Ten steps up and four down leave the body 6 higher, and the sink has acted in all 14 steps.
  EXPECT_NEAR(p.y, hanging - 6 + 14 * LADDER_SINK, 1e-9);
  sendKey(FlxKey::S, false);
  sendKey(FlxKey::SPACE, true);
  h.step(5);
  // A jump would have left an upward, negative velocity. The position agrees: five more steps add
  // five sinks and nothing else, 19 in total.
  EXPECT_GT(p.velocity.y, 0) << "no jump from a ladder";
  EXPECT_NEAR(p.y, hanging - 6 + 19 * LADDER_SINK, 1e-9);
  // Calls the overlap callback directly with no ladder, to show that it keeps the last ladderX and
  // does not read through the null pointer.
  p.ladderPosition(&p, nullptr);
  EXPECT_EQ(p.ladderX, 104) << "no ladder, no change";
}

TEST_F(PlayerTest, ABodyThatDiesOnALadderFallsAndIsNotSnapped) {
  arena::Setup setup;
  setup.player = FlxPoint(104, 300);
  setup.ladders.push_back({104, 200, 16, 376});
  Player& p = begin(setup);
  press(FlxKey::K);
  ASSERT_TRUE(p.dead);
  // Moved 6 off the ladder's x only after the death, so that a snap caused by the held W would
  // bring x back to 104 and show up.
  p.x = 110;
  sendKey(FlxKey::K, false);
  sendKey(FlxKey::W, true);
  const double diedAt = p.y;
  h.step(30);
  // The overlap is still noticed, so it is the death and not a lost contact that lets the body
  // fall.
  EXPECT_TRUE(p.isOnLadder);
  // Half a second of free fall is about 78, while hanging for 30 steps would sink less than 3. The
  // bound of 20 separates the two.
  EXPECT_GT(p.y, diedAt + 20) << "the body falls under gravity";
  EXPECT_EQ(p.x, 110) << "a dead body is not snapped to the ladder";
  h.step(120);
  EXPECT_NEAR(p.y, FLOOR_TOP, 1) << "and lands on the floor";
}

// --- Bow choice ------------------------------------------------------------------

struct ChoiceCase {
  std::string name;
  int heldBefore;
  std::vector<FlxKey> keys;
  std::vector<GamepadButton> buttons;
  int heldAfter;
  // False when the choice changes nothing, in which case the HUD must not be told at all.
  bool hudTold;
};

class PlayerBowChoice : public PlayerTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(PlayerBowChoice, PicksTheBowAndTellsTheHud) {
  const ChoiceCase& c = GetParam();
  VirtualGamepad pad;
  ASSERT_TRUE(pad.attached());
  Player& p = begin();
  // Must come before the mark is set, because selectBow itself tells the HUD and would overwrite
  // it.
  p.selectBow(c.heldBefore);
  ArrowUi::currentBow = 7;  // a mark the HUD's setBow replaces
  for (FlxKey k : c.keys) sendKey(k, true);
  for (GamepadButton b : c.buttons) pad.setButton(b, true);
  // Keys and buttons go down before this single step, so the player sees them together and the
  // case of a number against a shoulder button is a real conflict.
  h.step();
  EXPECT_EQ(p.currentBow, c.heldAfter);
  EXPECT_EQ(p.getArm(), p.bows[static_cast<std::size_t>(c.heldAfter)]);
  EXPECT_EQ(ArrowUi::currentBow, c.hudTold ? c.heldAfter : 7);
  for (int i = 0; i < Player::BOW_COUNT; ++i) {
    EXPECT_EQ(arena()->contains(p.bows[static_cast<std::size_t>(i)]), i == c.heldAfter) << "bow " << i;
  }
  // Killing a bow clears its `exists` flag. When the same bow is chosen again it must not be
  // killed, so the flag is expected to stay true.
  EXPECT_EQ(p.bows[static_cast<std::size_t>(c.heldBefore)]->exists, c.heldBefore == c.heldAfter)
      << "the bow put away is killed";
}

using B = GamepadButton;
// With bow 2 held, ONE and the right shoulder together give 0. Acting on the shoulder alone would
// give 3, and acting on both in turn would give 1, so the number key wins outright.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PlayerBowChoice,
    testing::Values(ChoiceCase{"OnePicksTheBasic", 3, {FlxKey::ONE}, {}, 0, true},
                    ChoiceCase{"TwoPicksTheTriple", 0, {FlxKey::TWO}, {}, 1, true},
                    ChoiceCase{"ThreePicksTheAutomatic", 0, {FlxKey::THREE}, {}, 2, true},
                    ChoiceCase{"FourPicksTheShotgun", 0, {FlxKey::FOUR}, {}, 3, true},
                    ChoiceCase{"ANumberBeatsTheShoulder", 2, {FlxKey::ONE}, {B::RIGHT_SHOULDER}, 0, true},
                    ChoiceCase{"NextFromTheFirst", 0, {}, {B::RIGHT_SHOULDER}, 1, true},
                    ChoiceCase{"NextFromTheLastWraps", 3, {}, {B::RIGHT_SHOULDER}, 0, true},
                    ChoiceCase{"PreviousFromTheFirstWraps", 0, {}, {B::LEFT_SHOULDER}, 3, true},
                    ChoiceCase{"TheHeldBowsNumberChangesNothing", 2, {FlxKey::THREE}, {}, 2, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(PlayerTest, AnIndexOutsideTheFourIsLoggedAndIgnored) {
  Player& p = begin();
  p.selectBow(1);
  ArrowUi::currentBow = 7;
  // -1 and 4 are the nearest values on either side of the valid range 0 to 3.
  for (int index : {-1, 4, 1000}) {
    SCOPED_TRACE(index);
    testing::internal::CaptureStdout();
    p.selectBow(index);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("source/tovrel/Player:"), std::string::npos) << log;
    EXPECT_EQ(p.currentBow, 1);
    EXPECT_EQ(p.getArm(), p.bows[1]);
    EXPECT_EQ(ArrowUi::currentBow, 7);
  }
}

class PlayerSwitchInMidDraw : public PlayerTest, public testing::WithParamInterface<int> {};

// The bow put away loses its charge; the new one is idle, and the release shoots nothing.
TEST_P(PlayerSwitchInMidDraw, TheOldBowLosesItsChargeAndNoArrowLeaves) {
  const int pick = GetParam();
  // Starts from the bow after the picked one, wrapping from 3 to 0, so the key always names a bow
  // that is not in hand and a switch does take place.
  const int from = (pick + 1) % Player::BOW_COUNT;
  Player& p = begin();
  p.selectBow(from);
  Bow* old = p.bows[static_cast<std::size_t>(from)];
  Bow* next = p.bows[static_cast<std::size_t>(pick)];
  const int oldAmmo = old->getAmmo();
  const int nextAmmo = next->getAmmo();
  aimAt(400, 300);
  fireDown();
  run(0.15);  // short of the automatic bow's full charge
  ASSERT_TRUE(old->charging);
  ASSERT_GT(old->power, 0);
  press(std::array{FlxKey::ONE, FlxKey::TWO, FlxKey::THREE, FlxKey::FOUR}[static_cast<std::size_t>(pick)]);
  EXPECT_EQ(p.getArm(), next);
  EXPECT_FALSE(old->charging);
  EXPECT_EQ(old->power, 0);
  // Fire is still held for this second. That is five times the automatic bow's charge time of 0.2
  // s, so a new bow that took over the held button would show it here.
  run(1);
  EXPECT_FALSE(next->charging) << "the new bow waits for the next press";
  EXPECT_EQ(next->power, 0);
  fireUp();
  h.step(30);
  EXPECT_EQ(arena()->shot(), 0);
  EXPECT_EQ(old->getAmmo(), oldAmmo);
  EXPECT_EQ(next->getAmmo(), nextAmmo);
}

INSTANTIATE_TEST_SUITE_P(Keys, PlayerSwitchInMidDraw, testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "Key" + std::to_string(info.param + 1); });

// --- The drone -------------------------------------------------------------------

TEST_F(PlayerTest, TheFirstDeploymentMakesTheDroneWithAOneArrowBowAndTheCameraFollowsIt) {
  Player& p = begin();
  ASSERT_NE(FlxG::camera, nullptr);
  // A copy taken before the tap, since the player can move during the steps that follow.
  const FlxPoint at(p.x, p.y);
  tap(FlxKey::F);
  tovrel::Drone* drone = p.getDrone();
  ASSERT_NE(drone, nullptr);
  // The pool keeps the drone for later deployments, while getDrone() is null whenever it is not
  // out.
  EXPECT_EQ(p.dronePool, drone);
  EXPECT_TRUE(arena()->contains(drone));
  EXPECT_NEAR(drone->x, at.x, 1);
  EXPECT_NEAR(drone->y, at.y, 1);
  auto* bow = dynamic_cast<tovrel::BowBasic*>(drone->getBow());
  ASSERT_NE(bow, nullptr);
  EXPECT_EQ(bow->maxPower, 1000);
  EXPECT_EQ(bow->chargeTime, 2.5);
  EXPECT_EQ(bow->minPower, 100);
  EXPECT_EQ(bow->team, tovrel::Team::PLAYER);
  EXPECT_EQ(bow->getAmmo(), Player::DRONE_AMMO);
  EXPECT_EQ(p.getAmmo(), 1) << "the drone's arrows while it is out";
  EXPECT_EQ(p.getArm(), p.bows[0]) << "the player keeps its own bow";
  EXPECT_EQ(FlxG::camera->target, drone);
  EXPECT_EQ(FlxG::camera->style, Style::LOCKON);
  EXPECT_EQ(FlxG::camera->zoom, 1.8);
  EXPECT_FALSE(p.droneFollower->visible);
  // The lerp of 1.3 goes straight to the target, as 1 does.
  h.step();
  // Copied by value because snapToTarget writes to the camera's own scroll. If the snap changes
  // nothing, the step before had already put the camera on its target.
  const FlxPoint scroll = FlxG::camera->scroll;
  FlxG::camera->snapToTarget();
  EXPECT_EQ(FlxG::camera->scroll, scroll);
}

TEST_F(PlayerTest, TheDroneIsCollectedOnlyWhereItTouchesThePlayer) {
  Player& p = begin();
  tap(FlxKey::F);
  tovrel::Drone* drone = p.getDrone();
  ASSERT_NE(drone, nullptr);
  sendKey(FlxKey::RIGHT, true);
  h.step(40);
  sendKey(FlxKey::RIGHT, false);
  // Checks the setup: without real distance between the two, the tap below would collect the drone
  // and prove nothing.
  ASSERT_GT(drone->x, p.x + 40);
  tap(FlxKey::F);
  EXPECT_EQ(p.getDrone(), drone) << "too far away to collect";
  EXPECT_TRUE(drone->exists);

  bringDroneHome();
  tap(FlxKey::F);
  EXPECT_EQ(p.getDrone(), nullptr);
  // The drone is killed but not destroyed, so the pointer held here stays usable and the same
  // object can be deployed again.
  EXPECT_FALSE(drone->exists);
  EXPECT_FALSE(drone->alive);
  EXPECT_TRUE(p.droneFollower->visible);
  EXPECT_EQ(FlxG::camera->target, &p);
  EXPECT_EQ(FlxG::camera->style, Style::PLATFORMER);
  EXPECT_EQ(FlxG::camera->followLerp, 1);
  EXPECT_EQ(FlxG::camera->zoom, 1);
  EXPECT_EQ(p.getAmmo(), 1000) << "the held bow's arrows again";
}

TEST_F(PlayerTest, TheDroneShootsItsOneArrowAndTheNextDeploymentRefillsIt) {
  Player& p = begin();
  tap(FlxKey::F);
  tovrel::Drone* drone = p.getDrone();
  ASSERT_NE(drone, nullptr);
  Bow* droneBow = drone->getBow();
  aimAt(500, 100);
  fireDown();
  // Far short of the full 2.5 s charge, yet enough for a shot.
  run(0.5);
  fireUp();
  EXPECT_EQ(droneBow->getAmmo(), 0);
  EXPECT_EQ(p.getAmmo(), 0);
  ASSERT_EQ(arena()->shot(), 1);
  EXPECT_EQ(arena()->arrows->members[0]->parent, droneBow);
  EXPECT_EQ(p.bows[0]->getAmmo(), 1000) << "the player's own bow did not shoot";

  bringDroneHome();
  tap(FlxKey::F);
  ASSERT_EQ(p.getDrone(), nullptr);
  // Walks away from where the drone was collected, so that the position check below fails if the
  // drone comes back at its old place.
  sendKey(FlxKey::D, true);
  h.step(20);
  sendKey(FlxKey::D, false);
  tap(FlxKey::F);
  EXPECT_EQ(p.getDrone(), drone) << "the same drone is sent again";
  EXPECT_EQ(drone->getBow(), droneBow);
  EXPECT_EQ(droneBow->getAmmo(), 1);
  EXPECT_EQ(p.getAmmo(), 1);
  // At 200 a second the player moves about 3.3 in a step, so 4 allows for one step between placing
  // the drone and the comparison.
  EXPECT_NEAR(drone->x, p.x, 4) << "from where the player is now";
  EXPECT_TRUE(droneBow->exists);
  EXPECT_TRUE(drone->dronePointer->exists);
}

TEST_F(PlayerTest, SendingTheDroneInMidDrawEndsTheDrawWithoutAShot) {
  Player& p = begin();
  Bow* bow = held();
  aimAt(500, 300);
  fireDown();
  run(1);
  ASSERT_GT(bow->power, 0);
  tap(FlxKey::F);
  ASSERT_NE(p.getDrone(), nullptr);
  EXPECT_FALSE(bow->charging);
  EXPECT_EQ(bow->power, 0);
  // Longer than the basic bow's charge time of 3 s, so a bow left charging would have reached full
  // power by now.
  run(4);
  EXPECT_EQ(bow->power, 0) << "a held bow out of the fire control's reach must not keep charging";
  // The drone's bow does not take up the held fire button either; it needs a new press.
  EXPECT_FALSE(p.getDrone()->getBow()->charging);
  fireUp();
  h.step(30);
  EXPECT_EQ(arena()->shot(), 0);
  EXPECT_EQ(bow->getAmmo(), 1000);
  EXPECT_EQ(p.getDrone()->getBow()->getAmmo(), 1);
}

TEST_F(PlayerTest, ADroneWhoseArmIsNoBowIsHandled) {
  Player& p = begin();
  tap(FlxKey::F);
  tovrel::Drone* drone = p.getDrone();
  ASSERT_NE(drone, nullptr);
  // Replaces the drone's bow with a plain Arm, so the code that aims, shoots, counts or refills
  // has no Bow to work with.
  drone->pickupArm(FlxG::make<tovrel::Arm>());
  testing::internal::CaptureStdout();
  h.step(3);
  fireDown();
  fireUp();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("source/tovrel/Player:"), std::string::npos) << log;
  EXPECT_EQ(p.getAmmo(), 0);
  bringDroneHome();
  testing::internal::CaptureStdout();
  // The first tap collects the drone and the second sends it out again. The second is the one that
  // tries to refill a bow and has to log that there is none.
  tap(FlxKey::F);
  tap(FlxKey::F);
  const std::string refill = testing::internal::GetCapturedStdout();
  EXPECT_NE(refill.find("source/tovrel/Player:"), std::string::npos) << refill;
  EXPECT_EQ(p.getDrone(), drone);
}

// --- Death and win ---------------------------------------------------------------

// Steps until the current screen is a T; the steps taken, or -1 within `limit`.
template <class T>
int stepsUntilScreen(arena::ArenaTest& t, int limit) {
  // The arena's own screen must not count as a T, or the wait would end at once. The null test on
  // state<T>() is what tells the screens apart.
  return t.stepUntil([&t] { return t.h.state<T>() != nullptr; }, limit);
}

TEST_F(PlayerTest, HundredStepsOfContactKillAndTheSameLevelRestartsThreeSecondsLater) {
  // levelOn is static and outlives the screen, so the test sets a value of its own to recognise
  // after the restart.
  PlayState::levelOn = 2;
  Player& p = begin();
  FlxG::sound.playMusic("assets/sounds/menu.mp3");
  ASSERT_TRUE(FlxG::sound.music->playing());
  for (int i = 1; i <= 100; ++i) {
    p.takeDamage(100, 0);  // as the play screen does before its members update
    h.step();
    // 10000 health at 100 a step runs out on step 100. The check in each pass proves that death
    // comes neither a step early nor a step late.
    ASSERT_EQ(p.dead, i == 100) << "step " << i;
  }
  EXPECT_LE(p.health, 0);
  EXPECT_EQ(p.animation.name(), "die");
  EXPECT_FALSE(p.getArm()->visible);
  EXPECT_EQ(p.velocity.x, 0);
  EXPECT_EQ(p.acceleration.x, 0);
  EXPECT_FALSE(FlxG::sound.music->playing());
  EXPECT_EQ(playing("assets/sounds/bell.mp3"), 1);
  const int steps = stepsUntilScreen<PlayState>(*this, 300);
  // Three seconds are 180 steps at 60 a second; the margin covers the steps at which the delay
  // starts and the screen changes.
  EXPECT_GE(steps, 179) << "about three seconds";
  EXPECT_LE(steps, 183);
  EXPECT_EQ(PlayState::levelOn, 2);
}

struct EndCase {
  std::string name;
  bool music;
  bool win;
};

class PlayerEnd : public PlayerTest, public testing::WithParamInterface<EndCase> {};

TEST_P(PlayerEnd, TheLevelEndsThreeSecondsLaterWithOrWithoutMusic) {
  const EndCase& c = GetParam();
  PlayState::levelOn = 3;
  Player& p = begin();
  if (c.music) {
    FlxG::sound.playMusic("assets/sounds/menu.mp3");
  } else {
    ASSERT_EQ(FlxG::sound.music, nullptr) << "no music has played";
  }
  if (c.win) {
    p.win();
    // The second call must not restart anything: one win sound and one three second wait are
    // expected from the two calls.
    p.win();
    EXPECT_TRUE(p.hasWon);
    EXPECT_EQ(playing("assets/sounds/win.wav"), 1) << "a second win plays nothing";
  } else {
    press(FlxKey::K);
    EXPECT_TRUE(p.dead) << "the give-up control kills in the same update";
  }
  const int steps = c.win ? stepsUntilScreen<MenuState>(*this, 300) : stepsUntilScreen<PlayState>(*this, 300);
  EXPECT_GE(steps, 178);
  EXPECT_LE(steps, 183);
  if (c.music) {
    // Stopped on the way out: the next screen may start the track again, from its start.
    EXPECT_LT(FlxG::sound.music->time(), 100);
  }
  if (!c.win) {
    EXPECT_EQ(PlayState::levelOn, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, PlayerEnd,
                         testing::Values(EndCase{"WinWithMusic", true, true}, EndCase{"WinInSilence", false, true},
                                         EndCase{"DeathWithMusic", true, false},
                                         EndCase{"DeathInSilence", false, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PlayerTest, AWinStaysControllableAndBeatsALaterDeath) {
  Player& p = begin();
  p.win();
  sendKey(FlxKey::D, true);
  h.step(30);
  EXPECT_GT(p.velocity.x, 100) << "still steered after a win";
  sendKey(FlxKey::D, false);
  // With the 30 steps before it, half of the win's 180 step wait is over, so the death falls while
  // the win is still pending.
  h.step(60);
  press(FlxKey::K);
  ASSERT_TRUE(p.dead);
  // Reaching the menu shows that the death's level restart did not replace the win's way out.
  EXPECT_GT(stepsUntilScreen<MenuState>(*this, 300), 0);
  EXPECT_EQ(h.state<PlayState>(), nullptr);
}

struct DeathDrawCase {
  std::string name;
  bool drone;
};

class PlayerDeathInMidDraw : public PlayerTest, public testing::WithParamInterface<DeathDrawCase> {};

// With fire still held, no bow goes on charging or shooting after the death.
TEST_P(PlayerDeathInMidDraw, TheDrawEndsWithoutAShot) {
  Player& p = begin();
  if (GetParam().drone) {
    tap(FlxKey::F);
  } else {
    tap(FlxKey::THREE);
  }
  // Read after the tap, so held() returns the automatic bow just chosen and not the one the player
  // began with.
  Bow* bow = GetParam().drone ? p.getDrone()->getBow() : held();
  ASSERT_NE(bow, nullptr);
  aimAt(500, 300);
  fireDown();
  run(0.5);
  ASSERT_TRUE(bow->charging);
  // Taken at this point because half a second exceeds the automatic bow's 0.2 s charge, and arrows
  // may already have left. Only shots after the death matter.
  const int ammo = bow->getAmmo();
  const int shot = arena()->shot();
  press(FlxKey::K);
  ASSERT_TRUE(p.dead);
  EXPECT_FALSE(bow->charging);
  EXPECT_EQ(bow->power, 0);
  run(2);
  EXPECT_EQ(bow->power, 0);
  EXPECT_EQ(bow->getAmmo(), ammo) << "no shot after the death";
  // The release is checked separately because letting go of fire is what normally looses an arrow.
  fireUp();
  EXPECT_EQ(bow->getAmmo(), ammo);
  EXPECT_EQ(arena()->shot(), shot);
}

INSTANTIATE_TEST_SUITE_P(Bows, PlayerDeathInMidDraw,
                         testing::Values(DeathDrawCase{"AutomaticBowHeld", false}, DeathDrawCase{"DroneOut", true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
