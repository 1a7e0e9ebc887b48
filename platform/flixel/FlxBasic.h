#pragma once

namespace flixel {

class FlxCamera;

// The base of every engine object: alive/exists/active/visible flags and the
// update/draw/kill/revive/destroy life cycle. Objects are owned by the object store
// of the state that was current when they were made (see FlxState::make); groups and
// everyone else hold plain non-owning pointers.
class FlxBasic {
 public:
  FlxBasic() = default;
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
};

}  // namespace flixel
