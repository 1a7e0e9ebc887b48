/*
 * Shoots one arrow along the angle of the last draw and spends ammunition only if that arrow
 * really left, while the reset runs either way.
 */
#include "tovrel/BowBasic.h"

#include "AssetPaths.h"

namespace tovrel {

BowBasic::BowBasic(double maxPower, double chargeTime, double minPower, Team team, int ammo)
    : Bow(maxPower, chargeTime, minPower, team, ammo) {
  setUpPicture(AssetPaths::bow_arm__png, 0.65, "Bow");
}

void BowBasic::setPosition(double nx, double ny) { Bow::setPosition(nx - 10, ny - 5); }

void BowBasic::release() {
  if (readyToShoot() && fireArrow(angle)) finishVolley();
  Bow::release();
}

}  // namespace tovrel
