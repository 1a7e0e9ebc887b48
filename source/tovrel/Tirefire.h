#pragma once

#include "tovrel/Fire.h"

namespace tovrel {

// The burning tyre: a 64x32 picture whose smoke (15 s puffs, one every 0.05 s, so the
// pool takes each back after 5 s) and flames (one every 0.03 s) rise from 32 pixels
// right of and 22 below its position.
class Tirefire : public Fire {
 public:
  // The fire's top-left corner at (x, y), world pixels.
  Tirefire(double x, double y);
};

}  // namespace tovrel
