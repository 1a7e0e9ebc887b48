/*
 * Compares the repository's asset manifest with the files on disk, and has the platform's loader
 * read the copy in the build directory. The fixture parses the manifest anew before each test and
 * ends the test early unless it is an object with an asset array, so the test bodies index the
 * list without checks of their own. Path lists become sorted sets, and their differences in both
 * directions name the files left out and the entries with nothing behind them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AssetPaths.h"
#include "lime/AssetLibrary.h"

namespace {

// The directory is joined without a separator, so the macro has to end in a slash.
const std::string kManifest = std::string(TALVESH_SOURCE_DIR) + "manifest/default.json";

nlohmann::json readManifest() {
  std::ifstream in(kManifest);
  // With exceptions turned off, a missing or malformed file gives a discarded value instead of a
  // throw. is_object() is false for that value, which is how SetUp notices it.
  return nlohmann::json::parse(in, nullptr, false);
}

std::vector<std::string> manifestPaths(const nlohmann::json& manifest) {
  std::vector<std::string> paths;
  // Looking up a key in a const object requires that it exists, which SetUp has checked. An entry
  // without a path adds an empty string, which later shows up as an entry without a file.
  for (const nlohmann::json& entry : manifest["assets"]) paths.push_back(entry.value("path", ""));
  return paths;
}

// Every file under assets/ of the repository, "/"-separated and relative to the repository.
std::set<std::string> filesUnderAssets() {
  std::set<std::string> files;
  const std::filesystem::path root(TALVESH_SOURCE_DIR);
  for (const auto& item : std::filesystem::recursive_directory_iterator(root / "assets")) {
    if (item.is_regular_file()) files.insert(item.path().lexically_relative(root).generic_string());
  }
  return files;
}

// What the first set holds and the second lacks: {a, b, c} without {b, d} gives {a, c}.
// set_difference needs sorted input, which std::set provides.
std::vector<std::string> without(const std::set<std::string>& from, const std::set<std::string>& taken) {
  std::vector<std::string> rest;
  std::set_difference(from.begin(), from.end(), taken.begin(), taken.end(), std::back_inserter(rest));
  return rest;
}

class Manifest : public ::testing::Test {
 protected:
  void SetUp() override {
    manifest = readManifest();
    // A fatal failure here keeps the test body from running.
    ASSERT_TRUE(manifest.is_object()) << kManifest << " is missing or not JSON";
    ASSERT_TRUE(manifest.contains("assets") && manifest["assets"].is_array()) << kManifest << " has no asset list";
  }
  nlohmann::json manifest;
};

TEST_F(Manifest, DescribesTheDefaultLibraryRootedAtTheRepository) {
  EXPECT_EQ(manifest.value("name", ""), "default");
  EXPECT_EQ(manifest.value("rootPath", ""), "../");
}

TEST_F(Manifest, ListsExactlyTheFilesUnderAssetsSortedWithIdsEqualToPaths) {
  const std::vector<std::string> paths = manifestPaths(manifest);
  // The order is checked on the list as read, because the set built next would sort it and hide a
  // wrong order.
  EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
  const std::set<std::string> listed(paths.begin(), paths.end());
  // A set drops duplicates, so three paths with one repeated would give 2 against 3.
  EXPECT_EQ(listed.size(), paths.size()) << "a path is listed twice";

  const std::set<std::string> onDisk = filesUnderAssets();
  EXPECT_EQ(without(onDisk, listed), std::vector<std::string>{}) << "files missing from the manifest";
  EXPECT_EQ(without(listed, onDisk), std::vector<std::string>{}) << "entries without a file";

  for (const nlohmann::json& entry : manifest["assets"]) EXPECT_EQ(entry.value("id", ""), entry.value("path", ""));
}

TEST_F(Manifest, EveryEntryTypeMatchesItsExtension) {
  const std::map<std::string, std::string> types = {{".png", "IMAGE"}, {".wav", "SOUND"}, {".mp3", "SOUND"},
                                                    {".txt", "TEXT"},  {".tmx", "TEXT"},  {".tsx", "TEXT"},
                                                    {".json", "TEXT"}};
  for (const nlohmann::json& entry : manifest["assets"]) {
    const std::string path = entry.value("path", "");
    // extension() keeps the dot and the letter case, so "a.PNG" would find nothing in the table.
    const auto type = types.find(std::filesystem::path(path).extension().string());
    // This has to be fatal, since the iterator is dereferenced next.
    ASSERT_NE(type, types.end()) << path << " has an extension no asset type covers";
    EXPECT_EQ(entry.value("type", ""), type->second) << path;
  }
}

TEST_F(Manifest, HoldsEveryCataloguedFile) {
  const std::vector<std::string> paths = manifestPaths(manifest);
  const std::set<std::string> listed(paths.begin(), paths.end());
  for (const char* file : AssetPaths::allFiles) EXPECT_EQ(listed.count(file), 1u) << file;
}

// The copy beside the program is what the game reads: the platform's loader must accept every
// entry and find every catalogued file through it.
TEST_F(Manifest, PlatformLoaderReadsTheCopyBesideTheProgram) {
  std::string error;
  const std::unique_ptr<lime::AssetLibrary> library =
      lime::AssetLibrary::fromManifest(std::string(TALVESH_BUILD_DIR) + "manifest/default.json", error);
  ASSERT_NE(library, nullptr) << error;
  EXPECT_EQ(library->entries().size(), manifest["assets"].size()) << "the loader refused some entries";
  for (const char* file : AssetPaths::allFiles) {
    ASSERT_TRUE(library->exists(file)) << file;
    EXPECT_TRUE(std::filesystem::is_regular_file(library->filePath(file))) << library->filePath(file);
  }
}

}  // namespace
