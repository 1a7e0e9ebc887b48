/*
 * Checks FlxSound's playback, looping, pausing, proximity, fades and master volume, and how
 * FlxSoundFrontEnd reuses and releases sounds. Time comes from FlxClock, which the tests move by
 * hand, so no test waits for real playback. Position and playing state follow the clock alone,
 * while completion callbacks, fades and a moving proximity target need update(). The suite writes
 * short WAV files to a temporary asset library once, and each test starts with the clock at 0 and
 * the master volume at 1.
 */
#include "flixel/FlxSound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "flixel/FlxClock.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSoundFrontEnd.h"
#include "lime/AssetRegistry.h"
#include "lime/Audio.h"
#include "lime/AudioTestTone.h"

namespace {

using flixel::FlxClock;
using flixel::FlxSound;
using flixel::FlxSoundFrontEnd;
namespace fs = std::filesystem;

constexpr const char* TONE = "test/sound/tone300.wav";  // 300 ms
constexpr const char* LOOP = "test/sound/loop200.wav";  // 200 ms
constexpr const char* BROKEN = "test/sound/broken.wav";
constexpr const char* GONE = "test/sound/gone.wav";     // listed, no file
constexpr const char* TEXT = "test/sound/notes.txt";

// A temporary asset library "sound-test" with a few sounds; the clock starts at 0.
class FlxSoundTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lime::Audio::init();  // its start-up line stays out of the captured logs
    // The process id keeps test processes that run side by side out of each other's folders.
    folder() = fs::temp_directory_path() / ("talvesh-sound-" + std::to_string(::getpid()));
    fs::create_directories(folder());
    writeFile(folder() / "tone300.wav", toneWav(300));
    writeFile(folder() / "loop200.wav", toneWav(200, 660));
    writeFile(folder() / "broken.wav", corruptWav());
    // Holds real WAV data but is listed as TEXT, so loading it must fail because of its listed
    // type, not its bytes.
    writeFile(folder() / "notes.txt", toneWav(100));
    lime::AssetRegistry::registerLibrary(
        "sound-test", lime::AssetLibrary::fromEntries(folder().string(), {{TONE, "tone300.wav", "SOUND"},
                                                                          {LOOP, "loop200.wav", "SOUND"},
                                                                          {BROKEN, "broken.wav", "SOUND"},
                                                                          {GONE, "gone.wav", "SOUND"},
                                                                          {TEXT, "notes.txt", "TEXT"}}));
  }
  static void TearDownTestSuite() {
    lime::AssetRegistry::unregisterLibrary("sound-test");
    FlxSound::clearCache();
    fs::remove_all(folder());
  }
  void SetUp() override {
    FlxClock::reset();
    FlxSound::setMaster(1, false);
  }

  // Returns a reference so that suite setup can assign the path; the static suite functions have
  // no fixture object to keep it in.
  static fs::path& folder() {
    static fs::path path;
    return path;
  }
  // Moves the clock on by `ms`, in one update of `sound` when given.
  static void advance(double ms, FlxSound* sound = nullptr) {
    // The clock moves first, so update() already sees the new time. Without a sound only the clock
    // moves, which shows what holds with no update at all.
    FlxClock::advance(ms / 1000);
    if (sound) sound->update(ms / 1000);
  }
};

TEST_F(FlxSoundTest, LoadedSoundHasItsDecodedLengthAndWaits) {
  FlxSound sound;
  sound.load(TONE);
  EXPECT_NEAR(sound.length(), 300, 0.01);
  EXPECT_FALSE(sound.playing());
  EXPECT_EQ(sound.time(), 0);
  EXPECT_EQ(sound.path(), TONE);
}

