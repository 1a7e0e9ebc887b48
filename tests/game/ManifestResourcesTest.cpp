/*
 * Runs the manifest setup with a root path, with unrelated settings and with no configuration at
 * all, then reads back the static state it leaves: the root path, the library paths and the
 * preload lists. Each test calls init itself before it reads, since that state outlives a test.
 */
#include <gtest/gtest.h>

#include "ManifestResources.h"
#include "lime/System.h"
#include "openfl/Assets.h"

namespace {

std::string defaultManifestPath() { return openfl::Assets::libraryPaths()["default"]; }

TEST(ManifestResourcesTest, ConfiguredRootPathGetsExactlyOneSlash) {
  // Both spellings must end in the same path: the first gains a slash, the second keeps its one.
  for (const char* root : {"/opt/talvesh", "/opt/talvesh/"}) {
    const nlohmann::json config = {{"rootPath", root}};
    ManifestResources::init(&config);
    EXPECT_EQ(ManifestResources::rootPath, std::optional<std::string>("/opt/talvesh/")) << root;
    EXPECT_EQ(defaultManifestPath(), "/opt/talvesh/manifest/default.json") << root;
  }
}

TEST(ManifestResourcesTest, WithoutConfigurationTheProgramFolderIsTheRoot) {
  for (const nlohmann::json& config : {nlohmann::json(nullptr), nlohmann::json{{"width", 3}}}) {
    ManifestResources::init(config.is_null() ? nullptr : &config);
    const std::string folder = lime::System::applicationDirectory();
    // back() on an empty string is undefined, so this check has to end the test first.
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(defaultManifestPath(), folder + "manifest/default.json");
  }
}

TEST(ManifestResourcesTest, AnUnloadedDefaultLibraryIsPreloadedByName) {
  ManifestResources::init(nullptr);
  EXPECT_TRUE(ManifestResources::preloadLibraries.empty());
  EXPECT_EQ(ManifestResources::preloadLibraryNames, std::vector<std::string>{"default"});
  EXPECT_TRUE(openfl::Assets::isFontRegistered("nokiafc22"));
  EXPECT_TRUE(openfl::Assets::isFontRegistered("monsterrat"));
}

}  // namespace
