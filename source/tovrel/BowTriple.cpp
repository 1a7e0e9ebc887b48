#include "tovrel/BowTriple.h"

#include "AssetPaths.h"

namespace tovrel {
namespace {

// Each arrow's turn from the bow's angle, degrees, in firing order.
constexpr double FAN[] = {0, 5, -5};

}  // namespace

BowTriple::BowTriple(double maxPower, double chargeTime, double minPower, Team team, int ammo)
    : Bow(maxPower, chargeTime, minPower, team, ammo) {
  setUpPicture(AssetPaths::bow_arm_triple__png, 0.7, "Bow Triple");
}

void BowTriple::setPosition(double nx, double ny) { Bow::setPosition(nx - 10, ny - 5); }

void BowTriple::release() {
  if (readyToShoot()) {
    bool shot = false;
    for (const double turn : FAN) {
      if (!fireArrow(angle + turn)) break;
      shot = true;
    }
    if (shot) finishVolley();
  }
  Bow::release();
}

}  // namespace tovrel
