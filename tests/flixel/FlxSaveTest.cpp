/*
 * Checks that FlxSave writes JSON saves to disk, reads them back, refuses bad names and survives
 * damaged files, and that FlxSoundFrontEnd keeps the master volume and mute in such a save. A save
 * is bound to a name first, then its data is edited in memory, and flush() writes it out. The
 * fixture points the data folder at a new temporary directory for each test and resets the master
 * volume, which is static and would otherwise leak between tests. Log checks capture standard
 * output around a single call.
 */
#include "flixel/FlxSave.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "flixel/FlxSound.h"
#include "flixel/FlxSoundFrontEnd.h"
#include "lime/Application.h"
#include "lime/Audio.h"

namespace {

using flixel::FlxSave;
using flixel::FlxSound;
using flixel::FlxSoundFrontEnd;
namespace fs = std::filesystem;

// Reads raw bytes; a file that cannot be opened gives an empty string.
std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Creates the parent folders because a test may plant a file before any save has made them. The
// temporary stream closes at the end of its statement, so the text is on disk before the next
// bind.
void writeText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The padding alone is MAX_BYTES long, so the key and quotes push the file over the limit. It is
// valid JSON, which leaves its size as the only reason to ignore it.
std::string oversized() { return "{\"pad\": \"" + std::string(FlxSave::MAX_BYTES, 'x') + "\"}"; }

// An object whose one value is nested `depth` arrays deep (small enough in bytes to be read).
std::string deeplyNested(std::size_t depth) {
  return "{\"deep\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// Each test gets a fresh XDG_DATA_HOME, so saves land in a folder of its own.
class FlxSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and home_ is
    // taken from it afterwards.
    std::string pattern = (fs::temp_directory_path() / "talvesh-save-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    setenv("XDG_DATA_HOME", home_.c_str(), 1);
    FlxSound::setMaster(1, false);
    lime::Audio::init();  // restoreSavedSettings opens it; its start-up line stays out of the captured logs
  }
  void TearDown() override {
    unsetenv("XDG_DATA_HOME");
    fs::remove_all(home_);
    FlxSound::setMaster(1, false);
  }

  // The folder used while no application has set its own meta values.
  fs::path folder() const { return home_ / "Drennow" / "Talvesh"; }
  fs::path engineSave() const { return folder() / "flixel.json"; }

  fs::path home_;
};

TEST_F(FlxSaveTest, FlushedDataIsReadBackByTheNextBind) {
  FlxSave save;
  ASSERT_TRUE(save.bind("slot"));
  EXPECT_TRUE(save.isBound());
  EXPECT_EQ(save.filePath(), (folder() / "slot.json").string());
  EXPECT_TRUE(save.data.empty());
  save.data["score"] = 12;
  save.data["name"] = "Ana";
  ASSERT_TRUE(save.flush());

  FlxSave again;
  ASSERT_TRUE(again.bind("slot"));
  EXPECT_EQ(again.data, save.data);
  // Listing the folder, rather than testing for the save alone, would reveal anything else flush()
  // left there.
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder())) files.push_back(entry.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"slot.json"}) << "no temporary file is left behind";
}

TEST_F(FlxSaveTest, ApplicationMetaChoosesTheFolder) {
  lime::Application app;
  app.meta.set("company", "Acme");
  FlxSave save;
  ASSERT_TRUE(save.bind("a"));
  EXPECT_EQ(save.filePath(), (home_ / "Acme" / "Talvesh" / "a.json").string());
  // Binding the same save again reads the meta values afresh, so only the second bind sees this
  // name. The second argument adds subfolders below it, and flush() has to create them.
  app.meta.set("file", "Quiver");
  ASSERT_TRUE(save.bind("b", "slots/two"));
  EXPECT_EQ(save.filePath(), (home_ / "Acme" / "Quiver" / "slots" / "two" / "b.json").string());
  save.data["x"] = true;
  EXPECT_TRUE(save.flush());
  EXPECT_TRUE(fs::exists(save.filePath()));
}

TEST_F(FlxSaveTest, UnsafeNamesAreRefused) {
  const struct {
    std::string name, path;
  } cases[] = {{"", ""}, {".hidden", ""}, {"..", ""}, {"a/b", ""}, {"sp ace", ""},
               {"ok", "../up"}, {"ok", "/abs"}, {"ok", "a/../b"}, {"ok", "a/.b"}};
  for (const auto& c : cases) {
    FlxSave save;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(save.bind(c.name, c.path)) << c.name << " in " << c.path;
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("flixel/FlxSave:"), 0u) << log;
    // A refused bind leaves the save unbound, and flush() then reports failure.
    EXPECT_FALSE(save.isBound());
    EXPECT_FALSE(save.flush());
  }
  EXPECT_FALSE(fs::exists(home_ / "up")) << "nothing was made outside the save folder";
}

