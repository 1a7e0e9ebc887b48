/*
 * Ignores progress and dispatches "complete" before start() returns.
 */
#include "openfl/PreloaderDisplay.h"

namespace openfl {

void PreloaderDisplay::update(int loaded, int total) {
  (void)loaded;
  (void)total;
}

void PreloaderDisplay::start() {
  Event complete(Event::COMPLETE);
  dispatchEvent(complete);
}

}  // namespace openfl
