/*
 * Checks how a library of game files is built from a JSON manifest or a list of entries, which
 * paths it refuses, and what it reports when a file cannot be read. The fixture tests write files
 * into a temporary folder, load a library over them and then ask it for entries, paths or bytes.
 * Loading succeeds even when listed files are absent or locked; that shows up at getBytes or
 * preload. Failures come back as an empty result plus a text in the error argument, while refused
 * paths are logged to standard output and leave the library usable.
 */
#include "lime/AssetLibrary.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lime/AssetRegistry.h"
#include "lime/TempFolder.h"

namespace {

using testing_support::TempFolder;

// A game folder: manifest/default.json with "rootPath": "../" and files beside it.
class AssetLibraryTest : public testing::Test {
 protected:
  TempFolder folder;

  // Each call overwrites the same file and returns its path, so one test can go through many
  // manifests in a single folder.
  std::string manifest(const std::string& json) { return folder.write("manifest/default.json", json); }

  std::unique_ptr<lime::AssetLibrary> load(const std::string& json, std::string& error) {
    return lime::AssetLibrary::fromManifest(manifest(json), error);
  }
};

TEST_F(AssetLibraryTest, ReadsAGoodManifest) {
  folder.write("assets/images/player.png", "png bytes");
  folder.write("assets/data/level.JSON", "{}");
  std::string error;
  // Only the first two listed files exist. A stated type wins over the extension: theme.mp3 is
  // MUSIC as given, while theme.ogg becomes SOUND by its extension. Case does not matter, so
  // Hit.WAV is SOUND too. A name without an extension, or with one that has no type of its own
  // such as .ttf, becomes BINARY.
  const auto library = load(R"({"name": "default", "rootPath": "../", "assets": [
      {"path": "assets/images/player.png"},
      {"id": "level", "path": "assets/data/level.JSON"},
      {"path": "assets/sounds/Hit.WAV"}, {"path": "assets/music/theme.mp3", "type": "MUSIC"},
      {"path": "assets/music/theme.ogg"}, {"path": "assets/maps/a.tmx"}, {"path": "assets/maps/a.tsx"},
      {"path": "assets/readme.txt"}, {"path": "assets/data/blob"}, {"path": "assets/fonts/pixel.ttf"}]})",
                            error);
  ASSERT_TRUE(library) << error;
  EXPECT_EQ(library->name(), "default");
  EXPECT_EQ(library->rootFolder(), folder.path() + "manifest/../");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"assets/images/player.png", "IMAGE"}, {"level", "TEXT"},           {"assets/sounds/Hit.WAV", "SOUND"},
      {"assets/music/theme.mp3", "MUSIC"},   {"assets/music/theme.ogg", "SOUND"}, {"assets/maps/a.tmx", "TEXT"},
      {"assets/maps/a.tsx", "TEXT"},         {"assets/readme.txt", "TEXT"}, {"assets/data/blob", "BINARY"},
      {"assets/fonts/pixel.ttf", "BINARY"}};
  // The sizes must agree before the loop indexes both lists. The loop also fixes the order, which
  // is that of the manifest.
  ASSERT_EQ(library->entries().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(library->entries()[i].id, expected[i].first);
    EXPECT_EQ(library->entries()[i].type, expected[i].second) << expected[i].first;
  }
  EXPECT_TRUE(library->exists("level"));
  // A given id replaces the path as the key, so this entry can no longer be found by its path.
  EXPECT_FALSE(library->exists("assets/data/level.JSON"));
  EXPECT_EQ(library->filePath("level"), folder.path() + "manifest/../assets/data/level.JSON");
  EXPECT_EQ(library->filePath("nothing"), "");
  const auto bytes = library->getBytes("assets/images/player.png", error);
  ASSERT_TRUE(bytes) << error;
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "png bytes");
}

