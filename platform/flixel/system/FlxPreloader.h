#pragma once

#include "openfl/PreloaderDisplay.h"

namespace flixel {

// The engine's default loading display: a bar that fills as the files load, shown
// until loading completes.
class FlxPreloader : public openfl::PreloaderDisplay {
 public:
  void update(int loaded, int total) override;
  void start() override;
  void render(lime::Renderer& renderer) override;

  // Share of the files loaded so far, 0..1.
  double percent() const { return percent_; }

 private:
  double percent_ = 0;
};

}  // namespace flixel