TEST_F(FlxSoundTest, PlayingStateFollowsTheClockWithOrWithoutUpdates) {
  // Times are absolute, and the loop turns them into differences. 299 and 301 sit on either side
  // of the 300 ms end.
  const struct {
    double at;  // ms since play()
    bool playing;
  } steps[] = {{0, true}, {150, true}, {299, true}, {301, false}, {450, false}};
  for (const bool updated : {false, true}) {
    FlxSound sound;
    int completions = 0;
    sound.load(TONE, false, false, [&completions] { ++completions; });
    sound.play();
    double now = 0;
    for (const auto& step : steps) {
      advance(step.at - now, updated ? &sound : nullptr);
      now = step.at;
      EXPECT_EQ(sound.playing(), step.playing) << "at " << step.at << (updated ? " with" : " without") << " updates";
      if (step.playing) {
        EXPECT_NEAR(sound.time(), step.at, 0.01) << step.at;
      }
    }
    // Only update() notices the end: it runs the callback and rewinds. Without it the position
    // rests at the full length.
    EXPECT_EQ(completions, updated ? 1 : 0);
    EXPECT_EQ(sound.time(), updated ? 0 : sound.length()) << "stopped by update, or resting at the end";
  }
}

TEST_F(FlxSoundTest, FinishedSoundThatWasNeverUpdatedPlaysAgain) {
  FlxSound sound;
  sound.load(TONE)->play();
  advance(400);
  ASSERT_FALSE(sound.playing());
  // Nothing stopped this sound, yet play() without force must see that it has run out and start
  // again from 0.
  sound.play();
  EXPECT_TRUE(sound.playing());
  EXPECT_EQ(sound.time(), 0);
  advance(100);
  EXPECT_NEAR(sound.time(), 100, 0.01);
  EXPECT_TRUE(lime::Audio::playing(sound.voice()));
}

TEST_F(FlxSoundTest, PlayLeavesAPlayingSoundUnlessForced) {
  FlxSound sound;
  sound.load(TONE)->play();
  advance(100);
  // A copy of the voice, so the old one can still be asked about after a restart replaces it.
  const lime::Voice voice = sound.voice();
  sound.play();
  EXPECT_NEAR(sound.time(), 100, 0.01);
  EXPECT_EQ(sound.voice().token, voice.token) << "the device voice was not restarted";

  sound.play(true);
  EXPECT_EQ(sound.time(), 0);
  EXPECT_FALSE(lime::Audio::playing(voice));
  EXPECT_TRUE(lime::Audio::playing(sound.voice()));

  sound.play(true, 120);
  EXPECT_NEAR(sound.time(), 120, 0.01);
  // 120 + 170 = 290 ms is still inside the tone; 20 ms more is past its end.
  advance(170, &sound);
  EXPECT_TRUE(sound.playing());
  advance(20, &sound);
  EXPECT_FALSE(sound.playing()) << "120 + 190 ms is past the 300 ms end";
}

TEST_F(FlxSoundTest, LoopedSoundWrapsAndNeverCompletes) {
  FlxSound sound;
  int completions = 0;
  // Auto-destroy is on as well, yet the sound must survive, since a loop never completes.
  sound.load(LOOP, true, true, [&completions] { ++completions; });
  sound.play();
  advance(250, &sound);
  EXPECT_TRUE(sound.playing());
  EXPECT_NEAR(sound.time(), 50, 0.01);
  for (int i = 0; i < 30; ++i) advance(1000.0 / 60, &sound);
  // 50 ms plus 30 frames of 1/60 s is 550 ms, which wraps twice at 200 ms to 150.
  EXPECT_NEAR(sound.time(), 50 + 500 - 400, 0.01);
  advance(10000);
  EXPECT_TRUE(sound.playing());
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(sound.exists);

  sound.play(true, 450);  // a start past the end wraps too
  EXPECT_NEAR(sound.time(), 50, 0.01);
  advance(300, &sound);
  EXPECT_TRUE(sound.playing());
  EXPECT_NEAR(sound.time(), 150, 0.01);
}

