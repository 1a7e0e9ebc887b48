#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "flixel/FlxBasic.h"

namespace flixel {

// Owns engine objects. Everything made through make() lives until the store is
// cleared or goes; callers hold plain pointers. Each object is stamped with its store
// (FlxBasic::ownerStore), so that groups can refuse members that would outlive their
// welcome (see mayHold) and screen pointers can be let go with the screen.
class FlxObjectStore {
 public:
  // How long a store lives, shortest first: a state's store goes at the switch that
  // leaves the state; the game's own store (objects made while no state is current) at
  // game shutdown; the engine's loose store (objects made with neither a state nor a
  // game, as in unit tests) at FlxG::reset, after the game.
  enum class Lifetime { SCREEN, GAME, ENGINE };

  explicit FlxObjectStore(Lifetime lifetime = Lifetime::SCREEN) : lifetime_(lifetime) {}
  // Destroys (see destroyAll) and frees every object.
  ~FlxObjectStore();
  FlxObjectStore(const FlxObjectStore&) = delete;
  FlxObjectStore& operator=(const FlxObjectStore&) = delete;
  FlxObjectStore(FlxObjectStore&&) = delete;
  FlxObjectStore& operator=(FlxObjectStore&&) = delete;

  // Constructs a T owned by the store and returns a non-owning pointer to it.
  template <class T, class... A>
  T* make(A&&... args) {
    static_assert(std::is_base_of_v<FlxBasic, T>, "the store holds engine objects only");
    // The arguments are already evaluated here, so the first FlxBasic built is the object's.
    const BeingMade stamp(*this);
    auto object = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = object.get();
    static_cast<FlxBasic*>(raw)->ownerStore_ = this;
    objects_.push_back({std::move(object), false});
    return raw;
  }

  // Calls destroy() on every object that is not marked destroyed and that this
  // store has not destroyed before (so never twice), objects made meanwhile
  // included. Frees nothing, so a destroy() may still reach the other objects.
  void destroyAll();
  // destroyAll(), then frees every object.
  void clear();

  std::size_t size() const { return objects_.size(); }
  // True when `object` is owned by this store.
  bool owns(const FlxBasic* object) const;
  Lifetime lifetime() const { return lifetime_; }

  // True when `group` may hold `member`: both of one store, or the member's store lives
  // longer than the group's (the game's objects may join a screen's group, never the
  // reverse, and never one screen's objects another screen's group). Objects of no
  // store are not checked.
  static bool mayHold(const FlxBasic& group, const FlxBasic& member);

 private:
  // Marks the store whose make() is running, for the FlxBasic constructor.
  class BeingMade {
   public:
    explicit BeingMade(const FlxObjectStore& store) : saved_(FlxBasic::storeBeingMade_) {
      FlxBasic::storeBeingMade_ = &store;
    }
    ~BeingMade() { FlxBasic::storeBeingMade_ = saved_; }
    BeingMade(const BeingMade&) = delete;
    BeingMade& operator=(const BeingMade&) = delete;

   private:
    const FlxObjectStore* saved_;
  };

  struct Entry {
    std::unique_ptr<FlxBasic> object;
    bool destroyCalled = false;
  };
  std::vector<Entry> objects_;
  Lifetime lifetime_;
};

}  // namespace flixel
