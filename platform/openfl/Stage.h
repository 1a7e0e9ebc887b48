#pragma once
#include <cstdint>

#include "openfl/DisplayObjectContainer.h"
#include "openfl/StageQuality.h"

namespace lime {
class Window;
}

namespace openfl {

class MovieClip;

// The root of the display list of one window. Made by openfl::Application when the
// window is made; holds Lib::current (a MovieClip) as its first child from the start.
class Stage : public DisplayObjectContainer {
 public:
  // `window` may be null (a stage without a window has a size of 0x0). The stage
  // colour starts as the window's background.
  explicit Stage(lime::Window* window);
  ~Stage() override;

  lime::Window* window() const { return window_; }
  int stageWidth() const;   // the window's size in screen pixels
  int stageHeight() const;
  StageQuality quality = StageQuality::HIGH;
  std::uint32_t color = 0;  // background RGB
  // Whether failures inside ApplicationMain.start go to the stage's error handling.
  bool uncaughtErrorEvents = false;

 private:
  lime::Window* window_ = nullptr;
  MovieClip* root_ = nullptr;  // the clip made as Lib::current
};

}  // namespace openfl
