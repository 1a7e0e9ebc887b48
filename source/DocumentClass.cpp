/*
 * Dispatches "addedToStage" after Main's constructor has finished its work.
 */
#include "DocumentClass.h"

#include "openfl/Event.h"

DocumentClass::DocumentClass(openfl::DisplayObjectContainer* root) : Main(root) {
  openfl::Event event(openfl::Event::ADDED_TO_STAGE, false, false);
  dispatchEvent(event);
}
