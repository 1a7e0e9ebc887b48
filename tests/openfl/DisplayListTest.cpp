/*
 * Checks how events, ownership and frames travel through the tree of display objects. Probe
 * sprites write what happens to them into a log shared by the test, and the log's order is then
 * compared with the expected walk: a parent first, then its children in order, each with its own
 * descendants. Containers own their children through raw pointers given to addChild, and
 * removeChild gives that ownership back. The hardest cases change the tree or free objects from
 * inside a listener while the walk or dispatch is still running. Tests that need a size, a colour
 * or a renderer use the hidden window of the Frame fixture; the others pass the stage a null
 * window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lime/Window.h"
#include "openfl/DisplayObjectContainer.h"
#include "openfl/EventDispatcher.h"
#include "openfl/Lib.h"
#include "openfl/MovieClip.h"
#include "openfl/Sprite.h"
#include "openfl/Stage.h"

namespace {

using openfl::DisplayObject;
using openfl::Event;
using openfl::Sprite;

// A sprite that writes "name:what" into a shared log for its events, frames and draws.
class Probe : public Sprite {
 public:
  // The destructor writes to `log` too, so the log must outlive the probe. The tests therefore
  // declare it before the stage that owns the probes.
  Probe(const std::string& label, std::vector<std::string>& log) : log_(log) {
    name = label;
    for (const char* type : {Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE})
      addEventListener(type, [this, type](Event& e) {
        EXPECT_EQ(e.target, this);
        log_.push_back(name + ":" + type);
      });
  }
  // Runs before the base class destructors, which free the children, so a parent's "deleted" entry
  // comes before those of its children.
  ~Probe() override { log_.push_back(name + ":deleted"); }
  void enterFrame(double deltaMs) override {
    // Logged before the base call, which dispatches the frame event and visits the children; after
    // a listener has freed this sprite there would be no `log_` left to write to.
    log_.push_back(name + ":frame " + std::to_string(static_cast<int>(deltaMs)));
    Sprite::enterFrame(deltaMs);
  }
  void render(lime::Renderer& renderer) override {
    log_.push_back(name + ":render");
    Sprite::render(renderer);
  }

 private:
  std::vector<std::string>& log_;
};

TEST(EventDispatcher, CallsListenersInOrderAndLaterAddedOnesNextTime) {
  openfl::EventDispatcher dispatcher;
  std::vector<std::string> calls;
  dispatcher.addEventListener("ping", [&](Event&) { calls.push_back("first"); });
  dispatcher.addEventListener("ping", [&](Event&) {
    calls.push_back("second");
    // The listeners called are those present when the dispatch begins, so "added" first runs on
    // the next ping. That second ping adds yet another copy, which does not run in it either.
    dispatcher.addEventListener("ping", [&](Event&) { calls.push_back("added"); });
  });
  dispatcher.addEventListener("pong", [&](Event&) { calls.push_back("pong"); });
  Event ping("ping");
  EXPECT_TRUE(dispatcher.dispatchEvent(ping));
  EXPECT_EQ(ping.target, &dispatcher);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  dispatcher.dispatchEvent(ping);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "added"}));
  dispatcher.removeEventListeners("ping");
  EXPECT_FALSE(dispatcher.hasEventListener("ping"));
  EXPECT_TRUE(dispatcher.hasEventListener("pong"));
}

TEST(EventDispatcher, AListenerMayDestroyTheDispatcher) {
  auto dispatcher = std::make_unique<openfl::EventDispatcher>();
  int later = 0;
  // The dispatcher is destroyed while its own dispatchEvent is on the stack. The second listener
  // still runs, so the listeners being called must not live only inside the dispatcher.
  dispatcher->addEventListener("go", [&](Event&) { dispatcher.reset(); });
  dispatcher->addEventListener("go", [&](Event&) { ++later; });
  Event go("go");
  dispatcher->dispatchEvent(go);
  EXPECT_EQ(dispatcher, nullptr);
  EXPECT_EQ(later, 1);
}

TEST(DisplayList, AddedToStageGoesToTheChildThenItsDescendantsInOrder) {
  std::vector<std::string> log;
  openfl::Stage stage(nullptr);
  auto* a = new Probe("a", log);
  auto* b = new Probe("b", log);
  // The tree is built off the stage: `a` holds `b` and `c`, and `b` holds `d`. Adding `a` then
  // announces a, b, d, c, going down into `b` before moving on to `c`.
  a->addChild(b);
  b->addChild(new Probe("d", log));
  a->addChild(new Probe("c", log));
  EXPECT_TRUE(log.empty()) << "nothing is on the stage yet";
  EXPECT_EQ(a->stage(), nullptr);
  stage.addChild(a);
  EXPECT_EQ(log, (std::vector<std::string>{"a:addedToStage", "b:addedToStage", "d:addedToStage", "c:addedToStage"}));
  EXPECT_EQ(b->stage(), &stage);
  EXPECT_EQ(a->parent(), &stage);
  log.clear();
  // `b` is already on the stage, so only the newcomer is announced and the rest hear nothing
  // again.
  b->addChild(new Probe("e", log));
  EXPECT_EQ(log, std::vector<std::string>{"e:addedToStage"});
}

TEST(DisplayList, AChildAddedByAnAddedToStageListenerIsAnnouncedOnce) {
  std::vector<std::string> log;
  openfl::Stage stage(nullptr);
  auto* parent = new Probe("parent", log);
  parent->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) {
    // Two paths lead to "late": its own addChild, as the parent is already on the stage, and the
    // walk from the parent, which then finds it among the children. Only one of them may announce
    // it.
    if (parent->numChildren() == 0) parent->addChild(new Probe("late", log));
  });
  stage.addChild(parent);
  EXPECT_EQ(log, (std::vector<std::string>{"parent:addedToStage", "late:addedToStage"}));
}

TEST(DisplayList, ContainersOwnTheirChildrenAndReparentingMovesThem) {
  std::vector<std::string> log;
  {
    openfl::Stage stage(nullptr);
    auto* left = new Probe("left", log);
    auto* right = new Probe("right", log);
    auto* child = new Probe("child", log);
    stage.addChild(left);
    stage.addChild(right);
    left->addChild(child);
    // Adding a child that already has a parent takes it out of the old one first. If both kept it,
    // it would be deleted twice when the stage goes, which the counts below would show.
    right->addChild(child);
    EXPECT_EQ(left->numChildren(), 0);
    EXPECT_EQ(right->numChildren(), 1);
    EXPECT_EQ(child->parent(), right);
    EXPECT_EQ(right->getChildAt(0), child);
    EXPECT_EQ(right->getChildAt(1), nullptr);
    EXPECT_EQ(right->getChildAt(-1), nullptr);
    log.clear();
  }
  EXPECT_EQ(std::count(log.begin(), log.end(), "child:deleted"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "left:deleted"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "right:deleted"), 1);
}

TEST(DisplayList, RemoveChildHandsTheChildBack) {
  std::vector<std::string> log;
  openfl::Stage stage(nullptr);
  auto* child = new Probe("child", log);
  stage.addChild(child);
  log.clear();
  // Ownership passes to `taken`, so `child` stays valid until the reset below. Removing it a
  // second time finds no such child and returns null.
  std::unique_ptr<DisplayObject> taken = stage.removeChild(child);
  EXPECT_EQ(taken.get(), child);
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_EQ(child->stage(), nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"child:removedFromStage"});
  EXPECT_EQ(stage.removeChild(child), nullptr);
  taken.reset();
  EXPECT_EQ(log.back(), "child:deleted");
}

TEST(DisplayList, RefusesNullAndCycles) {
  std::vector<std::string> log;
  openfl::Stage stage(nullptr);
  auto* outer = new Probe("outer", log);
  auto* inner = new Probe("inner", log);
  stage.addChild(outer);
  outer->addChild(inner);
  testing::internal::CaptureStdout();
  // An object inside itself or inside its own descendant would form a ring of owners that no stage
  // reaches. Each refusal returns null, logs one line and leaves the existing parents as they
  // were.
  EXPECT_EQ(outer->addChild(outer), nullptr);
  EXPECT_EQ(inner->addChild(outer), nullptr);
  EXPECT_EQ(inner->addChild(nullptr), nullptr);
  const std::string refused = testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::count(refused.begin(), refused.end(), '\n'), 3);
  EXPECT_NE(refused.find("openfl/DisplayObjectContainer:"), std::string::npos);
  EXPECT_EQ(outer->parent(), &stage);
  EXPECT_EQ(inner->parent(), outer);
}

class Frame : public testing::Test {
 protected:
  lime::Window window{nlohmann::json{{"width", 32}, {"height", 24}, {"hidden", true},
                                     {"context", {{"background", 0x203040}}}}};
};

TEST_F(Frame, EnterFrameAndRenderVisitChildrenInOrderSkippingInvisibleOnes) {
  std::vector<std::string> log;
  openfl::Stage stage(&window);
  auto* a = new Probe("a", log);
  auto* hidden = new Probe("hidden", log);
  stage.addChild(a);
  a->addChild(hidden);
  a->addChild(new Probe("c", log));
  hidden->addChild(new Probe("under", log));
  // Hiding affects drawing only: the sprite and its child still receive frames, but neither is
  // rendered, although "under" is itself visible.
  hidden->visible = false;
  log.clear();
  stage.enterFrame(16);
  EXPECT_EQ(log, (std::vector<std::string>{"a:frame 16", "hidden:frame 16", "under:frame 16", "c:frame 16"}));
  log.clear();
  stage.render(window.renderer());
  EXPECT_EQ(log, (std::vector<std::string>{"a:render", "c:render"}));
}

TEST_F(Frame, EnterFrameDispatchesToListeners) {
  openfl::Stage stage(&window);
  auto* sprite = new Sprite();
  stage.addChild(sprite);
  int frames = 0;
  sprite->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
  stage.enterFrame(16);
  stage.enterFrame(16);
  EXPECT_EQ(frames, 2);
}

// An "enterFrame" listener may free its own sprite or an ancestor of it (by dropping
// what removeChild hands back); the walk stops inside what was freed.
TEST_F(Frame, AnEnterFrameListenerMayFreeItsSpriteOrItsParent) {
  struct Case {
    bool listenerOnChild;  // else on the parent, which it frees
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {false, {"parent:frame 16", "parent:removedFromStage", "child:removedFromStage", "parent:deleted",
               "child:deleted"}},
      {true, {"parent:frame 16", "child:frame 16", "parent:removedFromStage", "child:removedFromStage",
              "parent:deleted", "child:deleted"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    openfl::Stage stage(&window);
    auto* parent = new Probe("parent", log);
    auto* child = new Probe("child", log);
    stage.addChild(parent);
    parent->addChild(child);
    Sprite* const listening = c.listenerOnChild ? static_cast<Sprite*>(child) : parent;
    // The returned owner is dropped at once, so the parent and its child are deleted inside this
    // call, along with the sprite that holds the running listener. The captures are a reference to
    // the stage and a copy of the pointer, and neither is used after the removal.
    listening->addEventListener(Event::ENTER_FRAME, [&stage, parent](Event&) { stage.removeChild(parent); });
    log.clear();
    // With the listener on the parent, the child is freed before its turn and logs no frame. With
    // it on the child, both have logged their frame already, and the walk must return through two
    // freed sprites without touching them.
    stage.enterFrame(16);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(stage.numChildren(), 1) << "only the root clip is left";
  }
}

TEST_F(Frame, TheStageHoldsLibCurrentAndTheWindowsSizeAndColour) {
  {
    openfl::Stage stage(&window);
    ASSERT_NE(openfl::Lib::current, nullptr);
    // The stage creates the root clip itself as its first child, which is why an otherwise emptied
    // stage still counts one child.
    EXPECT_EQ(stage.getChildAt(0), openfl::Lib::current);
    EXPECT_EQ(openfl::Lib::current->stage(), &stage);
    EXPECT_EQ(stage.stageWidth(), 32);
    EXPECT_EQ(stage.stageHeight(), 24);
    EXPECT_EQ(stage.color, 0x203040u);
    EXPECT_EQ(stage.window(), &window);
  }
  // The root clip dies with its stage, and the global pointer is cleared rather than left
  // dangling.
  EXPECT_EQ(openfl::Lib::current, nullptr);
}

}  // namespace
