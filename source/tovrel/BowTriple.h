#pragma once
#include "tovrel/Bow.h"

namespace tovrel {

// Three arrows: the angle, the angle + 5, the angle - 5 degrees. "Bow Triple", 0.7 scale,
// "assets/images/bow_arm_triple.png".
// A release above minPower fires the volley from the rotation point with the bow's power
// and team, plays the release sound once and spends one volley; any release then resets
// the bow.
class BowTriple : public Bow {
 public:
  BowTriple(double maxPower, double chargeTime, double minPower, Team team, int ammo);

  // The bow's top-left corner 10 pixels left of and 5 above (x, y).
  void setPosition(double x = 0, double y = 0) override;
  void release() override;
};

}  // namespace tovrel
