#pragma once
#include <algorithm>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "flixel/FlxBasic.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObjectStore.h"
#include "lime/Log.h"

namespace flixel {

// An ordered list of engine objects updated and drawn together. A group never owns
// its members (their store does); a slot may be null after remove() without splicing.
// A group only takes members that live at least as long as it does (see
// FlxObjectStore::mayHold): add, insert and replace refuse, with a log line, an
// object of another screen's store, or a screen's object for a group of the game's
// own store. Write `members` through these only.
template <class T>
class FlxTypedGroup : public FlxBasic {
 public:
  // `maxSize` 0 means no limit.
  explicit FlxTypedGroup(int maxSize = 0) : maxSize(maxSize) {}

  bool isGroup() const override { return true; }
  int memberCount() const override { return static_cast<int>(members.size()); }
  FlxBasic* memberAt(int index) const override {
    if (index < 0 || index >= memberCount()) return nullptr;
    return members[static_cast<std::size_t>(index)];
  }

  // Adds `object` to the first null slot, else at the end. Adding a member twice,
  // adding to a full group (maxSize reached) or adding a refused object changes
  // nothing. Returns `object`.
  T* add(T* object) {
    if (object == nullptr) {
      lime::trace("flixel/FlxTypedGroup", __LINE__, "Cannot add a null object to a group.");
      return nullptr;
    }
    if (contains(object) || refuses(*object)) return object;
    const auto slot = std::find(members.begin(), members.end(), nullptr);
    if (slot != members.end()) {
      *slot = object;
      return object;
    }
    if (maxSize > 0 && length >= maxSize) return object;
    members.push_back(object);
    length = memberCount();
    return object;
  }

  // Puts `object` at `position`: into that slot when it is null, else shifting the
  // later members up. A position past the end appends. A refused object changes nothing.
  T* insert(int position, T* object) {
    if (object == nullptr || contains(object) || refuses(*object)) return object;
    position = std::clamp(position, 0, length);
    if (position < length && members[static_cast<std::size_t>(position)] == nullptr) {
      members[static_cast<std::size_t>(position)] = object;
      return object;
    }
    if (maxSize > 0 && length >= maxSize) return object;
    members.insert(members.begin() + position, object);
    length = memberCount();
    return object;
  }

  // Takes `object` out. Without `splice` its slot becomes null and `length` stays;
  // with it the later members move down. Returns `object`, or null when absent.
  T* remove(T* object, bool splice = false) {
    const auto it = std::find(members.begin(), members.end(), object);
    if (object == nullptr || it == members.end()) return nullptr;
    if (splice) {
      members.erase(it);
      length = memberCount();
    } else {
      *it = nullptr;
    }
    return object;
  }

  // Swaps `oldObject`'s slot to `newObject`; null (and nothing changed) when
  // `oldObject` is absent or `newObject` is refused.
  T* replace(T* oldObject, T* newObject) {
    const auto it = std::find(members.begin(), members.end(), oldObject);
    if (oldObject == nullptr || it == members.end()) return nullptr;
    if (newObject != nullptr && refuses(*newObject)) return nullptr;
    *it = newObject;
    return newObject;
  }

  bool contains(const T* object) const {
    return object != nullptr && std::find(members.begin(), members.end(), object) != members.end();
  }

  // An object for reuse, revived when `revive`: the first member that does not
  // exist (of type U, exactly U with `force`); else, when maxSize is reached, the
  // members in turn; else a new one from `factory` (default: FlxG::make<U>()) added
  // to the group. Null, with a log line, when nothing can be made.
  template <class U = T>
  U* recycle(std::type_identity_t<std::function<U*()>> factory = nullptr, bool force = false, bool revive = true) {
    U* object = getFirstAvailable<U>(force);
    if (object == nullptr && maxSize > 0 && length >= maxSize) object = nextInRotation<U>();
    if (object != nullptr) {
      if (revive) object->revive();
      return object;
    }
    object = makeMember<U>(factory);
    if (object != nullptr) add(object);
    return object;
  }

  // The first member that does not exist (of type U; exactly U with `force`).
  template <class U = T>
  U* getFirstAvailable(bool force = false) const {
    for (T* member : members) {
      if (member == nullptr || member->exists) continue;
      if (force && typeid(*member) != typeid(U)) continue;
      if (U* found = dynamic_cast<U*>(member)) return found;
    }
    return nullptr;
  }
  // Index of the first null slot, or -1.
  int getFirstNull() const {
    const auto it = std::find(members.begin(), members.end(), nullptr);
    return it == members.end() ? -1 : static_cast<int>(it - members.begin());
  }
  T* getFirstExisting() const {
    return firstWhere([](const T* m) { return m->exists; });
  }
  T* getFirstAlive() const {
    return firstWhere([](const T* m) { return m->exists && m->alive; });
  }
  T* getFirstDead() const {
    return firstWhere([](const T* m) { return !m->alive; });
  }

