#include "tovrel/BowShotgun.h"

#include "AssetPaths.h"
#include "tovrel/Tools.h"

namespace tovrel {
namespace {

constexpr int ARROWS = 10;
// Largest turn of one arrow from the bow's angle, whole degrees either way.
constexpr int SPREAD = 10;

}  // namespace

BowShotgun::BowShotgun(double maxPower, double chargeTime, double minPower, Team team, int ammo)
    : Bow(maxPower, chargeTime, minPower, team, ammo) {
  setUpPicture(AssetPaths::bow_arm_shotgun__png, 0.8, "Shotbow");
}

void BowShotgun::setPosition(double nx, double ny) { Bow::setPosition(nx - 10, ny - 5); }

void BowShotgun::release() {
  if (readyToShoot()) {
    int fired = 0;
    while (fired < ARROWS && fireArrow(angle + Tools::myRandom(-SPREAD, SPREAD))) ++fired;
    if (fired > 0) finishVolley();
  }
  Bow::release();
}

}  // namespace tovrel
