#pragma once
#include <cstdint>
#include <utility>

#include "flixel/FlxGroup.h"
#include "flixel/FlxObjectStore.h"

namespace flixel {

// A screen of the game. Its members (objects add()ed to it) are updated and drawn in
// order; its object store owns every object made while it is the current state and
// frees them when the state itself is freed, after the state switch that leaves it.
// The state counts as an object of its own store (ownerStore), so it holds its own
// objects and the game's, never another screen's.
class FlxState : public FlxGroup {
 public:
  // A state built by FlxGame during a switch is current (FlxG::state) from here on,
  // so objects its constructor makes through FlxG::make belong to it.
  FlxState();
  ~FlxState() override;

  // Called once, after the state has become current.
  virtual void create() {}
  // Group destroy, then destroy() once on every object of the store (nothing is
  // freed until the state itself is).
  void destroy() override;

  // Constructs a T owned by this state's store; returns a non-owning pointer.
  template <class T, class... A>
  T* make(A&&... args) {
    return store_.make<T>(std::forward<A>(args)...);
  }
  FlxObjectStore& store() { return store_; }

  // The background colour (ARGB) the camera clears to while this state is current.
  std::uint32_t bgColor = 0xFF000000;

 private:
  FlxObjectStore store_{FlxObjectStore::Lifetime::SCREEN};
};

}  // namespace flixel
