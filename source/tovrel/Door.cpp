/*
 * Lets pushes turn the door: hitDoor() sets a speed, and update() adds it to the angle, shrinks it
 * and derives the drawn width from the new angle.
 */
#include "tovrel/Door.h"

#include <cmath>
#include <sstream>

#include "lime/Log.h"

namespace tovrel {
namespace {

constexpr const char* SOURCE = "source/tovrel/Door";
constexpr int HEIGHT_LOG_LINE = 24;

}  // namespace

Door::Door(double x, double y, double height) : FlxSprite(x, y, "assets/images/door.png") {
  origin.set(0, 0);
  scale.x = REST_SCALE;
  const double pictureHeight = frameHeight;
  if (std::isfinite(height) && height > 0 && pictureHeight > 0) {
    scale.y = height / pictureHeight;
  } else {
    scale.y = 0;
    std::ostringstream message;
    message << "Door at " << x << "," << y << " has height " << height << " and picture height " << frameHeight
            << "; it is not drawn";
    lime::trace(SOURCE, HEIGHT_LOG_LINE, message.str());
  }
  immovable = true;
}

void Door::hitDoor(double speed) {
  if (scale.x > -PUSH_WINDOW && scale.x < PUSH_WINDOW) doorSpeed = speed / 1000;
}

void Door::update(double elapsed) {
  FlxSprite::update(elapsed);
  // Adding before decaying makes a lone push turn the door by 51 times its starting speed in
  // total: 200 pixels per second gives 0.2, hence about 10.2 radians.
  doorPosition += doorSpeed;
  doorSpeed /= SPEED_DECAY;
  scale.x = std::sin(doorPosition) + REST_SCALE;
}

}  // namespace tovrel
