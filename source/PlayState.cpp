/*
 * Runs one level from map file to win. create() makes the tracking groups and stand-by objects
 * first, fills them from the map, then adds the parts that need the player. update() applies the
 * rules to the positions left by the previous step and lets the members move last. The rules find
 * their objects through the groups, and callbacks built at load turn each overlap into an arrow
 * hit, a climb, a door push or damage. A hit on a character takes a stuck arrow from a stock made
 * in advance.
 */
#include "PlayState.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "AssetPaths.h"
#include "MenuState.h"
#include "flixel/FlxAngle.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxCameraFollowStyle.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxPoint.h"
#include "flixel/FlxSound.h"
#include "flixel/FlxTilemap.h"
#include "flixel/FlxTilemapAutoTiling.h"
#include "flixel/addons/tiled/TiledMap.h"
#include "flixel/addons/tiled/TiledObject.h"
#include "flixel/addons/tiled/TiledObjectLayer.h"
#include "flixel/addons/tiled/TiledPropertySet.h"
#include "flixel/addons/tiled/TiledTileLayer.h"
#include "helpers/VelocityHelpers.h"
#include "lime/Log.h"
#include "tovrel/Arrow.h"
#include "tovrel/ArrowUi.h"
#include "tovrel/Background.h"
#include "tovrel/Campfire.h"
#include "tovrel/Character.h"
#include "tovrel/Cloud.h"
#include "tovrel/Controls.h"
#include "tovrel/Crown.h"
#include "tovrel/Door.h"
#include "tovrel/Drone.h"
#include "tovrel/Enemy.h"
#include "tovrel/EnemyArcher.h"
#include "tovrel/EnemySword.h"
#include "tovrel/Ladder.h"
#include "tovrel/Player.h"
#include "tovrel/Spawn.h"
#include "tovrel/StuckArrow.h"
#include "tovrel/Team.h"
#include "tovrel/Throne.h"
#include "tovrel/Tirefire.h"
#include "tovrel/Tools.h"
#include "tovrel/Torch.h"
#include "tovrel/Tree.h"
#include "tovrel/WinPointer.h"

namespace {

using flixel::FlxG;
using flixel::FlxObject;
using flixel::addons::TiledLayerType;
using flixel::addons::TiledObject;
using flixel::addons::TiledObjectLayer;
using flixel::addons::TiledTileLayer;

constexpr const char* SOURCE = "source/PlayState";
// Line numbers of the log lines, part of the messages' identity.
constexpr int LINE_NO_MAP = 262;
constexpr int LINE_BACKGROUND_LOADED = 284;
constexpr int LINE_BACKGROUND_FAILED = 287;
constexpr int LINE_NO_PLAYER = 318;
constexpr int LINE_PATROL_WITHOUT_NAME = 351;
constexpr int LINE_UNKNOWN_NODE = 363;
constexpr int LINE_ENEMY_BEFORE_PLAYER = 402;
constexpr int LINE_UNKNOWN_OBJECT = 434;

// Index 0 holds level 1, so a lookup subtracts one.
constexpr std::array<const char*, 3> MAP_FILES = {AssetPaths::level1_map__tmx, AssetPaths::level2_map__tmx,
                                                  AssetPaths::level3_map__tmx};
constexpr double MUSIC_VOLUME = 0.6;
// A cloud starts at this x, at a height drawn from 0 to CLOUD_TOP_MAX.
constexpr double CLOUD_X = -100;
constexpr int CLOUD_TOP_MAX = 200;
// Room kept in the screen's member list for what play adds (stuck arrows, clouds).
constexpr std::size_t MEMBER_ROOM = 256;

void log(int line, const std::string& message) { lime::trace(SOURCE, line, message); }

// A fixed list, unlike isspace(), does not vary with the locale and accepts negative char values.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Returns -1 for anything that is not a hexadecimal digit; the parser relies on that to find the
// end of a number.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Adds `object` to `screen` and returns it with its own type.
template <class T>
T* added(flixel::FlxState& screen, T* object) {
  screen.add(object);
  return object;
}

// Places an object where it starts, with no sweep from where it was made.
void place(FlxObject& object, double x, double y) {
  // Both positions must change. Collision handling takes the difference between the current and
  // last position as this step's movement, so a stale last would make the placement look like a
  // long move.
  object.setPosition(x, y);
  object.last.set(object.x, object.y);
}

}  // namespace

