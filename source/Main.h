#pragma once

#include "openfl/Sprite.h"

// The display-list root of the game: holds the engine's game object.
class Main : public openfl::Sprite {
 public:
  Main();

 protected:
  // Joins `root` (which takes ownership) before Main's own set-up runs, so that the
  // game object is added while Main is already on the stage.
  explicit Main(openfl::DisplayObjectContainer* root);

 private:
  void addGame();
};
