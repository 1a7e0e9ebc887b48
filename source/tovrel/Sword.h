#pragma once
#include <string>
#include <string_view>

#include "tovrel/Arm.h"

namespace tovrel {

// The sword enemy's arm: "assets/images/sword_arm.png", named "Sword". It spins by
// `spinSpeed` degrees each step while `spinDir` is "right" or "left"; any other value
// leaves the angle where it is (nothing turns it back upright).
class Sword : public Arm {
 public:
  // Top-left of the sword relative to the position its bearer gives, pixels.
  static constexpr double OFFSET_X = 5;
  static constexpr double OFFSET_Y = -8;

  Sword();

  // Stores the direction ("right", "left" or "none") and the degrees per step.
  void setSpinDir(std::string_view dir, double speed);
  // The arm's update, then one step of spin.
  void update(double elapsed) override;
  // The sword's top-left at (x + 5, y - 8).
  void setPosition(double x = 0, double y = 0) override;

  std::string spinDir = "none";
  // Degrees added to the angle each step while spinning (clockwise when positive).
  double spinSpeed = 0;
};

}  // namespace tovrel