TEST_F(FlxSoundTest, EndCallsOnCompleteOnceAndAutoDestroyKills) {
  FlxSound sound;
  int completions = 0;
  sound.load(TONE, false, true, [&completions] { ++completions; });
  sound.play();
  advance(200, &sound);
  EXPECT_EQ(completions, 0);
  advance(200, &sound);
  // An update after the end must not run the callback a second time.
  advance(200, &sound);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(sound.exists);
  EXPECT_FALSE(sound.alive);
  EXPECT_FALSE(lime::Audio::playing(sound.voice()));
}

TEST_F(FlxSoundTest, PauseHoldsThePositionUntilResume) {
  FlxSound sound;
  sound.load(TONE)->play();
  advance(100, &sound);
  sound.pause();
  // A full second passes while paused, far more than the tone lasts, and none of it may count.
  advance(1000, &sound);
  EXPECT_FALSE(sound.playing());
  EXPECT_TRUE(sound.paused());
  EXPECT_NEAR(sound.time(), 100, 0.01);
  sound.resume();
  advance(150, &sound);
  EXPECT_TRUE(sound.playing());
  EXPECT_NEAR(sound.time(), 250, 0.01);
  // 250 + 60 = 310 ms, so the sound finishes here.
  advance(60, &sound);
  EXPECT_FALSE(sound.playing());
  sound.resume();  // nothing to resume once finished
  EXPECT_FALSE(sound.playing());
}

TEST_F(FlxSoundTest, StopRewindsAndReleasesTheVoice) {
  FlxSound sound;
  sound.load(TONE)->play();
  advance(100);
  const lime::Voice voice = sound.voice();
  sound.stop();
  EXPECT_FALSE(sound.playing());
  EXPECT_EQ(sound.time(), 0);
  EXPECT_FALSE(lime::Audio::playing(voice));
}

TEST_F(FlxSoundTest, UnusableSoundsLogOneLineAndStaySilent) {
  // Four ways to fail: an id that is not listed, a listed id without a file, a damaged file and an
  // entry of the wrong type.
  for (const char* id : {"test/sound/unlisted.wav", GONE, BROKEN, TEXT}) {
    FlxSound sound;
    testing::internal::CaptureStdout();
    sound.load(id, false, false);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("flixel/FlxSound:"), 0u) << log;
    EXPECT_NE(log.find(id), std::string::npos) << log;
    EXPECT_EQ(log.find('\n'), log.size() - 1) << "one line: " << log;
    EXPECT_EQ(sound.length(), 0) << id;
    sound.play();
    advance(20, &sound);
    EXPECT_FALSE(sound.playing()) << id;
    // A channel of -1 means no device voice was taken.
    EXPECT_EQ(sound.voice().channel, -1) << id;
  }
}

TEST_F(FlxSoundTest, ProximitySetsVolumeAndPanFromTheListener) {
  // With a radius of 100 the factor is 1 - distance / 100, not below 0, and the pan is the
  // horizontal offset / 100, held between -1 and 1. For (130, 90) the offsets 30 and 40 give a
  // distance of 50, so factor 0.5 and pan 0.3.
  const flixel::FlxPoint listener(100, 50);
  const struct {
    double x, y;
    bool pan;
    double factor, expectedPan;
  } cases[] = {
      {100, 50, true, 1, 0},       {150, 50, true, 0.5, 0.5}, {50, 50, true, 0.5, -0.5},
      {130, 90, true, 0.5, 0.3},   {300, 50, true, 0, 1},     {-200, 50, true, 0, -1},
      {175, 50, false, 0.25, 0},
  };
  for (const auto& c : cases) {
    FlxSound sound;
    sound.load(TONE)->setVolume(0.8);
    sound.play()->proximity(c.x, c.y, listener, 100, c.pan);
    EXPECT_NEAR(sound.getActualVolume(), 0.8 * c.factor, 1e-9) << c.x << "," << c.y;
    EXPECT_NEAR(sound.pan, c.expectedPan, 1e-9) << c.x << "," << c.y;
    // The device volume gets a much wider tolerance than the sound's own value.
    EXPECT_NEAR(lime::Audio::volume(sound.voice()), 0.8 * c.factor, 1.0 / 128) << "reaches the device";
    advance(10, &sound);
    EXPECT_NEAR(sound.getActualVolume(), 0.8 * c.factor, 1e-9) << "kept by update";
  }
}

