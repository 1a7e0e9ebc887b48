/*
 * Keeps the display tree: each child is owned by its container's children_ and points back through
 * parent_, and the two have to change together. Adding and removing go through detach, and
 * announce tells a whole subtree when it joins or leaves a stage. Listeners run in the middle of
 * these operations and may alter the tree, so state is checked again after each dispatch that
 * later steps depend on.
 */
#include "openfl/DisplayObjectContainer.h"

#include <algorithm>

#include "lime/Log.h"
#include "openfl/Stage.h"

namespace openfl {

DisplayObjectContainer::~DisplayObjectContainer() {
  *alive_ = false;
  // Children go first, while their parent pointer still names a whole container.
  while (!children_.empty()) children_.pop_back();
}

DisplayObject* DisplayObjectContainer::addChild(DisplayObject* child) {
  // Climbs from this container towards the root looking for `child`. With root > a > b,
  // b.addChild(root) meets root on the way up and is refused; otherwise the tree would own itself
  // in a ring.
  const bool cycle = child && child->isContainer() && static_cast<DisplayObjectContainer*>(child)->contains(this);
  if (!child || cycle) {
    lime::trace("openfl/DisplayObjectContainer", __LINE__,
                child ? "Refusing to add a container to itself or to its own descendant" : "Refusing a null child");
    return nullptr;
  }
  // A parentless child is adopted from its raw pointer, so the caller must have let go of it
  // first. Re-adding a child of this container takes it out and moves it to the end.
  std::unique_ptr<DisplayObject> owned = child->parent_ ? child->parent_->removeChild(child) : std::unique_ptr<DisplayObject>(child);
  if (!owned) return nullptr;  // a "removedFromStage" listener gave it another parent
  children_.push_back(std::move(owned));
  // Set before the announcement, so that listeners can already reach the stage through the child.
  child->parent_ = this;
  if (stage()) announce(*child, Event::ADDED_TO_STAGE);
  return child;
}

std::unique_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
  if (!child || child->parent_ != this) return nullptr;
  // Sent while the child is still attached, so its listeners can still use stage() and parent().
  if (stage()) announce(*child, Event::REMOVED_FROM_STAGE);
  // A listener may have moved the child elsewhere; detaching it then would take it from its new
  // owner.
  return child->parent_ == this ? detach(child) : nullptr;
}

std::unique_ptr<DisplayObject> DisplayObjectContainer::detach(DisplayObject* child) {
  const auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  // Ownership has to leave the slot before erase, which would otherwise delete the child.
  std::unique_ptr<DisplayObject> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
  // Negative values must be caught before the cast, which would turn -1 into a huge index.
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
  for (; object; object = object->parent_)
    if (object == this) return true;
  return false;
}

// Dispatches `type` on `object`, then on its descendants in order. Children added by
// a listener meanwhile had their own announcement and are not visited again.
void DisplayObjectContainer::announce(DisplayObject& object, const char* type) {
  // The cast relies on isContainer() being true only for classes derived from
  // DisplayObjectContainer.
  auto* container = object.isContainer() ? static_cast<DisplayObjectContainer*>(&object) : nullptr;
  const int count = container ? container->numChildren() : 0;
  Event event(type);
  object.dispatchEvent(event);
  // The smaller of the old and current counts bounds the loop: if listeners cut three children to
  // one, it ends after index 0.
  for (int i = 0; container && i < std::min(count, container->numChildren()); ++i)
    announce(*container->children_[static_cast<std::size_t>(i)], type);
}

void DisplayObjectContainer::enterFrame(double deltaMs) {
  const std::shared_ptr<bool> alive = alive_;  // listeners below may free this container
  DisplayObject::enterFrame(deltaMs);
  // The size is read afresh on each pass, so a child appended by a listener gets its first
  // enterFrame in the same frame.
  for (std::size_t i = 0; *alive && i < children_.size(); ++i) children_[i]->enterFrame(deltaMs);
}

void DisplayObjectContainer::render(lime::Renderer& renderer) {
  // A hidden container hides its whole subtree, yet enterFrame still reaches it.
  if (!visible) return;
  DisplayObject::render(renderer);
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->visible) children_[i]->render(renderer);
}

}  // namespace openfl
