/*
 * Checks a Character through the Fighter of an archery screen: its push and jump, the parts that
 * follow it, damage, death and the arm it holds. A fixture builds a new screen and fighter for
 * each test. The tests write fields straight into the fighter or call a method, then step the
 * harness, since gravity, the health bar and the end of a jump take effect only in an update. The
 * last two tests go without the fixture because they need the global state before a screen exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "AssetPaths.h"
#include "ArcheryScreen.h"
#include "flixel/FlxBar.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGraphic.h"
#include "flixel/FlxParticle.h"
#include "flixel/FlxSound.h"
#include "flixel/FlxState.h"
#include "support/Harness.h"
#include "support/TestNames.h"
#include "tovrel/Arm.h"
#include "tovrel/Character.h"

namespace {

using flixel::FlxG;
using testgame::ArcheryScreen;
using testgame::Fighter;
using testsupport::Harness;
using tovrel::Arm;
using tovrel::Character;

// Must equal the time of one harness step: the gravity test derives its expected speed from it
// after stepping the harness.
constexpr double STEP = 1.0 / 60;
// The player's jump speed, pixels per second.
constexpr double JUMP_VELOCITY = 250;

// The harness is the only owning pointer here; screen and fighter are plain pointers obtained
// through it and must not be used after TearDown resets it.
class CharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<Harness>(testgame::archeryScreen());
    screen = harness->state<ArcheryScreen>();
    // A failed assertion in SetUp keeps the test body from running, so no test sees a null screen
    // or fighter.
    ASSERT_NE(screen, nullptr);
    fighter = screen->addFighter(300, 300);
  }
  void TearDown() override { harness.reset(); }

  std::unique_ptr<Harness> harness;
  ArcheryScreen* screen = nullptr;
  Fighter* fighter = nullptr;
};

// One row: the state before the push and the signed acceleration expected from it. Moving right at
// -100, 300 is missing to the top speed, so the push is 10 * 300 = 3000; moving left at 250, 450
// is missing, which gives -4500. From rest in the air it is 2000 / 5 = 400.
struct Push {
  double speed;
  bool jumping;
  int direction;  // -1 left, 1 right
  double acceleration;
};

class CharacterPushTest : public CharacterTest, public ::testing::WithParamInterface<Push> {};

// The push is proportional to the speed still missing to the top speed of 200 (factor
// 10, a fifth of it in the air), and nothing, not a brake, at or past the top speed.
TEST_P(CharacterPushTest, AccelerationTowardsTheTopSpeed) {
  const Push c = GetParam();
  fighter->velocity.x = c.speed;
  // The flag is set without calling jump(), so the row's speed and the fighter's position stay as
  // they are.
  fighter->jumping = c.jumping;
  if (c.direction < 0) {
    fighter->moveLeft();
  } else {
    fighter->moveRight();
  }
  EXPECT_DOUBLE_EQ(fighter->acceleration.x, c.acceleration);
  EXPECT_EQ(fighter->scale.x, c.direction) << "faces the way it moves";
  EXPECT_EQ(fighter->animation.name(), "walk");
}

INSTANTIATE_TEST_SUITE_P(Cases, CharacterPushTest,
                         ::testing::Values(Push{0, false, 1, 2000}, Push{0, true, 1, 400}, Push{0, false, -1, -2000},
                                           Push{0, true, -1, -400}, Push{100, false, 1, 1000},
                                           Push{-100, false, 1, 3000}, Push{250, false, -1, -4500},
                                           Push{200, false, 1, 0}, Push{250, false, 1, 0}, Push{-200, false, -1, 0},
                                           Push{-250, true, -1, 0}),
                         [](const auto& info) {
                           // Googletest needs a unique name for each row. Direction, start speed
                           // and jumping tell these rows apart, so a new row must differ in one of
                           // the three.
                           const Push& c = info.param;
                           return testsupport::testName(c.direction < 0 ? "Left" : "Right", "_From", c.speed,
                                                        c.jumping ? "_Jumping" : "_Ground");
                         });

TEST_F(CharacterTest, MovingRightEveryStepApproachesTheTopSpeedWithoutPassingIt) {
  fighter->ignoreGravity = true;
  double fastest = 0;
  for (int i = 0; i < 120; ++i) {
    // The push has to be renewed before every step because it depends on the current speed. Held
    // at 2000 it would add 33.3 a step and reach 200 in six steps; renewed, it closes about a
    // sixth of the remaining gap each time.
    fighter->moveRight();
    harness->step();
    // Keeps the peak, since the final speed alone would not reveal a brief overshoot.
    fastest = std::max(fastest, fighter->velocity.x);
  }
  EXPECT_GT(fighter->velocity.x, 199.9);
  EXPECT_LE(fastest, 200);
}

TEST_F(CharacterTest, AScaleOfZeroIsLeftAlone) {
  fighter->scale.x = 0;
  fighter->moveLeft();
  EXPECT_EQ(fighter->scale.x, 0);
  fighter->moveRight();
  EXPECT_EQ(fighter->scale.x, 0);
  // Turning changes the sign and keeps the size, so 2 becomes -2 and not -1.
  fighter->scale.x = 2;
  fighter->moveLeft();
  EXPECT_EQ(fighter->scale.x, -2);
}

// jump(250) under a gravity of 627.2: lifted 4 pixels at once, then the body rises
// v^2 / 2g = 49.8 pixels (the highest of the 1/60 s steps: 49.824 at 0.4 s).
TEST_F(CharacterTest, JumpLiftsFourPixelsThenRisesAboutFiftyPixels) {
  const double start = fighter->y;
  fighter->jump(JUMP_VELOCITY);
  EXPECT_EQ(fighter->y, start - 4);
  EXPECT_EQ(fighter->velocity.y, -JUMP_VELOCITY);
  EXPECT_TRUE(fighter->jumping);
  // The y axis points down, so the highest point is the smallest y.
  double highest = fighter->y;
  for (int i = 0; i < 60; ++i) {
    harness->step();
    highest = std::min(highest, fighter->y);
    // No step may hit a vertical speed of exactly 0, which ends the jump further down. Around the
    // top the speed goes from about -9.6 at step 23 to 0.88 at step 24.
    EXPECT_TRUE(fighter->jumping) << "in the air at step " << i;
  }
  EXPECT_NEAR((start - 4) - highest, 49.824, 1e-6);
  fighter->velocity.y = 0;  // landed: the level's collision zeroes the vertical speed
  harness->step();
  EXPECT_FALSE(fighter->jumping);
}

TEST_F(CharacterTest, JumpDoesNothingWhileJumpingOrOnALadder) {
  for (const bool onLadder : {false, true}) {
    // Exactly one of the two obstacles is set in each pass, so each must block the jump on its
    // own.
    fighter->jumping = !onLadder;
    fighter->ignoreGravity = onLadder;
    fighter->velocity.y = 0;
    const double y = fighter->y;
    fighter->jump(JUMP_VELOCITY);
    EXPECT_EQ(fighter->y, y) << (onLadder ? "on a ladder" : "jumping");
    EXPECT_EQ(fighter->velocity.y, 0);
  }
}

// Each update starts from a vertical speed of 0, so only that step's gravity is left
// in it afterwards, and the jump is over.
TEST_F(CharacterTest, IgnoringGravityZeroesTheFallEveryStepAndEndsTheJump) {
  fighter->jump(JUMP_VELOCITY);
  // Three steps leave the fighter rising at about 219 pixels per second, so there is a real speed
  // to be zeroed.
  harness->step(3);
  ASSERT_TRUE(fighter->jumping);
  fighter->ignoreGravity = true;
  harness->step(10);
  EXPECT_FALSE(fighter->jumping);
  // One step of gravity is 627.2 / 60 = 10.45; if the speed were kept between the ten steps it
  // would have grown by about 104.5.
  EXPECT_NEAR(fighter->velocity.y, Character::GRAVITY * STEP, 1e-9);
}

TEST_F(CharacterTest, ConstructionAddsBloodThenBarBeforeTheCharacter) {
  const auto& members = screen->members;
  // Gives the index in the member list, or the list's size for an absent object, so a missing
  // emitter or bar fails one of the comparisons. Flixel groups draw in member order, which puts
  // both behind the character.
  const auto at = [&](const flixel::FlxBasic* object) {
    return std::find(members.begin(), members.end(), object) - members.begin();
  };
  EXPECT_LT(at(fighter->bloodEmitter), at(fighter->healthBar));
  EXPECT_LT(at(fighter->healthBar), at(fighter));
  EXPECT_FALSE(screen->contains(fighter->getArm())) << "the placeholder arm is not on the screen";
  EXPECT_EQ(fighter->bloodEmitter->length, 100);
  EXPECT_EQ(fighter->acceleration.y, Character::GRAVITY);
  EXPECT_EQ(fighter->healthBar->min, 0);
  EXPECT_EQ(fighter->healthBar->max, 1) << "the range before a subclass sets one";
  EXPECT_EQ(fighter->healthBar->width, 26);
  EXPECT_EQ(fighter->healthBar->height, 4);
}

// From the position before the step: the blood at the origin point, the bar's centre
// 10 pixels above the top edge, centred on the origin point.
TEST_F(CharacterTest, UpdatePlacesBloodAndBarFromThePositionBeforeTheStep) {
  // At 60 pixels per second a step moves the fighter about one pixel, enough to tell the old
  // position from the new one.
  fighter->velocity.set(60, 0);
  fighter->ignoreGravity = true;
  const double x = fighter->x;
  const double y = fighter->y;
  harness->step();
  EXPECT_GT(fighter->x, x);
  const flixel::FlxBar& bar = *fighter->healthBar;
  EXPECT_DOUBLE_EQ(bar.x + bar.origin.x, x + fighter->origin.x);
  // With the bar 4 pixels high, a fighter at y 300 has the bar's centre at 290 and its top edge at
  // 288.
  EXPECT_DOUBLE_EQ(bar.y + bar.origin.y, y - 10);
  EXPECT_DOUBLE_EQ(fighter->bloodEmitter->x, x + fighter->origin.x);
  EXPECT_DOUBLE_EQ(fighter->bloodEmitter->y, y + fighter->origin.y);
}

TEST_F(CharacterTest, TakeDamageBurstsThirtyBloodParticlesTowardsTheAngle) {
  fighter->health = 500;
  // The bar starts with a range of 0 to 1, which could not show a health of 400.
  fighter->healthBar->setRange(0, 500);
  fighter->ignoreGravity = true;
  fighter->takeDamage(100, 0);
  EXPECT_EQ(fighter->health, 400);
  EXPECT_TRUE(fighter->hitSound->playing());
  harness->step();
  EXPECT_EQ(fighter->healthBar->value, 400) << "the bar follows on its next update";
  int launched = 0;
  for (const flixel::FlxParticle* p : fighter->bloodEmitter->members) {
    // The emitter holds 100 particles; those not launched do not exist and are skipped.
    if (!p->exists) continue;
    ++launched;
    // atan2 returns -180 to 180 degrees, so the plain range check works for a burst around 0.
    // Around 180 the values would jump between both ends.
    const double degrees = std::atan2(p->velocity.y, p->velocity.x) * 180 / std::numbers::pi;
    EXPECT_GE(degrees, -25 - 1e-9);
    EXPECT_LE(degrees, 25 + 1e-9);
    EXPECT_GE(p->velocity.length(), 50 - 1e-9);
    EXPECT_LE(p->velocity.length(), 80 + 1e-9);
  }
  EXPECT_EQ(launched, 30);

  fighter->takeDamage(-50, 180);
  EXPECT_EQ(fighter->health, 450) << "a negative damage heals";
  fighter->takeDamage(1000, 180);
  EXPECT_EQ(fighter->health, -550) << "health is not clamped";
  harness->step();
  EXPECT_DOUBLE_EQ(fighter->healthBar->fillShare(), 0);
}

TEST_F(CharacterTest, AHitSoundStillPlayingIsNotRestarted) {
  fighter->takeDamage(1, 0);
  harness->step(6);
  // After six steps, 0.1 s, the sound is under way. A restart would put its time back to the
  // beginning, below this value.
  const double before = fighter->hitSound->time();
  ASSERT_GT(before, 0);
  ASSERT_TRUE(fighter->hitSound->playing());
  fighter->takeDamage(1, 0);
  EXPECT_GE(fighter->hitSound->time(), before);
}

TEST_F(CharacterTest, KillTakesThePartsAwayButNotTheCharacter) {
  auto* arm = screen->make<Arm>();
  fighter->pickupArm(arm);
  fighter->kill();
  EXPECT_FALSE(arm->exists);
  EXPECT_FALSE(fighter->healthBar->exists);
  EXPECT_FALSE(fighter->bloodEmitter->exists);
  EXPECT_TRUE(fighter->alive);
  EXPECT_TRUE(fighter->exists);
  // Set directly because pickupArm refuses null and would keep the old arm.
  fighter->arm = nullptr;
  fighter->kill();  // no arm held: the rest still goes
  EXPECT_TRUE(fighter->exists);
}

TEST_F(CharacterTest, PickupArmSwapsTheHeldArmOnTheScreen) {
  Arm* placeholder = fighter->getArm();
  auto* first = screen->make<Arm>();
  auto* second = screen->make<Arm>();
  fighter->pickupArm(first);
  EXPECT_FALSE(placeholder->alive);
  EXPECT_EQ(fighter->getArm(), first);
  EXPECT_TRUE(screen->contains(first));

  fighter->pickupArm(second);
  EXPECT_FALSE(first->alive);
  EXPECT_FALSE(first->exists);
  EXPECT_FALSE(screen->contains(first));
  EXPECT_TRUE(second->alive);
  EXPECT_TRUE(screen->contains(second));

  // The first arm was killed by the swap, so picking it up has to revive it as well as put it back
  // on the screen.
  fighter->pickupArm(first);  // the player's bows go back and forth
  EXPECT_TRUE(first->alive && first->exists);
  EXPECT_TRUE(screen->contains(first));
  EXPECT_FALSE(screen->contains(second));

  fighter->pickupArm(first);  // the arm already held: killed, removed and added again
  EXPECT_TRUE(first->alive && first->exists);
  EXPECT_EQ(std::count(screen->members.begin(), screen->members.end(), first), 1);

  testing::internal::CaptureStdout();
  // Null is refused with a log line and the held arm stays.
  fighter->pickupArm(nullptr);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("tovrel/Character:"), std::string::npos) << log;
  EXPECT_EQ(fighter->getArm(), first);
}

TEST_F(CharacterTest, MovePlacesTheArmAtTheCharacter) {
  auto* arm = screen->make<Arm>();
  fighter->pickupArm(arm);
  fighter->setPosition(123, 45);
  // Called directly, with no harness step, so gravity cannot shift the expected coordinates.
  fighter->move(STEP);
  EXPECT_EQ(arm->x, 123);
  EXPECT_EQ(arm->y, 45);
}

TEST_F(CharacterTest, AnArmWithNoPictureShowsTheSwordAndIsNamedArm) {
  auto* arm = screen->make<Arm>();
  ASSERT_NE(arm->graphic(), nullptr);
  EXPECT_EQ(arm->graphic()->key(), AssetPaths::sword_arm__png);
  EXPECT_EQ(arm->getName(), "Arm");
  auto* other = screen->make<Arm>(AssetPaths::arrow__png);
  EXPECT_EQ(other->graphic()->key(), AssetPaths::arrow__png);
}

TEST(CharacterPool, GetArrowsIsNullBeforeAnyLevelAndAfterItsScreenIsLeft) {
  // The pool is reached through a static call, so state left by an earlier test has to be cleared
  // first.
  FlxG::reset();
  EXPECT_EQ(Character::getArrows(), nullptr);
  Harness h(testgame::archeryScreen());
  auto* screen = h.state<ArcheryScreen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Character::getArrows(), screen->pool);
  // The new state has no arrow pool, so a pointer that remained would still name the pool of the
  // screen just left.
  h.switchTo([] { return std::make_unique<flixel::FlxState>(); });
  EXPECT_EQ(Character::getArrows(), nullptr);
}

// Made with no running screen (no FlxG::state): the parts cannot be shown; the
// character says so and still works.
TEST(CharacterOutsideAScreen, LogsAndDoesNotCrash) {
  FlxG::reset();
  ASSERT_EQ(FlxG::state, nullptr);
  testing::internal::CaptureStdout();
  auto* fighter = FlxG::make<Fighter>(10, 20);
  auto* arm = FlxG::make<Arm>();
  fighter->pickupArm(arm);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("no current screen"), std::string::npos) << log;
  fighter->takeDamage(5, 90);
  fighter->update(STEP);
  fighter->move(STEP);
  fighter->kill();
  // Health starts at 1, so a damage of 5 leaves -4; neither the update nor the kill changes it.
  EXPECT_EQ(fighter->health, -4);
  EXPECT_EQ(fighter->getArm(), arm);
  FlxG::reset();
}

}  // namespace
