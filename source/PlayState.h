#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flixel/FlxG.h"
#include "flixel/FlxGroup.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTypedGroup.h"

namespace flixel {
class FlxObject;
class FlxTilemap;
namespace addons {
class TiledMap;
class TiledObject;
class TiledObjectLayer;
class TiledPropertySet;
}  // namespace addons
}  // namespace flixel

namespace tovrel {
class Arrow;
class ArrowUi;
class Background;
class Character;
class Crown;
class Door;
class Enemy;
class Ladder;
class Player;
class Spawn;
class StuckArrow;
class WinPointer;
}  // namespace tovrel

// The play screen of one level. create() reads the level's map (backdrop, the four tile
// layers, the level's objects and the enemies' patrol points), makes the level's arrow
// pool, points the camera at the player, starts the music and adds the HUD; update()
// applies the rules of play every step before the members update.
//
// Faults in the map never stop the screen: a map that cannot be read, a level number
// with no map, a map without a player, an enemy listed before the player, unknown object
// types and nodes each log one line ("source/PlayState") and the faulty part is left
// out. The four tile maps always exist; every rule that needs the player skips itself
// while there is none, and the menu control always leads back to the title screen.
//
// Ownership: everything here is made in this screen's store and goes with the screen;
// the fields are borrowed pointers into it. The groups enemies, ladders, doors and
// arrowTargets only keep track of objects and are never added to the screen.
class PlayState : public flixel::FlxState {
 public:
  using EnemyGroup = flixel::FlxTypedGroup<tovrel::Enemy>;
  using LadderGroup = flixel::FlxTypedGroup<tovrel::Ladder>;
  using DoorGroup = flixel::FlxTypedGroup<tovrel::Door>;

  // The tile sheet of every level and its tile size, pixels.
  static constexpr const char* TILE_SHEET = "assets/maps/level1_tiles.png";
  static constexpr int TILE_SIZE = 16;
  // Contact damage of one living enemy touching the player, per step.
  static constexpr double CONTACT_DAMAGE = 100;
  // Arrows crossing a door are slowed by this factor in each step of overlap.
  static constexpr double DOOR_ARROW_SLOWDOWN = 1.2;
  // A new cloud comes when Tools::myRandom(0, CLOUD_ODDS) gives 1.
  static constexpr int CLOUD_ODDS = 1000;
  // Stuck arrows made at load, so a hit during play need not make one.
  static constexpr int STUCK_ARROW_STOCK = 128;

  // Sets levelOn to `level`; nothing else happens before create(). The level's map is
  // "assets/maps/level<level>_map.tmx"; a level other than 1, 2 or 3 has none.
  explicit PlayState(int level);
  // As above, but create() reads the map asset `mapFile` in place of the level's own
  // (test fixtures). A restart after the player's death plays the level's own map.
  PlayState(int level, std::string mapFile);

  // Loads the level and builds the screen; see the class comment.
  void create() override;
  // The rules of play, in order, then the members' updates.
  void update(double elapsed) override;

  // The notify callback of the arrow rule: an arrow in flight crossing a door at rest
  // (|scale.x| <= 0.2) is slowed and pushes it; a player's arrow hits a living enemy; an
  // enemy's arrow hits the player (alive or not). Anything else passes untouched.
  void hitArrowTarget(tovrel::Arrow* arrow, flixel::FlxObject* target);
  // An arrow with both velocity components non-zero hurts `character` by its speed, in
  // the direction from the arrow to it, leaves a stuck arrow on it and is retired.
  void hitCharacter(tovrel::Arrow* arrow, tovrel::Character* character);

  // Reads the map of `level` (or the fixture map) into the screen.
  void loadMap(int level);
  void spawnObjects(const flixel::addons::TiledObjectLayer& layer);
  void spawnObject(const flixel::addons::TiledObject& object);
  void loadNodes(const flixel::addons::TiledObjectLayer& layer);
  void loadNode(const flixel::addons::TiledObject& object);

  // The map asset of `level`, or empty for a level other than 1, 2 and 3.
  static std::string mapFileOf(int level);
  // A whole number of a map property: leading blanks (space, tab, newline, carriage
  // return, vertical tab, form feed) skipped, then an optional sign, then decimal digits,
  // or hexadecimal digits after "0x" or "0X"; what follows the number is ignored. Empty
  // when the text does not start with a number that way, or when the value lies outside
  // the 32-bit signed range. A "0x" with no hexadecimal digit after it reads as 0 (the
  // decimal "0" followed by other text).
  static std::optional<int> parseWholeNumber(std::string_view text);

  // Fields in the order of the level's description; null until create() fills them.
  // The backdrop builder; never added to the screen.
  tovrel::Background* sceneBackground = nullptr;
  // Every enemy of the level in map order; an enemy whose fade is over leaves an empty slot.
  EnemyGroup* enemies = nullptr;
  LadderGroup* ladders = nullptr;
  DoorGroup* doors = nullptr;
  // What arrows can hit: doors, enemies and the player, in that order.
  flixel::FlxGroup* arrowTargets = nullptr;
  tovrel::Crown* gameCrown = nullptr;
  tovrel::Spawn* gameSpawn = nullptr;
  tovrel::WinPointer* winPointer = nullptr;
  // The player; stays null when the map has no player object.
  tovrel::Player* jim = nullptr;
  flixel::FlxTilemap* levelFront = nullptr;
  flixel::FlxTilemap* levelMid = nullptr;
  flixel::FlxTilemap* levelBack = nullptr;
  // The solid layer that characters and arrows collide with.
  flixel::FlxTilemap* levelCollide = nullptr;
  // The HUD; stays null when the map has no player object.
  tovrel::ArrowUi* arrowUi = nullptr;

  // The number of the level being played: 0 until the first play screen is made, then
  // the level of the last one made. It outlives the screen, so the player restarts the
  // same level with PlayState(PlayState::levelOn).
  static inline int levelOn = 0;

 private:
  void makeTileLayers();
  void addTileLayers();
  void loadBackdrop(const flixel::addons::TiledPropertySet& properties);
  void loadTileLayers(const flixel::addons::TiledMap& map);
  void flattenTileLayers();
  void spawnPlayer(const flixel::addons::TiledObject& object);
  void spawnEnemy(const flixel::addons::TiledObject& object, bool archer);
  void makeCallbacks();
  void makeStuckArrowStock();
  tovrel::StuckArrow* stuckArrow(tovrel::Character* character, double x, double y, double angle);
  void dropFinishedEnemies();
  void collideWithLevel();
  void applyLadders();
  void pushDoors();
  void applyWinAndCrown();
  void applyContactDamage();
  void maybeAddCloud();
  void checkMenu();

  // The fixture map read in place of the level's own; empty for the level's own map.
  std::string mapFileOverride_;
  // Fresh stuck arrows, not on the screen yet; taken from the back.
  std::vector<tovrel::StuckArrow*> stuckArrowStock_;
  // The rules' callbacks, made once so a step builds none.
  flixel::FlxG::NotifyCallback arrowHit_;
  flixel::FlxG::NotifyCallback arrowOnLevel_;
  flixel::FlxG::NotifyCallback ladderTouched_;
  flixel::FlxG::NotifyCallback doorPushed_;
  flixel::FlxG::NotifyCallback enemyTouched_;
};
