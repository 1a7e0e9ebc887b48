// The shipped program in a real window under a private X server.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "XSession.h"
#include "lime/Image.h"

#include <fstream>
#include "support/ChildProcess.h"

namespace {

using testsupport::ChildProcess;
using testsupport::TempDir;
using testsupport::XSession;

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

TEST(GameWindow, OpensTitledWindowShowsFirstScreenAndClosesWithStatusZero) {
  XSession x;
  TempDir home;
  ChildProcess game({TALVESH_BINARY}, gameEnvironment(x, home));

  const unsigned long window = x.findWindow("Talvesh", 20);
  ASSERT_NE(window, 0UL) << game.output() << game.errorOutput();
  EXPECT_EQ(x.size(window), std::make_pair(800, 600));

  // The engine draws our cursor at the pointer once the first screen runs.
  int width = 0, height = 0;
  std::vector<std::uint32_t> shot;
  for (int i = 0; i < 100; ++i) {
    x.movePointer(window, 200 + i % 2, 150);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    shot = x.capture(window, width, height);
    if (!shot.empty() && litPixelsAround(shot, width, 200, 150, 8) > 0 && litPixelsAround(shot, width, 400, 300, 4) == 0) break;
  }
  ASSERT_EQ(width, 800);
  saveScreenshot(shot, width, height, "e2e-first-screen.png");
  EXPECT_GT(litPixelsAround(shot, width, 200, 150, 8), 0) << "no cursor drawn at the pointer";
  EXPECT_EQ(litPixelsAround(shot, width, 400, 300, 4), 0) << "the loading bar is still shown";
  EXPECT_EQ(litPixelsAround(shot, width, 600, 450, 20), 0) << "the empty first screen should be black there";

  x.requestClose(window);
  const std::optional<int> status = game.wait(20);
  ASSERT_TRUE(status.has_value()) << "the game did not end when its window was closed";
  EXPECT_EQ(*status, 0) << game.output() << game.errorOutput();
}

TEST(GameWindow, WindowOverrideChangesTheWindowOnly) {
  XSession x;
  TempDir home;
  ChildProcess game({TALVESH_BINARY, "--window-width=1000", "--window-title=Talvesh"}, gameEnvironment(x, home));
  const unsigned long window = x.findWindow("Talvesh", 20);
  ASSERT_NE(window, 0UL) << game.output() << game.errorOutput();
  EXPECT_EQ(x.size(window), std::make_pair(1000, 600));
  x.requestClose(window);
  EXPECT_EQ(game.wait(20), std::optional<int>(0));
}

}  // namespace
