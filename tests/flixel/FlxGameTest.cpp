/*
 * Drives a real game through a harness, one frame or step at a time, and checks when states are
 * created, updated and destroyed and what is freed with them. Probe states and probe objects write
 * each event into shared globals, and the tests compare those records with the exact order
 * expected. A state request made through FlxG takes effect only in a later step, so most tests
 * step or switch first and read the records afterwards. The fixture empties the globals before
 * each test and resets FlxG after it, because both outlive a single test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxClock.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTimer.h"
#include "flixel/FlxTween.h"
#include "lime/Renderer.h"
#include "openfl/Application.h"
#include "openfl/DisplayObjectContainer.h"
#include "openfl/Stage.h"
#include "support/Harness.h"

namespace {

using flixel::FlxBasic;
using flixel::FlxG;
using flixel::FlxState;
using testsupport::Harness;

std::vector<std::string> journal;
std::map<std::string, int> destroyCalls;
// What each probe's destroy() read from its peer, and how many objects were freed then.
std::map<std::string, std::string> peerSeen;
std::map<std::string, int> freedAtDestroy;
// Counts every Probe destructor that has run since SetUp, so a destroy() can record whether any
// freeing came before it.
int freedObjects = 0;

// A state that writes what happens to it into the journal.
class ProbeState : public FlxState {
 public:
  using Hook = std::function<void(ProbeState&)>;
  explicit ProbeState(std::string name, Hook onCreate = {}, Hook onUpdate = {})
      : name(std::move(name)), onCreate(std::move(onCreate)), onUpdate(std::move(onUpdate)) {
    // The parameter hides the member and has already been moved from, so the member must be named
    // through this.
    journal.push_back(this->name + ".ctor");
  }
  void create() override {
    // The alternative text makes any journal comparison fail if create() runs before FlxG::state
    // points at this state.
    journal.push_back(name + (FlxG::state == this ? ".create" : ".create while not current"));
    if (onCreate) onCreate(*this);
  }
  void update(double elapsed) override {
    // Counted before the hook runs, so a hook sees 1 during the first update.
    ++updates;
    journal.push_back(name + ".update");
    FlxState::update(elapsed);
    if (onUpdate) onUpdate(*this);
  }
  void destroy() override {
    journal.push_back(name + ".destroy");
    FlxState::destroy();
  }

  std::string name;
  Hook onCreate;
  Hook onUpdate;
  int updates = 0;
};

// The lambda holds copies of the name and hooks, so the factory can be called after the arguments
// are gone, and each call builds a fresh state. Whatever the hooks capture by reference must still
// outlive the harness.
Harness::StateFactory probe(std::string name, ProbeState::Hook onCreate = {}, ProbeState::Hook onUpdate = {}) {
  return [=] { return std::make_unique<ProbeState>(name, onCreate, onUpdate); };
}

// An object that counts its destroy() calls and its freeing; its destroy() reads a
// peer object, which must still be in memory then.
class Probe : public FlxBasic {
 public:
  explicit Probe(std::string name) : name(std::move(name)) {}
  ~Probe() override { ++freedObjects; }
  void destroy() override {
    ++destroyCalls[name];
    journal.push_back(name + ".destroy");
    // Reads through the pointer on purpose: if objects were freed one by one as they were
    // destroyed, the second of two peers would read freed memory here.
    if (peer != nullptr) peerSeen[name] = peer->name;
    freedAtDestroy[name] = freedObjects;
    FlxBasic::destroy();
  }
  std::string name;
  Probe* peer = nullptr;
};

class FlxGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    destroyCalls.clear();
    peerSeen.clear();
    freedAtDestroy.clear();
    freedObjects = 0;
  }
  void TearDown() override { FlxG::reset(); }
};

TEST_F(FlxGameTest, EachFrameRunsTheStepsItsTimeCallsForUpToFive) {
  struct Case {
    std::vector<double> frameMs;
    int steps;
  };
  // A step is 1/60 s, about 16.67 ms. 10 + 10 ms gives one step because the remainder carries
  // over, while 8 + 8 = 16 ms gives none. 2000 ms is cut to five steps and the excess is dropped,
  // so a following 16.7 ms frame adds one step, not five more.
  const std::vector<Case> cases = {
      {{16.7}, 1}, {{50}, 3}, {{2000}, 5}, {{2000, 16.7}, 6}, {{10, 10}, 1}, {{8, 8}, 0},
  };
  for (const Case& c : cases) {
    Harness h(probe("A"));
    for (const double ms : c.frameMs) h.game().enterFrame(ms);
    ASSERT_NE(h.state<ProbeState>(), nullptr);
    EXPECT_EQ(h.state<ProbeState>()->updates, c.steps) << "frames of " << ::testing::PrintToString(c.frameMs);
  }
}

TEST_F(FlxGameTest, AStepRunsSignalsTimersStateAndClockInOrder) {
  Harness h(probe("A"));
  FlxG::signals.preUpdate.add([] { journal.push_back("pre"); });
  FlxG::signals.postUpdate.add([] { journal.push_back("post"); });
  // With 0 seconds and 0 loops the timer fires once in every step, which is why "timer" appears
  // twice in the expected journal.
  flixel::FlxTimer::start(0, [](flixel::FlxTimer&) { journal.push_back("timer"); }, 0);
  const double before = flixel::FlxClock::now();
  // Drops the constructor and create() entries, so that only the two steps are compared.
  journal.clear();
  h.step(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"pre", "timer", "A.update", "post", "pre", "timer", "A.update", "post"}));
  EXPECT_NEAR(flixel::FlxClock::now() - before, 2.0 / 60, 1e-12);
  EXPECT_DOUBLE_EQ(FlxG::elapsed, 1.0 / 60);
}

TEST_F(FlxGameTest, ASwitchRequestedInUpdateHappensAtTheStartOfTheNextStep) {
  ProbeState* seenAfterRequest = nullptr;
  // Asks for B in the first update only, then reads FlxG::state straight away to prove that the
  // request itself does not replace the current state.
  auto requestOnce = [&](ProbeState& s) {
    if (s.updates != 1) return;
    FlxG::switchState(probe("B"));
    seenAfterRequest = dynamic_cast<ProbeState*>(FlxG::state);
  };
  Harness h(probe("A", [](ProbeState& s) { s.make<Probe>("a-object"); }, requestOnce));
  ProbeState* a = h.state<ProbeState>();
  h.step();
  EXPECT_EQ(seenAfterRequest, a);
  EXPECT_EQ(h.state<ProbeState>(), a) << "the old state runs out the step";
  EXPECT_EQ(destroyCalls["a-object"], 0);

  journal.clear();
  h.step();
  ASSERT_NE(h.state<ProbeState>(), nullptr);
  EXPECT_EQ(h.state<ProbeState>()->name, "B");
  // B is constructed while A still exists, then A and its objects are destroyed, and only then
  // does B's create() run. B's first update belongs to the same step.
  EXPECT_EQ(journal, (std::vector<std::string>{"B.ctor", "A.destroy", "a-object.destroy", "B.create", "B.update"}));
  EXPECT_EQ(freedObjects, 1) << "the old state's objects are freed at the switch";
}

TEST_F(FlxGameTest, ASwitchRequestedInCreateWaitsForTheNextStep) {
  Harness h(probe("A"));
  // The request for C is made while the switch to B is still in progress. B must still get its one
  // update, and C arrives with the next step.
  h.switchTo(probe("B", [](ProbeState&) { FlxG::switchState(probe("C")); }));
  EXPECT_EQ(h.state<ProbeState>()->name, "B");
  EXPECT_EQ(h.state<ProbeState>()->updates, 1);
  h.step();
  EXPECT_EQ(h.state<ProbeState>()->name, "C");
}

TEST_F(FlxGameTest, TheStoreDestroysEveryObjectOnceBeforeFreeingAny) {
  Probe* early = nullptr;
  Probe* first = nullptr;
  Probe* last = nullptr;
  // The objects reach destruction by different routes: "first" through the store and a group,
  // "last" through the store and the state's members, "early" through the store after a destroy()
  // by hand. Each must still count exactly one call.
  Harness h(probe("A", [&](ProbeState& s) {
    first = s.make<Probe>("first");
    early = s.make<Probe>("early");
    last = FlxG::make<Probe>("last");
    // The peers point at each other, so one of them reads an already destroyed object whichever
    // order the store uses.
    first->peer = last;
    last->peer = first;
    auto* group = s.make<flixel::FlxGroup>();
    group->add(first);
    s.add(group);
    s.add(last);
  }));
  early->destroy();  // by the game itself, before the switch
  h.switchTo(probe("B"));

  EXPECT_EQ(destroyCalls, (std::map<std::string, int>{{"early", 1}, {"first", 1}, {"last", 1}}));
  EXPECT_EQ(peerSeen, (std::map<std::string, std::string>{{"first", "last"}, {"last", "first"}}));
  // A zero for each name means that nothing had been freed when its destroy() ran; the total of 3
  // below shows that all were freed afterwards.
  EXPECT_EQ(freedAtDestroy, (std::map<std::string, int>{{"early", 0}, {"first", 0}, {"last", 0}}));
  EXPECT_EQ(freedObjects, 3);
  EXPECT_EQ(journal.back(), "B.update");
}

TEST_F(FlxGameTest, ObjectsMadeByAStateConstructorBelongToThatState) {
  // The object is made inside the constructor, when the state being left is still current, so it
  // could easily land in the wrong store.
  struct Builder : ProbeState {
    Builder() : ProbeState("B") { FlxG::make<Probe>("built"); }
  };
  Harness h(probe("A"));
  h.switchTo([] { return std::make_unique<Builder>(); });
  EXPECT_EQ(destroyCalls["built"], 0) << "not in the store of the state being left";
  h.switchTo(probe("C"));
  EXPECT_EQ(destroyCalls["built"], 1);
}

TEST_F(FlxGameTest, TimersAndTweensEndWithTheirScreen) {
  double outside = 0;
  int oldTimer = 0;
  int newTimer = 0;
  Harness h(probe("A", [&](ProbeState& s) {
    auto* sprite = s.make<flixel::FlxSprite>();
    s.add(sprite);
    // This target is a field of an object freed with the state, so a tween that outlived the
    // switch would write to freed memory. The tween on "outside" makes the same survival visible
    // without that risk.
    flixel::FlxTween::tween(&sprite->x, 500, 1.0);
    flixel::FlxTween::tween(&outside, 100, 1.0);
    flixel::FlxTimer::start(0.1, [&](flixel::FlxTimer&) { ++oldTimer; });
  }));
  // Three steps are 0.05 s, enough to move the tween but too short for the 0.1 s timer.
  h.step(3);
  EXPECT_GT(outside, 0);
  const double atSwitch = outside;
  h.switchTo(probe("B", [&](ProbeState&) { flixel::FlxTimer::start(0, [&](flixel::FlxTimer&) { ++newTimer; }); }));
  // 120 steps are 2 s, longer than the old tween and timer, so either would show if it had
  // survived.
  h.step(120);
  EXPECT_EQ(outside, atSwitch);
  EXPECT_EQ(oldTimer, 0);
  EXPECT_EQ(newTimer, 1) << "timers of the new screen's create() run";
}

TEST_F(FlxGameTest, TheCameraIsResetForTheNewScreen) {
  Harness h(probe("A"));
  flixel::FlxCamera& camera = *FlxG::camera;
  // The target belongs to the first state's store and is destroyed at the switch, so the camera
  // must not keep pointing at it.
  auto* target = FlxG::make<flixel::FlxSprite>(1000, 1000);
  camera.follow(target);
  camera.zoom = 2;
  camera.setScrollBounds(0, 100, 0, 100);
  camera.scroll.set(50, 50);
  h.switchTo(probe("B"));
  EXPECT_EQ(camera.scroll, flixel::FlxPoint(0, 0));
  EXPECT_EQ(camera.target, nullptr);
  EXPECT_EQ(camera.zoom, 1);
  EXPECT_FALSE(camera.maxScrollX.has_value());
  EXPECT_FALSE(camera.deadzone.has_value());
}

// Without the harness: a game made off the stage, then added to a window of another size.
TEST_F(FlxGameTest, TheGameStartsOnlyWhenAddedToTheStage) {
  // The last argument 0 keeps a driver already chosen in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto app = std::make_unique<openfl::Application>();
  // The window differs in size from the game, so the 800 by 600 checked later can only come from
  // the game.
  app->createWindow({{"width", 640}, {"height", 480}, {"hidden", true}, {"context", {{"hardware", false}}}});
  int made = 0;
  auto* game = new flixel::FlxGame(800, 600, [&made] {
    ++made;
    return std::make_unique<ProbeState>("A");
  });
  // No state exists yet, so the object goes to the game itself: it survives the switch below and
  // is destroyed by FlxG::reset().
  Probe* early = FlxG::make<Probe>("before-any-state");
  EXPECT_FALSE(game->started());
  EXPECT_EQ(made, 0);
  EXPECT_EQ(FlxG::state, nullptr);

  static_cast<openfl::DisplayObjectContainer*>(app->stage()->getChildAt(0))->addChild(game);
  EXPECT_TRUE(game->started());
  EXPECT_EQ(made, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"A.ctor", "A.create"}));
  EXPECT_EQ(app->window()->renderer().logicalWidth(), 800);
  EXPECT_EQ(app->window()->renderer().logicalHeight(), 600);
  EXPECT_FALSE(app->autoPollEvents);

  FlxG::switchState(probe("B"));
  game->step();
  EXPECT_EQ(destroyCalls["before-any-state"], 0) << "the game's own objects outlive screens";
  EXPECT_FALSE(early->destroyed);
  // Runs while the application still exists; TearDown resets again, so a second reset must do no
  // harm.
  FlxG::reset();
  EXPECT_EQ(destroyCalls["before-any-state"], 1);
  app.reset();
}

}  // namespace
