/*
 * Runs a Preloader over small libraries written to a temporary folder and checks its batches,
 * progress reports and single completion. The usual order is to add libraries, attach listeners,
 * call load(), which opens the manifests, and then step update(), by hand or through an
 * Application's onUpdate. The fixture's listeners collect what is reported. AssetRegistry is
 * static state shared by the tests, so the fixture takes its two libraries out again.
 */
#include "lime/Preloader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "lime/Application.h"
#include "lime/AssetRegistry.h"
#include "lime/TempFolder.h"

namespace {

using testing_support::TempFolder;

// Two manifests, "first" with 10 files and "second" with 7 (one of them missing),
// registered by name; the registry is emptied afterwards.
class PreloaderTest : public testing::Test {
 protected:
  TempFolder folder;
  // The (loaded, total) pairs in the order they were reported.
  std::vector<std::pair<int, int>> progress;
  int completions = 0;

  // Only the manifest paths are registered here; the manifests are not opened until load(), which
  // lets a test replace a path first.
  void SetUp() override {
    lime::AssetRegistry::libraryPaths()["first"] = writeLibrary("first", 10, false);
    lime::AssetRegistry::libraryPaths()["second"] = writeLibrary("second", 7, true);
  }
  // Removes the path as well as any loaded library, as either would otherwise stay in the registry
  // for the next test. Some tests never load these names, so this also runs for libraries that are
  // not registered.
  void TearDown() override {
    for (const char* name : {"first", "second"}) {
      lime::AssetRegistry::libraryPaths().erase(name);
      lime::AssetRegistry::unregisterLibrary(name);
    }
  }

  // With lastMissing the last file is listed in the manifest but never written, so the library
  // opens well and only that one file fails to load. Returns the manifest's path.
  std::string writeLibrary(const std::string& name, int files, bool lastMissing) {
    std::string assets;
    for (int i = 0; i < files; ++i) {
      const std::string path = name + "/" + std::to_string(i) + ".txt";
      if (!(lastMissing && i == files - 1)) folder.write(path, name + std::to_string(i));
      assets += (i ? "," : "") + std::string("{\"path\": \"") + path + "\"}";
    }
    return folder.write(name + ".json", "{\"assets\": [" + assets + "]}");
  }

  // The listeners hold `this`, so a preloader must not report after the fixture has gone; the
  // tests keep theirs local.
  void listen(lime::Preloader& preloader) {
    preloader.onProgress.push_back([this](int loaded, int total) { progress.emplace_back(loaded, total); });
    preloader.onComplete.push_back([this] { ++completions; });
  }
};

// 10 + 7 = 17 files come in batches of 8, 8 and 1, and the second batch runs on from one library
// into the next. The missing file still counts as loaded, or the total would never be reached. The
// last two of the five updates must report nothing.
TEST_F(PreloaderTest, LoadsEightFilesPerUpdateAndCompletesOnce) {
  lime::Preloader preloader;
  preloader.addLibraryName("first");
  preloader.addLibraryName("second");
  listen(preloader);
  preloader.load();
  // Both libraries are registered by load() itself, before any update.
  ASSERT_NE(lime::AssetRegistry::getLibrary("first"), nullptr);
  ASSERT_NE(lime::AssetRegistry::getLibrary("second"), nullptr);
  testing::internal::CaptureStdout();
  for (int i = 0; i < 5; ++i) preloader.update();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{8, 17}, {16, 17}, {17, 17}}));
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(preloader.complete());
  EXPECT_NE(log.find("lime/Preloader:"), std::string::npos);
  EXPECT_NE(log.find("second/6.txt"), std::string::npos) << log;
  // The missing file gives one line, and the good files none.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
  std::string error;
  EXPECT_TRUE(lime::AssetRegistry::getLibrary("first")->getBytes("first/9.txt", error));
}

TEST_F(PreloaderTest, CountsLibrariesGivenDirectlyAfterNamedOnes) {
  // addLibrary gets a plain pointer, so `direct` stays the owner and is declared before the
  // preloader in order to outlive it.
  auto direct = lime::AssetLibrary::fromEntries(folder.path(), {{"", "first/0.txt", ""}, {"", "first/1.txt", ""}});
  lime::Preloader preloader;
  preloader.addLibrary(direct.get());
  preloader.addLibraryName("first");
  listen(preloader);
  preloader.load();
  preloader.update();
  preloader.update();
  // 2 direct files and 10 named ones make 12, done in batches of 8 and 4.
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{8, 12}, {12, 12}}));
  EXPECT_EQ(completions, 1);
}

TEST_F(PreloaderTest, DoesNothingBeforeLoad) {
  lime::Preloader preloader;
  listen(preloader);
  preloader.update();
  EXPECT_TRUE(progress.empty());
  EXPECT_FALSE(preloader.complete());
}

// Nothing to load still gives one 0 of 0 report and one completion, but only once load() has been
// called; the second update is silent.
TEST_F(PreloaderTest, AnEmptySetCompletesOnTheFirstUpdate) {
  lime::Preloader preloader;
  listen(preloader);
  preloader.load();
  preloader.update();
  preloader.update();
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_EQ(completions, 1);
}

TEST_F(PreloaderTest, AMissingManifestThrowsWithItsPath) {
  const std::string path = folder.path() + "nowhere.json";
  // Replaces the path set by SetUp with one where no file exists.
  lime::AssetRegistry::libraryPaths()["first"] = path;
  lime::Preloader preloader;
  preloader.addLibraryName("first");
  try {
    preloader.load();
    FAIL() << "load() did not throw";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), path + ": file not found");
  }
  // A failed load() leaves no library registered under the name.
  EXPECT_EQ(lime::AssetRegistry::getLibrary("first"), nullptr);
}

TEST_F(PreloaderTest, ALibraryWithoutAManifestPathThrows) {
  lime::Preloader preloader;
  preloader.addLibraryName("third");
  EXPECT_THROW(preloader.load(), std::runtime_error);
}

// load() adds a single hook to the current application, so the Application has to exist first. The
// third call comes after completion and must add no report.
TEST_F(PreloaderTest, HooksOntoTheCurrentApplicationsFrames) {
  lime::Application app;
  {
    lime::Preloader preloader;
    preloader.addLibraryName("first");
    listen(preloader);
    preloader.load();
    ASSERT_EQ(app.onUpdate.size(), 1u);
    app.onUpdate[0](16);
    app.onUpdate[0](16);
    app.onUpdate[0](16);
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{8, 10}, {10, 10}}));
    EXPECT_EQ(completions, 1);
  }
  app.onUpdate[0](16);  // the preloader has gone: the hook does nothing
  EXPECT_EQ(progress.size(), 2u);
}

// The first listener destroys the preloader while its completion is still being announced.
// update() must then return without touching the object, and the second listener is not called.
TEST_F(PreloaderTest, ACompletionListenerMayDestroyThePreloader) {
  auto preloader = std::make_unique<lime::Preloader>();
  int after = 0;
  preloader->onComplete.push_back([&] { preloader.reset(); });
  preloader->onComplete.push_back([&] { ++after; });
  preloader->load();
  preloader->update();
  EXPECT_EQ(preloader, nullptr);
  EXPECT_EQ(after, 0);
}

}  // namespace
