#pragma once
#include "tovrel/Bow.h"

namespace tovrel {

// One arrow at the bow's angle - 5 degrees. "Bowtomatic", 0.3 scale,
// "assets/images/bow_arm_automatic.png". While drawn it fires by itself: the first
// update after the charge reaches maxPower releases (a full-power arrow) and, with
// ammunition left, starts drawing again in the same update.
class BowAutomatic : public Bow {
 public:
  BowAutomatic(double maxPower, double chargeTime, double minPower, Team team, int ammo);

  // At full charge: release(), then charging again when ammo > 0; then the base update.
  void update(double elapsed) override;
  // The bow's top-left corner 10 pixels left of and 5 above (x, y).
  void setPosition(double x = 0, double y = 0) override;
  // Above minPower: one arrow at angle - 5, the release sound, one volley spent; then
  // the base reset.
  void release() override;
};

}  // namespace tovrel
