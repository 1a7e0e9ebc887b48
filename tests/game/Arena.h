#pragma once
// A small fight screen for the tests of the player, the drone and the bows in use. It
// builds what the play screen builds for them (a solid tile map, the player, a target
// and the level's arrow pool in Character::arrowContainer) and applies, before its
// members update, the rules of play that these objects need: the player, the drone
// and the target collide with the map; arrows of the player's side that overlap the
// target hurt it by their speed, leave a stuck arrow on it and are retired; living
// arrows that touch the map stop there (Arrow::kill); ladders are reported to the player.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "game/GameStatics.h"
#include "flixel/FlxAngle.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGamepad.h"
#include "flixel/FlxGroup.h"
#include "flixel/FlxKey.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTilemap.h"
#include "lime/VirtualGamepad.h"
#include "support/Harness.h"
#include "support/InputEvents.h"
#include "tovrel/Arrow.h"
#include "tovrel/ArrowUi.h"
#include "tovrel/Bow.h"
#include "tovrel/Character.h"
#include "tovrel/Controls.h"
#include "tovrel/Drone.h"
#include "tovrel/Ladder.h"
#include "tovrel/Player.h"
#include "tovrel/StuckArrow.h"
#include "tovrel/Team.h"

namespace arena {

constexpr int TILE = 16;
constexpr int COLUMNS = 50;
constexpr int ROWS = 38;
// The floor's top and the wall's left edge, world pixels.
constexpr double FLOOR_Y = 36 * TILE;
constexpr double WALL_X = 44 * TILE;

// A character that only stands and takes hits (characters are made by subclasses only).
class Dummy : public tovrel::Character {
 public:
  static constexpr double HEALTH = 1e9;
  Dummy(double x, double y) : Character(x, y) {
    makeGraphic(16, 30, 0xFF3060C0);
    health = HEALTH;
  }
};

struct Setup {
  // Top-left corner of the player; no player when empty.
  std::optional<flixel::FlxPoint> player = flixel::FlxPoint(100, FLOOR_Y - 30);
  // More players (top-left corners), for scenes with several bows at once.
  std::vector<flixel::FlxPoint> crowd;
  // Top-left corner of the target (an enemy-side dummy); none when empty.
  std::optional<flixel::FlxPoint> target;
  // Ladder rectangles (x, y, width, height).
  std::vector<flixel::FlxRect> ladders;
  // 0: every hit makes a new StuckArrow, as the play screen's rule does. More: that
  // many stuck arrows are made at load and reused in turn (for the allocation check).
  int stuckArrowPool = 0;
};

// The map alone, for tests that place their own objects.
inline Setup withoutPlayer() {
  Setup setup;
  setup.player.reset();
  return setup;
}

class Arena : public flixel::FlxState {
 public:
  using Group = tovrel::Character::ArrowGroup;

  explicit Arena(Setup setup) : setup_(std::move(setup)) {}

  void create() override {
    map = make<flixel::FlxTilemap>();
    map->loadMapFromArray(cells(), COLUMNS, ROWS, "assets/maps/level1_tiles.png", TILE, TILE,
                          flixel::FlxTilemapAutoTiling::OFF, 1);
    add(map);
    map->follow();
    for (const flixel::FlxRect& r : setup_.ladders) ladders->add(make<tovrel::Ladder>(r.x, r.y, r.width, r.height));
    if (setup_.target) target = placed(make<Dummy>(0, 0), *setup_.target);
    if (setup_.player) player = placed(make<tovrel::Player>(0, 0), *setup_.player);
    for (const flixel::FlxPoint& at : setup_.crowd) crowd.push_back(placed(make<tovrel::Player>(0, 0), at));
    arrows = make<Group>();
    add(arrows);
    tovrel::Character::arrowContainer = arrows;
    for (int i = 0; i < setup_.stuckArrowPool; ++i) {
      auto* arrow = make<tovrel::StuckArrow>(target, 0, 0, 0);
      arrow->kill();
      add(arrow);
      stuckPool.push_back(arrow);
    }
  }

  void update(double elapsed) override {
    if (player != nullptr) {
      flixel::FlxG::collide(player, map);
      if (player->getDrone() != nullptr) flixel::FlxG::collide(player->getDrone(), map);
    }
    for (tovrel::Player* other : crowd) flixel::FlxG::collide(other, map);
    if (target != nullptr) {
      flixel::FlxG::collide(target, map);
      flixel::FlxG::overlap(arrows, target, [this](flixel::FlxObject* a, flixel::FlxObject*) { hit(a); });
    }
    flixel::FlxG::collide(arrows, map, [this](flixel::FlxObject* a, flixel::FlxObject*) { stop(a); });
    if (player != nullptr) {
      const bool onLadder = flixel::FlxG::overlap(player, ladders, [this](flixel::FlxObject*, flixel::FlxObject* l) {
        player->ladderPosition(player, static_cast<tovrel::Ladder*>(l));
      });
      player->onLadder(onLadder);
    }
    flixel::FlxState::update(elapsed);
  }

  // Arrows of the pool in flight (alive), fading (existing, not alive) and in all.
  int flying() const { return count([](const tovrel::Arrow& a) { return a.alive; }); }
  int fading() const { return count([](const tovrel::Arrow& a) { return a.exists && !a.alive; }); }
  int shot() const { return static_cast<int>(arrows->members.size()); }

