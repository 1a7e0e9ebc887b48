#pragma once
#include <string>

#include "openfl/EventDispatcher.h"

namespace lime {
class Renderer;
}

namespace openfl {

class DisplayObjectContainer;
class Stage;

class DisplayObject : public EventDispatcher {
 public:
  DisplayObject() = default;
  ~DisplayObject() override = default;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  DisplayObjectContainer* parent() const { return parent_; }
  // The stage this object is on, or null while it is off the display list.
  Stage* stage() const;
  virtual bool isContainer() const { return false; }

  // Called once per frame for every object on the stage, parents before children;
  // `deltaMs` is the time since the previous frame. Dispatches "enterFrame" on this
  // object when it has listeners for it.
  virtual void enterFrame(double deltaMs);
  // Draws this object (and, for containers, its visible children in order). The
  // base draws nothing.
  virtual void render(lime::Renderer& renderer);

  std::string name;
  bool visible = true;

 private:
  friend class DisplayObjectContainer;
  DisplayObjectContainer* parent_ = nullptr;
};

}  // namespace openfl
