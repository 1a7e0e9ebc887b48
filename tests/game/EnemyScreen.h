#pragma once
// A small screen for the enemy and HUD tests. It builds what the play screen builds for
// enemies (the level's arrow pool in Character::arrowContainer, an `enemies` group whose
// members are also members of the screen, the arrow targets) and, before its members
// update, applies the rules of play that enemies take part in, in the play screen's
// order: finished enemies leave the group; enemies, then the player, collide with the
// floor; arrows that overlap a target of the other side hurt it by their speed, leave a
// stuck arrow and are retired; living arrows that touch the floor stop there.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flixel/FlxAngle.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGroup.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTilemap.h"
#include "flixel/FlxTypedGroup.h"
#include "tovrel/Arrow.h"
#include "tovrel/ArrowUi.h"
#include "tovrel/Character.h"
#include "tovrel/Controls.h"
#include "tovrel/Enemy.h"
#include "tovrel/Player.h"
#include "tovrel/StuckArrow.h"
#include "tovrel/Team.h"

namespace enemytest {

constexpr int TILE = 16;
constexpr int COLUMNS = 50;
constexpr int ROWS = 38;
// Top of the floor, world pixels.
constexpr double FLOOR_Y = 36 * TILE;

// A stand-in for the player: a 16 x 30 character with plenty of health that does
// nothing by itself. Without the floor it hangs where it is put (no gravity).
class Stand : public tovrel::Character {
 public:
  static constexpr double HEALTH = 1e9;
  Stand(double x, double y) : Character(x, y) {
    makeGraphic(16, 30, 0xFF3060C0);
    animation.add("walk", {0}, 10, true);
    health = HEALTH;
  }
};

// Puts `object` at top-left (x, y) as a level loader does: `last` there too, so the first
// step's collision does not sweep from where it was made.
inline void place(flixel::FlxObject& object, double x, double y) {
  object.setPosition(x, y);
  object.last.set(x, y);
}

class EnemyScreen : public flixel::FlxState {
 public:
  using Setup = std::function<void(EnemyScreen&)>;
  using EnemyGroup = flixel::FlxTypedGroup<tovrel::Enemy>;

  // `floor`: a solid floor over the whole width at FLOOR_Y, with walls at both ends.
  // `setup` makes the level's objects, after the floor and before the arrow pool is
  // added; when it made a Player as `jim`, the HUD follows the pool as the last member.
  explicit EnemyScreen(Setup setup = nullptr, bool floor = true) : setup_(std::move(setup)), floor_(floor) {
    dropped.reserve(16);  // the bookkeeping must not allocate in a counted step
  }

  void create() override {
    if (floor_) makeFloor();
    arrows = make<tovrel::Character::ArrowGroup>();
    tovrel::Character::arrowContainer = arrows;
    if (setup_) setup_(*this);
    add(arrows);
    targets->add(enemies);
    if (auto* player = dynamic_cast<tovrel::Player*>(jim)) add(hud = make<tovrel::ArrowUi>(player));
  }

  // The player (or a stand-in) at top-left (x, y), added to the screen.
  template <class T = Stand>
  T* addJim(double x, double y) {
    auto* made = make<T>(0, 0);
    place(*made, x, y);
    add(made);
    jim = made;
    targets->add(made);
    return made;
  }

  // An enemy made as the level loader makes it, from a map object at (x, y): the body
  // 40 pixels higher. Added to `enemies`, then to the screen.
  template <class T>
  T* addEnemy(const std::string& name, double x, double y) {
    auto* enemy = make<T>(jim, name, x, y);
    enemy->last.set(enemy->x, enemy->y);
    enemies->add(enemy);
    add(enemy);
    return enemy;
  }

  void update(double elapsed) override {
    dropFinishedEnemies();
    if (map != nullptr) {
      flixel::FlxG::collide(enemies, map);
      if (jim != nullptr) flixel::FlxG::collide(jim, map);
    }
    flixel::FlxG::overlap(arrows, targets,
                          [this](flixel::FlxObject* a, flixel::FlxObject* t) { hitArrowTarget(a, t); });
    if (map != nullptr) {
      flixel::FlxG::collide(arrows, map, [](flixel::FlxObject* a, flixel::FlxObject*) {
        if (a->alive) a->kill();
      });
    }
    flixel::FlxState::update(elapsed);
  }