TEST_F(FlxSoundTest, ProximityFollowsAMovingTargetsMidpoint) {
  flixel::FlxObject listener(0, 0, 20, 20);  // midpoint (10, 10)
  FlxSound sound;
  sound.load(LOOP, true)->play()->proximity(100, 10, &listener, 200);
  // The distance is 90 of 200, so the volume is 1 - 0.45 and the pan 0.45.
  EXPECT_NEAR(sound.getActualVolume(), 0.55, 1e-9);
  EXPECT_NEAR(sound.pan, 0.45, 1e-9);
  listener.x = 140;  // midpoint (150, 10): left of the listener now
  EXPECT_NEAR(sound.getActualVolume(), 0.55, 1e-9) << "read on update only";
  advance(10, &sound);
  // Now 50 of 200 away on the other side: volume 0.75, pan -0.25.
  EXPECT_NEAR(sound.getActualVolume(), 0.75, 1e-9);
  EXPECT_NEAR(sound.pan, -0.25, 1e-9);
  // A null target ends the proximity effect and gives back the full volume at once.
  sound.proximity(100, 10, nullptr, 200);
  EXPECT_EQ(sound.getActualVolume(), 1);

  FlxSoundFrontEnd front;
  front.playMusic(LOOP)->proximity(0, 10, &listener, 200);
  EXPECT_NEAR(front.music->getActualVolume(), 0.25, 1e-9);
  // The listener belongs to the state being left, so music that outlives the state must not keep
  // pointing at it.
  front.onStateSwitch();
  advance(10);
  front.update(0.01);
  EXPECT_EQ(front.music->getActualVolume(), 1) << "the music lets go of the old state's listener";
}

TEST_F(FlxSoundTest, MasterVolumeAndMuteReachEveryLiveSoundAtOnce) {
  FlxSound quiet;
  FlxSound loud;
  quiet.load(LOOP, true)->setVolume(0.5)->play();
  loud.load(TONE)->play();
  // No update() follows: setMaster() itself has to reach the device voice of each live sound.
  FlxSound::setMaster(0.5, false);
  EXPECT_NEAR(quiet.getActualVolume(), 0.25, 1e-9);
  EXPECT_NEAR(lime::Audio::volume(quiet.voice()), 0.25, 1.0 / 128);
  EXPECT_NEAR(lime::Audio::volume(loud.voice()), 0.5, 1.0 / 128);
  FlxSound::setMaster(0.5, true);
  EXPECT_EQ(quiet.getActualVolume(), 0);
  EXPECT_EQ(lime::Audio::volume(quiet.voice()), 0);
  EXPECT_EQ(lime::Audio::volume(loud.voice()), 0);
  FlxSound::setMaster(1, false);
  EXPECT_NEAR(lime::Audio::volume(loud.voice()), 1, 1.0 / 128);
}

TEST_F(FlxSoundTest, FadesMoveTheVolumeOverTime) {
  FlxSound sound;
  sound.load(LOOP, true);
  // Fades from 0 to 0.8 in one second and starts playback itself. Half a second in, the volume is
  // 0.4; the next 600 ms overshoot the end, and it stays at 0.8.
  sound.fadeIn(1, 0, 0.8);
  EXPECT_TRUE(sound.playing());
  EXPECT_EQ(sound.volume, 0);
  advance(500, &sound);
  EXPECT_NEAR(sound.volume, 0.4, 1e-9);
  advance(600, &sound);
  EXPECT_NEAR(sound.volume, 0.8, 1e-9);
  sound.fadeOut(0.5);
  advance(250, &sound);
  // Halfway through a fade from 0.8 to 0.
  EXPECT_NEAR(sound.volume, 0.4, 1e-9);
  EXPECT_NEAR(lime::Audio::volume(sound.voice()), 0.4, 1.0 / 128);
}