  // Members that exist and are alive; -1 when the group has no non-null member at all.
  int countLiving() const {
    return countWhere([](const T* m) { return m->exists && m->alive; });
  }
  // Members that are not alive; -1 when the group has no non-null member at all.
  int countDead() const {
    return countWhere([](const T* m) { return !m->alive; });
  }

  // Calls `fn(T*)` on every non-null member (and, with `recurse`, on the members of
  // member groups that are of type T).
  template <class F>
  void forEach(F&& fn, bool recurse = false) {
    visit([](const T*) { return true; }, fn, recurse);
  }
  template <class F>
  void forEachAlive(F&& fn, bool recurse = false) {
    visit([](const T* m) { return m->exists && m->alive; }, fn, recurse);
  }
  template <class F>
  void forEachDead(F&& fn, bool recurse = false) {
    visit([](const T* m) { return !m->alive; }, fn, recurse);
  }
  template <class F>
  void forEachExists(F&& fn, bool recurse = false) {
    visit([](const T* m) { return m->exists; }, fn, recurse);
  }

  // Empties the list; the objects themselves are untouched.
  void clear() {
    members.clear();
    length = 0;
  }

  // Updates, in order, every member that exists and is active.
  void update(double elapsed) override {
    for (std::size_t i = 0; i < members.size(); ++i) {
      T* member = members[i];
      if (member != nullptr && member->exists && member->active) member->update(elapsed);
    }
  }
  // Draws, in order, every member that exists and is visible.
  void draw() override {
    for (std::size_t i = 0; i < members.size(); ++i) {
      T* member = members[i];
      if (member != nullptr && member->exists && member->visible) member->draw();
    }
  }
  // Kills the existing members, then the group.
  void kill() override {
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (members[i] != nullptr && members[i]->exists) members[i]->kill();
    }
    FlxBasic::kill();
  }
  // Revives the members that do not exist, then the group.
  void revive() override {
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (members[i] != nullptr && !members[i]->exists) members[i]->revive();
    }
    FlxBasic::revive();
  }
  // Empties the list and marks the group destroyed; the members are left to their store.
  void destroy() override {
    clear();
    FlxBasic::destroy();
  }

  std::vector<T*> members;
  // Number of slots, null ones included (read only).
  int length = 0;
  int maxSize = 0;

 private:
  bool refuses(const T& object) const {
    if (FlxObjectStore::mayHold(*this, object)) return false;
    lime::trace("flixel/FlxTypedGroup", __LINE__,
                "Refused a member from another screen's store: it would be freed while this group still holds it.");
    return true;
  }

  template <class P>
  T* firstWhere(P&& pred) const {
    for (T* member : members) {
      if (member != nullptr && pred(member)) return member;
    }
    return nullptr;
  }

  template <class P>
  int countWhere(P&& pred) const {
    int count = -1;
    for (const T* member : members) {
      if (member == nullptr) continue;
      count = std::max(count, 0);
      if (pred(member)) ++count;
    }
    return count;
  }

  template <class P, class F>
  void visit(P&& pred, F& fn, bool recurse) {
    for (std::size_t i = 0; i < members.size(); ++i) {
      T* member = members[i];
      if (member == nullptr || !pred(member)) continue;
      if (recurse && member->isGroup()) visitNested(member, pred, fn);
      fn(member);
    }
  }

  template <class P, class F>
  void visitNested(FlxBasic* group, P& pred, F& fn) {
    for (int i = 0; i < group->memberCount(); ++i) {
      T* member = dynamic_cast<T*>(group->memberAt(i));
      if (member == nullptr || !pred(member)) continue;
      if (member->isGroup()) visitNested(member, pred, fn);
      fn(member);
    }
  }

  template <class U>
  U* nextInRotation() {
    marker_ %= length;
    for (int tries = 0; tries < length; ++tries) {
      T* member = members[static_cast<std::size_t>(marker_)];
      marker_ = (marker_ + 1) % length;
      if (U* found = dynamic_cast<U*>(member)) return found;
    }
    return nullptr;
  }

  template <class U>
  U* makeMember(const std::function<U*()>& factory) {
    if (factory) return factory();
    if constexpr (std::is_default_constructible_v<U> && !std::is_abstract_v<U>) {
      return FlxG::make<U>();
    } else {
      lime::trace("flixel/FlxTypedGroup", __LINE__, "recycle() needs a factory for this type.");
      return nullptr;
    }
  }

  int marker_ = 0;
};

}  // namespace flixel