TEST_F(AssetLibraryTest, RefusesUnsafePathsWithALogLineAndKeepsTheRest) {
  testing::internal::CaptureStdout();
  std::string error;
  // In a raw string both backslashes reach the JSON parser, which reads them as one. The last
  // entry is kept because "..hidden" merely begins with dots; what is refused is a path part that
  // is exactly "..".
  const auto library = load(R"({"assets": [{"path": "/etc/passwd"}, {"path": "../secret.txt"},
      {"path": "assets/../../secret.txt"}, {"path": "assets\\evil.png"}, {"path": ""}, {"path": "assets/ok.png"},
      {"path": "assets/..hidden/x.txt"}]})",
                            error);
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(library) << error;
  ASSERT_EQ(library->entries().size(), 2u);
  EXPECT_EQ(library->entries()[0].path, "assets/ok.png");
  EXPECT_EQ(library->entries()[1].path, "assets/..hidden/x.txt");
  for (const std::string line : {"Refusing asset path \"/etc/passwd\": it is absolute",
                                 "Refusing asset path \"../secret.txt\": it contains \"..\"",
                                 "Refusing asset path \"assets/../../secret.txt\": it contains \"..\"",
                                 "Refusing asset path \"assets\\evil.png\": it contains a backslash",
                                 "Refusing asset path \"\": it is empty"}) {
    EXPECT_NE(log.find("lime/AssetLibrary:"), std::string::npos);
    EXPECT_NE(log.find(line), std::string::npos) << line << "\nin:\n" << log;
  }
  // Five of the seven paths are refused, with one line for each.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 5);
}

TEST_F(AssetLibraryTest, FromEntriesChecksPathsTheSameWay) {
  testing::internal::CaptureStdout();
  const auto library = lime::AssetLibrary::fromEntries(folder.path(), {{"", "a.png", ""}, {"b", "../b.png", ""}});
  EXPECT_NE(testing::internal::GetCapturedStdout().find("\"../b.png\""), std::string::npos);
  ASSERT_EQ(library->entries().size(), 1u);
  // The id comes from the path and the type from its extension, just as for a manifest entry that
  // states neither.
  EXPECT_EQ(library->entries()[0].id, "a.png");
  EXPECT_EQ(library->entries()[0].type, "IMAGE");
  EXPECT_EQ(library->rootFolder(), folder.path());
}

