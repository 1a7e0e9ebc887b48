/*
 * Connects loading to the display and the display to the onComplete callbacks. Ownership of the
 * display moves from owned_ to Lib::current and back, while display_ keeps pointing at it
 * throughout. Callbacks left in other objects share alive_, so they do nothing once this preloader
 * is gone.
 */
#include "openfl/Preloader.h"

#include "lime/Preloader.h"
#include "openfl/Lib.h"
#include "openfl/MovieClip.h"

namespace openfl {

Preloader::Preloader(std::unique_ptr<PreloaderDisplay> display)
    : owned_(display ? std::move(display) : std::make_unique<PreloaderDisplay>()) {
  display_ = owned_.get();
  display_->addEventListener(Event::COMPLETE, [this, alive = alive_](Event&) {
    if (*alive) displayComplete();
  });
  // With no root clip the display stays in owned_ and still receives progress.
  if (Lib::current) Lib::current->addChild(owned_.release());
}

Preloader::~Preloader() { *alive_ = false; }

void Preloader::setPreloader(lime::Preloader& source) {
  source.onProgress.push_back([this, alive = alive_](int loaded, int total) {
    if (*alive) display_->update(loaded, total);
  });
  source.onComplete.push_back([this, alive = alive_] {
    if (*alive) display_->start();
  });
}

void Preloader::displayComplete() {
  // A second "complete" from the display is ignored, so onComplete runs once.
  if (complete_) return;
  complete_ = true;
  // Kept rather than freed: the display is still running the code that dispatched.
  if (DisplayObjectContainer* parent = display_->parent())
    owned_.reset(static_cast<PreloaderDisplay*>(parent->removeChild(display_).release()));
  const std::shared_ptr<bool> alive = alive_;
  for (std::size_t i = 0; *alive && i < onComplete.size(); ++i) {
    const auto listener = onComplete[i];  // a listener may destroy this preloader
    listener();
  }
}

}  // namespace openfl