PlayState::PlayState(int level) { levelOn = level; }

PlayState::PlayState(int level, std::string mapFile) : mapFileOverride_(std::move(mapFile)) { levelOn = level; }

std::string PlayState::mapFileOf(int level) {
  // The range test has to precede the cast: level 0 would give -1, which turns into a huge
  // unsigned index.
  if (level < 1 || level > static_cast<int>(MAP_FILES.size())) return "";
  return MAP_FILES[static_cast<std::size_t>(level - 1)];
}

std::optional<int> PlayState::parseWholeNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  // The index moves on only when a sign is there: "-12" sets negative and leaves i on the 1, while
  // "12" leaves i where it was.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  // The prefix counts only with a hexadecimal digit behind it. "0x1F" skips two characters and
  // reads 1, then 1 * 16 + 15 = 31.
  if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      hexDigit(text[i + 2]) >= 0) {
    base = 16;
    i += 2;
  }
  // The negative side reaches one further, so "-2147483648" is accepted and "2147483648" is not.
  // Value stays 64 bits wide, which lets it hold that extra number until the sign is applied.
  const std::int64_t limit = negative ? std::int64_t(INT32_MAX) + 1 : INT32_MAX;
  std::int64_t value = 0;
  std::size_t digits = 0;
  for (; i < text.size(); ++i, ++digits) {
    const int d = hexDigit(text[i]);
    // Letters are digits to hexDigit() even in base 10, so the base test is what stops there:
    // "12abc" gives 12, because 'a' is 10.
    if (d < 0 || d >= base) break;
    value = value * base + d;
    // Testing after each digit keeps value within the limit before the next multiplication, so
    // even a very long row of digits cannot overflow 64 bits.
    if (value > limit) return std::nullopt;
  }
  if (digits == 0) return std::nullopt;
  return static_cast<int>(negative ? -value : value);
}

// --- Building the level --------------------------------------------------------------

void PlayState::create() {
  // The groups, crown and start point must exist before loadMap(), because spawning objects writes
  // into them.
  enemies = make<EnemyGroup>();
  ladders = make<LadderGroup>();
  doors = make<DoorGroup>();
  // Crown and start point are parked at (-100, -100) so that both pointers are set even when the
  // map supplies neither. applyWinAndCrown() uses them without a null test.
  gameCrown = make<tovrel::Crown>(-100, -100);
  gameSpawn = make<tovrel::Spawn>(-100, -100, 0, 0);
  makeTileLayers();
  loadMap(levelOn);
  auto* arrows = make<tovrel::Character::ArrowGroup>();
  // No field of this screen keeps the arrow group. It is handed over through Character's static
  // pointer, and update() asks Character for it.
  tovrel::Character::arrowContainer = arrows;
  add(arrows);
  arrowTargets = make<flixel::FlxGroup>();
  // The groups go in as groups, not as copies of their contents, so an enemy later removed from
  // enemies stops being an arrow target too.
  arrowTargets->add(doors);
  arrowTargets->add(enemies);
  if (jim != nullptr) arrowTargets->add(jim);
  if (FlxG::camera != nullptr) {
    FlxG::camera->follow(jim, flixel::FlxCameraFollowStyle::PLATFORMER, 1.0);
    FlxG::camera->zoom = 1.0;
  }
  // Music that is still playing carries on at its own volume; it starts here when a level is
  // entered from the level select, which stops it.
  if (FlxG::sound.music == nullptr || !FlxG::sound.music->playing()) {
    FlxG::sound.playMusic(AssetPaths::menu__mp3, MUSIC_VOLUME, true);
  }
  // The HUD shows the player's bows: without a player there is nothing to show.
  if (jim != nullptr) arrowUi = added(*this, make<tovrel::ArrowUi>(jim));
  makeCallbacks();
  // Needs gameCrown, which each stocked arrow is first attached to.
  makeStuckArrowStock();
  // Done after everything else has been added, so the whole reserve is left for play and early
  // additions do not move the list.
  members.reserve(members.size() + MEMBER_ROOM);
}

