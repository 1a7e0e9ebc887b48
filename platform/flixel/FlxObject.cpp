/*
 * Integrates an object's motion and answers questions about its place: midpoint, screen position,
 * overlap and visibility. update() notes the old position in `last` before moving, and the
 * separation code later takes the difference as the step's movement. Contacts found after update()
 * therefore belong to the current step, with the previous ones kept in `wasTouching`.
 */
#include "flixel/FlxObject.h"

#include <algorithm>
#include <cmath>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"

namespace flixel {

double computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed) {
  if (acceleration != 0) {
    velocity += acceleration * elapsed;
  } else if (drag != 0) {
    // Drag of 300 over 0.1 s takes 30 off: 100, 70, 40, 10, then 0, since 10 lies within 30 of
    // zero and neither branch may cross it.
    const double d = drag * elapsed;
    if (velocity - d > 0) {
      velocity -= d;
    } else if (velocity + d < 0) {
      velocity += d;
    } else {
      velocity = 0;
    }
  }
  if (max != 0) velocity = std::clamp(velocity, -std::abs(max), std::abs(max));
  return velocity;
}

FlxObject::FlxObject(double x, double y, double width, double height) : x(x), y(y), width(width), height(height) {
  last.set(x, y);
}

void FlxObject::update(double elapsed) {
  last.set(x, y);
  if (moves) updateMotion(elapsed);
  wasTouching = touching;
  touching = FlxDirectionFlags::NONE;
}

// Midpoint rule: half the velocity change before the position moves, half after, so
// a constant acceleration gives the exact distance.
void FlxObject::updateMotion(double elapsed) {
  double half = 0.5 * (computeVelocity(angularVelocity, angularAcceleration, angularDrag, maxAngular, elapsed) -
                       angularVelocity);
  angularVelocity += half;
  angle += angularVelocity * elapsed;
  angularVelocity += half;

  // From rest with acceleration 100 over 1 s, half is 50: x moves 50 and the velocity ends at 100,
  // matching 0.5 * a * t * t.
  half = 0.5 * (computeVelocity(velocity.x, acceleration.x, drag.x, maxVelocity.x, elapsed) - velocity.x);
  velocity.x += half;
  x += velocity.x * elapsed;
  velocity.x += half;

  half = 0.5 * (computeVelocity(velocity.y, acceleration.y, drag.y, maxVelocity.y, elapsed) - velocity.y);
  velocity.y += half;
  y += velocity.y * elapsed;
  velocity.y += half;
}

void FlxObject::setPosition(double nx, double ny) {
  x = nx;
  y = ny;
}

void FlxObject::reset(double nx, double ny) {
  revive();
  touching = FlxDirectionFlags::NONE;
  wasTouching = FlxDirectionFlags::NONE;
  setPosition(nx, ny);
  // Keeps the jump from looking like one step's movement to the separation code.
  last.set(x, y);
  velocity.set(0, 0);
}

void FlxObject::setSize(double w, double h) {
  width = w;
  height = h;
}

FlxPoint FlxObject::getMidpoint() const { return {x + width * 0.5, y + height * 0.5}; }

FlxPoint FlxObject::getScreenPosition(const FlxCamera* camera) const {
  if (camera == nullptr) camera = FlxG::camera;
  if (camera == nullptr) return {x, y};
  // At x 100 and scroll 40, a factor of 0.5 gives 80; a factor of 0 pins the object to the screen.
  return {x - camera->scroll.x * scrollFactor.x, y - camera->scroll.y * scrollFactor.y};
}

bool FlxObject::overlaps(const FlxBasic* other) const {
  if (other == nullptr || other == this || !other->exists) return false;
  if (other->isGroup()) {
    // Recursion handles nested groups, and the check at the top skips null members, members that
    // do not exist and this object itself.
    for (int i = 0; i < other->memberCount(); ++i) {
      if (overlaps(other->memberAt(i))) return true;
    }
    return false;
  }
  if (!other->isObject()) return false;
  // The cast relies on isObject() being true only for FlxObject and its subclasses.
  return hitbox().overlaps(static_cast<const FlxObject*>(other)->hitbox());
}

bool FlxObject::overlapsPoint(const FlxPoint& point) const { return hitbox().containsPoint(point.x, point.y); }

bool FlxObject::isOnScreen(const FlxCamera* camera) const {
  if (camera == nullptr) camera = FlxG::camera;
  if (camera == nullptr) return false;
  const FlxPoint p = getScreenPosition(camera);
  return camera->containsViewRect({p.x, p.y, width, height});
}

}  // namespace flixel
