// The play screen's loading of a level: the whole numbers of map properties, the
// backdrop and its log lines, layers, objects and patrol nodes, the screen's members in
// order, world bounds, camera, music, a restart after death, and load-time placing that
// does not sweep through the level in the first step.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "flixel/FlxBar.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxCameraFollowStyle.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxTileblock.h"
#include "flixel/FlxTilemap.h"
#include "game/PlayScreen.h"
#include "tovrel/Arrow.h"
#include "tovrel/ArrowUi.h"
#include "tovrel/Background.h"
#include "tovrel/Campfire.h"
#include "tovrel/Crown.h"
#include "tovrel/Door.h"
#include "tovrel/Enemy.h"
#include "tovrel/EnemyArcher.h"
#include "tovrel/EnemySword.h"
#include "tovrel/Ladder.h"
#include "tovrel/Player.h"
#include "tovrel/Spawn.h"
#include "tovrel/Team.h"
#include "tovrel/Throne.h"
#include "tovrel/Tirefire.h"
#include "tovrel/Torch.h"
#include "tovrel/Tree.h"
#include "tovrel/WinPointer.h"

namespace {

using flixel::FlxBasic;
using flixel::FlxG;
using flixel::FlxKey;
using playscreen::MapObject;
using playscreen::MapText;
using playscreen::patrol;
using playscreen::player;
using playscreen::playLines;
using playscreen::PlayTest;

constexpr int COLUMNS = 60;
constexpr int ROWS = 40;
// Two floor rows, as floorLayer() makes by default. The 32-pixel-high player object therefore goes
// at y = 608 - 32 = 576.
constexpr int FLOOR_TOP = (ROWS - 2) * 16;  // 608
constexpr const char* MAP = "maps/fixture.tmx";
// Start of the play screen's log lines; the number and message are appended where an expected line
// is put together.
constexpr const char* LINE = "source/PlayState:";

// A level with a floor, a player standing on it at x = 64, and `objects` after it.
MapText level(const std::vector<MapObject>& objects = {}) {
  // The player goes first because an enemy listed before it is left out of the level.
  std::vector<MapObject> all = {player(64, FLOOR_TOP - 32)};
  all.insert(all.end(), objects.begin(), objects.end());
  MapText map(COLUMNS, ROWS);
  // The backdrop properties are included so that the only line from a plain level is the
  // backdrop's own note. The map is returned by value, and callers can chain further layers or a
  // colour onto it.
  map.backdrop().floorLayer().objectLayer("objects", all);
  return map;
}

// Collects the direct members that are a T or derive from it, in group order. Objects inside
// nested groups are not searched, and a null member is skipped because dynamic_cast turns null
// into null.
template <class T, class Group>
std::vector<T*> membersOf(const Group& group) {
  std::vector<T*> found;
  for (FlxBasic* m : group.members) {
    if (auto* t = dynamic_cast<T*>(m)) found.push_back(t);
  }
  return found;
}

// Position of an object among a group's direct members, or -1 when it is not there. The tests use
// -1 to mean "not on the screen" and compare positions to check drawing order.
int indexOf(const flixel::FlxGroup& group, const FlxBasic* object) {
  const auto it = std::find(group.members.begin(), group.members.end(), object);
  return it == group.members.end() ? -1 : static_cast<int>(it - group.members.begin());
}

// --- Whole numbers of map properties -------------------------------------------------

struct NumberCase {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters and
  // digits.
  const char* name;
  std::string text;
  // Empty when the text must be refused, which is different from a parsed 0.
  std::optional<int> value;
};

// Needs no engine, since parseWholeNumber is called without a screen.
class WholeNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(WholeNumbers, ParseLikeTheMapFormatSays) {
  EXPECT_EQ(PlayState::parseWholeNumber(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// The pattern behind the table: skip blanks, take one optional sign, then decimal or 0x digits,
// and ignore what follows. Without a digit, or out of the range of int, there is no value; nothing
// is clamped or wrapped, so 0xFFFFFFFF is refused and does not become -1. The smallest int is
// written -2147483647 - 1 because 2147483648 does not fit an int literal. The no-break space is a
// separate string piece, as its hex escape would otherwise swallow the digits 24.
INSTANTIATE_TEST_SUITE_P(
    Table, WholeNumbers,
    testing::Values(
        NumberCase{"Decimal", "24", 24}, NumberCase{"Zero", "0", 0}, NumberCase{"LeadingSpaces", "   24", 24},
        // Blanks are space, tab, newline, carriage return, vertical tab and form feed.
        NumberCase{"LeadingTabsAndNewlines", "\t\n\r\v\f 24", 24},
        NumberCase{"NoBreakSpaceIsNotBlank",
                   "\xC2\xA0"
                   "24",
                   std::nullopt},
        NumberCase{"Plus", "+24", 24}, NumberCase{"Minus", "-24", -24}, NumberCase{"TrailingTextIgnored", "12px", 12},
        NumberCase{"FractionCut", "12.9", 12}, NumberCase{"ExponentIgnored", "1e3", 1},
        NumberCase{"LeadingZerosAreDecimal", "010", 10}, NumberCase{"EightIsNotOctal", "08", 8},
        NumberCase{"Hex", "0x1F", 31}, NumberCase{"HexUpperCasePrefix", "0X1f", 31},
        NumberCase{"NegativeHex", "-0x10", -16}, NumberCase{"HexTrailingText", "0x10g", 16},
        // A bare prefix is the decimal 0 followed by other text.
        NumberCase{"BarePrefix", "0x", 0}, NumberCase{"PrefixThenNoHexDigit", "0xg", 0},
        NumberCase{"LargestInt", "2147483647", 2147483647}, NumberCase{"SmallestInt", "-2147483648", -2147483647 - 1},
        NumberCase{"PastLargestInt", "2147483648", std::nullopt},
        NumberCase{"PastSmallestInt", "-2147483649", std::nullopt}, NumberCase{"LargestHex", "0x7fffffff", 2147483647},
        NumberCase{"HexPastLargestInt", "0xFFFFFFFF", std::nullopt},
        NumberCase{"HugeDigits", "99999999999999999999999", std::nullopt},
        NumberCase{"ManyLeadingZeros", "0000000000000000000000012", 12}, NumberCase{"Empty", "", std::nullopt},
        NumberCase{"BlanksOnly", " \t ", std::nullopt}, NumberCase{"Letters", "abc", std::nullopt},
        NumberCase{"SignOnly", "-", std::nullopt}, NumberCase{"BlankAfterSign", "- 5", std::nullopt},
        NumberCase{"TwoSigns", "+-5", std::nullopt}, NumberCase{"PrefixWithoutZero", "x12", std::nullopt}),
    [](const testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

// --- The backdrop --------------------------------------------------------------------

struct BackdropCase {
  const char* name;
  // Map properties in file order; a property left out is absent.
  std::vector<std::pair<std::string, std::string>> properties;
  // The one line the screen logs.
  std::string line;
};

// Each case runs a whole level load, because the outcome shows in the log and in the screen's
// members.
class Backdrop : public PlayTest, public testing::WithParamInterface<BackdropCase> {};

// The same five properties as MapText::backdrop(), kept as a list so that a case can change or
// drop one of them.
const std::vector<std::pair<std::string, std::string>> GOOD = {{"background", "assets/images/mountains.png"},
                                                               {"offset", "24"},
                                                               {"base_offset", "150"},
                                                               {"gradient_1", "#ff3a6fc4"},
                                                               {"gradient_2", "#ffe0e4ee"}};

// GOOD with one property changed, or removed when `value` is empty. An empty text is not the same
// as no value: with("gradient_2", "") keeps the property and blanks it, while std::nullopt takes
// it out. A name that is not in GOOD changes nothing, so a misspelt one would quietly test the
// good map.
std::vector<std::pair<std::string, std::string>> with(const std::string& name, std::optional<std::string> value) {
  auto properties = GOOD;
  for (auto it = properties.begin(); it != properties.end(); ++it) {
    if (it->first != name) continue;
    if (value) {
      it->second = *value;
    } else {
      properties.erase(it);
    }
    // Erasing invalidates the iterator, so the loop has to end before it is advanced. The names in
    // GOOD are unique, so there is nothing more to find.
    break;
  }
  return properties;
}

// Holds the numbers as parsed, not as written in the map: an offset of "0x10" is logged as 16.
const std::string LOADED =
    "source/PlayState:284: Background loaded assets/images/mountains.png offset:24 base offset:150";
// One message for every cause; it does not say which property was missing or unreadable.
const std::string FAILED = "source/PlayState:287: Background load failed";

TEST_P(Backdrop, MadeOrNotWithOneLineAndTheLevelLoadsAnyway) {
  const BackdropCase& c = GetParam();
  MapText map(COLUMNS, ROWS);
  // Added one by one instead of through backdrop(), so the map has exactly the properties of the
  // case.
  for (const auto& [name, value] : c.properties) map.property(name, value);
  map.floorLayer().objectLayer("objects", {player(64, FLOOR_TOP - 32), {"tree", "", 300, FLOOR_TOP - 64, 48, 64}});
  addMap(MAP, map);
  std::string log;
  PlayState& screen = playLogged(log, 1, MAP);

  // Compares the whole list, so a second line fails as surely as a wrong one.
  EXPECT_EQ(playLines(log), std::vector<std::string>{c.line});
  // The expected outcome is read from the expected line, so a case cannot contradict itself.
  const bool made = c.line.rfind("source/PlayState:284:", 0) == 0;
  EXPECT_EQ(screen.sceneBackground != nullptr, made);
  EXPECT_EQ(membersOf<flixel::FlxTileblock>(screen).size(), made ? 6u : 0u) << "the backdrop's bands";
  // From here on the checks are the same for every case: a failed backdrop must not stop the
  // player, the objects or the collision layer from loading.
  EXPECT_NE(screen.jim, nullptr);
  EXPECT_EQ(membersOf<tovrel::Tree>(screen).size(), 1u);
  EXPECT_EQ(screen.levelCollide->widthInTiles, COLUMNS);
}

// Three groups of cases: offsets parsed by the whole-number rules, texts that do not count as a
// usable value, and properties left out one at a time. Blank texts are treated by kind: an empty
// base_offset is no number and an empty background names no picture, so both fail, yet an empty
// gradient passes. The offset 2147483648 is one past the largest int.
INSTANTIATE_TEST_SUITE_P(
    Cases, Backdrop,
    testing::Values(BackdropCase{"AllPresent", GOOD, LOADED},
                    BackdropCase{"HexOffsetWrittenInDecimal", with("offset", "0x10"),
                                 "source/PlayState:284: Background loaded assets/images/mountains.png offset:16 base "
                                 "offset:150"},
                    BackdropCase{"OffsetWithTrailingText", with("offset", "12 pixels"),
                                 "source/PlayState:284: Background loaded assets/images/mountains.png offset:12 base "
                                 "offset:150"},
                    BackdropCase{"NegativeBaseOffset", with("base_offset", "-40"),
                                 "source/PlayState:284: Background loaded assets/images/mountains.png offset:24 base "
                                 "offset:-40"},
                    // An empty gradient text counts as present (the backdrop itself reports it).
                    BackdropCase{"EmptyGradient", with("gradient_2", ""), LOADED},
                    BackdropCase{"OffsetNotANumber", with("offset", "high"), FAILED},
                    BackdropCase{"OffsetPast32Bits", with("offset", "2147483648"), FAILED},
                    BackdropCase{"BaseOffsetNotANumber", with("base_offset", ""), FAILED},
                    BackdropCase{"BackgroundEmpty", with("background", ""), FAILED},
                    BackdropCase{"BackgroundMissing", with("background", std::nullopt), FAILED},
                    BackdropCase{"OffsetMissing", with("offset", std::nullopt), FAILED},
                    BackdropCase{"BaseOffsetMissing", with("base_offset", std::nullopt), FAILED},
                    BackdropCase{"Gradient1Missing", with("gradient_1", std::nullopt), FAILED},
                    BackdropCase{"Gradient2Missing", with("gradient_2", std::nullopt), FAILED},
                    BackdropCase{"NoProperties", {}, FAILED}),
    [](const testing::TestParamInfo<BackdropCase>& info) { return std::string(info.param.name); });

// The engine fixture under a name of its own, for the tests below that take no parameters.
class PlayStateLoad : public PlayTest {};

// The picture named by the map is an asset id: a path on disk, even of a real picture,
// is refused by the asset library and makes no bands.
TEST_F(PlayStateLoad, TheBackdropPictureIsOnlyLookedUpInTheAssetLibrary) {
  // The directory macro is joined to the relative path with no separator between them, so it has
  // to end in one.
  const std::string onDisk = std::string(TALVESH_SOURCE_DIR) + "assets/images/mountains.png";
  int maps = 0;
  // The first picture is a path on disk, the second a detour through ".." that would lead to the
  // real picture if it were resolved as a path.
  for (const std::string& picture : {onDisk, std::string("assets/../assets/images/mountains.png")}) {
    SCOPED_TRACE(picture);
    // Each round gets its own map id, maps/picture1.tmx and then maps/picture2.tmx, so the second
    // does not register over the first.
    const std::string id = "maps/picture" + std::to_string(++maps) + ".tmx";
    addMap(id, MapText(COLUMNS, ROWS)
                    .property("background", picture)
                    .property("offset", "24")
                    .property("base_offset", "150")
                    .property("gradient_1", "#ff3a6fc4")
                    .property("gradient_2", "#ffe0e4ee")
                    .floorLayer()
                    .objectLayer("objects", {player(64, FLOOR_TOP - 32)}));
    std::string log;
    PlayState& screen = playLogged(log, 1, id);
    // The backdrop object is made because all five properties are present and readable; it is the
    // picture alone that fails, which leaves it without bands.
    EXPECT_NE(screen.sceneBackground, nullptr);
    EXPECT_TRUE(membersOf<flixel::FlxTileblock>(screen).empty());
    EXPECT_FALSE(FlxG::bitmap.checkCache(picture));
    // Searches the whole log rather than playLines(), so the message may come from any source.
    EXPECT_NE(log.find("could not be loaded"), std::string::npos) << log;
  }
}

// --- Layers --------------------------------------------------------------------------

TEST_F(PlayStateLoad, TileLayersLoadByExactNameIntoTheirMapsAndOtherLayersAreSkipped) {
  // Each layer marks a single cell of the top row with its own tile number, so a later getTile()
  // tells which layer ended up in which map. The solid one holds 3 at column 5 and belongs only to
  // layers that must be skipped.
  std::vector<int> solid(COLUMNS * ROWS, 0);
  solid[5] = 3;
  std::vector<int> first(COLUMNS * ROWS, 0);
  first[0] = 7;
  std::vector<int> second(COLUMNS * ROWS, 0);
  second[1] = 9;
  addMap(MAP, MapText(COLUMNS, ROWS)
                  .backdrop()
                  .tileLayer("Collide", solid)  // another name: skipped
                  .tileLayer("front", first)
                  .tileLayer("front", second)  // the same name again replaces the first
                  .tileLayer("back", first)
                  .tileLayer("mid", second)
                  .tileLayer("decor", solid)
                  .objectLayer("collide", {})   // an object layer of a tile layer's name
                  .tileLayer("objects", solid)  // a tile layer of an object layer's name
                  .objectLayer("objects", {player(64, 100)}));
  std::string log;
  PlayState& screen = playLogged(log, 1, MAP);
  EXPECT_EQ(playLines(log), std::vector<std::string>{LOADED}) << "skipped layers log nothing";

  // A width of 0 means nothing was ever loaded into the map. It also shows that the object layer
  // named "collide" was not taken for a tile layer.
  EXPECT_EQ(screen.levelCollide->widthInTiles, 0) << "no layer is called exactly \"collide\"";
  // The first "front" layer had a 7 here and the second has nothing, so reading 0 proves
  // replacement; merging the two would have kept the 7.
  EXPECT_EQ(screen.levelFront->getTile(0, 0), 0);
  EXPECT_EQ(screen.levelFront->getTile(1, 0), 9);
  EXPECT_EQ(screen.levelBack->getTile(0, 0), 7);
  EXPECT_EQ(screen.levelMid->getTile(1, 0), 9);
  for (flixel::FlxTilemap* map : {screen.levelFront, screen.levelMid, screen.levelBack}) {
    // The three picture layers are for looks only and must not block anything. The collision map
    // keeps its setting even here, where no layer was read into it.
    EXPECT_EQ(map->allowCollisions, flixel::FlxObject::NONE);
    EXPECT_EQ(map->tileWidth, 16);
    EXPECT_EQ(map->startingIndex, 1);
  }
  EXPECT_EQ(screen.levelCollide->allowCollisions, flixel::FlxObject::ANY);
}

TEST_F(PlayStateLoad, TheLastTileLayerInFileOrderSetsTheWorldAndScrollBounds) {
  // The sizes are chosen to tell the rules apart: 90 x 50 is the largest layer, 60 x 40 is both
  // the map's own size and the collision layer, and 70 x 45 is merely the last tile layer. Only
  // that last one gives 70 * 16 = 1120 by 45 * 16 = 720 pixels. The object layer after it does not
  // count.
  addMap(MAP, MapText(COLUMNS, ROWS)
                  .backdrop()
                  .tileLayer("mid", {}, 90, 50)
                  .floorLayer()
                  .tileLayer("back", {}, 70, 45)
                  .objectLayer("objects", {player(64, FLOOR_TOP - 32)}));
  play(1, MAP);
  EXPECT_EQ(FlxG::worldBounds.width, 70 * 16);
  EXPECT_EQ(FlxG::worldBounds.height, 45 * 16);
  EXPECT_EQ(FlxG::camera->maxScrollX, 70.0 * 16);
  EXPECT_EQ(FlxG::camera->maxScrollY, 45.0 * 16);
}

TEST_F(PlayStateLoad, TheMapsBackgroundColourBecomesTheScreens) {
  // The coloured map is played first, so the second check also shows that its colour is not
  // carried over to the next screen. The text has the alpha first: 80 is the alpha and 102030 the
  // red, green and blue.
  addMap("maps/coloured.tmx", level().backgroundColor("#80102030"));
  EXPECT_EQ(play(1, "maps/coloured.tmx").bgColor, 0x80102030u);
  addMap(MAP, level());
  EXPECT_EQ(play(1, MAP).bgColor, 0u) << "no colour: transparent black";
}

// --- Objects -------------------------------------------------------------------------

TEST_F(PlayStateLoad, EachObjectTypeMakesItsObjectAndUnknownTypesAreLogged) {
  // Here it is the floor's top itself, so an object of height h is placed at ground - h; the door,
  // for one, at 608 - 48 = 560.
  const int ground = FLOOR_TOP;
  addMap(MAP, level({{"campfire", "", 100, ground - 16, 16, 16},
                     {"door", "", 150, ground - 48, 16, 48},
                     {"enemy", "e1", 200, ground - 30, 14, 30},
                     {"enemy_bow", "a1", 250, ground - 30, 14, 30},
                     {"ladder", "", 300, ground - 96, 16, 96},
                     {"throne", "", 350, ground - 48, 32, 48},
                     {"tirefire", "", 400, ground - 32, 64, 32},
                     {"torch", "", 480, ground - 64, 16, 16},
                     {"tree", "", 520, ground - 64, 48, 64},
                     {"crown", "", 600, ground - 32, 16, 32},
                     {"water", "", 640, ground - 16, 64, 16},
                     {"Tree", "", 700, ground - 64, 48, 64},
                     {"", "nameless", 720, ground - 16, 16, 16},
                     {"Door", "", 740, ground, 16, 16, {}, 5}}));
  std::string log;
  PlayState& screen = playLogged(log, 1, MAP);
  // The lines come in map order after the backdrop's note. The number after "id:" is the object's
  // gid and not its id in the file: -1 for plain objects, 5 for the one given a gid. An empty type
  // leaves two blanks before "id:".
  EXPECT_EQ(playLines(log),
            (std::vector<std::string>{LOADED, "source/PlayState:434: Unknown map object type: Tree id:-1",
                                      "source/PlayState:434: Unknown map object type:  id:-1",
                                      "source/PlayState:434: Unknown map object type: Door id:5"}))
      << "water is skipped silently; types are compared exactly";

  EXPECT_EQ(membersOf<tovrel::Campfire>(screen).size(), 1u);
  EXPECT_EQ(membersOf<tovrel::Throne>(screen).size(), 1u);
  EXPECT_EQ(membersOf<tovrel::Tirefire>(screen).size(), 1u);
  EXPECT_EQ(membersOf<tovrel::Torch>(screen).size(), 1u);
  ASSERT_EQ(membersOf<tovrel::Tree>(screen).size(), 1u);
  EXPECT_EQ(membersOf<tovrel::Tree>(screen)[0]->x, 520);

  // A door is held twice, by the group that tracks doors and by the screen that draws it; both are
  // checked.
  ASSERT_EQ(membersOf<tovrel::Door>(*screen.doors).size(), 1u);
  tovrel::Door* door = screen.doors->members[0];
  EXPECT_GE(indexOf(screen, door), 0) << "doors are on the screen";
  EXPECT_EQ(door->x, 150);

  ASSERT_EQ(screen.enemies->members.size(), 2u);
  // The group keeps map order, so the plain enemy comes first and the archer second. The casts
  // check which class each type makes.
  auto* sword = dynamic_cast<tovrel::EnemySword*>(screen.enemies->members[0]);
  auto* archer = dynamic_cast<tovrel::EnemyArcher*>(screen.enemies->members[1]);
  ASSERT_NE(sword, nullptr);
  ASSERT_NE(archer, nullptr);
  EXPECT_EQ(sword->getName(), "e1");
  EXPECT_EQ(archer->getName(), "a1");
  EXPECT_EQ(sword->jimPointer, screen.jim);
  EXPECT_GE(indexOf(screen, sword), 0);

  ASSERT_EQ(screen.ladders->members.size(), 1u);
  tovrel::Ladder* ladder = screen.ladders->members[0];
  EXPECT_EQ(indexOf(screen, ladder), -1) << "ladders are never on the screen";
  // The hitbox is the map object's rectangle unchanged, as the ladder has no sprite on the screen
  // to compare with.
  EXPECT_EQ(ladder->hitbox().x, 300);
  EXPECT_EQ(ladder->hitbox().width, 16);
  EXPECT_EQ(ladder->hitbox().height, 96);

  EXPECT_EQ(screen.gameCrown->x, 600);
  EXPECT_GE(indexOf(screen, screen.gameCrown), 0);
}

TEST_F(PlayStateLoad, WithoutACrownObjectTheCrownStaysOffTheMapAndOffTheScreen) {
  addMap(MAP, level());
  PlayState& screen = play(1, MAP);
  // The crown object exists on every level, so the pointer can be read without a crown in the map.
  // It waits above and to the left of the map's corner at (0, 0).
  EXPECT_EQ(screen.gameCrown->x, -100);
  EXPECT_EQ(screen.gameCrown->y, -100);
  EXPECT_EQ(indexOf(screen, screen.gameCrown), -1);
  screen.jim->setPosition(-100, -100);  // even a player standing there cannot take it
  // One step runs the overlap checks with the player on the crown's spot.
  h.step();
  EXPECT_FALSE(screen.gameCrown->isTaken());
}

TEST_F(PlayStateLoad, ASecondCrownObjectMovesTheSameCrown) {
  addMap(MAP, level({{"crown", "", 300, 500, 16, 32}, {"crown", "", 700, 400, 16, 32}}));
  PlayState& screen = play(1, MAP);
  // One member, not two entries: the second object moves the crown and does not add it to the
  // screen again.
  EXPECT_EQ(membersOf<tovrel::Crown>(screen).size(), 1u);
  EXPECT_EQ(screen.gameCrown->x, 700);
  EXPECT_EQ(screen.gameCrown->y, 400);
}

TEST_F(PlayStateLoad, TheLastPlayerObjectWinsAndTheEarlierOneStaysOnTheScreen) {
  const int ground = FLOOR_TOP - 30;
  // One enemy follows each player object, which makes it visible which player an enemy is tied to.
  addMap(MAP, MapText(COLUMNS, ROWS)
                  .backdrop()
                  .floorLayer()
                  .objectLayer("objects", {player(64, FLOOR_TOP - 32),
                                           {"enemy", "e1", 200, ground, 14, 30},
                                           player(500, FLOOR_TOP - 32),
                                           {"enemy", "e2", 300, ground, 14, 30}}));
  PlayState& screen = play(1, MAP);
  // Screen order is map order, so players[0] is the earlier player and players[1] the later.
  const std::vector<tovrel::Player*> players = membersOf<tovrel::Player>(screen);
  ASSERT_EQ(players.size(), 2u);
  tovrel::Player* last = players[1];
  EXPECT_EQ(screen.jim, last);
  EXPECT_EQ(last->x, 500);
  // The camera, arrow display, pointer and spawn all have to switch to the later player; one still
  // holding the earlier would follow a character that is no longer steered as the screen's own.
  EXPECT_EQ(FlxG::camera->target, last);
  ASSERT_NE(screen.arrowUi, nullptr);
  EXPECT_EQ(screen.arrowUi->jimPointer, last);
  EXPECT_EQ(screen.winPointer->player, last);
  EXPECT_EQ(screen.winPointer->spriteToPoint, screen.gameSpawn);
  EXPECT_EQ(screen.gameSpawn->x, 500);
  // The earlier player's spawn and pointer stay members too, hence two of each, while the screen's
  // own pointers name the later pair.
  EXPECT_EQ(membersOf<tovrel::Spawn>(screen).size(), 2u);
  EXPECT_EQ(membersOf<tovrel::WinPointer>(screen).size(), 2u);
  EXPECT_EQ(screen.enemies->members[0]->jimPointer, players[0]) << "an enemy gets the player made so far";
  EXPECT_EQ(screen.enemies->members[1]->jimPointer, last);
  EXPECT_EQ(screen.arrowTargets->members.back(), last);
}

// --- Patrol nodes --------------------------------------------------------------------

TEST_F(PlayStateLoad, PatrolNodesGiveEveryEnemyOfTheirNameAPointInFileOrder) {
  const int ground = FLOOR_TOP - 30;
  // Four nodes that cannot be used, two for each message. An empty enemy_name and a missing one
  // are reported alike. A node whose own name is not "patrol" is refused whatever its properties:
  // otherName carries the valid enemy e1 and still must not give it a third point.
  MapObject noName = patrol("", 500, ground);
  MapObject noProperty{"", "patrol", 520, ground, 0, 0, {}};
  MapObject otherName{"", "spawn", 540, ground, 0, 0, {{"enemy_name", "e1"}}};
  MapObject unnamed{"", "", 560, ground, 0, 0, {}};
  // Out of reach of the player, so that none of them notices it and stops patrolling.
  addMap(MAP, level({{"enemy", "e1", 400, ground, 14, 30},
                     {"enemy_bow", "e1", 500, ground, 14, 30},
                     {"enemy", "e2", 600, ground, 14, 30}})
                  .objectLayer("nodes", {patrol("e1", 100, ground), patrol("e1", 400, ground),
                                         patrol("nobody", 600, ground), noName, noProperty, otherName, unnamed}));
  std::string log;
  PlayState& screen = playLogged(log, 1, MAP);
  EXPECT_EQ(playLines(log), (std::vector<std::string>{LOADED, "source/PlayState:351: Patrol point -1 has no enemy_name",
                                                      "source/PlayState:351: Patrol point -1 has no enemy_name",
                                                      "source/PlayState:363: Could not load node -1",
                                                      "source/PlayState:363: Could not load node -1"}))
      << "a name no enemy has is silent";
  ASSERT_EQ(screen.enemies->members.size(), 3u);
  // Both enemies called e1 get the two points, 100 and then 400, in the order of the nodes.
  for (int i : {0, 1}) {
    const tovrel::Enemy* enemy = screen.enemies->members[static_cast<std::size_t>(i)];
    ASSERT_EQ(enemy->patrolPoints.size(), 2u) << i;
    EXPECT_EQ(enemy->patrolPoints[0].x, 100);
    EXPECT_EQ(enemy->patrolPoints[1].x, 400);
    EXPECT_TRUE(enemy->patrolling);
  }
  // Different addresses mean that each enemy has its own list, so changing one route leaves the
  // other alone.
  EXPECT_NE(&screen.enemies->members[0]->patrolPoints[0], &screen.enemies->members[1]->patrolPoints[0]);
  EXPECT_TRUE(screen.enemies->members[2]->patrolPoints.empty());
  EXPECT_FALSE(screen.enemies->members[2]->patrolling);
}

TEST_F(PlayStateLoad, PatrolNodesBeforeTheirEnemiesFindNone) {
  const int ground = FLOOR_TOP - 30;
  // The same node and enemy as would normally match, with the layers swapped. The lookup happens
  // when the node is read, and nothing retries it once the enemy exists.
  addMap(MAP, MapText(COLUMNS, ROWS)
                  .backdrop()
                  .floorLayer()
                  .objectLayer("nodes", {patrol("e1", 100, ground)})
                  .objectLayer("objects", {player(64, FLOOR_TOP - 32), {"enemy", "e1", 200, ground, 14, 30}}));
  PlayState& screen = play(1, MAP);
  ASSERT_EQ(screen.enemies->members.size(), 1u);
  EXPECT_TRUE(screen.enemies->members[0]->patrolPoints.empty());
}

// --- The screen as built -------------------------------------------------------------

TEST_F(PlayStateLoad, MembersComeInDrawingOrderAndTheGroupsOnlyKeepTrack) {
  const int ground = FLOOR_TOP - 30;
  addMap(MAP, level({{"tree", "", 300, FLOOR_TOP - 64, 48, 64},
                     {"door", "", 350, FLOOR_TOP - 48, 16, 48},
                     {"enemy", "e1", 400, ground, 14, 30},
                     {"crown", "", 450, FLOOR_TOP - 32, 16, 32}}));
  PlayState& screen = play(1, MAP);
  const std::vector<flixel::FlxTileblock*> bands = membersOf<flixel::FlxTileblock>(screen);
  ASSERT_EQ(bands.size(), 6u);
  // The gradient is the first member, a window-sized sprite fixed on the screen.
  auto* gradient = dynamic_cast<flixel::FlxSprite*>(screen.members[0]);
  ASSERT_NE(gradient, nullptr);
  EXPECT_EQ(gradient->scrollFactor.x, 0);
  // The gradient and six bands take indices 0 to 6, so the four tile maps follow at 7 to 10 and
  // the level's objects come after 10. Anything new placed behind the level shifts all these
  // numbers.
  EXPECT_EQ(indexOf(screen, bands[0]), 1);
  for (int n = 1; n < 6; ++n) EXPECT_EQ(indexOf(screen, bands[static_cast<std::size_t>(n)]), n + 1);
  EXPECT_EQ(indexOf(screen, screen.levelBack), 7);
  EXPECT_EQ(indexOf(screen, screen.levelMid), 8);
  EXPECT_EQ(indexOf(screen, screen.levelFront), 9);
  EXPECT_EQ(indexOf(screen, screen.levelCollide), 10);

  // The level's objects in map order, each after the parts its constructor adds.
  const std::vector<int> order = {indexOf(screen, screen.jim),
                                  indexOf(screen, screen.gameSpawn),
                                  indexOf(screen, screen.winPointer),
                                  indexOf(screen, membersOf<tovrel::Tree>(screen).at(0)),
                                  indexOf(screen, screen.doors->members.at(0)),
                                  indexOf(screen, screen.enemies->members.at(0)),
                                  indexOf(screen, screen.gameCrown),
                                  indexOf(screen, tovrel::Character::getArrows()),
                                  indexOf(screen, screen.arrowUi)};
  // A missing object would have index -1. With the first index above 10 and the rest sorted, none
  // of them can be missing.
  EXPECT_GT(order.front(), 10);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << testing::PrintToString(order);
  // is_sorted accepts equal neighbours, so this makes the order strict.
  EXPECT_EQ(std::adjacent_find(order.begin(), order.end()), order.end());
  EXPECT_EQ(screen.members.back(), screen.arrowUi) << "the HUD comes last, after its parts";
  // order[5] is the enemy; its health bar is one of the parts added ahead of it.
  EXPECT_LT(indexOf(screen, screen.enemies->members[0]->healthBar), order[5]);

  // The screen holds the doors and enemies themselves. If their groups were members as well, each
  // of them would be updated and drawn twice in a frame.
  for (const FlxBasic* tracking : std::vector<const FlxBasic*>{screen.enemies, screen.ladders, screen.doors,
                                                               screen.arrowTargets, screen.sceneBackground}) {
    EXPECT_EQ(indexOf(screen, tracking), -1);
  }
  // Two whole groups and the player, in this order. Doors and enemies are reached through their
  // groups, so there is no entry for each single one.
  EXPECT_EQ(screen.arrowTargets->members,
            (std::vector<FlxBasic*>{screen.doors, screen.enemies, static_cast<FlxBasic*>(screen.jim)}));
}

TEST_F(PlayStateLoad, TheCameraFollowsThePlayerAndTheMusicPlaysUnlessItIsPlaying) {
  addMap(MAP, level());
  PlayState& screen = play(1, MAP);
  EXPECT_EQ(FlxG::camera->target, screen.jim);
  EXPECT_EQ(FlxG::camera->style, flixel::FlxCameraFollowStyle::PLATFORMER);
  // A lerp of 1 makes the camera keep up with its target without lagging behind.
  EXPECT_EQ(FlxG::camera->followLerp, 1.0);
  EXPECT_EQ(FlxG::camera->zoom, 1.0);
  ASSERT_NE(FlxG::sound.music, nullptr);
  EXPECT_TRUE(FlxG::sound.music->playing());
  EXPECT_EQ(FlxG::sound.music->path(), "assets/sounds/menu.mp3");
  EXPECT_DOUBLE_EQ(FlxG::sound.music->volume, 0.6);
  EXPECT_TRUE(FlxG::sound.music->looped);

  // Music already playing goes on as it is.
  FlxG::sound.music->setVolume(1.0);
  // The volume was just set to 1.0, unlike the 0.6 of a fresh start, and half a second of steps
  // moves the playing position on. A second screen that restarted the music would show in both
  // values.
  h.step(30);
  const double position = FlxG::sound.music->time();
  play(1, MAP);
  EXPECT_TRUE(FlxG::sound.music->playing());
  EXPECT_DOUBLE_EQ(FlxG::sound.music->volume, 1.0);
  EXPECT_GE(FlxG::sound.music->time(), position);
}

TEST_F(PlayStateLoad, ShippedLevelsLogTheirBackdropAndNothingElse) {
  // Indexed by level - 1, so the order has to follow the level numbers.
  const char* const pictures[] = {"assets/images/mountains.png offset:24 base offset:150",
                                  "assets/images/trees.png offset:18 base offset:170",
                                  "assets/images/backdrop_spooky.png offset:28 base offset:130"};
  for (int level = 1; level <= 3; ++level) {
    std::string log;
    // No map file is given, so each level reads its own shipped map.
    PlayState& screen = playLogged(log, level);
    EXPECT_EQ(playLines(log),
              std::vector<std::string>{std::string(LINE) + "284: Background loaded " + pictures[level - 1]});
    // levelOn is shared by all screens, so it has to change with each new level.
    EXPECT_EQ(PlayState::levelOn, level);
    EXPECT_NE(screen.jim, nullptr);
    EXPECT_GT(screen.levelCollide->widthInTiles, 0);
  }
}

// --- Load-time placing ---------------------------------------------------------------

// The player and the crown are made elsewhere and moved into place: a sweep from where
// they were made would take the crown at once on the shipped levels, and on a level
// whose crown lies below and right of the start however the player was placed.
TEST_F(PlayStateLoad, ALevelLeftAloneForTenSecondsIsStillBeingPlayedWithTheCrownInPlace) {
  addMap(MAP, level({{"crown", "", 400, FLOOR_TOP - 32, 16, 32}}));
  // Level 0 stands for the map above, played as level 1; 1 to 3 are the shipped levels.
  for (int level = 0; level <= 3; ++level) {
    SCOPED_TRACE(level == 0 ? std::string("a crown beyond the start") : "level " + std::to_string(level));
    PlayState& screen = level == 0 ? play(1, MAP) : play(level);
    // Read after the first step has already run, so these values alone would miss a crown taken at
    // once. The isTaken() check below covers that step.
    const double crownX = screen.gameCrown->x;
    const double crownY = screen.gameCrown->y;
    EXPECT_FALSE(screen.gameCrown->isTaken()) << "taken in the first step";
    h.step(600);
    // Has to be an assertion: if the level had ended, `screen` would refer to a destroyed object
    // and the checks after it would read freed memory.
    ASSERT_EQ(h.state<PlayState>(), &screen);
    EXPECT_FALSE(screen.gameCrown->isTaken());
    EXPECT_FALSE(screen.jim->hasWon);
    EXPECT_EQ(screen.gameCrown->x, crownX);
    EXPECT_EQ(screen.gameCrown->y, crownY);
    // Right of the first 16-pixel column, so it is not the crown parked at -100; each shipped
    // level has to place one.
    EXPECT_GT(screen.gameCrown->x, 16);
  }
}

TEST_F(PlayStateLoad, APlayerStartingBelowACeilingStaysBelowIt) {
  std::vector<int> cells(COLUMNS * ROWS, 0);
  for (int column = 0; column < COLUMNS; ++column) {
    // Cells are numbered row by row, so row 10 starts at 10 * 60 = 600. The ceiling covers y = 160
    // to 176, and rows 38 and 39 are the floor.
    cells[static_cast<std::size_t>(10 * COLUMNS + column)] = 1;  // a ceiling across row 10
    for (int row : {ROWS - 2, ROWS - 1}) cells[static_cast<std::size_t>(row * COLUMNS + column)] = 1;
  }
  addMap(MAP, MapText(COLUMNS, ROWS)
                  .backdrop()
                  .tileLayer("collide", cells)
                  .objectLayer("objects", {player(300, FLOOR_TOP - 32)}));
  PlayState& screen = play(1, MAP);
  h.step(60);
  // The player settles with its y 30 pixels above the floor, at 608 - 30 = 578, although the map
  // object is 32 high and starts at 576. On top of the ceiling it would read about 130.
  EXPECT_NEAR(screen.jim->y, FLOOR_TOP - 30, 0.5) << "standing on the floor, not on the ceiling";
  EXPECT_EQ(screen.jim->x, 300);
}

// --- A restart after death -----------------------------------------------------------

TEST_F(PlayStateLoad, ADeathRestartsTheSameLevelWithFreshObjectsAndArrowPool) {
  // Level 2, so that a restart falling back to level 1 would be noticed.
  PlayState& first = play(2);
  h.step(2);
  testsupport::sendMouseMove(600, 200);
  // Pressing for 40 steps and then letting go makes one arrow each time. The step after the
  // release is needed for the game to see the button go up.
  for (int shot = 0; shot < 3; ++shot) {
    testsupport::sendMouseButton(true);
    h.step(40);
    testsupport::sendMouseButton(false);
    h.step();
  }
  const tovrel::Character::ArrowGroup* firstPool = tovrel::Character::getArrows();
  ASSERT_EQ(firstPool->members.size(), 3u) << "three arrows shot in the first level";
  // Copied now because `first` and its player are gone once the level restarts.
  const double startX = first.jim->x;

  int switches = 0;
  // Added after play(2), so that switch is not counted. The listener refers to a local variable
  // and must not be called once the test body has returned.
  FlxG::signals.postStateSwitch.add([&switches] { ++switches; });
  hold({FlxKey::K});  // the give-up control
  h.step();
  // The key goes up before the level starts again, so the new player does not find the give-up
  // control held.
  releaseAll();
  EXPECT_FALSE(FlxG::sound.music->playing()) << "a death stops the music";
  // At most 5 * 60 = 300 steps, ending at the switch itself so that the new level is examined
  // while it is still fresh.
  for (int i = 0; i < 5 * 60 && switches == 0; ++i) h.step();
  ASSERT_EQ(switches, 1) << "no restart within five seconds";
  PlayState* next = h.state<PlayState>();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(PlayState::levelOn, 2);
  EXPECT_FALSE(next->jim->dead);
  EXPECT_EQ(next->jim->health, tovrel::Player::PLAYER_HEALTH);
  EXPECT_EQ(next->jim->x, startX);
  ASSERT_NE(tovrel::Character::getArrows(), nullptr);
  // Freshness is judged by content: the old pool held three arrows. Comparing addresses would
  // prove little, since a new pool may be allocated where the old one was.
  EXPECT_TRUE(tovrel::Character::getArrows()->members.empty()) << "a fresh arrow pool";
  EXPECT_GE(indexOf(*next, tovrel::Character::getArrows()), 0);
  EXPECT_TRUE(FlxG::sound.music->playing()) << "the music starts again";
  // Back at the starting volume, as the stopped music is started anew and not left as it was.
  EXPECT_DOUBLE_EQ(FlxG::sound.music->volume, 0.6);
}

}  // namespace