TEST_F(AssetLibraryTest, RootPathMayNameTheManifestsFolderOrTheGameFolderBelowIt) {
  // An accepted root path is joined to the manifest's folder as written, with "./" and "../" left
  // in place. A missing final slash is added, so ".." gives "manifest/../".
  const struct {
    std::string rootPath, rootFolder;
  } cases[] = {
      {"../", "manifest/../"},   {"..", "manifest/../"},      {"", "manifest/"},
      {"./", "manifest/./"},     {"data/", "manifest/data/"}, {"../assets/", "manifest/../assets/"},
      {"..hidden/", "manifest/..hidden/"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    std::string error;
    const auto library = load(R"({"rootPath": ")" + c.rootPath + R"(", "assets": []})", error);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.rootPath;
    ASSERT_TRUE(library) << error;
    EXPECT_EQ(library->rootFolder(), folder.path() + c.rootFolder) << c.rootPath;
  }
}

TEST_F(AssetLibraryTest, RootPathOutsideTheGameFolderIsRefusedWithALogLineNamingTheManifest) {
  // The game lives in game/; a file beside it must stay out of reach.
  folder.write("outside/cursor.png", "not a game file");
  // The manifest sits one level below game/, so one leading ".." reaches the game folder and a
  // second one leaves it.
  const std::string path = folder.write("game/manifest/default.json", "");
  // The check is stricter than working out where the path ends: "sub/../../outside/" would come
  // out at game/outside, yet it is refused. In the root paths accepted by the test above, ".."
  // stands only as the first part.
  const struct {
    std::string rootPath, reason;
  } cases[] = {
      {"../../outside/", "it contains \"..\" past the game folder"},
      {"../../../../etc/", "it contains \"..\" past the game folder"},
      {"../../", "it contains \"..\" past the game folder"},
      {"sub/../../outside/", "it contains \"..\" past the game folder"},
      {"../sub/../../outside/", "it contains \"..\" past the game folder"},
      {folder.path() + "outside/", "it is absolute"},
      {"..\\..\\outside\\", "it contains a backslash"},
  };
  for (const auto& c : cases) {
    // The text is built by the JSON library, which escapes the backslashes in one of the root
    // paths; joining strings by hand would not.
    folder.write("game/manifest/default.json",
                 nlohmann::json{{"rootPath", c.rootPath}, {"assets", {{{"path", "cursor.png"}}}}}.dump());
    testing::internal::CaptureStdout();
    std::string error;
    const auto library = lime::AssetLibrary::fromManifest(path, error);
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(library) << error;
    EXPECT_EQ(log.substr(0, log.find(':')), "lime/AssetLibrary") << log;
    EXPECT_NE(log.find(path + ": Refusing rootPath \"" + c.rootPath + "\": " + c.reason), std::string::npos)
        << c.rootPath << "\nlog: " << log;
    EXPECT_EQ(library->rootFolder(), folder.path() + "game/manifest/") << "the manifest's own folder stands in";
    // cursor.png exists only in outside/, so getting bytes here would mean that the refused root
    // path was used after all.
    EXPECT_FALSE(library->getBytes("cursor.png", error)) << c.rootPath << " reached a file outside the game";
  }
}

// `levels` nested arrays inside the manifest object.
std::string nested(int levels) {
  // The manifest object is itself one level, so the whole text is levels + 1 deep.
  return R"({"assets": [], "extra": )" + std::string(levels, '[') + std::string(levels, ']') + "}";
}

TEST_F(AssetLibraryTest, RefusesJsonNestedDeeperThanSixteen) {
  std::string error;
  // 15 arrays inside the object make 16 levels and pass; 16 arrays make 17 and are refused.
  EXPECT_TRUE(load(nested(15), error)) << error;
  EXPECT_FALSE(load(nested(16), error));
  EXPECT_NE(error.find("nested deeper than 16"), std::string::npos) << error;
  // So deep that a reader which recursed once per level before checking the depth could run out of
  // stack.
  EXPECT_FALSE(load(nested(200000), error));
  EXPECT_NE(error.find("nested deeper than 16"), std::string::npos);
}

TEST_F(AssetLibraryTest, BadManifestsGiveAnErrorNamingThePath) {
  // Asset numbers in the reasons count from 0, so the second entry of a list is reported as asset
  // 1.
  const struct {
    std::string json, reason;
  } cases[] = {
      {"{\"assets\": [", "bad JSON"},
      {"", "bad JSON"},
      {"[]", "the manifest is not a JSON object"},
      {"{}", "\"assets\" is not an array"},
      {R"({"assets": {"path": "a.png"}})", "\"assets\" is not an array"},
      {R"({"assets": ["a.png"]})", "asset 0 has no string \"path\""},
      {R"({"assets": [{"path": "a.png"}, {"id": "b"}]})", "asset 1 has no string \"path\""},
      {R"({"assets": [{"path": 5}]})", "asset 0 has no string \"path\""},
      {R"({"assets": [{"path": "a.png", "id": 3}]})", "asset 0 has an \"id\" or \"type\" that is not a string"},
      {R"({"rootPath": ["../"], "assets": []})", "\"name\" or \"rootPath\" is not a string"},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::string path = manifest(c.json);
    EXPECT_FALSE(lime::AssetLibrary::fromManifest(path, error)) << c.json;
    // Only the start is compared, which leaves room for details after the reason, such as the
    // parser's own message.
    EXPECT_TRUE(error.starts_with(path + ": " + c.reason)) << error;
  }
}

TEST_F(AssetLibraryTest, RefusesAMissingOrOversizedManifest) {
  std::string error;
  const std::string missing = folder.path() + "manifest/none.json";
  EXPECT_FALSE(lime::AssetLibrary::fromManifest(missing, error));
  EXPECT_EQ(error, missing + ": file not found");
  // The limit is 4 << 20 = 4194304 bytes, and the 14 characters of JSON bring this file to
  // 4194318. The padding is valid JSON whitespace, so the size alone can cause the refusal.
  const std::string big = manifest("{\"assets\": []}" + std::string(4 << 20, ' '));
  EXPECT_FALSE(lime::AssetLibrary::fromManifest(big, error));
  EXPECT_NE(error.find("above the limit of 4194304"), std::string::npos) << error;
}

TEST_F(AssetLibraryTest, GetBytesNamesTheIdAndFileWhenItCannotRead) {
  std::string error;
  const auto library = load(R"({"rootPath": "../", "assets": [{"id": "gone", "path": "assets/gone.png"}]})", error);
  ASSERT_TRUE(library);
  EXPECT_FALSE(library->getBytes("gone", error));
  EXPECT_EQ(error, "asset \"gone\" (" + folder.path() + "manifest/../assets/gone.png): file not found");
  EXPECT_FALSE(library->getBytes("assets/gone.png", error));
  EXPECT_EQ(error, "no asset with id \"assets/gone.png\"");
  // The manifest has one entry, at index 0, so index 1 is past the end and must fail instead of
  // reading beyond the list.
  EXPECT_FALSE(library->preload(1, error));
}

// The reason getBytes gives for `id`, after the "asset ... (path): " part.
std::string readReason(lime::AssetLibrary& library, const std::string& id) {
  std::string error;
  if (library.getBytes(id, error)) return "read";
  // Skips the three characters of the mark, so an error ending in "gone.png): file not found"
  // gives "file not found". An error without the mark, as for an unknown id, is returned whole.
  const std::size_t colon = error.find("): ");
  return colon == std::string::npos ? error : error.substr(colon + 3);
}

// Reasons the system gives even to root, so these run under any user.
TEST_F(AssetLibraryTest, AFileThatCannotBeReadGivesTheSystemsReason) {
  folder.write("assets/file.txt", "text");
  std::filesystem::create_directories(folder.path() + "assets/folder.png");
  // A relative link target is resolved from the link's own folder, so loop.png points at itself.
  // The next link leads to a name that does not exist, which the system reports just like a
  // missing file.
  std::filesystem::create_symlink("loop.png", folder.path() + "assets/loop.png");
  std::filesystem::create_symlink("nowhere.png", folder.path() + "assets/dangling.png");
  // Opening a pipe for reading normally blocks until someone opens it for writing, so a library
  // that did not look at the file type could hang here instead of failing.
  ASSERT_EQ(::mkfifo((folder.path() + "assets/pipe.png").c_str(), 0600), 0);
  std::string error;
  const auto library = load(R"({"rootPath": "../", "assets": [{"path": "assets/missing.png"},
      {"path": "assets/folder.png"}, {"path": "assets/file.txt/inner.png"}, {"path": "assets/loop.png"},
      {"path": "assets/dangling.png"}, {"path": "assets/pipe.png"}, {"path": "assets/file.txt"}]})",
                            error);
  ASSERT_TRUE(library) << error;
  const std::pair<std::string, std::string> cases[] = {
      {"assets/missing.png", "file not found"},
      {"assets/folder.png", "Is a directory"},
      {"assets/file.txt/inner.png", "Not a directory"},
      {"assets/loop.png", "Too many levels of symbolic links"},
      {"assets/dangling.png", "file not found"},
      {"assets/pipe.png", "not a regular file"},
      {"assets/file.txt", "read"},
  };
  for (const auto& [id, reason] : cases) EXPECT_EQ(readReason(*library, id), reason) << id;
}

