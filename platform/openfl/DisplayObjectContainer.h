#pragma once
#include <memory>
#include <vector>

#include "openfl/DisplayObject.h"

namespace openfl {

// A display object with children. A container owns the children added to it
// (they must have been made with new) and deletes them when it goes; never delete
// a child yourself, take it back with removeChild.
class DisplayObjectContainer : public DisplayObject {
 public:
  ~DisplayObjectContainer() override;
  bool isContainer() const override { return true; }

  // Appends `child` (taken from its old parent, if any) and returns it. When the
  // container is on the stage, "addedToStage" is dispatched on the child and then on
  // its descendants. Null, this container or one of its ancestors is refused (null
  // is returned and a line logged).
  DisplayObject* addChild(DisplayObject* child);
  // Takes `child` off this container and hands it back to the caller; null when it
  // is not a child. "removedFromStage" is dispatched on it first when on the stage.
  std::unique_ptr<DisplayObject> removeChild(DisplayObject* child);
  int numChildren() const { return static_cast<int>(children_.size()); }
  // The child at `index`, or null when out of range.
  DisplayObject* getChildAt(int index) const;
  // True when `object` is this container or one of its descendants.
  bool contains(const DisplayObject* object) const;

  void enterFrame(double deltaMs) override;
  void render(lime::Renderer& renderer) override;

 private:
  static void announce(DisplayObject& object, const char* type);
  std::unique_ptr<DisplayObject> detach(DisplayObject* child);

  std::vector<std::unique_ptr<DisplayObject>> children_;
  // Lets enterFrame notice that a listener has freed this container.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace openfl
