/*
 * Ties a stage to its window and creates the root clip published as Lib::current.
 */
#include "openfl/Stage.h"

#include "lime/Window.h"
#include "openfl/Lib.h"
#include "openfl/MovieClip.h"

namespace openfl {

Stage::Stage(lime::Window* window) : window_(window) {
  if (window_) color = window_->background();
  root_ = new MovieClip();
  addChild(root_);
  Lib::current = root_;
}

Stage::~Stage() {
  // A newer stage may have replaced Lib::current, and its clip must stay published.
  if (Lib::current == root_) Lib::current = nullptr;
}

int Stage::stageWidth() const { return window_ ? window_->width() : 0; }

int Stage::stageHeight() const { return window_ ? window_->height() : 0; }

}  // namespace openfl
