#pragma once
// A small screen for the character, bow and arrow tests: it makes the arrow pool as a
// group added to itself and stores it in Character::arrowContainer, the way the play
// screen does for each level, and offers a test character with a picture and a "walk"
// animation.
#include <functional>
#include <memory>
#include <utility>

#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "tovrel/Arrow.h"
#include "tovrel/Character.h"

namespace testgame {

// Character is only made by subclasses; this one adds nothing but a 16 x 24 picture.
class Fighter : public tovrel::Character {
 public:
  Fighter(double x, double y) : tovrel::Character(x, y) {
    makeGraphic(16, 24, 0xFF3060A0);
    animation.add("walk", {0}, 10, true);
  }
};

class ArcheryScreen : public flixel::FlxState {
 public:
  using Setup = std::function<void(ArcheryScreen&)>;
  // `setup` runs at the end of create(), after the pool exists.
  explicit ArcheryScreen(Setup setup = nullptr) : setup_(std::move(setup)) {}

  void create() override {
    pool = make<tovrel::Character::ArrowGroup>();
    add(pool);
    tovrel::Character::arrowContainer = pool;
    if (setup_) setup_(*this);
  }

  // A fighter made through the store and added after its parts, as a creator does.
  Fighter* addFighter(double x, double y) {
    auto* fighter = make<Fighter>(x, y);
    add(fighter);
    return fighter;
  }

  tovrel::Character::ArrowGroup* pool = nullptr;

 private:
  Setup setup_;
};

inline std::function<std::unique_ptr<flixel::FlxState>()> archeryScreen(ArcheryScreen::Setup setup = nullptr) {
  return [setup] { return std::make_unique<ArcheryScreen>(setup); };
}

// The members of `pool` in member order that are in flight (alive and existing).
inline int arrowsInFlight(const tovrel::Character::ArrowGroup& pool) {
  int n = 0;
  for (const tovrel::Arrow* arrow : pool.members) {
    if (arrow != nullptr && arrow->alive && arrow->exists) ++n;
  }
  return n;
}

}  // namespace testgame
