/*
 * Links every screen pointer into one intrusive list, so that a whole store's pointers can be
 * nulled in a single walk without allocating.
 */
#include "flixel/FlxScreenPointer.h"

#include "flixel/FlxBasic.h"

namespace flixel {

// Pushes at the head; `next_` takes the old head before `first_` is replaced.
FlxScreenPointerBase::FlxScreenPointerBase() : next_(first_) {
  if (first_ != nullptr) first_->previous_ = this;
  first_ = this;
}

FlxScreenPointerBase::~FlxScreenPointerBase() {
  if (previous_ != nullptr) previous_->next_ = next_;
  if (next_ != nullptr) next_->previous_ = previous_;
  if (first_ == this) first_ = next_;
}

void FlxScreenPointerBase::set(void* target, const FlxBasic* object) {
  target_ = target;
  store_ = object != nullptr ? object->ownerStore() : nullptr;
}

void FlxScreenPointers::release(const FlxObjectStore& store) {
  for (FlxScreenPointerBase* p = FlxScreenPointerBase::first_; p != nullptr; p = p->next_) {
    // set() changes only target and store, never the links, so the walk can continue.
    if (p->store_ == &store) p->set(nullptr, nullptr);
  }
}

void FlxScreenPointers::releaseAll() {
  for (FlxScreenPointerBase* p = FlxScreenPointerBase::first_; p != nullptr; p = p->next_) p->set(nullptr, nullptr);
}

}  // namespace flixel
