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
// cursor, which shows at (150, 75) again, half its size. The first screen moves by
// itself, so the cursor is told apart from it as what changes between a capture with
// the pointer there and one with the pointer moved away; a capture in which something
// else also changed near it is taken again, for up to 20 s.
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

  // Pixels that differ between two captures, as the box around them (left > right: none).
  struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  };
  const auto changed = [](const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int width,
                          int left, int top, int right, int bottom) {
    Box box;
    for (int y = top; y <= bottom; ++y) {
      for (int px = left; px <= right; ++px) {
        const std::size_t i = static_cast<std::size_t>(y) * width + px;
        if (a[i] == b[i]) continue;
        box = {std::min(box.left, px), std::min(box.top, y), std::max(box.right, px), std::max(box.bottom, y)};
      }
    }
    return box;
  };

  int width = 0, height = 0;
  std::vector<std::uint32_t> at, away;
  Box cursor, unscaled;
  bool barsBlack = true;
  bool seen = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!seen && std::chrono::steady_clock::now() < deadline) {
    x.movePointer(window, 150, 75);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    at = x.capture(window, width, height);
    x.movePointer(window, 350, 240);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    away = x.capture(window, width, height);
    if (width != 500 || height != 300 || at.size() != away.size()) continue;
    barsBlack = litPixelsIn(at, width, 0, 0, 49, 299) == 0 && litPixelsIn(at, width, 450, 0, 499, 299) == 0;
    cursor = changed(at, away, width, 110, 40, 190, 110);
    unscaled = changed(at, away, width, 190, 140, 260, 200);
    // A clean pair: something changed at the pointer, only a cursor's worth, and nothing
    // where an unscaled cursor would be.
    seen = cursor.right >= 0 && cursor.right - cursor.left < 12 && cursor.bottom - cursor.top < 12 &&
           unscaled.right < 0;
  }
  ASSERT_TRUE(seen) << "no half-size cursor at the pointer in the resized window (last change box "
                    << cursor.left << "," << cursor.top << " to " << cursor.right << "," << cursor.bottom << ")";
  EXPECT_TRUE(barsBlack) << "the bars left and right are not black";
  EXPECT_GT(litPixelsIn(at, width, 50, 0, 449, 299), 0) << "the frame is drawn between the bars";
  // The 15x15 cursor, centred on the pointer, at half size.
  EXPECT_LE(cursor.right - cursor.left + 1, 9) << "the cursor is not drawn at half size";
  EXPECT_NEAR((cursor.left + cursor.right) / 2.0, 150, 3);
  EXPECT_NEAR((cursor.top + cursor.bottom) / 2.0, 75, 3);
  x.requestClose(window);
  EXPECT_TRUE(game.wait(WINDOW_SECONDS).has_value());
}

}  // namespace
