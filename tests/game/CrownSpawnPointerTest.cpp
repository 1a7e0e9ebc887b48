/*
 * Puts a crown, a start point drawn as a horse and a pointer sprite into a running engine and
 * checks their animation, sound and position step by step. Objects added to the screen are updated
 * by the harness's steps, and the tests then read their public state. The horse's grazing depends
 * on random draws, so that test updates it by hand and predicts the draws from a second generator
 * with the same seed. The pointer keeps the two sprites it was made with and takes its angle and
 * place from them at each step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "flixel/FlxG.h"
#include "flixel/FlxRandom.h"
#include "flixel/FlxSound.h"
#include "flixel/FlxState.h"
#include "support/Harness.h"
#include "tovrel/Crown.h"
#include "tovrel/Spawn.h"
#include "tovrel/WinPointer.h"

namespace {

using flixel::FlxG;
using flixel::FlxSprite;
using testsupport::Harness;
using tovrel::Crown;
using tovrel::Spawn;
using tovrel::WinPointer;

// The time passed to Spawn::update where a test calls it directly instead of stepping the engine.
constexpr double FRAME = 1.0 / 60;
constexpr const char* CROWN_SOUND = "assets/sounds/crown_get.mp3";

class WorldGoalTest : public ::testing::Test {
 protected:
  void SetUp() override { FlxG::mouse.visible = false; }

  // The engine's one-shot sounds loaded from `path`.
  static std::vector<flixel::FlxSound*> soundsOf(const std::string& path) {
    std::vector<flixel::FlxSound*> found;
    for (flixel::FlxSound* sound : FlxG::sound.list) {
      // The list may hold empty entries, so the null check has to come before the path is read.
      if (sound != nullptr && sound->path() == path) found.push_back(sound);
    }
    return found;
  }

  // A T made in the screen's store and added to the screen.
  template <class T, class... A>
  static T* added(A&&... args) {
    T* object = FlxG::make<T>(std::forward<A>(args)...);
    FlxG::state->add(object);
    return object;
  }

  // A plain sprite of w x h pixels at (x, y), added to the screen.
  FlxSprite* box(double x, double y, int w, int h) {
    auto* sprite = FlxG::make<FlxSprite>(x, y);
    sprite->makeGraphic(w, h, 0xFF00FF00);
    FlxG::state->add(sprite);
    return sprite;
  }

  Harness h;
};

TEST_F(WorldGoalTest, ACrownTwinklesUntilTaken) {
  auto* crown = added<Crown>(40, 50);
  EXPECT_EQ(crown->width, 16);
  EXPECT_EQ(crown->height, 32);
  EXPECT_EQ(crown->origin.x, 8);
  EXPECT_EQ(crown->origin.y, 16);
  EXPECT_FALSE(crown->isTaken());
  EXPECT_EQ(crown->animation.name(), "twinkle");
  std::vector<int> shown;
  for (int i = 0; i < 5; ++i) {
    // Read before stepping, so the first entry is the picture the crown starts with.
    shown.push_back(crown->animation.frameIndex);
    // After 8, 16, 24 and 32 steps the run has reached pictures 1, 2, 3 and 4, and the last wraps
    // to 0. The loop therefore has four pictures and never shows frame 4, the one used for "gone".
    h.step(8);  // 8 frames a second: a new picture every 7.5 steps
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 0}));
}

TEST_F(WorldGoalTest, TakingTheCrownOnManyFramesActsOnce) {
  auto* crown = added<Crown>(40, 50);
  crown->takeCrown();
  EXPECT_TRUE(crown->isTaken());
  EXPECT_EQ(crown->animation.name(), "gone");
  EXPECT_EQ(crown->animation.frameIndex, 4);
  std::vector<flixel::FlxSound*> sounds = soundsOf(CROWN_SOUND);
  ASSERT_EQ(sounds.size(), 1u);
  flixel::FlxSound* sound = sounds[0];
  EXPECT_TRUE(sound->playing());
  EXPECT_DOUBLE_EQ(sound->volume, 0.5);
  EXPECT_FALSE(sound->looped);
  // The five frames below take about 83 ms, and the sound must still be playing then for its time
  // to keep rising.
  ASSERT_GT(sound->length(), 100) << "the sound needs to last a few frames for this test";
  double lastTime = sound->time();
  for (int frame = 0; frame < 5; ++frame) {
    h.step();
    // Called again on every frame, as happens while a player stands on the crown. Only the first
    // call may have an effect.
    crown->takeCrown();
    EXPECT_EQ(soundsOf(CROWN_SOUND).size(), 1u);
    // A restart would send the time back to the beginning, so a steadily rising time rules it out.
    EXPECT_GT(sound->time(), lastTime) << "not restarted";
    lastTime = sound->time();
    EXPECT_EQ(crown->animation.frameIndex, 4);
  }
  h.step(60);
  EXPECT_TRUE(crown->isTaken());
  EXPECT_EQ(crown->animation.frameIndex, 4);
  EXPECT_TRUE(crown->exists);
  EXPECT_TRUE(crown->visible);
}

// The width and height passed in have no influence: even 0x0 or 500x400 gives the 44x32 of the
// picture. Only the position is taken over.
TEST_F(WorldGoalTest, AStartPointIsAlwaysTheHorsesFrame) {
  struct Case {
    double x, y, w, h;
  };
  for (const Case c : {Case{0, 0, 0, 0}, Case{100, 200, 16, 16}, Case{-100, -100, 0, 0}, Case{300, 50, 500, 400}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    auto* spawn = FlxG::make<Spawn>(c.x, c.y, c.w, c.h);
    EXPECT_EQ(spawn->x, c.x);
    EXPECT_EQ(spawn->y, c.y);
    EXPECT_EQ(spawn->width, 44);
    EXPECT_EQ(spawn->height, 32);
    EXPECT_EQ(spawn->animation.name(), "still");
    EXPECT_EQ(spawn->animation.frameIndex, 0);
  }
}

// Frame numbers k (0-based calls of Spawn::update) at which the horse's draw is 1,
// predicted from a copy of the generator with the same seed.
std::vector<int> eatFrames(std::uint64_t seed, int frames) {
  // One draw is spent per frame, just as Spawn::update must spend one per call. A further draw in
  // update would shift all later hits and break the prediction.
  flixel::FlxRandom copy(seed);
  std::vector<int> hits;
  for (int k = 0; k < frames; ++k) {
    if (copy.randomInt(0, 1000) == 1) hits.push_back(k);
  }
  return hits;
}

TEST_F(WorldGoalTest, TheHorseGrazesOnADrawOfOneAndADrawDuringGrazingDoesNotRestartIt) {
  // A seed whose first two hits are 1.25 to 3.75 s apart (inside the 4 s of "eat",
  // halfway between two of its pictures), then a third hit after "eat" has ended.
  constexpr int FRAMES = 20000;
  std::optional<std::pair<std::uint64_t, std::vector<int>>> found;
  for (std::uint64_t seed = 1; seed < 5000 && !found; ++seed) {
    const std::vector<int> hits = eatFrames(seed, FRAMES);
    // The test needs a start, a hit during the run and a hit after it.
    if (hits.size() < 3) continue;
    const int gap = hits[1] - hits[0];
    // At 60 steps a second, 75 to 225 frames are 1.25 to 3.75 s, and a picture lasts 20 frames. A
    // remainder of 5 to 15 keeps the second hit away from a picture change, where rounding could
    // decide. More than 300 frames then pass before the third hit, so even a run restarted at the
    // second would be over.
    if (gap >= 75 && gap < 225 && gap % 20 >= 5 && gap % 20 <= 15 && hits[2] - hits[1] > 300) found = {seed, hits};
  }
  ASSERT_TRUE(found) << "no seed in range gives the needed draws";
  const auto& [seed, hits] = *found;

  auto* spawn = FlxG::make<Spawn>(10, 10, 0, 0);
  // Seeded after the horse is made and right before the loop, so that the first update takes the
  // first draw of the copy.
  FlxG::random.setSeed(seed);
  for (int k = 0; k <= hits[2]; ++k) {
    spawn->update(FRAME);
    const std::string name = spawn->animation.name();
    if (k < hits[0]) {
      ASSERT_EQ(name, "still") << k;
    } else if (k == hits[0]) {
      ASSERT_EQ(name, "eat");
      ASSERT_EQ(spawn->animation.curAnim->curFrame, 0);
    } else if (k == hits[1]) {
      // 3 pictures a second: the run goes on where it was, not from its start.
      ASSERT_EQ(spawn->animation.curAnim->curFrame, (hits[1] - hits[0]) / 20);
      // The gap is below 225 frames and the run lasts 240, so it cannot be over yet. A gap of 110,
      // for example, must show picture 110 / 20 = 5.
      ASSERT_FALSE(spawn->animation.finished());
    } else if (k == hits[2] - 1) {
      ASSERT_TRUE(spawn->animation.finished()) << "\"eat\" has run its 4 s";
      ASSERT_EQ(spawn->animation.frameIndex, 0) << "it rests on its last picture";
    } else if (k == hits[2]) {
      ASSERT_EQ(name, "eat");
      ASSERT_FALSE(spawn->animation.finished()) << "started again after it had ended";
      // Unlike the second hit, this one finds the run finished and so starts it from its first
      // picture.
      ASSERT_EQ(spawn->animation.curAnim->curFrame, 0);
    }
  }
}

TEST_F(WorldGoalTest, ThePointerCirclesThePlayersCornerTowardsTheTarget) {
  struct Case {
    const char* name;
    double tx, ty;  // target position; both sprites are 20x30, so their origins line up with their corners
    double angle;
    double px, py;  // expected pointer corner
  };
  // At 45 degrees the distance of 30 splits evenly, about 21.2 on each axis.
  const double d = 30 / std::sqrt(2.0);
  // The expected corner is the player's corner plus 30 times the cosine and sine of the angle,
  // with y growing downwards, so "below" is 90 degrees. Two sprites at the same place have no
  // direction, and the angle 0 then puts the pointer on the right.
  for (const Case c : {Case{"below", 100, 300, 90, 100, 130}, Case{"left", -50, 100, 180, 70, 100},
                       Case{"right", 400, 100, 0, 130, 100}, Case{"above", 100, -20, -90, 100, 70},
                       Case{"same place", 100, 100, 0, 130, 100}, Case{"down right", 150, 150, 45, 100 + d, 100 + d}}) {
    SCOPED_TRACE(c.name);
    FlxSprite* player = box(100, 100, 20, 30);
    FlxSprite* target = box(c.tx, c.ty, 20, 30);
    auto* pointer = added<WinPointer>(target, player);
    h.step();
    // Straight left may come out as 180 or -180, which is the same direction, so the sign is
    // compared only for the other angles.
    EXPECT_NEAR(std::abs(pointer->angle), std::abs(c.angle), 1e-9);
    if (std::abs(c.angle) != 180) {
      EXPECT_NEAR(pointer->angle, c.angle, 1e-9);
    }
    EXPECT_NEAR(pointer->x, c.px, 1e-9);
    EXPECT_NEAR(pointer->y, c.py, 1e-9);
  }
}

TEST_F(WorldGoalTest, TheDirectionIsMeasuredBetweenTheOriginsNotTheCorners) {
  // A tall target: its corner lies straight right of the player's (0 degrees), its
  // origin 40 px right of and 40 px below the player's (45 degrees).
  FlxSprite* player = box(100, 100, 20, 20);
  // The origins are the centres, (110, 110) for the player and (150, 150) for the target, which
  // gives 45 degrees. The pointer is still placed from the player's corner at (100, 100), not from
  // its origin.
  FlxSprite* target = box(140, 100, 20, 100);
  auto* pointer = added<WinPointer>(target, player);
  h.step();
  EXPECT_NEAR(pointer->angle, 45, 1e-9);
  EXPECT_NEAR(pointer->x, 100 + 30 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(pointer->y, 100 + 30 / std::sqrt(2.0), 1e-9);
}

TEST_F(WorldGoalTest, AHiddenPointerStillFollowsAndShowsOnlyWhenEnabled) {
  FlxSprite* player = box(100, 100, 20, 30);
  FlxSprite* target = box(100, 300, 20, 30);
  auto* pointer = added<WinPointer>(target, player);
  EXPECT_EQ(pointer->width, 11);
  EXPECT_EQ(pointer->height, 11);
  EXPECT_EQ(pointer->animation.name(), "go");
  EXPECT_EQ(pointer->animation.frameIndex, 5);
  // The pointer starts hidden and has to be enabled before it shows.
  EXPECT_FALSE(pointer->visible);
  EXPECT_TRUE(pointer->exists);
  h.step();
  // The step moved it to 30 below the player although it is hidden, so it is already in the right
  // place when it gets shown.
  EXPECT_NEAR(pointer->y, 130, 1e-9);
  pointer->enable();
  EXPECT_TRUE(pointer->visible);
  pointer->setEnabled(false);
  EXPECT_FALSE(pointer->visible);
  // The target now lies 200 to the left and 200 below, which is 135 degrees, so the pointer goes
  // to x = 300 - 21.2 = 278.8 while disabled.
  player->setPosition(300, 100);
  h.step();
  EXPECT_NEAR(pointer->x, 300 - 30 * std::cos(std::atan2(200.0, 200.0)), 1e-9);
  EXPECT_NEAR(pointer->angle, 135, 1e-9);
  pointer->setEnabled(true);
  EXPECT_TRUE(pointer->visible);
}

TEST_F(WorldGoalTest, APointerWithAMissingEndStaysHiddenAndStill) {
  FlxSprite* sprite = box(100, 100, 20, 30);
  // Each end is left out once, and then both, so a check of only one of them would not be enough.
  for (const auto& [target, player] : std::vector<std::pair<FlxSprite*, FlxSprite*>>{
           {nullptr, sprite}, {sprite, nullptr}, {nullptr, nullptr}}) {
    SCOPED_TRACE(std::string(target ? "target" : "no target") + ", " + (player ? "player" : "no player"));
    auto* pointer = added<WinPointer>(target, player);
    // Both ways of showing the pointer are tried, and neither may make it visible without its two
    // sprites.
    pointer->enable();
    pointer->setEnabled(true);
    h.step(3);
    h.draw();
    EXPECT_FALSE(pointer->visible);
    // Position and angle keep the zeros they started with, which shows that the steps did no
    // placing.
    EXPECT_EQ(pointer->x, 0);
    EXPECT_EQ(pointer->y, 0);
    EXPECT_EQ(pointer->angle, 0);
  }
}

}  // namespace
