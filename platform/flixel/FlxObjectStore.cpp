/*
 * Destroys and frees engine objects in two phases, and decides which groups may hold which
 * objects. Every destroy() runs while all objects are still allocated; only then does clear()
 * release the memory.
 */
#include "flixel/FlxObjectStore.h"

#include <algorithm>

namespace flixel {

FlxObjectStore::~FlxObjectStore() { clear(); }

void FlxObjectStore::destroyAll() {
  // By index: a destroy() may make new objects, which grows the vector.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i].destroyCalled) continue;
    // Set before destroy() runs, so a nested destroyAll() skips this entry.
    objects_[i].destroyCalled = true;
    FlxBasic* object = objects_[i].object.get();
    if (!object->destroyed) object->destroy();
  }
}

void FlxObjectStore::clear() {
  destroyAll();
  std::vector<Entry> doomed;
  // Emptying objects_ first means destructors that look at the store find no half-freed entries.
  doomed.swap(objects_);
  doomed.clear();
}

bool FlxObjectStore::owns(const FlxBasic* object) const {
  return std::any_of(objects_.begin(), objects_.end(),
                     [object](const Entry& e) { return e.object.get() == object; });
}

bool FlxObjectStore::mayHold(const FlxBasic& group, const FlxBasic& member) {
  const FlxObjectStore* const groupStore = group.ownerStore();
  const FlxObjectStore* const memberStore = member.ownerStore();
  if (groupStore == nullptr || memberStore == nullptr || groupStore == memberStore) return true;
  // Two different screen stores have equal lifetimes, so the strict comparison refuses them.
  return memberStore->lifetime_ > groupStore->lifetime_;
}

}  // namespace flixel
