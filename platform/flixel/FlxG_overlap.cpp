// FlxG::overlap and FlxG::collide: which objects of two groups meet this step.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "flixel/FlxBasic.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTilemap.h"
#include "lime/Log.h"

namespace flixel {
namespace {

// Deeper nesting than this is taken for a group that contains itself.
constexpr int MAX_GROUP_DEPTH = 64;

// The objects taking part in one call. Kept from call to call, one set per nesting
// level (a callback may call overlap again), so a running game does not allocate here.
struct Lists {
  std::vector<FlxObject*> first;
  std::vector<FlxObject*> second;
  std::vector<std::pair<FlxObject*, std::size_t>> sorted;
};

std::vector<std::unique_ptr<Lists>> pool;
std::size_t level = 0;

class Borrowed {
 public:
  Borrowed() {
    if (pool.size() <= level) pool.push_back(std::make_unique<Lists>());
    lists_ = pool[level++].get();
    lists_->first.clear();
    lists_->second.clear();
  }
  ~Borrowed() { --level; }
  Borrowed(const Borrowed&) = delete;
  Borrowed& operator=(const Borrowed&) = delete;
  Borrowed(Borrowed&&) = delete;
  Borrowed& operator=(Borrowed&&) = delete;
  Lists& operator*() const { return *lists_; }

 private:
  Lists* lists_ = nullptr;
};

// The area the object swept this step: its old and new hitboxes and all between.
FlxRect hull(const FlxObject* o) {
  return {std::min(o->x, o->last.x), std::min(o->y, o->last.y), o->width + std::abs(o->x - o->last.x),
          o->height + std::abs(o->y - o->last.y)};
}

bool inWorld(const FlxObject* object) {
  const FlxRect& world = FlxG::worldBounds;
  return world.width <= 0 || world.height <= 0 || hull(object).overlaps(world);
}

bool takesPart(const FlxObject* object) {
  return object->exists && object->allowCollisions != FlxDirectionFlags::NONE && inWorld(object);
}

void collect(FlxBasic* basic, std::vector<FlxObject*>& out, int depth) {
  if (basic == nullptr || !basic->exists) return;
  if (basic->isGroup()) {
    if (depth >= MAX_GROUP_DEPTH) {
      lime::trace("flixel/FlxG", __LINE__, "overlap(): groups nested too deep (one contains itself?); skipped.");
      return;
    }
    for (int i = 0; i < basic->memberCount(); ++i) collect(basic->memberAt(i), out, depth + 1);
  } else if (basic->isObject() && takesPart(static_cast<FlxObject*>(basic))) {
    out.push_back(static_cast<FlxObject*>(basic));
  }
}

// Drops later repeats of an object reached through more than one group, keeping the order.
void dropRepeats(std::vector<FlxObject*>& objects, std::vector<std::pair<FlxObject*, std::size_t>>& sorted) {
  sorted.clear();
  for (std::size_t i = 0; i < objects.size(); ++i) sorted.emplace_back(objects[i], i);
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (sorted[i].first == sorted[i - 1].first) objects[sorted[i].second] = nullptr;
  }
  std::erase(objects, nullptr);
}

// Whether the pair meets and the process callback lets it through. Callbacks of
// earlier pairs may have killed either object or switched its collisions off.
bool goesThrough(FlxObject* a, FlxObject* b, const FlxG::ProcessCallback& process) {
  if (a == b || !takesPart(a) || !takesPart(b) || !hull(a).overlaps(hull(b))) return false;
  auto* mapA = dynamic_cast<FlxTilemap*>(a);
  auto* mapB = dynamic_cast<FlxTilemap*>(b);
  if (mapA != nullptr && mapB != nullptr) return false;
  if (mapA != nullptr && !mapA->overlapsWithCallback(b)) return false;
  if (mapB != nullptr && !mapB->overlapsWithCallback(a)) return false;
  return !process || process(a, b);
}

}  // namespace

// NOTE: every pair is tested; a sort-and-sweep on x would serve groups of thousands.
bool FlxG::overlap(FlxBasic* objectOrGroup1, FlxBasic* objectOrGroup2, const NotifyCallback& notifyCallback,
                   const ProcessCallback& processCallback) {
  if (objectOrGroup1 == nullptr) objectOrGroup1 = state;
  if (objectOrGroup1 == nullptr) return false;
  const Borrowed borrowed;
  Lists& lists = *borrowed;
  const bool self = objectOrGroup2 == nullptr || objectOrGroup2 == objectOrGroup1;
  collect(objectOrGroup1, lists.first, 0);
  dropRepeats(lists.first, lists.sorted);
  if (!self) {
    collect(objectOrGroup2, lists.second, 0);
    dropRepeats(lists.second, lists.sorted);
  }
  const std::vector<FlxObject*>& others = self ? lists.first : lists.second;
  bool any = false;
  for (std::size_t i = 0; i < lists.first.size(); ++i) {
    for (std::size_t j = self ? i + 1 : 0; j < others.size(); ++j) {
      if (!goesThrough(lists.first[i], others[j], processCallback)) continue;
      if (notifyCallback) notifyCallback(lists.first[i], others[j]);
      any = true;
    }
  }
  return any;
}

bool FlxG::collide(FlxBasic* objectOrGroup1, FlxBasic* objectOrGroup2, const NotifyCallback& notifyCallback) {
  return overlap(objectOrGroup1, objectOrGroup2, notifyCallback, FlxObject::separate);
}

}  // namespace flixel
