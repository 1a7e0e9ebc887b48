// Levels that cannot be played as they stand: a map file that is missing, unreadable or
// refused by the loader, a level number with no map, a map without a player and an
// enemy listed before the player. Each gives one clear log line and a screen that keeps
// running under play input, with its four tile maps, and whose menu control still
// leads back to the title screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "flixel/FlxTilemap.h"
#include "game/PlayScreen.h"
#include "lime/AssetLibrary.h"
#include "lime/AssetRegistry.h"
#include "support/InputEvents.h"
#include "tovrel/Arrow.h"
#include "tovrel/Door.h"
#include "tovrel/Enemy.h"
#include "tovrel/Player.h"
#include "tovrel/Team.h"

namespace {

using flixel::FlxKey;
using playscreen::MapText;
using playscreen::player;
using playscreen::PlayTest;

constexpr int COLUMNS = 40;
constexpr int ROWS = 30;
// The y of the floor's upper edge in pixels. floorLayer() fills the bottom two rows unless told
// otherwise, so 30 rows of 16 pixels give 28 * 16 = 448, and an object of height h stands on the
// floor at FLOOR_TOP - h. A different floor thickness needs a different value here.
constexpr int FLOOR_TOP = (ROWS - 2) * 16;
// The id the cases register their map under and then hand to play(). Several cases also use it as
// the text to look for, so the logged line has to name the map file.
constexpr const char* MAP = "maps/broken.tmx";

struct BrokenCase {
  const char* name;
  int level;
  // Registers what the case needs in the harness's library; null for nothing.
  std::function<void(PlayTest&)> prepare;
  // The file read in place of the level's own; empty for the level's own.
  std::string mapFile;
  // Text the one log line holds.
  std::string line;
  // Whether a player exists after loading. The arrow display is expected exactly when one does.
  bool hasPlayer;
};

// The lines of `log` but the play screen's note that the backdrop was made, which every
// good level logs.
std::vector<std::string> faultLines(const std::string& log) {
  std::vector<std::string> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    // The number in the prefix is part of the match, so the backdrop's failure line is kept, as
    // are lines from other sources that playLines() would drop. A map that omits the backdrop
    // properties would therefore add a line of its own to the count.
    if (!line.empty() && line.rfind("source/PlayState:284:", 0) != 0) out.push_back(line);
  }
  return out;
}

// The two public members forward to protected ones of the base fixture, because the lambdas in the
// case table are not members and could not call those. Each lambda gets a PlayTest& and casts it
// down to BrokenMaps, which holds because the test body passes itself.
class BrokenMaps : public PlayTest, public testing::WithParamInterface<BrokenCase> {
 public:
  void registerText(const std::string& text) { addMapText(MAP, text); }
  void registerMap(const MapText& map) { addMap(MAP, map); }

 protected:
  // A few seconds of everything a player might press, drawn as well.
  void playAlong() {
    testsupport::sendMouseMove(500, 200);
    const std::vector<std::vector<FlxKey>> presses = {{FlxKey::D}, {FlxKey::SPACE}, {FlxKey::W}, {FlxKey::A, FlxKey::S},
                                                      {FlxKey::F}, {FlxKey::TWO},   {FlxKey::K}};
    // K is the give-up control, so it comes last: in the case with a player the death it causes
    // would bring a restart and replace the screen the test still compares against. Only 21 frames
    // follow the press.
    for (const auto& keys : presses) {
      // hold() lets go of the previous group's keys as it presses these, so the groups never
      // overlap. Each group runs 20 frames with the mouse button down and one after its release, 7
      // * 21 = 147 frames in all.
      hold({keys.begin(), keys.end()});
      testsupport::sendMouseButton(true);
      for (int i = 0; i < 20; ++i) h.frame();
      testsupport::sendMouseButton(false);
      h.frame();
    }
    releaseAll();
  }
};

TEST_P(BrokenMaps, OneClearLineAScreenThatKeepsRunningAndTheWayBackToTheTitle) {
  const BrokenCase& c = GetParam();
  // Runs before the capture starts, so anything logged while registering is not counted. The null
  // in some cases becomes an empty std::function, which tests false.
  if (c.prepare) c.prepare(*this);
  testing::internal::CaptureStdout();
  PlayState& screen = play(c.level, c.mapFile);
  const std::string log = testing::internal::GetCapturedStdout();

  const std::vector<std::string> logged = faultLines(log);
  // Exactly one line is wanted, neither silence nor a cascade. The assertion ends the test
  // otherwise, which also keeps logged[0] below within range.
  ASSERT_EQ(logged.size(), 1u) << log;
  EXPECT_NE(logged[0].find(c.line), std::string::npos) << logged[0];
  // The four maps must exist even when no layer was read into them.
  for (const flixel::FlxTilemap* map : {screen.levelBack, screen.levelMid, screen.levelFront, screen.levelCollide}) {
    ASSERT_NE(map, nullptr);
  }
  EXPECT_EQ(screen.jim != nullptr, c.hasPlayer);
  EXPECT_EQ(screen.arrowUi != nullptr, c.hasPlayer);
  ASSERT_NE(tovrel::Character::getArrows(), nullptr) << "the arrow pool is made whatever the map";

  playAlong();
  // Comparing addresses shows that this very screen survived the input, not merely that some play
  // screen is running.
  ASSERT_EQ(h.state<PlayState>(), &screen) << "the screen keeps running";
  EXPECT_TRUE(menuLeadsToTitle());
}

