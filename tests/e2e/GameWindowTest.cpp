// The shipped program in a real window under a private X server.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include "XSession.h"
#include "lime/Image.h"
#include "support/ChildProcess.h"

namespace {

using testsupport::ChildProcess;
using testsupport::TempDir;
using testsupport::XSession;

constexpr double WINDOW_SECONDS = 20;
constexpr double EXIT_SECONDS = 20;

std::map<std::string, std::string> gameEnvironment(const XSession& x, const TempDir& home) {
  return {{"DISPLAY", x.display()},
          {"SDL_VIDEODRIVER", "x11"},
          {"SDL_AUDIODRIVER", "dummy"},
          {"XDG_DATA_HOME", home.path()},
          // The X11, D-Bus and GL libraries keep allocations past exit; the game's own
          // leaks are checked by the in-process tests under the dummy driver.
          {"ASAN_OPTIONS", "detect_leaks=0"}};
}

// Counts pixels that are not black in a square around (cx, cy).
int litPixelsAround(const std::vector<std::uint32_t>& pixels, int width, int cx, int cy, int radius) {
  int lit = 0;
  for (int y = cy - radius; y <= cy + radius; ++y) {
    for (int x = cx - radius; x <= cx + radius; ++x) {
      if (pixels[static_cast<std::size_t>(y) * width + x] != 0) ++lit;
    }
  }
  return lit;
}

// Keeps what the test saw in the build folder, for a person to look at.
void saveScreenshot(const std::vector<std::uint32_t>& rgb, int width, int height, const std::string& name) {
  lime::Image image{width, height, {}};
  for (std::uint32_t p : rgb) image.pixels.push_back(0xFF000000u | p);
  const std::vector<std::uint8_t> png = lime::encodePng(image);
  std::ofstream(std::string(TALVESH_BUILD_DIR) + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// The engine draws our cursor at the pointer once the first screen runs, and the
// loading bar is gone. Looks every 100 ms for up to 20 s; the last look is in `shot`.
void waitForTheFirstScreen(XSession& x, unsigned long window, std::vector<std::uint32_t>& shot, int& width,
                           int& height) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (int i = 0;; ++i) {
    x.movePointer(window, 200 + i % 2, 150);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    shot = x.capture(window, width, height);
    if (!shot.empty() && litPixelsAround(shot, width, 200, 150, 8) > 0 && litPixelsAround(shot, width, 400, 300, 4) == 0)
      return;
    if (std::chrono::steady_clock::now() >= deadline) return;
  }
}

// The game started with each kind of renderer: the default (OpenGL), the OpenGL ES one
// that SDL's hint asks for, the software one, and the software one shown through OpenGL
// as SDL's hint can ask. Each needs other window flags or context attributes.
struct RendererCase {
  const char* name;
  std::vector<std::string> arguments;
  std::map<std::string, std::string> environment;
};
void PrintTo(const RendererCase& c, std::ostream* out) { *out << c.name; }

class GameWindowWithRenderer : public testing::TestWithParam<RendererCase> {
 protected:
  std::unique_ptr<ChildProcess> startGame() const {
    std::vector<std::string> argv{TALVESH_BINARY};
    argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    std::map<std::string, std::string> environment = gameEnvironment(x, home);
    environment.insert(GetParam().environment.begin(), GetParam().environment.end());
    return std::make_unique<ChildProcess>(argv, environment);
  }
  XSession x;
  TempDir home;
};

INSTANTIATE_TEST_SUITE_P(Renderers, GameWindowWithRenderer,
                         testing::Values(RendererCase{"Default", {}, {}},
                                         RendererCase{"OpenGLES", {}, {{"SDL_RENDER_DRIVER", "opengles2"}}},
                                         RendererCase{"Software", {"--window-hardware=false"}, {}},
                                         RendererCase{"SoftwareThroughOpenGL", {"--window-hardware=false"},
                                                      {{"SDL_FRAMEBUFFER_ACCELERATION", "1"}}}),
                         [](const testing::TestParamInfo<RendererCase>& info) { return std::string(info.param.name); });

TEST_P(GameWindowWithRenderer, OpensOneTitledWindowShowsFirstScreenAndClosesWithStatusZero) {
  const std::unique_ptr<ChildProcess> started = startGame();
  ChildProcess& game = *started;

  const unsigned long window = x.findWindow("Talvesh", WINDOW_SECONDS);
  ASSERT_NE(window, 0UL) << game.output() << game.errorOutput();
  EXPECT_EQ(x.size(window), std::make_pair(800, 600));

  int width = 0, height = 0;
  std::vector<std::uint32_t> shot;
  waitForTheFirstScreen(x, window, shot, width, height);
  ASSERT_EQ(width, 800);
  saveScreenshot(shot, width, height, std::string("e2e-first-screen-") + GetParam().name + ".png");
  EXPECT_GT(litPixelsAround(shot, width, 200, 150, 8), 0) << "no cursor drawn at the pointer";
  EXPECT_EQ(litPixelsAround(shot, width, 400, 300, 4), 0) << "the loading bar is still shown";
  // The first screen is the title: its "Start Game" button, normal or highlighted (the
  // particles flying about are drawn beneath it).
  const std::uint32_t startGameFace = shot[static_cast<std::size_t>(383) * width + 655];
  EXPECT_TRUE(startGameFace == 0x7A3A10 || startGameFace == 0xB0561A) << std::hex << startGameFace;
  EXPECT_EQ(x.mappedWindows(), std::vector<unsigned long>{window}) << "another window showed before the game's";

  x.requestClose(window);
  const std::optional<int> status = game.wait(EXIT_SECONDS);
  ASSERT_TRUE(status.has_value()) << "the game did not end when its window was closed";
  EXPECT_EQ(*status, 0) << game.output() << game.errorOutput();
}

// The X server ending (the desktop session closing) ends the game at once, whether the
// game's next use of the dead connection is a read or a write.
TEST_P(GameWindowWithRenderer, EndsWithAnErrorLineWhenItsDisplayGoesAway) {
  const std::unique_ptr<ChildProcess> started = startGame();
  ChildProcess& game = *started;
  ASSERT_NE(x.findWindow("Talvesh", WINDOW_SECONDS), 0UL) << game.output() << game.errorOutput();

  x.endServer();
  const std::optional<int> status = game.wait(EXIT_SECONDS);
  ASSERT_TRUE(status.has_value()) << (game.signalled() ? "the game was killed by a signal" : "the game still runs")
                                  << " after its display went away\n" << game.output() << game.errorOutput();
  EXPECT_EQ(*status, 255) << game.output() << game.errorOutput();
  EXPECT_NE(game.output().find("Error : Lost the connection to display " + x.display() + "\n"), std::string::npos)
      << game.output() << game.errorOutput();
}

TEST(GameWindow, WindowOverrideChangesTheWindowOnly) {
  XSession x;
  TempDir home;
  ChildProcess game({TALVESH_BINARY, "--window-width=1000", "--window-title=Talvesh"}, gameEnvironment(x, home));
  const unsigned long window = x.findWindow("Talvesh", WINDOW_SECONDS);
  ASSERT_NE(window, 0UL) << game.output() << game.errorOutput();
  EXPECT_EQ(x.size(window), std::make_pair(1000, 600));
  x.requestClose(window);
  EXPECT_EQ(game.wait(EXIT_SECONDS), std::optional<int>(0));
}

}  // namespace
