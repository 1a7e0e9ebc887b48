// The process's exit ends the game first: its screens are torn down while the engine's
// caches, which the exit's static destruction frees early, still exist.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "flixel/FlxG.h"
#include "flixel/FlxGraphic.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "lime/System.h"
#include "support/Harness.h"

namespace {

using flixel::FlxG;

// Records the exit codes in place of ending the test program.
struct ExitRecorder {
  ExitRecorder() : saved(lime::System::processExit) {
    lime::System::processExit = [this](int code) { codes.push_back(code); };
  }
  ~ExitRecorder() { lime::System::processExit = saved; }
  ExitRecorder(const ExitRecorder&) = delete;
  ExitRecorder& operator=(const ExitRecorder&) = delete;
  std::function<void(int)> saved;
  std::vector<int> codes;
};

TEST(GameExit, TheScreensAreTornDownBeforeTheProcessEnds) {
  ExitRecorder recorder;
  testsupport::Harness h;
  auto* sprite = FlxG::make<flixel::FlxSprite>(0, 0, "assets/images/arrow.png");
  FlxG::state->add(sprite);
  flixel::FlxGraphic* picture = sprite->graphic();
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->useCount, 1);
  h.step();

  lime::System::exit(0);
  EXPECT_EQ(recorder.codes, std::vector<int>{0});
  EXPECT_EQ(FlxG::game, nullptr) << "the game let go of the engine";
  EXPECT_EQ(FlxG::state, nullptr);
  EXPECT_EQ(picture->useCount, 0) << "the sprite gave its picture back while the cache still existed";
}

}  // namespace
