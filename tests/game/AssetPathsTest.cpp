/*
 * Checks that the asset catalogue, its named constants and the files in the repository agree with
 * one another. The table kConstants pairs a constant's name with its value, and the tests compare
 * it with the list from allFiles() in both directions, then look up the listed paths on disk. The
 * tests share nothing that changes, so their order does not matter. A new asset needs an entry in
 * kConstants as well as in the catalogue, and the expected folder and extension counts have to
 * grow with it.
 */
#include "AssetPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The name is a view of the string literal made by ASSET, which lives as long as the program, so
// nothing dangles.
struct Constant {
  std::string_view name;
  std::string value;
};

// Takes name and value from the same token, so an entry cannot pair one constant's name with
// another's path.
#define ASSET(id) Constant{#id, AssetPaths::id}
// Every constant of the catalogue, written out once.
const std::vector<Constant> kConstants = {
    ASSET(level3_map__tmx), ASSET(level2_map__tmx), ASSET(level1_tiles__png), ASSET(level1_map__tmx),
    ASSET(win__wav), ASSET(flesh_hit__mp3), ASSET(enemy_hey__mp3), ASSET(crown_get__mp3),
    ASSET(jim_saying3__mp3), ASSET(charge1__wav), ASSET(enemy_ugh__wav), ASSET(enemy_hu__wav),
    ASSET(bow_release__wav), ASSET(click__wav), ASSET(woosh__wav), ASSET(arrow_fly__wav),
    ASSET(jim_saying1__mp3), ASSET(jim_saying2__mp3), ASSET(credits__txt), ASSET(arrow_hit__mp3),
    ASSET(charge2__wav), ASSET(charge3__wav), ASSET(bell__mp3), ASSET(menu__mp3), ASSET(chainSaw__wav),
    ASSET(chainSaw2__wav), ASSET(bridge__mp3), ASSET(jim_saying4__mp3), ASSET(enemy_oof__wav),
    ASSET(birbfly__png), ASSET(door__png), ASSET(cloud__png), ASSET(bow_automatic_ui__png),
    ASSET(arrow_fire__png), ASSET(campfire__png), ASSET(player__png), ASSET(bow_arm_shotgun__png),
    ASSET(menu__png), ASSET(drawbridge__png), ASSET(win_arrow__png), ASSET(drone__png), ASSET(help__png),
    ASSET(painting__png), ASSET(level__png), ASSET(backdrop_spooky__png), ASSET(tree__png),
    ASSET(crank__png), ASSET(torch__png), ASSET(bow_triple_ui__png), ASSET(tree2__png),
    ASSET(sword_arm__png), ASSET(bow_ui__png), ASSET(trees__png), ASSET(smoke_Particle__png),
    ASSET(arrow__png), ASSET(glock__png), ASSET(title__png), ASSET(crown__png), ASSET(flame_particle__png),
    ASSET(mountains__png), ASSET(bow_arm_automatic__png), ASSET(tree3NoLeaves__png), ASSET(tirefire__png),
    ASSET(horse__png), ASSET(player_old__png), ASSET(cursor__png), ASSET(particle_star__png),
    ASSET(bow_arm_triple__png), ASSET(bow_shotgun_ui__png), ASSET(curtain__png), ASSET(tree3__png),
    ASSET(bow_arm__png), ASSET(throne__png), ASSET(rack__png), ASSET(enemy_archer__png), ASSET(enemy__png),
    ASSET(tree2NoLeaves__png),
};
#undef ASSET

std::vector<std::string> allFiles() { return {AssetPaths::allFiles.begin(), AssetPaths::allFiles.end()}; }

// The file name a constant stands for: "smoke_Particle__png" gives "smoke_Particle.png".
std::string fileNameOf(std::string_view constant) {
  // Searching from the end for the double underscore leaves single ones in the name alone:
  // "level1_map__tmx" is cut after "level1_map" and gives "level1_map.tmx". A name without the
  // double underscore gives an empty string, which matches no file name.
  const std::size_t cut = constant.rfind("__");
  if (cut == std::string_view::npos) return "";
  return std::string(constant.substr(0, cut)) + "." + std::string(constant.substr(cut + 2));
}

