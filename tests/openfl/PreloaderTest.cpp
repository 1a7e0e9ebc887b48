/*
 * Follows a preloader from its source's progress to its completion. The source drives the
 * display's update and start calls; the display decides when its show is over by dispatching
 * COMPLETE, upon which the preloader removes it from Lib::current and runs onComplete. The
 * preloader keeps owning the display after that, so references to it stay valid.
 */
#include "openfl/Preloader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lime/Preloader.h"
#include "openfl/Lib.h"
#include "openfl/MovieClip.h"
#include "openfl/Stage.h"

namespace {

// Records progress; finishes its show on the second frame after start().
class SlowDisplay : public openfl::PreloaderDisplay {
 public:
  explicit SlowDisplay(std::vector<std::string>& log) : log_(log) {}
  void update(int loaded, int total) override { log_.push_back(std::to_string(loaded) + "/" + std::to_string(total)); }
  void start() override {
    log_.push_back("start");
    started_ = true;
  }
  void enterFrame(double deltaMs) override {
    // Frames before start() are not counted, and the test for exactly 2 makes the event go out
    // once even if frames keep coming.
    if (started_ && ++frames_ == 2) {
      openfl::Event complete(openfl::Event::COMPLETE);
      dispatchEvent(complete);
    }
    openfl::PreloaderDisplay::enterFrame(deltaMs);
  }

 private:
  std::vector<std::string>& log_;
  bool started_ = false;
  int frames_ = 0;
};

TEST(OpenflPreloader, ShowsTheDisplayUntilItCompletes) {
  std::vector<std::string> log;
  openfl::Stage stage(nullptr);
  lime::Preloader source;
  openfl::Preloader preloader(std::make_unique<SlowDisplay>(log));
  openfl::PreloaderDisplay& display = preloader.display();
  EXPECT_EQ(display.parent(), openfl::Lib::current);
  preloader.setPreloader(source);
  preloader.onComplete.push_back([&] {
    EXPECT_EQ(display.parent(), nullptr);
    log.push_back("complete");
  });
  source.load();
  source.update();
  // Nothing was queued, so the source reports 0 of 0 once and then starts the display.
  EXPECT_EQ(log, (std::vector<std::string>{"0/0", "start"}));
  EXPECT_FALSE(preloader.complete());
  stage.enterFrame(16);
  EXPECT_FALSE(preloader.complete());
  stage.enterFrame(16);
  EXPECT_TRUE(preloader.complete());
  EXPECT_EQ(log.back(), "complete");
  EXPECT_EQ(openfl::Lib::current->numChildren(), 0);
  // One more frame must not complete it again.
  stage.enterFrame(16);
  EXPECT_EQ(std::count(log.begin(), log.end(), "complete"), 1);
}

TEST(OpenflPreloader, APlainDisplayCompletesAsSoonAsItStarts) {
  openfl::Stage stage(nullptr);
  openfl::Preloader preloader;
  int completed = 0;
  preloader.onComplete.push_back([&] { ++completed; });
  preloader.display().addEventListener(openfl::Event::COMPLETE, [&](openfl::Event&) { ++completed; });
  preloader.display().start();
  EXPECT_TRUE(preloader.complete());
  // One count comes from onComplete and one from the display's own COMPLETE listener.
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(preloader.display().parent(), nullptr);
}

TEST(OpenflPreloader, WorksWithoutAStage) {
  openfl::Preloader preloader;
  EXPECT_EQ(preloader.display().parent(), nullptr);
  preloader.display().start();
  EXPECT_TRUE(preloader.complete());
}

TEST(OpenflPreloader, TheSourceMayOutliveIt) {
  lime::Preloader source;
  {
    openfl::Stage stage(nullptr);
    openfl::Preloader preloader;
    preloader.setPreloader(source);
  }
  // The preloader is gone by now; if the source still held callbacks into it, these calls would
  // reach freed memory.
  source.load();
  source.update();
  EXPECT_TRUE(source.complete());
}

}  // namespace