TEST_F(FlxSoundTest, DestroyedSoundIsSilentAndCanBeLoadedAgain) {
  FlxSound sound;
  sound.load(TONE)->play();
  const lime::Voice voice = sound.voice();
  sound.destroy();
  EXPECT_TRUE(sound.destroyed);
  EXPECT_FALSE(sound.playing());
  EXPECT_FALSE(lime::Audio::playing(voice));
  EXPECT_EQ(sound.length(), 0);
  // Loading after destroy() makes the sound usable again, and it must also join the sounds that
  // setMaster() reaches.
  sound.load(TONE)->play();
  EXPECT_TRUE(sound.playing());
  FlxSound::setMaster(0.5, false);
  EXPECT_NEAR(lime::Audio::volume(sound.voice()), 0.5, 1.0 / 128) << "back among the live sounds";
}

TEST_F(FlxSoundTest, OneShotsReuseFinishedSoundsOnly) {
  for (const bool updated : {false, true}) {
    FlxSoundFrontEnd front;
    // Never played, so it is not playing either; reuse must still tell it apart from a finished
    // one-shot.
    FlxSound* const loaded = front.load(TONE);
    FlxSound* const first = front.play(TONE);
    FlxSound* const second = front.play(TONE, 0.5);
    EXPECT_NE(first, loaded) << "a loaded sound waiting to be played is not taken";
    EXPECT_NE(second, first) << "a playing one-shot is not taken";
    EXPECT_EQ(second->volume, 0.5);
    EXPECT_EQ(front.list.size(), 3u);

    // Both one-shots have ended by now. Reuse has to work whether or not an update released them
    // first.
    advance(400);
    if (updated) front.update(0.4);
    EXPECT_EQ(first->exists, !updated) << "finished one-shots are released by update";
    FlxSound* const third = front.play(LOOP);
    EXPECT_EQ(third, first);
    EXPECT_TRUE(third->playing());
    EXPECT_EQ(third->path(), LOOP);
    EXPECT_EQ(front.list.size(), 3u);
    EXPECT_TRUE(loaded->exists);
  }
}

TEST_F(FlxSoundTest, StateSwitchDropsTheListAndKeepsTheMusic) {
  FlxSoundFrontEnd front;
  FlxSound* const music = front.playMusic(LOOP, 0.6);
  ASSERT_EQ(front.music, music);
  // Keeps the voice rather than the sound, because the list lets go of the sound at the switch.
  const lime::Voice effect = front.play(TONE)->voice();
  front.onStateSwitch();
  EXPECT_TRUE(front.list.empty());
  EXPECT_FALSE(lime::Audio::playing(effect));
  advance(1000);
  front.update(1);
  EXPECT_TRUE(music->playing());
  EXPECT_TRUE(music->looped);
  EXPECT_EQ(music->volume, 0.6);

  // Hands back the same object, stopped, instead of making another.
  EXPECT_EQ(front.recycleMusic(), music);
  EXPECT_FALSE(music->playing());
  // Passing true takes the music down as well.
  front.destroy(true);
  EXPECT_EQ(front.music, nullptr);
}

TEST_F(FlxSoundTest, FrontEndPausesAndResumesEverything) {
  FlxSoundFrontEnd front;
  FlxSound* const music = front.playMusic(LOOP);
  FlxSound* const effect = front.play(TONE);
  advance(100);
  front.pause();
  // Long enough to end the tone and wrap the loop if either were still running; both must resume
  // at 100 ms.
  advance(1000);
  front.update(1);
  EXPECT_TRUE(music->paused());
  EXPECT_TRUE(effect->paused());
  EXPECT_TRUE(effect->exists) << "a paused one-shot is not released";
  front.resume();
  EXPECT_TRUE(effect->playing());
  EXPECT_NEAR(effect->time(), 100, 0.01);
  EXPECT_NEAR(music->time(), 100, 0.01);
}

}  // namespace
