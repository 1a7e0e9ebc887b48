// The shipped program in a window resized by the X server: the 800x600 frame is scaled
// to fit with bars, and the pointer maps into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "XSession.h"
#include "support/ChildProcess.h"

// Last: Xlib's macros (None, Bool, ...) would clash with the headers above.
#include <X11/Xlib.h>

namespace {

using testsupport::ChildProcess;
using testsupport::TempDir;
using testsupport::XSession;

constexpr double WINDOW_SECONDS = 20;

int litPixelsIn(const std::vector<std::uint32_t>& pixels, int width, int left, int top, int right, int bottom) {
  int lit = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (pixels[static_cast<std::size_t>(y) * width + x] != 0) ++lit;
    }
  }
  return lit;
}

// Resizes `window` through a connection of our own and waits until the server reports it.
bool resize(XSession& x, unsigned long window, int width, int height) {
  Display* display = XOpenDisplay(x.display().c_str());
  if (display == nullptr) return false;
  XResizeWindow(display, window, unsigned(width), unsigned(height));
  XSync(display, False);
  XCloseDisplay(display);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (x.size(window) != std::make_pair(width, height)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class LetterboxedWindow : public testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Renderers, LetterboxedWindow, testing::Values("OpenGL", "Software"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// At 500x300 the frame is drawn at half size with bars of 50 pixels left and right. The
// pointer at window (150, 75) is at (200, 150) of the game, where the game draws its
// cursor, which shows at (150, 75) again, half its size. Looks every 100 ms for up to 20 s.
TEST_P(LetterboxedWindow, ScalesTheFrameIntoTheResizedWindowAndMapsThePointer) {
  XSession x;
  TempDir home;
  std::vector<std::string> argv{TALVESH_BINARY};
  if (std::string(GetParam()) == "Software") argv.push_back("--window-hardware=false");
  ChildProcess game(argv, {{"DISPLAY", x.display()},
                           {"SDL_VIDEODRIVER", "x11"},
                           {"SDL_AUDIODRIVER", "dummy"},
                           {"XDG_DATA_HOME", home.path()},
                           {"ASAN_OPTIONS", "detect_leaks=0"}});
  const unsigned long window = x.findWindow("Talvesh", WINDOW_SECONDS);
  ASSERT_NE(window, 0UL) << game.output() << game.errorOutput();
  ASSERT_TRUE(resize(x, window, 500, 300)) << "the window was not resized";

  int width = 0, height = 0;
  std::vector<std::uint32_t> shot;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool shown = false;
  for (int i = 0; !shown && std::chrono::steady_clock::now() < deadline; ++i) {
    x.movePointer(window, 150 + i % 2, 75);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    shot = x.capture(window, width, height);
    shown = width == 500 && height == 300 && litPixelsIn(shot, width, 146, 71, 158, 83) > 0;
  }
  ASSERT_TRUE(shown) << "no cursor at the pointer in the resized window";
  EXPECT_EQ(litPixelsIn(shot, width, 0, 0, 49, 299), 0) << "the left bar is not black";
  EXPECT_EQ(litPixelsIn(shot, width, 450, 0, 499, 299), 0) << "the right bar is not black";
  EXPECT_EQ(litPixelsIn(shot, width, 190, 140, 260, 200), 0) << "the cursor is drawn where the window has the pointer "
                                                                  "at full size";
  // The 15x15 cursor, centred on the pointer, at half size.
  int left = width, right = -1;
  for (int y = 50; y <= 100; ++y) {
    for (int px = 110; px <= 190; ++px) {
      if (shot[static_cast<std::size_t>(y) * width + px] == 0) continue;
      left = std::min(left, px);
      right = std::max(right, px);
    }
  }
  EXPECT_LE(right - left + 1, 9) << "the cursor is not drawn at half size";
  EXPECT_NEAR((left + right) / 2.0, 150, 3);
  x.requestClose(window);
  EXPECT_TRUE(game.wait(WINDOW_SECONDS).has_value());
}

}  // namespace
