// The start-up run in this process, under SDL's dummy video and audio drivers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ApplicationMain.h"
#include "MenuState.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSound.h"
#include "flixel/FlxSoundFrontEnd.h"
#include "lime/Application.h"
#include "lime/Audio.h"
#include "lime/Preloader.h"
#include "lime/System.h"
#include "openfl/Application.h"
#include "openfl/Lib.h"
#include "openfl/MovieClip.h"
#include "openfl/Stage.h"
#include "support/ChildProcess.h"

namespace {

using flixel::FlxG;

// Boots the start-up with the build folder as its root and runs the main loop until
// the first screen exists (or a few seconds pass).
class StartUpTest : public ::testing::Test {
 protected:
  // The data folder is redirected before anything boots, so saved settings are looked up in this
  // test's own temporary directory.
  void SetUp() override {
    setenv("XDG_DATA_HOME", home_.path().c_str(), 1);
    lime::System::setArguments(static_cast<int>(argv_.size()), argv_.data());
  }
  // FlxG and the environment belong to the whole process, so they are undone here and do not carry
  // over into the next test.
  void TearDown() override {
    ApplicationMain::tearDown();
    FlxG::reset();
    unsetenv("XDG_DATA_HOME");
  }

  // The callbacks have to be attached between setUp and exec, because exec blocks until the
  // application quits. A failed assertion in here returns from boot alone; the calling test goes
  // on, and exitCode_ is then still -1.
  void boot() {
    const nlohmann::json config = {{"rootPath", TALVESH_BUILD_DIR}, {"hidden", true}, {"hardware", false}};
    ApplicationMain::setUp(&config);
    app_ = lime::Application::current();
    ASSERT_NE(app_, nullptr);
    ApplicationMain::preloader()->onProgress.push_back([this](int loaded, int total) {
      ++progressEvents_;
      lastProgress_ = {loaded, total};
      // A state that exists while loading is still being reported means the first screen came too
      // early.
      if (FlxG::state != nullptr) screenDuringProgress_ = true;
    });
    app_->onUpdate.push_back([this](double) {
      // Turns are counted only while the menu is not up, and the 601st such turn quits as well.
      // Both ways out pass 0, so a test must also look at FlxG::state to know that the menu was
      // reached.
      if (dynamic_cast<MenuState*>(FlxG::state) != nullptr || ++turns_ > 600) app_->quit(0);
    });
    exitCode_ = app_->exec();
  }

  // argv_ holds pointers into the strings of args_, so it is rebuilt whenever args_ is replaced.
  // Both are members because the pointers must stay valid through boot. Call this before boot,
  // since it replaces the arguments set in SetUp.
  void useArguments(std::vector<std::string> args) {
    args_ = std::move(args);
    argv_.clear();
    for (std::string& a : args_) argv_.push_back(a.data());
    lime::System::setArguments(static_cast<int>(argv_.size()), argv_.data());
  }

  testsupport::TempDir home_;
  // This has to be declared before argv_, whose initialiser takes a pointer into its first string.
  std::vector<std::string> args_{"talvesh"};
  std::vector<char*> argv_{args_[0].data()};
  lime::Application* app_ = nullptr;
  int progressEvents_ = 0;
  std::pair<int, int> lastProgress_{0, 0};
  bool screenDuringProgress_ = false;
  int turns_ = 0;
  int exitCode_ = -1;
};

TEST_F(StartUpTest, TheFirstScreenComesOnlyAfterThePreloaderCompletes) {
  boot();
  EXPECT_EQ(exitCode_, 0);
  EXPECT_FALSE(screenDuringProgress_);
  EXPECT_GT(progressEvents_, 0);
  // The last report must have loaded equal to total, so progress may not stop short of the end.
  EXPECT_EQ(lastProgress_.first, lastProgress_.second);
  EXPECT_GE(lastProgress_.second, 77);
  EXPECT_TRUE(ApplicationMain::preloader()->complete());
  EXPECT_NE(dynamic_cast<MenuState*>(FlxG::state), nullptr);
}

TEST_F(StartUpTest, ApplicationAndWindowAreDescribedAsTheGameNeeds) {
  boot();
  std::vector<std::string> keys;
  for (const auto& [key, value] : app_->meta.entries()) keys.push_back(key);
  // Comparing vectors checks the order of the keys as well as their names.
  EXPECT_EQ(keys, (std::vector<std::string>{"build", "company", "file", "name", "packageName", "version"}));
  EXPECT_EQ(app_->meta.get("company"), "Drennow");
  EXPECT_EQ(app_->meta.get("file"), "Talvesh");
  EXPECT_EQ(app_->meta.get("version"), "0.0.1");

  const nlohmann::json& window = app_->window()->attributes();
  EXPECT_EQ(app_->window()->title(), "Talvesh");
  EXPECT_EQ(window["width"], 800);
  EXPECT_EQ(window["height"], 600);
  EXPECT_EQ(window["frameRate"], 60);
  EXPECT_EQ(window["resizable"], true);
  EXPECT_EQ(window["context"]["vsync"], false);
  EXPECT_EQ(window["context"]["background"], 0);

  EXPECT_EQ(FlxG::width, 800);
  EXPECT_EQ(FlxG::height, 600);
  ASSERT_NE(openfl::Lib::current, nullptr);
  EXPECT_EQ(openfl::Lib::current->stage()->quality, openfl::StageQuality::LOW);
  EXPECT_EQ(FlxG::signals.preUpdate.size(), 1u);
}

TEST_F(StartUpTest, WindowOverrideChangesTheWindowOnly) {
  useArguments({"talvesh", "--window-width=1024", "--window-height=700"});
  boot();
  EXPECT_EQ(app_->window()->width(), 1024);
  EXPECT_EQ(app_->window()->height(), 700);
  EXPECT_EQ(FlxG::width, 800);
  EXPECT_EQ(FlxG::height, 600);
  // The renderer keeps the game's 800 by 600 as its logical size, so the larger window does not
  // change the coordinates the game works in.
  EXPECT_EQ(app_->window()->renderer().logicalWidth(), 800);
  EXPECT_EQ(app_->window()->renderer().logicalHeight(), 600);
}

TEST_F(StartUpTest, SavedVolumeIsReplacedBySavedMuteStays) {
  {
    // SetUp has already redirected the data folder, so these settings land where the boot will
    // look. The inner block ends this object's life before the game starts its own.
    flixel::FlxSoundFrontEnd saved;
    saved.setVolume(0.5);
    saved.setMuted(true);
  }
  boot();
  // The saved 0.5 gives way to full volume while the mute flag is kept, so the game still starts
  // muted.
  EXPECT_DOUBLE_EQ(FlxG::sound.volume, 1.0);
  EXPECT_TRUE(FlxG::sound.muted);
}

}  // namespace

namespace {

TEST_F(StartUpTest, WithoutAnAudioDeviceTheGameRunsSilent) {
  // The driver name must be in place before boot, which is when the start-up runs.
  setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  boot();
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(exitCode_, 0);
  EXPECT_NE(dynamic_cast<MenuState*>(FlxG::state), nullptr);
  // Playing still has to hand back a sound object without a device, so callers can use the result
  // as usual.
  flixel::FlxSound* sound = FlxG::sound.play("assets/sounds/click.wav");
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(lime::Audio::silent());
}

}  // namespace