// Gives the paths back their permissions, so the folder can be removed.
class PermissionsRestorer {
 public:
  explicit PermissionsRestorer(std::vector<std::string> paths) : paths_(std::move(paths)) {}
  ~PermissionsRestorer() {
    std::error_code ec;
    // The overload with an error code reports failure without throwing, since an exception leaving
    // a destructor would end the program.
    for (const std::string& path : paths_) std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
  }
  // A copy would give the permissions back as soon as it was destroyed, while the test still needs
  // them taken away.
  PermissionsRestorer(const PermissionsRestorer&) = delete;
  PermissionsRestorer& operator=(const PermissionsRestorer&) = delete;

 private:
  std::vector<std::string> paths_;
};

// Serves as the group id as well as the user id.
constexpr uid_t NOBODY = 65534;

// The order matters: dropping the extra groups and changing the group need root's rights, which
// setuid gives up. When a step fails, the earlier ones stay in force, so this belongs in a child
// process that exits afterwards.
bool becomeNobody() { return ::setgroups(0, nullptr) == 0 && ::setgid(NOBODY) == 0 && ::setuid(NOBODY) == 0; }

// Whether this process could give up root for the user "nobody" (tried in a child).
bool canBecomeNobody() {
  const pid_t child = ::fork();
  // _exit ends the child without running exit handlers or flushing output buffers copied from the
  // parent, which would otherwise print twice.
  if (child == 0) ::_exit(becomeNobody() ? 0 : 1);
  int status = 0;
  // A failed fork gives -1 and counts as a no, and so does a child ended by a signal.
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(AssetLibraryTest, AFileWithoutReadPermissionSaysPermissionDenied) {
  const std::string locked = folder.write("assets/locked.txt", "secret");
  folder.write("assets/closed/inner.txt", "secret");
  const std::string closed = folder.path() + "assets/closed";
  // Destroyed when the test body ends, before the fixture removes its folder, and also on the
  // early return and the skip.
  const PermissionsRestorer restore({locked, closed});
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  // inner.txt keeps its own permissions; it is out of reach because its folder may not be
  // searched.
  std::filesystem::permissions(closed, std::filesystem::perms::none);
  std::string error;
  const auto library = load(R"({"rootPath": "../", "assets": [{"path": "assets/locked.txt"},
      {"path": "assets/closed/inner.txt"}]})",
                            error);
  ASSERT_TRUE(library) << error;
  if (::geteuid() != 0) {
    EXPECT_EQ(readReason(*library, "assets/locked.txt"), "Permission denied");
    EXPECT_EQ(readReason(*library, "assets/closed/inner.txt"), "Permission denied");
    return;
  }
  // Root reads any file, so the reads are made by a child that has become "nobody".
  if (!canBecomeNobody()) GTEST_SKIP() << "running as root without the right to become nobody, so every file is readable";
  // Results in the child's memory are lost to this process, so the child prints both reasons to
  // stderr, where the pattern is matched. Exit code 2 tells a failed change of user apart from a
  // wrong reason.
  EXPECT_EXIT(
      {
        if (!becomeNobody()) ::_exit(2);
        std::fprintf(stderr, "[%s] [%s]\n", readReason(*library, "assets/locked.txt").c_str(),
                     readReason(*library, "assets/closed/inner.txt").c_str());
        ::_exit(0);
      },
      testing::ExitedWithCode(0), "\\[Permission denied\\] \\[Permission denied\\]");
}