  // The effect of an arrow on a character it hits, as the play screen applies it.
  void hitCharacter(tovrel::Arrow& arrow, tovrel::Character& character) {
    if (arrow.velocity.x == 0 || arrow.velocity.y == 0) return;
    const double angle = flixel::FlxAngle::angleBetween(arrow, character, true);
    character.takeDamage(std::abs(std::hypot(arrow.velocity.x, arrow.velocity.y)), angle);
    stuck.push_back(make<tovrel::StuckArrow>(&character, arrow.x, arrow.y, arrow.angle));
    add(stuck.back());
    arrow.finishKill();
  }

  // Whether `enemy` is still a member of the screen.
  bool onScreen(const flixel::FlxBasic* object) const { return contains(object); }

  flixel::FlxTilemap* map = nullptr;
  tovrel::Character::ArrowGroup* arrows = nullptr;
  EnemyGroup* enemies = make<EnemyGroup>();
  // What arrows can hit: the enemies group and the player.
  flixel::FlxGroup* targets = make<flixel::FlxGroup>();
  tovrel::Character* jim = nullptr;
  tovrel::ArrowUi* hud = nullptr;
  std::vector<tovrel::StuckArrow*> stuck;
  // Enemies the rules took out of `enemies`, in the order they went.
  std::vector<tovrel::Enemy*> dropped;
  // False: enemy arrows pass the player (no damage, no stuck arrow).
  bool jimTakesHits = true;

 private:
  void makeFloor() {
    std::vector<int> cells(static_cast<std::size_t>(COLUMNS) * ROWS, 0);
    auto at = [&cells](int column, int row) -> int& { return cells[static_cast<std::size_t>(row) * COLUMNS + column]; };
    for (int column = 0; column < COLUMNS; ++column) {
      at(column, 36) = 1 + column % 8;
      at(column, 37) = 9 + column % 8;
    }
    for (int row = 28; row < 36; ++row) {
      at(0, row) = 17 + row % 8;
      at(COLUMNS - 1, row) = 17 + row % 8;
    }
    map = make<flixel::FlxTilemap>();
    map->loadMapFromArray(cells, COLUMNS, ROWS, "assets/maps/level1_tiles.png", TILE, TILE,
                          flixel::FlxTilemapAutoTiling::OFF, 1);
    add(map);
    map->follow();
  }

  void dropFinishedEnemies() {
    for (tovrel::Enemy* enemy : enemies->members) {
      if (enemy != nullptr && !enemy->alive && !enemy->exists) {
        enemies->remove(enemy);
        dropped.push_back(enemy);
      }
    }
  }

  void hitArrowTarget(flixel::FlxObject* object, flixel::FlxObject* target) {
    auto* arrow = dynamic_cast<tovrel::Arrow*>(object);
    if (arrow == nullptr || !arrow->alive) return;
    if (auto* enemy = dynamic_cast<tovrel::Enemy*>(target)) {
      if (arrow->getTeam() == tovrel::Team::PLAYER && enemy->alive) hitCharacter(*arrow, *enemy);
    } else if (target == jim && jimTakesHits && arrow->getTeam() == tovrel::Team::ENEMY) {
      hitCharacter(*arrow, *jim);
    }
  }

  Setup setup_;
  bool floor_ = true;
};

// For tests that steer the player: while it lives, Controls::update runs before every
// step (as the start-up hooks it), and the input layer's statics and the HUD's highlight
// start and end as the program starts. Make it after the Harness.
class PlayerInput {
 public:
  PlayerInput() {
    reset();
    flixel::FlxG::signals.preUpdate.add(&tovrel::Controls::update);
  }
  ~PlayerInput() { reset(); }
  PlayerInput(const PlayerInput&) = delete;
  PlayerInput& operator=(const PlayerInput&) = delete;

 private:
  static void reset() {
    tovrel::Controls::aim.set(0, 0);
    tovrel::Controls::usingGamepad = false;
    tovrel::Controls::gamepadAim = false;
    tovrel::Controls::aimAngle.reset();
    tovrel::ArrowUi::currentBow = 0;
  }
};

inline std::function<std::unique_ptr<flixel::FlxState>()> enemyScreen(EnemyScreen::Setup setup, bool floor = true) {
  return [setup, floor] { return std::make_unique<EnemyScreen>(setup, floor); };
}

}  // namespace enemytest
