#pragma once

#include "tovrel/Fire.h"

namespace tovrel {

// The campfire: a 16x16 picture whose smoke (10 s puffs, one every 0.1 s) and flames
// (one every 0.04 s) rise from its centre, 8 pixels right of and below its position.
class Campfire : public Fire {
 public:
  // The fire's top-left corner at (x, y), world pixels.
  Campfire(double x, double y);
};

}  // namespace tovrel
