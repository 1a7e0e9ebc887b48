#include "tovrel/Controls.h"

namespace tovrel {

// NOTE: the device switch and aiming land here with the input managers.
void Controls::update() {}

}  // namespace tovrel