void PlayState::makeTileLayers() {
  levelFront = make<flixel::FlxTilemap>();
  levelMid = make<flixel::FlxTilemap>();
  levelBack = make<flixel::FlxTilemap>();
  levelCollide = make<flixel::FlxTilemap>();
  // These three layers are scenery; levelCollide keeps its default collision sides and is the one
  // the rules test against.
  levelFront->allowCollisions = FlxObject::NONE;
  levelMid->allowCollisions = FlxObject::NONE;
  levelBack->allowCollisions = FlxObject::NONE;
}

void PlayState::addTileLayers() {
  // Later members draw over earlier ones, so the layers go in from back to front. This runs before
  // any object is spawned, which puts characters in front of all four layers, "front" included.
  add(levelBack);
  add(levelMid);
  add(levelFront);
  add(levelCollide);
}

void PlayState::loadMap(int level) {
  const std::string file = mapFileOverride_.empty() ? mapFileOf(level) : mapFileOverride_;
  if (file.empty()) {
    log(LINE_NO_MAP, "There is no level " + std::to_string(level) + "; nothing is loaded");
    // The empty tile maps still join the screen, as they do on the other early return, so both
    // paths leave the same set of members.
    addTileLayers();
    return;
  }
  const flixel::addons::TiledMap map(file);
  if (!map.ok()) {
    // The loader has logged why.
    addTileLayers();
    return;
  }
  bgColor = map.backgroundColor;
  loadBackdrop(map.properties);
  addTileLayers();
  loadTileLayers(map);
  flattenTileLayers();
  if (jim == nullptr) log(LINE_NO_PLAYER, "Level map " + file + " has no player object");
}

void PlayState::loadBackdrop(const flixel::addons::TiledPropertySet& properties) {
  const std::optional<std::string> background = properties.get("background");
  const std::optional<std::string> offsetText = properties.get("offset");
  const std::optional<std::string> baseOffsetText = properties.get("base_offset");
  const std::optional<std::string> gradient1 = properties.get("gradient_1");
  const std::optional<std::string> gradient2 = properties.get("gradient_2");
  // A missing property and one that does not parse both end up empty, so the single test below
  // covers both.
  const std::optional<int> offset = offsetText ? parseWholeNumber(*offsetText) : std::nullopt;
  const std::optional<int> baseOffset = baseOffsetText ? parseWholeNumber(*baseOffsetText) : std::nullopt;
  // It is all or nothing: one unusable property drops the whole backdrop, and the level is built
  // without it.
  if (!background || background->empty() || !offset || !baseOffset || !gradient1 || !gradient2) {
    log(LINE_BACKGROUND_FAILED, "Background load failed");
    return;
  }
  sceneBackground = make<tovrel::Background>(*background, *offset, *baseOffset, *gradient1, *gradient2);
  log(LINE_BACKGROUND_LOADED, "Background loaded " + *background + " offset:" + std::to_string(*offset) +
                                  " base offset:" + std::to_string(*baseOffset));
}

void PlayState::loadTileLayers(const flixel::addons::TiledMap& map) {
  // The layers are flattened next, which makes their one shared set of chunk pictures.
  const flixel::FlxTilemap::DeferChunks defer;
  // Layers are handled in map order, and that order matters. Patrol points look up enemies that
  // already exist, so the "nodes" layer has to come after "objects" in the map.
  for (const auto& layer : map.layers) {
    if (layer->type == TiledLayerType::OBJECT) {
      const auto& objects = static_cast<const TiledObjectLayer&>(*layer);
      // Names are matched exactly; an object layer with another name is passed over without a log
      // line.
      if (layer->name == "objects") spawnObjects(objects);
      if (layer->name == "nodes") loadNodes(objects);
      continue;
    }
    flixel::FlxTilemap* target = layer->name == "collide" ? levelCollide
                                 : layer->name == "front" ? levelFront
                                 : layer->name == "back"  ? levelBack
                                 : layer->name == "mid"   ? levelMid
                                                          : nullptr;
    // A tile layer with an unknown name has no target and is skipped silently.
    if (target == nullptr) continue;
    const auto& tiles = static_cast<const TiledTileLayer&>(*layer);
    target->loadMapFromArray(tiles.tileArray, tiles.width, tiles.height, TILE_SHEET, TILE_SIZE, TILE_SIZE,
                             flixel::FlxTilemapAutoTiling::OFF, 1);
    // Fits the camera's limits to this layer; if layers differ in size, the last one filled
    // decides.
    target->follow();
  }
}

