#pragma once
#include "openfl/Sprite.h"

namespace openfl {

// What is shown while the assets load. An engine derives its own; this plain one
// shows nothing and finishes at once.
class PreloaderDisplay : public Sprite {
 public:
  // Progress of the loading, in files.
  virtual void update(int loaded, int total);
  // Called once when every file is loaded. The display dispatches Event "complete"
  // on itself when its own show has finished; this one does so at once.
  virtual void start();
};

}  // namespace openfl
