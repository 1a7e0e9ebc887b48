#pragma once

namespace flixel {

class FlxCamera;
class FlxObjectStore;
class FlxState;

// The base of every engine object: alive/exists/active/visible flags and the
// update/draw/kill/revive/destroy life cycle. Objects are owned by the object store
// of the state that was current when they were made (see FlxState::make); groups and
// everyone else hold plain non-owning pointers.
class FlxBasic {
 public:
  // An object made by FlxObjectStore::make knows its store from here on, its own
  // constructor included.
  FlxBasic() : ownerStore_(storeBeingMade_) { storeBeingMade_ = nullptr; }
  virtual ~FlxBasic() = default;
  FlxBasic(const FlxBasic&) = delete;
  FlxBasic& operator=(const FlxBasic&) = delete;
  FlxBasic(FlxBasic&&) = delete;
  FlxBasic& operator=(FlxBasic&&) = delete;

  // One update step; `elapsed` in seconds.
  virtual void update(double elapsed) { (void)elapsed; }
  virtual void draw() {}
  // alive = exists = false.
  virtual void kill() {
    alive = false;
    exists = false;
  }
  // alive = exists = true.
  virtual void revive() {
    alive = true;
    exists = true;
  }
  // Releases what the object holds and marks it destroyed; the memory stays with the store.
  virtual void destroy() {
    exists = false;
    destroyed = true;
  }

  // Kind tag for cheap type tests in groups and overlaps.
  virtual bool isGroup() const { return false; }
  virtual bool isObject() const { return false; }

  // Groups expose their member slots through these, so engine code can walk any
  // group without knowing its member type. Slots may be null.
  virtual int memberCount() const { return 0; }
  virtual FlxBasic* memberAt(int index) const {
    (void)index;
    return nullptr;
  }

  bool active = true;
  bool alive = true;
  bool exists = true;
  bool visible = true;
  bool destroyed = false;
  int ID = -1;

  // The store that owns this object (for a state: its own store); null for an object
  // not made through a store (on the stack, a member held by value), which groups do
  // not check.
  const FlxObjectStore* ownerStore() const { return ownerStore_; }

 private:
  friend class FlxObjectStore;
  friend class FlxState;
  // Set by FlxObjectStore::make just before it constructs an object; taken by the first
  // FlxBasic constructed, which is that object's own base.
  static inline const FlxObjectStore* storeBeingMade_ = nullptr;
  const FlxObjectStore* ownerStore_ = nullptr;
};

}  // namespace flixel