TEST_F(FlxSaveTest, CorruptFilesAreIgnoredAndRewrittenByTheNextFlush) {
  // In turn: a cut-off object, an array, a bare string, an empty file, one over the size limit and
  // one nested 200000 deep. The array and the string are valid JSON but not objects, and the
  // nested one must not exhaust the stack.
  for (const std::string& text : {std::string("{\"volume\": "), std::string("[1, 2]"), std::string("\"text\""),
                                  std::string(""), oversized(), deeplyNested(200000)}) {
    writeText(folder() / "slot.json", text);
    FlxSave save;
    testing::internal::CaptureStdout();
    // Damaged contents do not make bind() fail; it logs and starts from an empty object.
    ASSERT_TRUE(save.bind("slot"));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("flixel/FlxSave:"), 0u) << log;
    EXPECT_NE(log.find("ignored, defaults used\n"), std::string::npos) << log;
    // The first newline being the last character means that exactly one line was logged.
    EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
    EXPECT_EQ(save.data, nlohmann::json::object());
    save.data["a"] = 1;
    ASSERT_TRUE(save.flush());
    EXPECT_EQ(nlohmann::json::parse(readText(save.filePath())), save.data);
  }
}

TEST_F(FlxSaveTest, EraseRemovesTheFile) {
  FlxSave save;
  ASSERT_TRUE(save.bind("slot"));
  save.data["a"] = 1;
  ASSERT_TRUE(save.flush());
  save.erase();
  EXPECT_FALSE(fs::exists(save.filePath()));
  EXPECT_TRUE(save.data.empty());
  // erase() drops the file and the data but keeps the binding.
  EXPECT_TRUE(save.isBound());
  FlxSave again;
  ASSERT_TRUE(again.bind("slot"));
  EXPECT_TRUE(again.data.empty());
}

TEST_F(FlxSaveTest, MasterVolumeAndMuteAreSavedAtOnceAndRestored) {
  {
    FlxSoundFrontEnd front;
    // No flush is called here: setVolume() and toggleMuted() write the file themselves.
    front.setVolume(0.5);
    EXPECT_EQ(nlohmann::json::parse(readText(engineSave()))["volume"], 0.5);
    front.toggleMuted();
    EXPECT_EQ(nlohmann::json::parse(readText(engineSave()))["mute"], true);
  }
  // Puts the static master state back to its defaults, so the values checked below can only come
  // from the file.
  FlxSound::setMaster(1, false);
  FlxSoundFrontEnd restored;
  restored.restoreSavedSettings();
  EXPECT_EQ(restored.volume, 0.5);
  EXPECT_TRUE(restored.muted);
  EXPECT_EQ(FlxSound::masterVolume(), 0.5);
  EXPECT_TRUE(FlxSound::masterMuted());

  restored.setMuted(false);
  restored.setVolume(7);
  EXPECT_EQ(restored.volume, 1) << "clamped";
  FlxSoundFrontEnd third;
  third.restoreSavedSettings();
  EXPECT_EQ(third.volume, 1);
  EXPECT_FALSE(third.muted);
}

TEST_F(FlxSaveTest, FrontEndChangesReachLiveSounds) {
  FlxSound sound;
  sound.volume = 0.8;
  FlxSoundFrontEnd front;
  front.setVolume(0.25);
  // The sound's own 0.8 times the master 0.25.
  EXPECT_NEAR(sound.getActualVolume(), 0.2, 1e-9);
  front.setMuted(true);
  EXPECT_EQ(sound.getActualVolume(), 0);
}

TEST_F(FlxSaveTest, MissingEngineSaveGivesDefaultsQuietly) {
  // Starts from values other than the defaults, so restoring has to set them and not merely leave
  // them alone.
  FlxSound::setMaster(0.3, true);
  FlxSoundFrontEnd front;
  testing::internal::CaptureStdout();
  front.restoreSavedSettings();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(front.volume, 1);
  EXPECT_FALSE(front.muted);
  EXPECT_EQ(FlxSound::masterVolume(), 1);
  EXPECT_FALSE(FlxSound::masterMuted());
  EXPECT_FALSE(fs::exists(engineSave())) << "restoring writes nothing";
}

TEST_F(FlxSaveTest, CorruptEngineSavesUseDefaultsAndAreRewritten) {
  // Covers bad syntax, a wrong top-level type, a volume that is text or outside 0 to 1, and a bad
  // mute. In the mute case the valid volume of 0.5 is discarded too: one bad field rejects the
  // whole save.
  for (const std::string& text :
       {std::string("{volume: 0.5}"), std::string("[0.5, true]"), std::string("{\"volume\": \"0.5\"}"),
        std::string("{\"volume\": 7}"), std::string("{\"volume\": -0.1, \"mute\": false}"),
        std::string("{\"volume\": 0.5, \"mute\": \"yes\"}"), oversized()}) {
    writeText(engineSave(), text);
    FlxSoundFrontEnd front;
    testing::internal::CaptureStdout();
    front.restoreSavedSettings();
    const std::string restoring = testing::internal::GetCapturedStdout();
    EXPECT_EQ(restoring.find("flixel/FlxSave:"), 0u) << text.substr(0, 40) << ": " << restoring;
    EXPECT_NE(restoring.find("ignored, defaults used\n"), std::string::npos) << restoring;
    EXPECT_EQ(restoring.find('\n'), restoring.size() - 1) << restoring;
    EXPECT_EQ(front.volume, 1);
    EXPECT_FALSE(front.muted);

    testing::internal::CaptureStdout();
    front.setVolume(0.25);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const nlohmann::json written = nlohmann::json::parse(readText(engineSave()));
    // The whole object is compared, so nothing from the ignored file, such as the padding key, may
    // survive.
    EXPECT_EQ(written, (nlohmann::json{{"volume", 0.25}, {"mute", false}})) << text.substr(0, 40);
  }
}

}  // namespace
