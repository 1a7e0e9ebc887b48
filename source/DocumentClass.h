#pragma once

#include "Main.h"

// The document class the platform builds on the stage: a Main that first joins the root.
class DocumentClass : public Main {
 public:
  // Adds itself to `root` (which owns it from then on), runs Main's set-up, then
  // dispatches "addedToStage" on itself.
  explicit DocumentClass(openfl::DisplayObjectContainer* root);
};