const std::string NOT_A_MAP = "this is not a map";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenMaps,
    testing::Values(
        BrokenCase{"MapNotInTheLibrary", 1, nullptr, "maps/none.tmx", "maps/none.tmx", false},
        BrokenCase{"MapListedButItsFileGone", 1,
                   [](PlayTest& t) {
                     // The registered map is a good one, so the deleted file is the only thing
                     // left to go wrong.
                     static_cast<BrokenMaps&>(t).registerMap(MapText(COLUMNS, ROWS).floorLayer());
                     lime::AssetLibrary* library = lime::AssetRegistry::libraryFor(MAP);
                     // A failed assertion in here leaves only the lambda; the test body would
                     // still go on to start the level.
                     ASSERT_NE(library, nullptr);
                     // Deletes the file on disk after registration, so the library still lists the
                     // id but has nothing to read.
                     ASSERT_TRUE(std::filesystem::remove(library->filePath(MAP)));
                   },
                   MAP, MAP, false},
        BrokenCase{"MapThatIsNotXml", 1, [](PlayTest& t) { static_cast<BrokenMaps&>(t).registerText(NOT_A_MAP); }, MAP,
                   MAP, false},
        BrokenCase{"XmlThatIsNotAMap", 1,
                   [](PlayTest& t) { static_cast<BrokenMaps&>(t).registerText("<?xml version=\"1.0\"?><tileset/>"); },
                   MAP, MAP, false},
        BrokenCase{"MapTooLargeForTheLoader", 1,
                   [](PlayTest& t) {
                     // The XML is well formed and has no layers, so the size alone must be
                     // refused: 100000 * 100000 is ten thousand million cells, more than a 32-bit
                     // int can count.
                     static_cast<BrokenMaps&>(t).registerText(
                         "<map width=\"100000\" height=\"100000\" tilewidth=\"16\" tileheight=\"16\"/>");
                   },
                   MAP, MAP, false},
        BrokenCase{"LevelZero", 0, nullptr, "", "source/PlayState:262: There is no level 0; nothing is loaded", false},
        BrokenCase{"LevelFour", 4, nullptr, "", "source/PlayState:262: There is no level 4; nothing is loaded", false},
        BrokenCase{"NoPlayerObject", 1,
                   [](PlayTest& t) {
                     // The backdrop and floor are complete, so the missing player is the one thing
                     // to report. The tree, door and crown have to load without a line of their
                     // own.
                     static_cast<BrokenMaps&>(t).registerMap(
                         MapText(COLUMNS, ROWS)
                             .backdrop()
                             .floorLayer()
                             .objectLayer("objects", {{"tree", "", 100, FLOOR_TOP - 64, 48, 64},
                                                      {"door", "", 200, FLOOR_TOP - 48, 16, 48},
                                                      {"crown", "", 300, FLOOR_TOP - 32, 16, 32}}));
                   },
                   MAP, "source/PlayState:318: Level map maps/broken.tmx has no player object", false},
        BrokenCase{"EnemyBeforeThePlayer", 1,
                   [](PlayTest& t) {
                     // The archer stands before the player and the other enemy after it, so a
                     // single line proves that only the first is reported.
                     static_cast<BrokenMaps&>(t).registerMap(
                         MapText(COLUMNS, ROWS)
                             .backdrop()
                             .floorLayer()
                             .objectLayer("objects", {{"enemy_bow", "a1", 300, FLOOR_TOP, 14, 30},
                                                      player(64, FLOOR_TOP - 32),
                                                      {"enemy", "e1", 400, FLOOR_TOP, 14, 30}}));
                   },
                   MAP, "source/PlayState:402: The archer \"a1\" comes before the player object; it is left out",
                   true}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

class PlayStateBrokenMaps : public PlayTest {};

TEST_F(PlayStateBrokenMaps, AnEnemyBeforeThePlayerIsLeftOutAndTheOnesAfterItStay) {
  // The same kind of enemy stands on both sides of the player, so its place in the file alone
  // decides which one is kept.
  addMap(MAP, MapText(COLUMNS, ROWS)
                  .backdrop()
                  .floorLayer()
                  .objectLayer("objects", {{"enemy", "e0", 300, FLOOR_TOP, 14, 30},
                                           player(64, FLOOR_TOP - 32),
                                           {"enemy", "e1", 400, FLOOR_TOP, 14, 30}}));
  PlayState& screen = play(1, MAP);
  ASSERT_EQ(screen.enemies->members.size(), 1u);
  EXPECT_EQ(screen.enemies->members[0]->getName(), "e1");
  EXPECT_EQ(screen.enemies->members[0]->jimPointer, screen.jim);
}

TEST_F(PlayStateBrokenMaps, WithoutAPlayerEnemyArrowsDoorsAndCloudsStillWork) {
  addMap(MAP, MapText(COLUMNS, ROWS)
                  .backdrop()
                  .floorLayer()
                  .objectLayer("objects", {{"door", "", 200, FLOOR_TOP - 48, 16, 48}}));
  PlayState& screen = play(1, MAP);
  // The arrow starts at x = 150 and y = 448 - 30 = 418, which is 50 pixels left of the door and
  // within its height of 400 to 448.
  tovrel::Arrow* arrow = tovrel::Arrow::fire(nullptr, 150, FLOOR_TOP - 30, 90, 400, tovrel::Team::ENEMY);
  ASSERT_NE(arrow, nullptr);
  // Stops early once the arrow is no longer alive; 60 frames is the upper limit.
  for (int i = 0; i < 60 && arrow->alive; ++i) h.frame();
  EXPECT_NE(screen.doors->members[0]->doorSpeed, 0) << "the arrow pushed the door on its way";
  EXPECT_EQ(h.state<PlayState>(), &screen);
}

}  // namespace
