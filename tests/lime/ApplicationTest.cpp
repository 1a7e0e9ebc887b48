/*
 * Checks that an application runs its listeners in order and stops when told, that it tracks the
 * current instance and its window, and that metadata keeps its order. Listeners are appended to
 * the application's public lists, then exec drives them until one calls quit, so each test that
 * calls exec installs a listener that ends the loop. The allocation test also switches a global
 * counter on from inside the loop and has to switch it off again afterwards.
 */
#include "lime/Application.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "lime/ScopedEnv.h"
#include "lime/VirtualGamepad.h"
#include "support/AllocationCounter.h"

using testsupport::allocationCount;
using testsupport::allocationCounting;

namespace {

const nlohmann::json HIDDEN = {{"width", 40}, {"height", 30}, {"hidden", true}, {"frameRate", 200}};

TEST(MetaMap, KeepsFirstSetOrderAndReplacesInPlace) {
  lime::MetaMap meta;
  meta.set("name", "Talvesh");
  meta.set("version", "0.1");
  meta.set("company", "Drennow");
  meta.set("version", "0.2");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"name", "Talvesh"}, {"version", "0.2"}, {"company", "Drennow"}};
  EXPECT_EQ(meta.entries(), expected);
  EXPECT_EQ(meta.get("version"), "0.2");
  EXPECT_EQ(meta.get("missing"), "");
  EXPECT_TRUE(meta.has("company"));
  EXPECT_FALSE(meta.has("missing"));
}

TEST(Application, CurrentIsTheNewestLiveApplication) {
  EXPECT_EQ(lime::Application::current(), nullptr);
  lime::Application outer;
  EXPECT_EQ(lime::Application::current(), &outer);
  {
    lime::Application inner;
    EXPECT_EQ(lime::Application::current(), &inner);
  }
  EXPECT_EQ(lime::Application::current(), &outer);
}

TEST(Application, ExecRunsUpdateThenRenderEachTurnAndReturnsTheQuitCode) {
  lime::Application app;
  app.createWindow(HIDDEN);
  std::vector<std::string> calls;
  app.onUpdate.push_back([&](double deltaMs) {
    EXPECT_GE(deltaMs, 0);
    calls.push_back("update");
  });
  app.onRender.push_back([&](lime::Renderer& renderer) {
    EXPECT_EQ(&renderer, &app.window()->renderer());
    calls.push_back("render");
    // The sixth entry is the render of the third turn, so a loop that ran on after quit would add
    // a seventh and fail the comparison below.
    if (calls.size() == 6) app.quit(7);
  });
  EXPECT_EQ(app.exec(), 7);
  const std::vector<std::string> expected = {"update", "render", "update", "render", "update", "render"};
  EXPECT_EQ(calls, expected);
}

TEST(Application, QuitDuringUpdateSkipsTheRestOfTheTurn) {
  lime::Application app;
  app.createWindow(HIDDEN);
  int later = 0, rendered = 0;
  app.onUpdate.push_back([&](double) { app.quit(3); });
  app.onUpdate.push_back([&](double) { ++later; });
  app.onRender.push_back([&](lime::Renderer&) { ++rendered; });
  EXPECT_EQ(app.exec(), 3);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(rendered, 0);
}

TEST(Application, ListenersAddedWhileUpdatingRunInTheSameTurn) {
  lime::Application app;
  app.createWindow(HIDDEN);
  int added = 0;
  app.onUpdate.push_back([&](double) {
    // The size check lets this listener add just one more. The first render then quits, so a count
    // of 1 shows that the new listener ran in the very turn that added it.
    if (app.onUpdate.size() == 1) app.onUpdate.push_back([&](double) { ++added; });
  });
  app.onRender.push_back([&](lime::Renderer&) { app.quit(0); });
  EXPECT_EQ(app.exec(), 0);
  EXPECT_EQ(added, 1);
}

// Listeners that share state with their owner (as the preloader's and the engine's
// hooks do) are too big for std::function to keep inline; calling them each turn
// must not copy them.
TEST(Application, TurnsOfTheMainLoopAllocateNothing) {
  // A hidden window has no focus, and SDL drops gamepad events without focus unless this is set.
  // It has to be in place before SDL starts, hence its position ahead of the application.
  const testing_support::ScopedEnv background("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
  lime::Application app;
  app.createWindow(HIDDEN);
  lime::VirtualGamepad pad;
  ASSERT_TRUE(pad.attached());
  const auto shared = std::make_shared<int>(0);
  int turns = 0, events = 0;
  app.onEvent.push_back([shared, &events](const lime::Event& e) {
    events += e.type == lime::Event::Type::GamepadAxis ? 1 : 0;
  });
  app.onUpdate.push_back([shared, &turns, &pad](double) {
    // The sign flips each turn because setting an axis to the value it already has makes no event.
    pad.setAxis(lime::GamepadAxis::LEFT_X, turns % 2 == 0 ? 1 : -1);  // an event for the next turn
    // The first ten turns may allocate. Counting starts inside the update of turn 11 and lasts
    // until exec has returned, so turns 12 to 30 are counted whole, which gives the 19 below.
    allocationCounting = ++turns > 10;
  });
  app.onRender.push_back([shared, &app, &turns](lime::Renderer&) {
    if (turns == 30) app.quit(0);
  });
  app.exec();
  // Switched off before the checks, so that allocations made by the test framework do not count.
  allocationCounting = false;
  EXPECT_EQ(allocationCount.load(), 0);
  EXPECT_GE(events, 19) << "every counted turn had a gamepad event to hand out";
}

TEST(Application, CreateWindowThrowsWhenSdlCannotStartVideo) {
  const testing_support::ScopedEnv driver("SDL_VIDEODRIVER", "nonexistent");
  lime::Application app;
  EXPECT_THROW(app.createWindow(HIDDEN), std::runtime_error);
  EXPECT_EQ(app.window(), nullptr);
}

TEST(Application, ASecondCreateWindowKeepsTheFirst) {
  lime::Application app;
  lime::Window* first = app.createWindow(HIDDEN);
  testing::internal::CaptureStdout();
  EXPECT_EQ(app.createWindow(HIDDEN), first);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("lime/Application:"), std::string::npos);
}

}  // namespace
