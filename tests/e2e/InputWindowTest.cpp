// The real platform layer in a real X11 window of a private X server: key presses,
// pointer moves and clicks made by the X server reach the engine's input managers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "XPointerButton.h"
#include "XSession.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxKey.h"
#include "flixel/FlxState.h"
#include "lime/Input.h"
#include "openfl/Application.h"
#include "openfl/Stage.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using flixel::FlxG;
using flixel::FlxKey;
using testsupport::XSession;

constexpr const char* TITLE = "Talvesh input test";
// SDL drops a click that it reads within 10 ms of reading its window's focus, taking it
// for the click that focused the window.
constexpr auto SDL_FOCUS_CLICK_GUARD = std::chrono::milliseconds(10);
// How long a wait for the X server and the platform may take on a loaded machine.
constexpr auto WAIT = std::chrono::seconds(10);

// The X11 client libraries that SDL loads (D-Bus among them) keep some memory until
// the process ends; the leak checker is told to look away while SDL starts and stops
// on X. The same engine code is leak-checked in the headless suites.
struct LeakCheckPause {
  LeakCheckPause() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
  }
  ~LeakCheckPause() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }
  LeakCheckPause(const LeakCheckPause&) = delete;
  LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

// An application window on the X server of `x`, and a game started in it once the
// pointer has been placed over the window.
class InputWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    FlxG::reset();
    const LeakCheckPause pause;
    app = std::make_unique<openfl::Application>();
    app->createWindow({{"title", TITLE}, {"width", 800}, {"height", 600}, {"context", {{"hardware", false}}}});
    app->onEvent.push_back([this](const lime::Event& event) {
      if (event.type == lime::Event::Type::FocusGained) focusedAt = std::chrono::steady_clock::now();
    });
    window = x.findWindow(TITLE, std::chrono::duration<double>(WAIT).count());
    ASSERT_NE(window, 0UL);
  }
  void TearDown() override {
    FlxG::reset();
    const LeakCheckPause pause;
    app.reset();
    unsetenv("SDL_VIDEODRIVER");
  }

  // Does `turn` every 10 ms until `seen` holds after it, for up to 10 s.
  static bool turnUntil(const std::function<void()>& turn, const std::function<bool()>& seen) {
    const auto deadline = std::chrono::steady_clock::now() + WAIT;
    for (;;) {
      turn();
      if (seen()) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Puts the pointer over the window before the game exists, the platform reading its
  // events meanwhile (as while the preloader shows).
  bool placePointerBeforeTheGame(int px, int py) {
    return turnUntil(
        [&] {
          x.movePointer(window, px, py);
          app->pollEvents();
        },
        [&] {
          float sx = -1, sy = -1;
          return lime::Input::pointerPosition(*app->window(), sx, sy) && sx == px && sy == py;
        });
  }
  // Reads the platform's events until the window has had the focus for longer than SDL's
  // click guard, as a player's window has before the player clicks.
  bool waitForFocus() {
    if (!turnUntil([&] { app->pollEvents(); }, [&] { return focusedAt.has_value(); })) return false;
    std::this_thread::sleep_until(*focusedAt + SDL_FOCUS_CLICK_GUARD);
    return true;
  }
  // Starts the game with the pointer over the window once the window has the keyboard.
  void startGameUnderThePointer() {
    ASSERT_TRUE(placePointerBeforeTheGame(400, 300));
    ASSERT_TRUE(waitForFocus()) << "the window never got the focus";
    startGame();
    ASSERT_TRUE(stepUntil([] { return FlxG::mouse.screenX == 400 && FlxG::mouse.screenY == 300; }));
  }
  void startGame() {
    game = new flixel::FlxGame(800, 600, [] { return std::make_unique<flixel::FlxState>(); });
    app->stage()->addChild(game);
    ASSERT_TRUE(game->started());
  }
  // Runs update steps until `seen` holds after one of them.
  bool stepUntil(const std::function<bool()>& seen) { return turnUntil([&] { game->step(); }, seen); }
  void click(bool down) { testsupport::pressPointerButton(x.display(), 1, down); }

  XSession x;
  std::unique_ptr<openfl::Application> app;
  flixel::FlxGame* game = nullptr;  // owned by the stage
  unsigned long window = 0;
  std::optional<std::chrono::steady_clock::time_point> focusedAt;  // when the platform last read a focus gain
};

TEST_F(InputWindowTest, APointerAlreadyOverTheWindowCountsFromTheFirstStep) {
  ASSERT_TRUE(placePointerBeforeTheGame(123, 45));
  startGame();
  game->step();
  EXPECT_EQ(FlxG::mouse.screenX, 123);
  EXPECT_EQ(FlxG::mouse.screenY, 45);
  EXPECT_FALSE(FlxG::mouse.justMoved()) << "finding the pointer is no move";
}

TEST_F(InputWindowTest, KeysFromTheXServerGoThroughTheFourStates) {
  startGameUnderThePointer();
  x.pressKey("a", true);
  ASSERT_TRUE(stepUntil([] { return FlxG::keys.pressed(FlxKey::A); }));
  EXPECT_TRUE(FlxG::keys.justPressed(FlxKey::A)) << "seen first in the step it went down";
  EXPECT_TRUE(FlxG::keys.justPressed.ANY);
  game->step();
  EXPECT_TRUE(FlxG::keys.pressed(FlxKey::A));
  EXPECT_FALSE(FlxG::keys.justPressed(FlxKey::A));
  x.pressKey("a", false);
  ASSERT_TRUE(stepUntil([] { return !FlxG::keys.pressed(FlxKey::A); }));
  EXPECT_TRUE(FlxG::keys.justReleased(FlxKey::A));
}

TEST_F(InputWindowTest, EachXKeyArrivesAsItsKeyCode) {
  const std::vector<std::pair<std::string, FlxKey>> table = {
      {"space", FlxKey::SPACE}, {"Return", FlxKey::ENTER},   {"Escape", FlxKey::ESCAPE}, {"BackSpace", FlxKey::BACKSPACE},
      {"Left", FlxKey::LEFT},   {"Up", FlxKey::UP},          {"1", FlxKey::ONE},         {"4", FlxKey::FOUR},
      {"w", FlxKey::W},         {"Shift_R", FlxKey::SHIFT},  {"F5", FlxKey::F5},         {"Tab", FlxKey::TAB}};
  startGameUnderThePointer();
  for (const auto& [keysym, key] : table) {
    x.pressKey(keysym, true);
    EXPECT_TRUE(stepUntil([key = key] { return FlxG::keys.pressed(key); })) << keysym;
    x.pressKey(keysym, false);
    EXPECT_TRUE(stepUntil([] { return !FlxG::keys.pressed.ANY; })) << keysym;
  }
}

TEST_F(InputWindowTest, PointerMovesAndClicksReachTheMouseAndItsCursorReplacesTheSystemOne) {
  startGameUnderThePointer();
  x.movePointer(window, 300, 200);
  ASSERT_TRUE(stepUntil([] { return FlxG::mouse.screenX == 300; }));
  EXPECT_TRUE(FlxG::mouse.justMoved());
  EXPECT_EQ(FlxG::mouse.x, 300);
  EXPECT_EQ(FlxG::mouse.y, 200);
  EXPECT_FALSE(lime::Input::systemCursorShown());

  click(true);
  ASSERT_TRUE(stepUntil([] { return FlxG::mouse.pressed(); }));
  EXPECT_TRUE(FlxG::mouse.justPressed());
  click(false);
  ASSERT_TRUE(stepUntil([] { return !FlxG::mouse.pressed(); }));
  EXPECT_TRUE(FlxG::mouse.justReleased());
}

}  // namespace
