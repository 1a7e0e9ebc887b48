// What a screen leaves behind at a switch: nothing started during its teardown, and no
// group or static pointer, may reach its objects once it is freed. Under AddressSanitizer
// each of these faults is a use after free; in a plain build the counters show them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxGroup.h"
#include "flixel/FlxScreenPointer.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTimer.h"
#include "flixel/FlxTimerManager.h"
#include "flixel/FlxTween.h"
#include "flixel/FlxTweenManager.h"
#include "support/Harness.h"

namespace {

using flixel::FlxG;
using flixel::FlxGroup;
using flixel::FlxSprite;
using flixel::FlxState;
using flixel::FlxTimer;
using flixel::FlxTween;
using testsupport::Harness;

constexpr const char* LOOPED_SOUND = "assets/sounds/arrow_fly.wav";

// Callbacks left behind by a freed screen would count here (and touch freed memory).
int strayTimerCalls = 0;
int strayTweenCalls = 0;
// Whether the leaving screen's own timer could still be reached from its destroy().
bool ownTimerLiveInDestroy = false;
int countedFreed = 0;

class Counted : public flixel::FlxBasic {
 public:
  ~Counted() override { ++countedFreed; }
};

// A screen whose destroy() starts a timer, a tween and a looped sound that all refer to
// the screen and its sprite, as a careless teardown might.
class LeavingState : public FlxState {
 public:
  void create() override {
    sprite = make<FlxSprite>(10, 20);
    add(sprite);
    ownTimer = FlxTimer::start(10, nullptr);
  }
  void destroy() override {
    ownTimerLiveInDestroy = static_cast<bool>(ownTimer) && !ownTimer->finished;
    FlxTimer::start(0, [this](FlxTimer&) {
      ++strayTimerCalls;
      ++teardownTicks;
    }, 0);
    FlxTween::tween(&sprite->x, 300, 0.5, {.onComplete = [this](FlxTween&) {
                                             ++strayTweenCalls;
                                             ++teardownTicks;
                                           },
                                           .type = flixel::TweenType::LOOPING});
    FlxG::sound.play(LOOPED_SOUND, 1, true)->proximity(0, 0, sprite, 100);
    FlxG::make<Counted>();
    FlxState::destroy();
  }
  FlxSprite* sprite = nullptr;
  FlxTimer::Handle ownTimer;
  int teardownTicks = 0;
};

class ScreenLifetimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    strayTimerCalls = 0;
    strayTweenCalls = 0;
    ownTimerLiveInDestroy = false;
    countedFreed = 0;
  }
  void TearDown() override { FlxG::reset(); }
};

TEST_F(ScreenLifetimeTest, TimersTweensAndSoundsStartedInDestroyEndWithTheScreen) {
  Harness h([] { return std::make_unique<LeavingState>(); });
  h.step();
  const FlxTimer::Handle ownTimer = h.state<LeavingState>()->ownTimer;
  h.switchTo([] { return std::make_unique<FlxState>(); });
  EXPECT_TRUE(ownTimerLiveInDestroy) << "the screen's own timers are cleared only after its destroy()";
  EXPECT_FALSE(ownTimer);
  EXPECT_EQ(countedFreed, 1) << "what destroy() makes belongs to the screen being left";
  h.step(90);
  EXPECT_EQ(strayTimerCalls, 0);
  EXPECT_EQ(strayTweenCalls, 0);
  EXPECT_EQ(FlxTimer::globalManager().activeCount(), 0u);
  EXPECT_EQ(FlxTween::globalManager().activeCount(), 0u);
  EXPECT_TRUE(FlxG::sound.list.empty());
}

// The same at shutdown: the game's teardown leaves nothing running either.
TEST_F(ScreenLifetimeTest, ShutdownClearsWhatTheLastScreensDestroyStarted) {
  {
    Harness h([] { return std::make_unique<LeavingState>(); });
    h.step();
    h.game().shutdown();
    EXPECT_EQ(FlxTimer::globalManager().activeCount(), 0u);
    EXPECT_EQ(FlxTween::globalManager().activeCount(), 0u);
    EXPECT_TRUE(FlxG::sound.list.empty());
    FlxTimer::globalManager().update(1);
    FlxTween::globalManager().update(1);
    FlxG::sound.update(1);
  }
  EXPECT_EQ(strayTimerCalls, 0);
  EXPECT_EQ(strayTweenCalls, 0);
}

