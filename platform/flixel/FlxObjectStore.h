#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "flixel/FlxBasic.h"

namespace flixel {

// Owns engine objects. Everything made through make() lives until the store is
// cleared or goes; callers hold plain pointers.
class FlxObjectStore {
 public:
  FlxObjectStore() = default;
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
    auto object = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = object.get();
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

 private:
  struct Entry {
    std::unique_ptr<FlxBasic> object;
    bool destroyCalled = false;
  };
  std::vector<Entry> objects_;
};

}  // namespace flixel
