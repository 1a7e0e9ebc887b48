#include "tovrel/ArrowUi.h"

namespace tovrel {

void ArrowUi::setBow(int index) { currentBow = index; }

}  // namespace tovrel