TEST_F(AssetLibraryTest, RefusesAFileAbove64MiB) {
  const std::string big = folder.write("assets/huge.bin", "");
  // One byte above 64 << 20 = 67108864. Resizing usually leaves a hole in the file, so the test
  // need not write 64 MiB of data.
  std::filesystem::resize_file(big, (64u << 20) + 1);
  std::string error;
  const auto library = load(R"({"rootPath": "../", "assets": [{"path": "assets/huge.bin"}]})", error);
  ASSERT_TRUE(library);
  EXPECT_FALSE(library->getBytes("assets/huge.bin", error));
  EXPECT_NE(error.find("above the limit of 67108864"), std::string::npos) << error;
}

TEST_F(AssetLibraryTest, KeepsBytesOnceRead) {
  const std::string file = folder.write("assets/a.txt", "first");
  std::string error;
  const auto library = load(R"({"rootPath": "../", "assets": [{"path": "assets/a.txt"}]})", error);
  ASSERT_TRUE(library->preload(0, error)) << error;
  // With the file gone, the bytes below can come only from what preload kept.
  std::filesystem::remove(file);
  const auto bytes = library->getBytes("assets/a.txt", error);
  ASSERT_TRUE(bytes) << error;
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "first");
}

// The registry is shared by the whole process, so both libraries are unregistered again by the
// end. No file is read, so the root folders need not exist.
TEST(AssetRegistry, FindsIdsInTheDefaultLibraryFirst) {
  lime::AssetRegistry::registerLibrary("alpha", lime::AssetLibrary::fromEntries("/a/", {{"shared", "x.txt", ""}, {"own", "y.txt", ""}}));
  // "default" is registered second and sorts after "alpha", yet it wins for "shared", so neither
  // order decides.
  lime::AssetRegistry::registerLibrary("default", lime::AssetLibrary::fromEntries("/d/", {{"shared", "x.txt", ""}}));
  EXPECT_EQ(lime::AssetRegistry::libraryFor("shared"), lime::AssetRegistry::getLibrary("default"));
  EXPECT_EQ(lime::AssetRegistry::libraryFor("own"), lime::AssetRegistry::getLibrary("alpha"));
  // This is the path of entries whose ids differ, and the lookup goes by id.
  EXPECT_EQ(lime::AssetRegistry::libraryFor("x.txt"), nullptr);
  lime::AssetRegistry::unregisterLibrary("default");
  EXPECT_EQ(lime::AssetRegistry::libraryFor("shared"), lime::AssetRegistry::getLibrary("alpha"));
  lime::AssetRegistry::unregisterLibrary("alpha");
  EXPECT_EQ(lime::AssetRegistry::getLibrary("alpha"), nullptr);
}

}  // namespace
