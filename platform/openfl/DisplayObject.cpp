/*
 * Finds an object's stage by climbing parent pointers and supplies the default frame and draw
 * behaviour that containers extend.
 */
#include "openfl/DisplayObject.h"

#include "openfl/DisplayObjectContainer.h"
#include "openfl/Stage.h"

namespace openfl {

Stage* DisplayObject::stage() const {
  for (const DisplayObject* object = this; object; object = object->parent_) {
    // The walk starts at the object itself, so a Stage returns itself.
    if (const auto* stage = dynamic_cast<const Stage*>(object)) return const_cast<Stage*>(stage);
  }
  return nullptr;
}

void DisplayObject::enterFrame(double deltaMs) {
  (void)deltaMs;
  // Without listeners no Event is built, which keeps silent objects cheap each frame.
  if (!hasEventListener(Event::ENTER_FRAME)) return;
  Event event(Event::ENTER_FRAME);
  dispatchEvent(event);
}

void DisplayObject::render(lime::Renderer& renderer) { (void)renderer; }

}  // namespace openfl