  flixel::FlxTilemap* map = nullptr;
  tovrel::Player* player = nullptr;
  std::vector<tovrel::Player*> crowd;
  Dummy* target = nullptr;
  Group* arrows = nullptr;
  flixel::FlxGroup* ladders = make<flixel::FlxGroup>();
  // Every stuck arrow put on the target so far (made, or taken from the pool).
  std::vector<tovrel::StuckArrow*> stuck;
  std::vector<tovrel::StuckArrow*> stuckPool;
  int hits = 0;
  int wallHits = 0;

 private:
  static std::vector<int> cells() {
    std::vector<int> data(static_cast<std::size_t>(COLUMNS) * ROWS, 0);
    auto at = [&data](int column, int row) -> int& { return data[static_cast<std::size_t>(row) * COLUMNS + column]; };
    for (int column = 0; column < COLUMNS; ++column) {
      at(column, 36) = 1 + column % 8;
      at(column, 37) = 9 + column % 8;
    }
    for (int row = 16; row < 36; ++row) {
      at(44, row) = 17 + row % 8;
      at(45, row) = 17 + (row + 1) % 8;
      at(0, row) = 17 + row % 8;
    }
    return data;
  }

  template <class T>
  T* placed(T* object, const flixel::FlxPoint& at) {
    object->setPosition(at.x, at.y);
    object->last.set(at.x, at.y);
    add(object);
    return object;
  }

  template <class P>
  int count(P&& pred) const {
    int n = 0;
    for (const tovrel::Arrow* a : arrows->members) n += a != nullptr && pred(*a) ? 1 : 0;
    return n;
  }

  // An arrow of the player's side that is in flight hurts the enemy-side target.
  void hit(flixel::FlxObject* object) {
    auto* arrow = dynamic_cast<tovrel::Arrow*>(object);
    if (arrow == nullptr || !arrow->alive || arrow->getTeam() != tovrel::Team::PLAYER) return;
    if (arrow->velocity.x == 0 || arrow->velocity.y == 0) return;
    const double angle = flixel::FlxAngle::angleBetween(*arrow, *target, true);
    target->takeDamage(std::hypot(arrow->velocity.x, arrow->velocity.y), angle);
    stick(*arrow);
    arrow->finishKill();
    ++hits;
  }

  void stick(const tovrel::Arrow& arrow) {
    if (stuckPool.empty()) {
      stuck.push_back(make<tovrel::StuckArrow>(target, arrow.x, arrow.y, arrow.angle));
      add(stuck.back());
      return;
    }
    tovrel::StuckArrow* reused = stuckPool[static_cast<std::size_t>(hits) % stuckPool.size()];
    reused->revive();
    reused->parent = target;
    reused->setPosition(arrow.x, arrow.y);
    reused->angle = arrow.angle;
    reused->offsetX = arrow.x - target->x;
    reused->offsetY = arrow.y - target->y;
    if (stuck.size() < stuckPool.size()) stuck.push_back(reused);
  }

  void stop(flixel::FlxObject* object) {
    auto* arrow = dynamic_cast<tovrel::Arrow*>(object);
    if (arrow == nullptr || !arrow->alive) return;
    arrow->kill();
    ++wallHits;
  }

  Setup setup_;
};

using gametest::resetStatics;

// A started engine with Controls::update on the pre-update signal (as the start-up
// hooks it) and helpers that drive the keyboard and the mouse step by step.
class ArenaTest {
 public:
  ArenaTest() {
    resetStatics();
    flixel::FlxG::signals.preUpdate.add(&tovrel::Controls::update);
  }
  ~ArenaTest() { resetStatics(); }
  ArenaTest(const ArenaTest&) = delete;
  ArenaTest& operator=(const ArenaTest&) = delete;

  Arena& start(Setup setup = {}) {
    h.switchTo([setup] { return std::make_unique<Arena>(setup); });
    return *h.state<Arena>();
  }
  Arena* arena() const { return h.state<Arena>(); }

  // A key goes down (or up) for the next step and the step runs.
  void press(flixel::FlxKey key) {
    testsupport::sendKey(key, true);
    h.step();
  }
  void release(flixel::FlxKey key) {
    testsupport::sendKey(key, false);
    h.step();
  }
  void tap(flixel::FlxKey key) {
    press(key);
    release(key);
  }
  // The mouse moves to (x, y) on the screen (the camera at rest: world pixels too).
  void aimAt(double x, double y) {
    testsupport::sendMouseMove(static_cast<float>(x), static_cast<float>(y));
    h.step();
  }
  void fireDown() {
    testsupport::sendMouseButton(true);
    h.step();
  }
  void fireUp() {
    testsupport::sendMouseButton(false);
    h.step();
  }
  // Steps for `seconds` of game time (whole steps of 1/60 s).
  void run(double seconds) { h.step(static_cast<int>(std::lround(seconds * 60))); }
  // The same, drawing every step. A bow turns to its aim point only when drawn, so
  // shots that should fly where they are aimed need frames, not bare steps.
  void play(double seconds) {
    for (long i = std::lround(seconds * 60); i > 0; --i) h.frame();
  }

  // Steps until `done()` or `limit` steps; returns the steps run, or -1 when it never held.
  template <class P>
  int stepUntil(P&& done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      h.step();
      if (done()) return i;
    }
    return -1;
  }

  testsupport::BackgroundGamepads background;
  testsupport::Harness h;
};

}  // namespace arena
