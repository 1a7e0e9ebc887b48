#pragma once
#include "tovrel/Bow.h"

namespace tovrel {

// One arrow along the bow's angle. "Bow", 0.65 scale, "assets/images/bow_arm.png".
// A release above minPower fires the volley from the rotation point with the bow's power
// and team, plays the release sound once and spends one volley; any release then resets
// the bow.
class BowBasic : public Bow {
 public:
  BowBasic(double maxPower, double chargeTime, double minPower, Team team, int ammo);

  // The bow's top-left corner 10 pixels left of and 5 above (x, y).
  void setPosition(double x = 0, double y = 0) override;
  void release() override;
};

}  // namespace tovrel