// Nothing is drawn between the four layers, so they can share one set of chunk pictures
// (one pass over the view, not four). Layers the map did not fill take no part.
void PlayState::flattenTileLayers() {
  std::vector<flixel::FlxTilemap*> loaded;
  // Keeps the back-to-front order of addTileLayers().
  for (flixel::FlxTilemap* map : {levelBack, levelMid, levelFront, levelCollide}) {
    if (map->widthInTiles > 0 && map->heightInTiles > 0) loaded.push_back(map);
  }
  flixel::FlxTilemap::flatten(loaded);
}

void PlayState::spawnObjects(const TiledObjectLayer& layer) {
  for (const TiledObject& object : layer.objects) spawnObject(object);
}

void PlayState::spawnObject(const TiledObject& object) {
  const std::string& type = object.type;
  const double x = object.x;
  const double y = object.y;
  if (type == "campfire") {
    add(make<tovrel::Campfire>(x, y));
  } else if (type == "crown") {
    // The crown from create() is moved, not replaced, and joins the screen only here. With two
    // crown objects in a map, the later position stands.
    place(*gameCrown, x, y);
    add(gameCrown);
  } else if (type == "door") {
    // A door goes to the screen, which updates and draws it, and to the group, which the arrow and
    // push rules search.
    doors->add(added(*this, make<tovrel::Door>(x, y, double(object.height))));
  } else if (type == "enemy" || type == "enemy_bow") {
    spawnEnemy(object, type == "enemy_bow");
  } else if (type == "ladder") {
    // Unlike a door, a ladder is not added to the screen; it serves only as an area for the
    // overlap test in applyLadders().
    ladders->add(make<tovrel::Ladder>(x, y, double(object.width), double(object.height)));
  } else if (type == "player") {
    spawnPlayer(object);
  } else if (type == "throne") {
    add(make<tovrel::Throne>(x, y));
  } else if (type == "tirefire") {
    add(make<tovrel::Tirefire>(x, y));
  } else if (type == "torch") {
    add(make<tovrel::Torch>(x, y));
  } else if (type == "tree") {
    add(make<tovrel::Tree>(x, y));
  } else if (type != "water") {
    log(LINE_UNKNOWN_OBJECT, "Unknown map object type: " + type + " id:" + std::to_string(object.gid));
  }
}

// The player is made at (0, 0) and then put at its start; the start point and the
// pointer come with it. An earlier player, start point and pointer stay on the screen.
void PlayState::spawnPlayer(const TiledObject& object) {
  const double x = object.x;
  const double y = object.y;
  jim = make<tovrel::Player>(0, 0);
  place(*jim, x, y);
  add(jim);
  // Takes the place of the parked start point, so the win area lies where the player begins.
  gameSpawn = added(*this, make<tovrel::Spawn>(x, y, double(object.width), double(object.height)));
  winPointer = added(*this, make<tovrel::WinPointer>(gameSpawn, jim));
}

// An enemy needs the player made so far; one listed before any player is left out.
void PlayState::spawnEnemy(const TiledObject& object, bool archer) {
  const char* kind = archer ? "archer" : "sword enemy";
  if (jim == nullptr) {
    log(LINE_ENEMY_BEFORE_PLAYER,
        std::string("The ") + kind + " \"" + object.name + "\" comes before the player object; it is left out");
    return;
  }
  const double x = object.x;
  const double y = object.y;
  tovrel::Enemy* enemy = nullptr;
  if (archer) {
    enemy = make<tovrel::EnemyArcher>(jim, object.name, x, y);
  } else {
    enemy = make<tovrel::EnemySword>(jim, object.name, x, y);
  }
  // The group is for the rules only; without the screen's own add, the enemy would be neither
  // updated nor drawn.
  add(enemies->add(enemy));
}

void PlayState::loadNodes(const TiledObjectLayer& layer) {
  for (const TiledObject& node : layer.objects) loadNode(node);
}

