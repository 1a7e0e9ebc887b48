/*
 * Checks opening the mixer, decoding sounds, playing them on channels and closing it again. The
 * mixer's state is static, so the fixture closes it around each test, and a test has to call init
 * before it can decode or play. Sounds are generated in memory, decoded into shared data and
 * handed to play, which returns a voice that later calls use to reach the sound. A voice whose
 * channel is -1 means that nothing was started.
 */
#include "lime/Audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "lime/AudioTestTone.h"

namespace {

using lime::Audio;

// Every test starts and ends with the mixer closed and the dummy driver named.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Audio::shutdown();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // Runs after a failed assertion too, so a driver name set by one test does not reach the next.
  void TearDown() override {
    Audio::shutdown();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  static std::shared_ptr<lime::SoundData> tone(double ms, const std::string& name = "tone.wav") {
    std::string error;
    // Needs an open mixer. The expectation below records a failure but does not stop the caller,
    // which still has to check for null before using the data.
    auto data = Audio::decode(toneWav(ms), name, error);
    EXPECT_TRUE(data) << error;
    return data;
  }
};

TEST_F(AudioTest, MissingDriverFallsBackToSilenceAndStillDecodesAndPlays) {
  setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(Audio::init());
  EXPECT_TRUE(Audio::init());  // a second call changes nothing and logs nothing
  const std::string log = testing::internal::GetCapturedStdout();

  EXPECT_EQ(log.find("lime/Audio:"), 0u) << log;
  EXPECT_NE(log.find("No audio device ("), std::string::npos) << log;
  EXPECT_NE(log.find("); the game runs silent\n"), std::string::npos) << log;
  EXPECT_EQ(log.find('\n'), log.size() - 1) << "exactly one line: " << log;
  EXPECT_TRUE(Audio::silent());

  const auto data = tone(300);
  ASSERT_TRUE(data);
  EXPECT_NEAR(data->length(), 0.3, 1e-6);
  const lime::Voice voice = Audio::play(*data, 1, 0, true);
  EXPECT_GE(voice.channel, 0);
  EXPECT_TRUE(Audio::playing(voice));
}

TEST_F(AudioTest, DummyDriverIsSilentWithoutComplaint) {
  testing::internal::CaptureStdout();
  EXPECT_TRUE(Audio::init());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // Silent holds here as well as after the fallback, so it does not by itself mean that a driver
  // was missing.
  EXPECT_TRUE(Audio::silent());
  EXPECT_EQ(Audio::channels(), 32);
}

TEST_F(AudioTest, DecodeBeforeInitFails) {
  std::string error;
  EXPECT_FALSE(Audio::decode(toneWav(100), "early.wav", error));
  EXPECT_NE(error.find("early.wav"), std::string::npos) << error;
}

TEST_F(AudioTest, DecodeRefusesBadNamesAndBadData) {
  ASSERT_TRUE(Audio::init());
  const std::vector<std::uint8_t> wav = toneWav(100);
  // Twenty bytes end right after the size field of the format chunk, before the format itself. The
  // extension must belong to the file name and not to a folder, and it must agree with the data,
  // so WAV bytes under an .mp3 name are refused.
  const struct {
    std::vector<std::uint8_t> bytes;
    std::string name;
  } cases[] = {
      {corruptWav(), "sounds/broken.wav"},
      {std::vector<std::uint8_t>(wav.begin(), wav.begin() + 20), "sounds/short.wav"},
      {{}, "sounds/empty.wav"},
      {wav, "sounds/readme.txt"},
      {wav, "sounds/noextension"},
      {wav, "sounds.wav/noextension"},
      {wav, "sounds/wave-in-disguise.mp3"},
      {{'h', 'e', 'l', 'l', 'o'}, "sounds/text.mp3"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Audio::decode(c.bytes, c.name, error)) << c.name;
    EXPECT_EQ(error.find(c.name), 0u) << c.name << " -> " << error;
  }
}

TEST_F(AudioTest, DecodedLengthFollowsTheData) {
  ASSERT_TRUE(Audio::init());
  for (const double ms : {10.0, 250.0, 1000.0}) {
    const auto data = tone(ms, "Upper/Case.WAV");
    ASSERT_TRUE(data);
    // At 44100 Hz, 10 ms is 441 frames, and the tolerance of 0.0001 s is about 4 frames.
    EXPECT_NEAR(data->length(), ms / 1000, 1e-4) << ms;
  }
  std::string error;
  const auto mp3 = Audio::decode(silentMp3(20), "music/quiet.mp3", error);
  ASSERT_TRUE(mp3) << error;
  // 20 frames of 1152 samples are 23040 samples, or about 0.522 s.
  EXPECT_NEAR(mp3->length(), 20 * 1152 / 44100.0, 1e-4);
}

TEST_F(AudioTest, OldVoiceDoesNotTouchTheSoundNowOnItsChannel) {
  ASSERT_TRUE(Audio::init());
  const auto data = tone(200);
  ASSERT_TRUE(data);
  const lime::Voice first = Audio::play(*data, 1, 0, true);
  Audio::stop(first);
  EXPECT_FALSE(Audio::playing(first));
  const lime::Voice second = Audio::play(*data, 0.5, 0, true);
  ASSERT_EQ(second.channel, first.channel) << "the freed channel is the first free one";

  // The first voice is stopped, but its channel number is in use again. A voice has to identify
  // more than the channel, or these calls would stop, mute or pause the second sound.
  Audio::stop(first);
  Audio::setVolume(first, 0, 0);
  Audio::pause(first);
  EXPECT_TRUE(Audio::playing(second));
  EXPECT_NEAR(Audio::volume(second), 0.5, 1.0 / 128);
  EXPECT_EQ(Audio::volume(first), -1);
  Audio::stop(second);
  EXPECT_FALSE(Audio::playing(second));
}

TEST_F(AudioTest, ChannelsGrowWhenAllAreBusyUpToTheLimit) {
  ASSERT_TRUE(Audio::init());
  const auto data = tone(100);
  ASSERT_TRUE(data);
  std::set<int> channels;
  // Four more plays than the limit allows. Those within it get different channels, the last four
  // all give -1, and the set keeps that value once, hence MAX_CHANNELS + 1 below.
  for (int i = 0; i < Audio::MAX_CHANNELS + 4; ++i) channels.insert(Audio::play(*data, 1, 0, true).channel);
  EXPECT_EQ(Audio::channels(), Audio::MAX_CHANNELS);
  EXPECT_EQ(channels.count(-1), 1u) << "plays past the limit give no channel";
  EXPECT_EQ(channels.size(), static_cast<std::size_t>(Audio::MAX_CHANNELS) + 1);
}

TEST_F(AudioTest, VolumeAndOffsets) {
  ASSERT_TRUE(Audio::init());
  const auto data = tone(100);
  ASSERT_TRUE(data);
  // The last argument is an offset in seconds, here halfway into the 0.1 s tone.
  const lime::Voice voice = Audio::play(*data, 0.25, -1, false, 0.05);
  ASSERT_GE(voice.channel, 0);
  EXPECT_NEAR(Audio::volume(voice), 0.25, 1.0 / 128);
  Audio::setVolume(voice, 7, 0);  // clamped
  EXPECT_EQ(Audio::volume(voice), 1);
  EXPECT_EQ(Audio::play(*data, 1, 0, false, 0.1).channel, -1) << "an offset at the end plays nothing";
}

TEST_F(AudioTest, ShutdownReleasesVoicesAndDecodedSoundsOutliveIt) {
  ASSERT_TRUE(Audio::init());
  const auto data = tone(100);
  ASSERT_TRUE(data);
  const lime::Voice voice = Audio::play(*data, 1, 0, true, 0.02);
  // The test still holds the decoded data, which is released only after the mixer has closed.
  // TearDown calls shutdown once more, so a repeated call has to do no harm.
  Audio::shutdown();
  EXPECT_FALSE(Audio::playing(voice));
  EXPECT_EQ(Audio::play(*data, 1, 0, false).channel, -1);
  std::string error;
  EXPECT_FALSE(Audio::decode(toneWav(10), "late.wav", error));
}

}  // namespace
