#include "tovrel/BowAutomatic.h"

#include "AssetPaths.h"

namespace tovrel {
namespace {

// The arrow's turn from the bow's angle, degrees (counter-clockwise).
constexpr double TURN = -5;

}  // namespace

BowAutomatic::BowAutomatic(double maxPower, double chargeTime, double minPower, Team team, int ammo)
    : Bow(maxPower, chargeTime, minPower, team, ammo) {
  setUpPicture(AssetPaths::bow_arm_automatic__png, 0.3, "Bowtomatic");
}

void BowAutomatic::update(double elapsed) {
  // Power only reaches maxPower while drawing; the test of `charging` keeps a bow with
  // no usable maxPower (power 0 >= maxPower) from drawing by itself.
  if (charging && power >= maxPower) {
    release();
    if (ammo > 0) charging = true;
  }
  Bow::update(elapsed);
}

void BowAutomatic::setPosition(double nx, double ny) { Bow::setPosition(nx - 10, ny - 5); }

void BowAutomatic::release() {
  if (readyToShoot() && fireArrow(angle + TURN)) finishVolley();
  Bow::release();
}

}  // namespace tovrel
