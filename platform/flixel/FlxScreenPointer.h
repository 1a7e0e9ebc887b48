#pragma once
#include <cstddef>

namespace flixel {

class FlxBasic;
class FlxObjectStore;

// The one place that screen-scoped static pointers are let go. Every FlxScreenPointer
// registers itself here for its whole life.
class FlxScreenPointers {
 public:
  FlxScreenPointers() = delete;
  // Nulls every pointer whose target belonged to `store` when it was set: its objects,
  // or the state that owns it. FlxGame calls this at every state switch for the state
  // being left, after its destroy() and before it is freed.
  static void release(const FlxObjectStore& store);
  // Nulls every pointer (game shutdown and FlxG::reset).
  static void releaseAll();
};

// The untyped part of FlxScreenPointer: the registry's links and the target.
class FlxScreenPointerBase {
 public:
  FlxScreenPointerBase(const FlxScreenPointerBase&) = delete;
  FlxScreenPointerBase& operator=(const FlxScreenPointerBase&) = delete;
  FlxScreenPointerBase(FlxScreenPointerBase&&) = delete;
  FlxScreenPointerBase& operator=(FlxScreenPointerBase&&) = delete;

 protected:
  FlxScreenPointerBase();
  ~FlxScreenPointerBase();
  // `object` is `target` seen as the engine object whose store decides when it goes.
  void set(void* target, const FlxBasic* object);
  void* target_ = nullptr;

 private:
  friend class FlxScreenPointers;
  // The store of the target when it was set; compared only, never followed.
  const FlxObjectStore* store_ = nullptr;
  FlxScreenPointerBase* previous_ = nullptr;
  FlxScreenPointerBase* next_ = nullptr;
  static constinit inline FlxScreenPointerBase* first_ = nullptr;
};

// A static (or otherwise long-lived) pointer into a screen, such as the current level's
// arrow pool: declare it as `static inline FlxScreenPointer<Group> pool;` and use it like
// a plain pointer. It becomes null by itself when the screen that owns its target is
// left (after that screen's destroy(), so the teardown may still use it), and at game
// shutdown and FlxG::reset; code that reads it must handle null. A target made while the
// next screen is being built (its constructor) belongs to that screen and survives the
// switch; a target of the game's own store lasts until shutdown. A target made outside
// any store (on the stack) is only let go at shutdown and reset.
template <class T>
class FlxScreenPointer : public FlxScreenPointerBase {
 public:
  FlxScreenPointer() = default;
  // T is complete here (where the pointer is set), so any T of the engine will do.
  FlxScreenPointer& operator=(T* target) {
    set(target, target);
    return *this;
  }
  FlxScreenPointer& operator=(std::nullptr_t) {
    set(nullptr, nullptr);
    return *this;
  }

  T* get() const { return static_cast<T*>(target_); }
  T* operator->() const { return get(); }
  operator T*() const { return get(); }  // NOLINT: reads like the plain pointer it replaces
};

}  // namespace flixel