// A group made while no screen is current lives in the game's store, as long as the
// game. A screen's sprite must not stay in it after that screen is freed.
TEST_F(ScreenLifetimeTest, AGameStoreGroupDoesNotKeepAScreensObjects) {
  Harness h;
  FlxGroup* const lasting = h.game().store().make<FlxGroup>();
  h.switchTo([lasting] {
    auto state = std::make_unique<FlxState>();
    FlxSprite* const sprite = state->make<FlxSprite>();
    lasting->add(sprite);
    lasting->insert(0, sprite);
    state->add(lasting);
    return state;
  });
  h.switchTo([lasting] {
    auto state = std::make_unique<FlxState>();
    state->add(lasting);
    return state;
  });
  h.step(3);  // updates the group and so each of its members
  h.draw();
  EXPECT_EQ(lasting->countLiving(), -1) << "no member at all";
}

// What the next screen's constructor starts belongs to it and runs after the switch.
TEST_F(ScreenLifetimeTest, TheNextScreensConstructorKeepsItsTimersTweensAndSounds) {
  struct Next : FlxState {
    Next() {
      sprite = make<FlxSprite>();
      FlxTimer::start(0.5, [this](FlxTimer&) { ++ticks; });
      FlxTween::tween(&sprite->x, 60, 1);
      sound = FlxG::sound.load(LOOPED_SOUND, 1, true);
    }
    FlxSprite* sprite = nullptr;
    flixel::FlxSound* sound = nullptr;
    int ticks = 0;
  };
  Harness h([] { return std::make_unique<LeavingState>(); });
  h.step();
  h.switchTo([] { return std::make_unique<Next>(); });
  Next* const next = h.state<Next>();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(FlxG::sound.list, std::vector<flixel::FlxSound*>{next->sound});
  h.step(60);
  EXPECT_EQ(next->ticks, 1);
  EXPECT_EQ(next->sprite->x, 60);
  EXPECT_EQ(strayTimerCalls, 0);
  h.switchTo([] { return std::make_unique<FlxState>(); });
  EXPECT_TRUE(FlxG::sound.list.empty()) << "and goes with it at the next switch";
}

// Screen-scoped statics, as the game keeps them (the level's arrow pool, the player).
flixel::FlxScreenPointer<FlxGroup> levelPool;
flixel::FlxScreenPointer<FlxSprite> levelHero;
flixel::FlxScreenPointer<FlxGroup> lastingPool;

// A sprite that makes itself the hero from its constructor on.
class Hero : public FlxSprite {
 public:
  Hero() { levelHero = this; }
};

// A level: sets the pool in create() and the hero from the hero's constructor; its
// destroy() may still read both.
class LevelState : public FlxState {
 public:
  void create() override {
    levelPool = make<FlxGroup>();
    add(levelPool);
    add(make<Hero>());
  }
  void destroy() override {
    poolSeenInDestroy = levelPool != nullptr && levelPool->length == 0;
    heroSeenInDestroy = levelHero != nullptr && levelHero->x == 0;
    FlxState::destroy();
  }
  static inline bool poolSeenInDestroy = false;
  static inline bool heroSeenInDestroy = false;
};

TEST_F(ScreenLifetimeTest, ScreenPointersLetGoWithTheirScreen) {
  Harness h([] { return std::make_unique<LevelState>(); });
  lastingPool = h.game().store().make<FlxGroup>();
  ASSERT_NE(levelPool, nullptr);
  ASSERT_NE(levelHero, nullptr);

  struct Reader : FlxState {
    Reader() { ownPool = levelPool = make<FlxGroup>(); }
    void update(double elapsed) override {
      FlxState::update(elapsed);
      if (levelHero != nullptr) levelHero->x += 1;  // freed memory if the hero had stayed
      poolIsOwn = levelPool == ownPool;
    }
    FlxGroup* ownPool = nullptr;
    bool poolIsOwn = false;
  };
  h.switchTo([] { return std::make_unique<Reader>(); });
  EXPECT_TRUE(LevelState::poolSeenInDestroy);
  EXPECT_TRUE(LevelState::heroSeenInDestroy);
  EXPECT_EQ(levelHero, nullptr);
  EXPECT_TRUE(h.state<Reader>()->poolIsOwn) << "set by the next screen's constructor, so kept";
  EXPECT_NE(lastingPool, nullptr) << "a game object outlives the screen";

  h.switchTo([] { return std::make_unique<FlxState>(); });
  EXPECT_EQ(levelPool, nullptr);
  EXPECT_NE(lastingPool, nullptr);
  FlxG::reset();
  EXPECT_EQ(lastingPool, nullptr);
}

}  // namespace
