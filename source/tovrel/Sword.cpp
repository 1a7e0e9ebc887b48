#include "tovrel/Sword.h"

#include "AssetPaths.h"

namespace tovrel {

Sword::Sword() : Arm(AssetPaths::sword_arm__png) { name = "Sword"; }

void Sword::setSpinDir(std::string_view dir, double speed) {
  // Short names fit the string's own buffer, so this allocates nothing.
  spinDir.assign(dir);
  spinSpeed = speed;
}

void Sword::update(double elapsed) {
  Arm::update(elapsed);
  if (spinDir == "right" || spinDir == "left") angle += spinSpeed;
}

void Sword::setPosition(double nx, double ny) { Arm::setPosition(nx + OFFSET_X, ny + OFFSET_Y); }

}  // namespace tovrel