void PlayState::loadNode(const TiledObject& node) {
  if (node.name != "patrol") {
    log(LINE_UNKNOWN_NODE, "Could not load node " + std::to_string(node.gid));
    return;
  }
  const std::optional<std::string> enemyName = node.properties.get("enemy_name");
  if (!enemyName || enemyName->empty()) {
    log(LINE_PATROL_WITHOUT_NAME, "Patrol point " + std::to_string(node.gid) + " has no enemy_name");
    return;
  }
  // There is no early exit, so enemies sharing a name each receive their own point. A name that
  // matches no enemy changes nothing. Calls follow the order of the nodes in the layer.
  for (tovrel::Enemy* enemy : enemies->members) {
    if (enemy != nullptr && enemy->getName() == *enemyName) {
      enemy->addPatrolPoint(flixel::FlxPoint::get(node.x, node.y));
    }
  }
}

void PlayState::makeCallbacks() {
  // The casts in these callbacks rely on the argument order of the overlap calls in the rules: the
  // mover comes first, the thing it meets second. Swapping the arguments there would make a cast
  // wrong.
  arrowHit_ = [this](FlxObject* arrow, FlxObject* target) {
    hitArrowTarget(static_cast<tovrel::Arrow*>(arrow), target);
  };
  arrowOnLevel_ = [](FlxObject* arrow, FlxObject*) {
    // The test keeps an arrow that is already dead from being killed a second time.
    if (arrow->alive) arrow->kill();
  };
  ladderTouched_ = [this](FlxObject*, FlxObject* ladder) {
    // jim needs no null test here, since applyLadders() returns before the overlap when there is
    // no player.
    jim->ladderPosition(jim, static_cast<tovrel::Ladder*>(ladder));
  };
  doorPushed_ = [](FlxObject* mover, FlxObject* door) { static_cast<tovrel::Door*>(door)->hitDoor(mover->velocity.x); };
  enemyTouched_ = [this](FlxObject*, FlxObject* enemy) {
    // Dead enemies stay in the group until they stop existing, so without this test a fading one
    // would still hurt the player.
    if (enemy->alive) jim->takeDamage(CONTACT_DAMAGE, 0);
  };
}

// Made on the crown (always there, in this screen's store) and taken off it when used.
void PlayState::makeStuckArrowStock() {
  stuckArrowStock_.reserve(STUCK_ARROW_STOCK);
  for (int i = 0; i < STUCK_ARROW_STOCK; ++i) {
    auto* arrow = make<tovrel::StuckArrow>(gameCrown, 0, 0, 0);
    // Killing takes the arrow out of play until stuckArrow() revives it.
    arrow->kill();
    stuckArrowStock_.push_back(arrow);
  }
}

tovrel::StuckArrow* PlayState::stuckArrow(tovrel::Character* character, double x, double y, double angle) {
  // Used arrows do not return to the stock, so once its 128 are spent each further hit makes a new
  // one.
  if (stuckArrowStock_.empty()) return added(*this, make<tovrel::StuckArrow>(character, x, y, angle));
  tovrel::StuckArrow* arrow = stuckArrowStock_.back();
  stuckArrowStock_.pop_back();
  arrow->revive();
  place(*arrow, x, y);
  arrow->angle = angle;
  arrow->parent = character;
  // The offset is kept relative to the character: an arrow at x 110 on a character at x 100 stores
  // 10.
  arrow->offsetX = x - character->x;
  arrow->offsetY = y - character->y;
  return added(*this, arrow);
}

// --- The rules of play ---------------------------------------------------------------

void PlayState::update(double elapsed) {
  // Finished enemies leave first, so none of the rules below tests them.
  dropFinishedEnemies();
  collideWithLevel();
  if (tovrel::Character::ArrowGroup* arrows = tovrel::Character::getArrows()) {
    // Targets come before the solid layer. An arrow touching a character and a wall in the same
    // step therefore scores its hit before the wall can kill it.
    FlxG::overlap(arrows, arrowTargets, arrowHit_);
    FlxG::collide(arrows, levelCollide, arrowOnLevel_);
  }
  applyLadders();
  pushDoors();
  applyWinAndCrown();
  applyContactDamage();
  maybeAddCloud();
  checkMenu();
  // Members update last; moving this up would make the rules work on positions that have not yet
  // been pushed out of walls.
  flixel::FlxState::update(elapsed);
}

void PlayState::dropFinishedEnemies() {
  enemies->forEachDead([this](tovrel::Enemy* enemy) {
    // A dead enemy that still exists is fading and stays. Removal empties the slot without
    // shifting the others, so the loop can go on while it removes.
    if (!enemy->exists) enemies->remove(enemy);
  });
}

