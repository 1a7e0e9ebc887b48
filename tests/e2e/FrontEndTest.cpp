// The shipped program played as a person plays it: a real window under a private X
// server, real key presses and pointer clicks, and what the window shows at each screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "XPointerButton.h"
#include "XSession.h"
#include "lime/Image.h"
#include "support/ChildProcess.h"

namespace {

using testsupport::ChildProcess;
using testsupport::TempDir;
using testsupport::XSession;

constexpr double WINDOW_SECONDS = 20;
constexpr double EXIT_SECONDS = 20;
// How long one screen may take to show on a loaded machine (a level loads its map).
constexpr auto SCREEN_WAIT = std::chrono::seconds(30);
constexpr auto LOOK_EVERY = std::chrono::milliseconds(50);

// The menu button's face colours (RGB) in its normal and highlighted states.
constexpr std::uint32_t FACE_NORMAL = 0x7A3A10;
constexpr std::uint32_t FACE_HIGHLIGHT = 0xB0561A;

// Where the pointer rests while the keyboard plays: over the window, on no button.
constexpr int REST_X = 20;
constexpr int REST_Y = 590;

const char* const LEVEL_LINES[] = {
    "source/PlayState:284: Background loaded assets/images/mountains.png offset:24 base offset:150\n",
    "source/PlayState:284: Background loaded assets/images/trees.png offset:18 base offset:170\n",
    "source/PlayState:284: Background loaded assets/images/backdrop_spooky.png offset:28 base offset:130\n",
};

struct Shot {
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
  std::uint32_t at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<std::size_t>(y) * width + x];
  }
  // The share of pixels (0..1) that differ from `other` of the same size.
  double changedFrom(const Shot& other) const {
    if (other.pixels.size() != pixels.size() || pixels.empty()) return 1;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) changed += pixels[i] != other.pixels[i] ? 1 : 0;
    return double(changed) / double(pixels.size());
  }
};

// What each screen shows, as seen in a captured frame.
bool titleShown(const Shot& s) {
  return s.at(655, 383) == FACE_HIGHLIGHT && s.at(655, 423) == FACE_NORMAL;
}
bool titleWithInstructionsFocused(const Shot& s) {
  return s.at(655, 383) == FACE_NORMAL && s.at(655, 423) == FACE_HIGHLIGHT;
}
bool helpShown(const Shot& s) { return s.at(145, 18) == FACE_HIGHLIGHT && s.at(655, 383) != FACE_HIGHLIGHT; }
// The level select with the focus on the "Enter" of level 1, 2 or 3.
bool levelSelectShown(const Shot& s, int focusedLevel) {
  const int spots[3][2] = {{410, 273}, {170, 513}, {640, 513}};
  for (int level = 1; level <= 3; ++level) {
    const std::uint32_t want = level == focusedLevel ? FACE_HIGHLIGHT : FACE_NORMAL;
    if (s.at(spots[level - 1][0], spots[level - 1][1]) != want) return false;
  }
  return s.at(410, 553) == FACE_NORMAL;  // "Back"
}

