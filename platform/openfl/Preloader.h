#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "openfl/PreloaderDisplay.h"

namespace lime {
class Preloader;
}

namespace openfl {

// Holds the preloader display: it is shown on Lib::current (when there is one) from
// the start, and taken off again once it dispatches "complete".
class Preloader {
 public:
  // Takes `display`; null gives a plain PreloaderDisplay.
  explicit Preloader(std::unique_ptr<PreloaderDisplay> display = nullptr);
  ~Preloader();
  Preloader(const Preloader&) = delete;
  Preloader& operator=(const Preloader&) = delete;

  // The display: owned by its parent while on the display list, else by this preloader.
  PreloaderDisplay& display() const { return *display_; }

  // Forwards `source`'s progress to display().update and its completion to
  // display().start(). `source` may outlive this preloader.
  void setPreloader(lime::Preloader& source);

  // True once the display has dispatched "complete".
  bool complete() const { return complete_; }
  // Called once, after "complete" and after the display left the stage.
  std::vector<std::function<void()>> onComplete;

 private:
  void displayComplete();

  PreloaderDisplay* display_ = nullptr;
  std::unique_ptr<PreloaderDisplay> owned_;  // while the display is off the stage
  bool complete_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace openfl