void PlayState::collideWithLevel() {
  FlxG::collide(enemies, levelCollide);
  if (jim == nullptr) return;
  FlxG::collide(jim, levelCollide);
  if (tovrel::Drone* drone = jim->getDrone()) FlxG::collide(drone, levelCollide);
}

void PlayState::applyLadders() {
  if (jim == nullptr) return;
  // The result is passed on in every step, so stepping off a ladder reports false. ladderTouched_
  // runs inside the overlap call, before onLadder() hears the result.
  jim->onLadder(FlxG::overlap(jim, ladders, ladderTouched_));
}

// Later pushes replace earlier ones: enemies over the player, the player over the drone.
void PlayState::pushDoors() {
  if (jim != nullptr) {
    if (tovrel::Drone* drone = jim->getDrone()) FlxG::overlap(drone, doors, doorPushed_);
    FlxG::overlap(jim, doors, doorPushed_);
  }
  FlxG::overlap(enemies, doors, doorPushed_);
}

// The win is tested before the crown is taken, so touching both wins a step later.
void PlayState::applyWinAndCrown() {
  if (jim == nullptr) return;
  // Winning takes both conditions: the crown has been taken and the player is back at the start
  // point.
  if (FlxG::overlap(jim, gameSpawn) && gameCrown->isTaken()) jim->win();
  if (FlxG::overlap(gameCrown, jim)) {
    gameCrown->takeCrown();
    if (winPointer != nullptr) winPointer->enable();
  }
}

void PlayState::applyContactDamage() {
  if (jim != nullptr) FlxG::overlap(jim, enemies, enemyTouched_);
}

// NOTE: a cloud is a new object, so the rare step that adds one allocates; a pool of
// clouds made at load would need Cloud to draw its looks again on reuse.
void PlayState::maybeAddCloud() {
  // If the draw is even, this passes about once in 1000 steps, or every 17 seconds or so at 60
  // updates a second.
  if (tovrel::Tools::myRandom(0, CLOUD_ODDS) != 1) return;
  const double top = tovrel::Tools::myRandom(0, CLOUD_TOP_MAX);
  add(make<tovrel::Cloud>(CLOUD_X, top));
}

// The members still update in this step; the switch happens at the start of the next.
void PlayState::checkMenu() {
  if (!tovrel::Controls::menu()) return;
  FlxG::switchState([] { return std::make_unique<MenuState>(); });
  // The title screen leaves playing music alone, so stopping it here is what makes the title start
  // its tune afresh at full volume.
  if (FlxG::sound.music != nullptr) FlxG::sound.music->stop();
}

void PlayState::hitArrowTarget(tovrel::Arrow* arrow, FlxObject* target) {
  // One overlap pass can report the same arrow against several targets, so alive is tested again
  // on each call.
  if (arrow == nullptr || target == nullptr || !arrow->alive) return;
  if (auto* door = dynamic_cast<tovrel::Door*>(target)) {
    if (std::abs(door->scale.x) > tovrel::Door::REST_SCALE) return;
    // The door is pushed with the speed left after slowing: 120 becomes 100, and hitDoor()
    // receives 100.
    arrow->velocity.x /= DOOR_ARROW_SLOWDOWN;
    arrow->velocity.y /= DOOR_ARROW_SLOWDOWN;
    door->hitDoor(arrow->velocity.x);
  } else if (auto* enemy = dynamic_cast<tovrel::Enemy*>(target)) {
    if (arrow->getTeam() == tovrel::Team::PLAYER && enemy->alive) hitCharacter(arrow, enemy);
  } else if (target == jim && jim != nullptr) {
    if (arrow->getTeam() == tovrel::Team::ENEMY) hitCharacter(arrow, jim);
  }
}

void PlayState::hitCharacter(tovrel::Arrow* arrow, tovrel::Character* character) {
  if (arrow->velocity.x == 0 || arrow->velocity.y == 0) return;
  // True asks for the angle in degrees.
  const double angle = flixel::FlxAngle::angleBetween(*arrow, *character, true);
  const double damage = std::abs(helpers::VelocityHelpers::getTotalVelocity(arrow->velocity));
  character->takeDamage(damage, angle);
  stuckArrow(character, arrow->x, arrow->y, arrow->angle);
  // Retired last, after its position, angle and speed have been read for the damage and the stuck
  // arrow.
  arrow->finishKill();
}