// The game started in the session with a fresh data folder; its window found.
class FrontEndTest : public testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<ChildProcess>(
        std::vector<std::string>{TALVESH_BINARY},
        std::map<std::string, std::string>{{"DISPLAY", x.display()},
                                           {"SDL_VIDEODRIVER", "x11"},
                                           {"SDL_AUDIODRIVER", "dummy"},
                                           {"XDG_DATA_HOME", home.path()},
                                           // X11, D-Bus and GL keep allocations past exit;
                                           // the game's own leaks are checked in process.
                                           {"ASAN_OPTIONS", "detect_leaks=0"}});
    window = x.findWindow("Talvesh", WINDOW_SECONDS);
    ASSERT_NE(window, 0UL) << game->output() << game->errorOutput();
    // Without a window manager the keyboard goes to the window under the pointer.
    x.movePointer(window, REST_X, REST_Y);
  }

  Shot capture() {
    Shot s;
    s.pixels = x.capture(window, s.width, s.height);
    return s;
  }
  // Looks at the window until `shows` holds, for up to SCREEN_WAIT; the last look.
  std::optional<Shot> waitForScreen(const std::function<bool(const Shot&)>& shows) {
    const auto deadline = std::chrono::steady_clock::now() + SCREEN_WAIT;
    for (;;) {
      Shot s = capture();
      if (shows(s)) return s;
      if (!game->running() || std::chrono::steady_clock::now() >= deadline) {
        save(s, "e2e-frontend-last-look.png");
        return std::nullopt;
      }
      std::this_thread::sleep_for(LOOK_EVERY);
    }
  }
  // Waits until the window has shown `frames` new pictures (the arrows on the title move
  // in every step): the last of them comes from a step that read every input sent before
  // this call, since its events were read after the first new picture was drawn.
  bool waitForNewFrames(int frames) {
    Shot last = capture();
    for (int seen = 0; seen < frames;) {
      std::optional<Shot> next = waitForScreen([&](const Shot& s) { return s.changedFrom(last) > 0; });
      if (!next) return false;
      last = std::move(*next);
      ++seen;
    }
    return true;
  }
  // Waits until standard output has `text` `count` times (or more).
  bool waitForOutput(const std::string& text, int count = 1) {
    const auto deadline = std::chrono::steady_clock::now() + SCREEN_WAIT;
    for (;;) {
      if (occurrences(game->output(), text) >= count) return true;
      if (!game->running() || std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(LOOK_EVERY);
    }
  }
  static int occurrences(const std::string& in, const std::string& text) {
    int n = 0;
    for (std::size_t at = in.find(text); at != std::string::npos; at = in.find(text, at + text.size())) ++n;
    return n;
  }
  // A key tapped: down, then up, as a person types it.
  void tap(const std::string& keysym) {
    x.pressKey(keysym, true);
    x.pressKey(keysym, false);
  }
  // Keeps what the test saw in the build folder, for a person to look at.
  static void save(const Shot& s, const std::string& name) {
    lime::Image image{s.width, s.height, {}};
    for (std::uint32_t p : s.pixels) image.pixels.push_back(0xFF000000u | p);
    const std::vector<std::uint8_t> png = lime::encodePng(image);
    std::ofstream(std::string(TALVESH_BUILD_DIR) + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  void closeAndExpectStatusZero() {
    x.requestClose(window);
    const std::optional<int> status = game->wait(EXIT_SECONDS);
    ASSERT_TRUE(status.has_value()) << (game->signalled() ? "the game was killed by a signal" : "the game still runs")
                                    << "\n" << game->output() << game->errorOutput();
    EXPECT_EQ(*status, 0) << game->output() << game->errorOutput();
  }
  std::string log() const { return game->output() + game->errorOutput(); }

  XSession x;
  TempDir home;
  std::unique_ptr<ChildProcess> game;
  unsigned long window = 0;
};

// Title, help and level select by the keyboard, each screen as a player sees it.
TEST_F(FrontEndTest, TitleHelpAndLevelSelectByTheKeyboard) {
  std::optional<Shot> title = waitForScreen(titleShown);
  ASSERT_TRUE(title) << "no title screen with Start Game highlighted\n" << log();
  save(*title, "e2e-title.png");
  int lit = 0;
  for (int y = 50; y < 330; y += 5) {
    for (int px = 150; px < 650; px += 5) lit += title->at(px, y) != 0 ? 1 : 0;
  }
  EXPECT_GT(lit, 500) << "the title picture is drawn";

  tap("Down");
  ASSERT_TRUE(waitForScreen(titleWithInstructionsFocused)) << "Down did not move the focus\n" << log();
  tap("Return");
  std::optional<Shot> help = waitForScreen(helpShown);
  ASSERT_TRUE(help) << "Enter on Instructions did not open the help screen\n" << log();
  save(*help, "e2e-help.png");

  tap("Escape");
  ASSERT_TRUE(waitForScreen(titleShown)) << "Escape did not return to the title\n" << log();
  tap("Return");
  std::optional<Shot> levels = waitForScreen([](const Shot& s) { return levelSelectShown(s, 1); });
  ASSERT_TRUE(levels) << "Enter on Start Game did not open the level select\n" << log();
  save(*levels, "e2e-level-select.png");

  tap("Right");
  ASSERT_TRUE(waitForScreen([](const Shot& s) { return levelSelectShown(s, 3); })) << log();
  tap("BackSpace");
  ASSERT_TRUE(waitForScreen(titleShown)) << "Backspace did not return to the title\n" << log();
  closeAndExpectStatusZero();
}

// The pointer works the menus as well: a real click on "Start Game" opens the level
// select, and one on "Back" returns.
TEST_F(FrontEndTest, RealClicksWorkTheButtons) {
  ASSERT_TRUE(waitForScreen(titleShown)) << log();
  const auto clickAt = [this](int px, int py) {
    x.movePointer(window, px, py);
    testsupport::pressPointerButton(x.display(), 1, true);
    testsupport::pressPointerButton(x.display(), 1, false);
  };
  x.movePointer(window, 690, 430);
  ASSERT_TRUE(waitForScreen(titleWithInstructionsFocused)) << "hovering did not focus Instructions\n" << log();
  clickAt(690, 390);
  ASSERT_TRUE(waitForScreen([](const Shot& s) { return s.at(410, 273) != 0 && s.at(655, 383) != FACE_HIGHLIGHT &&
                                                       s.at(170, 513) == FACE_NORMAL; }))
      << "the click on Start Game did not open the level select\n" << log();
  clickAt(410, 560);
  ASSERT_TRUE(waitForScreen([](const Shot& s) { return s.at(655, 423) == FACE_NORMAL; }))
      << "the click on Back did not return to the title\n" << log();
  closeAndExpectStatusZero();
}

// Each "Enter" starts its own level (its backdrop line on standard output); in level 1
// walking right and jumping move the view; holding Escape returns to the title.
TEST_F(FrontEndTest, EachEnterStartsItsLevelAndEscapeHeldReturnsToTheTitle) {
  struct Route {
    int level;
    const char* move;  // from level 1's "Enter", or null
  };
  for (const Route route : {Route{1, nullptr}, Route{2, "Left"}, Route{3, "Right"}}) {
    SCOPED_TRACE("level " + std::to_string(route.level));
    ASSERT_TRUE(waitForScreen(titleShown)) << log();
    tap("Return");
    ASSERT_TRUE(waitForScreen([](const Shot& s) { return levelSelectShown(s, 1); })) << log();
    if (route.move != nullptr) {
      tap(route.move);
      ASSERT_TRUE(waitForScreen([&](const Shot& s) { return levelSelectShown(s, route.level); })) << log();
    }
    tap("Return");
    ASSERT_TRUE(waitForOutput(LEVEL_LINES[route.level - 1])) << "level " << route.level << " did not start\n" << log();
    std::optional<Shot> start = waitForScreen([](const Shot& s) {
      return !levelSelectShown(s, 1) && !levelSelectShown(s, 2) && !levelSelectShown(s, 3) && s.at(400, 300) != 0;
    });
    ASSERT_TRUE(start) << log();
    save(*start, "e2e-level" + std::to_string(route.level) + ".png");

    if (route.level == 1) {
      // Standing still the view stays (only small things move); walking and jumping move it.
      const Shot still = *waitForScreen([](const Shot&) { return true; });
      x.pressKey("d", true);
      x.pressKey("space", true);
      std::optional<Shot> moved = waitForScreen([&](const Shot& s) { return s.changedFrom(still) > 0.25; });
      x.pressKey("space", false);
      x.pressKey("d", false);
      ASSERT_TRUE(moved) << "walking right and jumping did not move the view\n" << log();
      save(*moved, "e2e-level1-moved.png");
    }

    x.pressKey("Escape", true);
    std::optional<Shot> back = waitForScreen(titleShown);
    x.pressKey("Escape", false);
    ASSERT_TRUE(back) << "holding Escape did not return to the title\n" << log();
    // The title handles nothing until the Escape held from the level is seen released.
    ASSERT_TRUE(waitForNewFrames(2)) << log();
  }
  save(*waitForScreen(titleShown), "e2e-title-after-levels.png");
  closeAndExpectStatusZero();
}

}  // namespace
