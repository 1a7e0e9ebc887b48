/*
 * Stores events up to a shared limit until process() hands them out.
 */
#include "flixel/FlxInputQueue.h"

#include <string>

#include "lime/Log.h"

namespace flixel {
namespace {

constexpr std::size_t ROOM = 64;

}  // namespace

FlxInputQueue::FlxInputQueue(const char* owner) : owner_(owner) {
  // Room set aside up front keeps ordinary steps from allocating.
  pending_.reserve(ROOM);
  held_.reserve(ROOM);
  retry_.reserve(ROOM);
}

void FlxInputQueue::push(const lime::Event& event) {
  // Held-back events count towards the limit, so events that keep being refused cannot grow the
  // queue without bound.
  if (pending_.size() + held_.size() < MAX_EVENTS) {
    pending_.push_back(event);
    return;
  }
  if (warned_) return;
  warned_ = true;
  lime::trace("flixel/FlxInputQueue", __LINE__,
              std::string("More ") + owner_ + " events than the game can take; dropping the excess.");
}

void FlxInputQueue::clear() {
  pending_.clear();
  held_.clear();
  retry_.clear();
}

}  // namespace flixel