// With no slash in the path, rfind gives npos, npos + 1 wraps to 0 and the whole path comes back.
// extensionOf behaves the same way for a path without a dot.
std::string lastPart(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string extensionOf(const std::string& path) { return path.substr(path.rfind('.') + 1); }

TEST(AssetPaths, AllFilesListsEveryPathOnceInCatalogueOrder) {
  const std::vector<std::string> files = allFiles();
  // A set drops duplicates, so the two sizes differ as soon as one path is repeated.
  EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), files.size()) << "a path is listed twice";
  EXPECT_EQ(files.front(), "assets/maps/level3_map.tmx");
  EXPECT_EQ(files.back(), "assets/images/tree2NoLeaves.png");

  // Folder by folder, each folder one unbroken run: maps, then sounds, then images.
  std::vector<std::pair<std::string, int>> runs;
  for (const std::string& path : files) {
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    // A run is opened whenever the folder differs from that of the path before. A folder that
    // comes back later therefore gets a second entry, and the comparison fails even if its total
    // is right.
    if (runs.empty() || runs.back().first != folder) runs.emplace_back(folder, 0);
    ++runs.back().second;
  }
  const std::vector<std::pair<std::string, int>> expected = {
      {"assets/maps/", 4}, {"assets/sounds/", 25}, {"assets/images/", 48}};
  EXPECT_EQ(runs, expected);
}

TEST(AssetPaths, AllFilesHoldsEachKindOfFileInTheRightNumber) {
  std::map<std::string, int> counts;
  for (const std::string& path : allFiles()) ++counts[extensionOf(path)];
  // The sums tie in with the folder counts: 49 png are the 48 pictures plus level1_tiles.png in
  // the maps folder, and 13 wav, 11 mp3 and 1 txt make up the 25 entries under sounds. Both tables
  // add up to 77.
  const std::map<std::string, int> expected = {{"png", 49}, {"wav", 13}, {"mp3", 11}, {"tmx", 3}, {"txt", 1}};
  EXPECT_EQ(counts, expected);
}

TEST(AssetPaths, ConstantNamesKeepTheFileNameCaseDigitsAndExtension) {
  // The pairs cover what a name could lose: capitals inside it, digits, and the extension that
  // alone tells the two menu files apart. Two entries lie in a folder their extension does not
  // suggest, level1_tiles.png under maps and credits.txt under sounds.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {AssetPaths::menu__png, "assets/images/menu.png"},
      {AssetPaths::menu__mp3, "assets/sounds/menu.mp3"},
      {AssetPaths::smoke_Particle__png, "assets/images/smoke_Particle.png"},
      {AssetPaths::chainSaw2__wav, "assets/sounds/chainSaw2.wav"},
      {AssetPaths::tree2NoLeaves__png, "assets/images/tree2NoLeaves.png"},
      {AssetPaths::tree3NoLeaves__png, "assets/images/tree3NoLeaves.png"},
      {AssetPaths::level1_map__tmx, "assets/maps/level1_map.tmx"},
      {AssetPaths::level1_tiles__png, "assets/maps/level1_tiles.png"},
      {AssetPaths::credits__txt, "assets/sounds/credits.txt"},
  };
  for (const auto& [value, path] : cases) EXPECT_EQ(value, path);
}

TEST(AssetPaths, EveryConstantIsTheCatalogueEntryOfTheFileItIsNamedAfter) {
  const std::vector<std::string> files = allFiles();
  std::set<std::string> values;
  for (const Constant& constant : kConstants) {
    SCOPED_TRACE(std::string(constant.name));
    EXPECT_NE(std::find(files.begin(), files.end(), constant.value), files.end()) << constant.value << " is not in allFiles";
    EXPECT_EQ(lastPart(constant.value), fileNameOf(constant.name));
    // insert reports false for a value already in the set, which catches two constants with the
    // same path.
    EXPECT_TRUE(values.insert(constant.value).second) << "two constants share " << constant.value;
  }
  // The loop has shown that the constants are in the catalogue; this adds the other direction and
  // fails for a catalogued path that has no entry in kConstants.
  EXPECT_EQ(values, std::set<std::string>(files.begin(), files.end())) << "allFiles and the constants differ";
}

TEST(AssetPaths, EveryCataloguedFileExistsInTheRepository) {
  for (const std::string& path : allFiles()) {
    const std::filesystem::path file = std::filesystem::path(TALVESH_SOURCE_DIR) / path;
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file << " is missing";
    // file_size throws for a missing file, which would end the test at the first gap. With this
    // check the loop goes on and reports the remaining paths too.
    if (std::filesystem::is_regular_file(file)) {
      EXPECT_GT(std::filesystem::file_size(file), 0u) << file << " is empty";
    }
  }
}

}  // namespace
