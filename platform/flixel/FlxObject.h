#pragma once
#include "flixel/FlxBasic.h"
#include "flixel/FlxDirectionFlags.h"
#include "flixel/FlxPoint.h"
#include "flixel/FlxRect.h"

namespace flixel {

class FlxCamera;

// An engine object with a position, a size (its hitbox) and motion. Positions and
// sizes are in world pixels, velocities in pixels per second, accelerations and drag
// in pixels per second squared, angles in degrees clockwise.
class FlxObject : public FlxBasic {
 public:
  static constexpr int NONE = FlxDirectionFlags::NONE;
  static constexpr int LEFT = FlxDirectionFlags::LEFT;
  static constexpr int RIGHT = FlxDirectionFlags::RIGHT;
  static constexpr int UP = FlxDirectionFlags::UP;
  static constexpr int DOWN = FlxDirectionFlags::DOWN;
  static constexpr int CEILING = FlxDirectionFlags::CEILING;
  static constexpr int FLOOR = FlxDirectionFlags::FLOOR;
  static constexpr int WALL = FlxDirectionFlags::WALL;
  static constexpr int ANY = FlxDirectionFlags::ANY;

  explicit FlxObject(double x = 0, double y = 0, double width = 0, double height = 0);

  bool isObject() const override { return true; }

  // One step: `last` takes the position, then (when `moves`) the motion is integrated
  // over `elapsed` seconds, then `touching` moves to `wasTouching` and is cleared.
  void update(double elapsed) override;

  virtual void setPosition(double nx, double ny);
  // Revives the object at (nx, ny) at rest: `last` there too, velocity zero, no contacts.
  virtual void reset(double nx, double ny);
  void setSize(double w, double h);

  FlxPoint getMidpoint() const;
  // Position in the camera's unzoomed view: position - camera scroll * scrollFactor.
  // `camera` null means FlxG::camera.
  FlxPoint getScreenPosition(const FlxCamera* camera = nullptr) const;
  // True when the hitbox and the other object's hitbox overlap (world rectangles,
  // edges touching do not count). A group overlaps when any existing member does.
  bool overlaps(const FlxBasic* other) const;
  bool overlapsPoint(const FlxPoint& point) const;
  // True when the hitbox is inside the camera's visible (zoomed) view.
  virtual bool isOnScreen(const FlxCamera* camera = nullptr) const;

  bool solid() const { return allowCollisions != FlxDirectionFlags::NONE; }
  void setSolid(bool value) { allowCollisions = value ? FlxDirectionFlags::ANY : FlxDirectionFlags::NONE; }
  // True when `touching` has any of the sides in `direction`.
  bool isTouching(int direction) const { return (touching & direction) != 0; }
  // True when a side in `direction` touches this step but did not last step.
  bool justTouched(int direction) const { return isTouching(direction) && (wasTouching & direction) == 0; }
  FlxRect hitbox() const { return {x, y, width, height}; }

  // Collision: pushes the two objects apart along x, then along y, from their
  // movement since `last`, for FlxG::overlap's process callback. An immovable object
  // stays put; a movable one takes the other's velocity on the axis that hit, less
  // its own times `elasticity`, so hitting a wall or floor zeroes it. The sides that
  // met are added to `touching`. A tile map stands for its solid tiles. Returns true
  // when either axis separated anything.
  static bool separate(FlxObject* object1, FlxObject* object2);
  static bool separateX(FlxObject* object1, FlxObject* object2);
  static bool separateY(FlxObject* object1, FlxObject* object2);
  // How far object1 has moved into object2 along the axis this step, in pixels
  // (positive: object1 came from the left / from above), or 0 when their movement
  // hulls do not meet, they moved alike, a side's allowCollisions forbids it, or the
  // overlap exceeds both movements plus SEPARATE_BIAS (with `checkMaxOverlap`). Sets
  // the sides that met in `touching`.
  static double computeOverlapX(FlxObject* object1, FlxObject* object2, bool checkMaxOverlap = true);
  static double computeOverlapY(FlxObject* object1, FlxObject* object2, bool checkMaxOverlap = true);
  // Pixels of overlap beyond one step's movement that separation still resolves.
  static inline double SEPARATE_BIAS = 4;

  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  FlxPoint last;

  FlxPoint velocity;
  FlxPoint acceleration;
  FlxPoint drag;
  FlxPoint maxVelocity{10000, 10000};
  double angle = 0;
  double angularVelocity = 0;
  double angularAcceleration = 0;
  double angularDrag = 0;
  double maxAngular = 10000;
  bool moves = true;

  bool immovable = false;
  int allowCollisions = FlxDirectionFlags::ANY;
  int touching = FlxDirectionFlags::NONE;
  int wasTouching = FlxDirectionFlags::NONE;
  double elasticity = 0;
  double mass = 1;

  FlxPoint scrollFactor{1, 1};
  double health = 1;

 protected:
  void updateMotion(double elapsed);
};

// One axis of motion over `elapsed` seconds: acceleration when it is not zero,
// otherwise drag towards zero (never past it), then the result clamped to
// +-`max` (no clamp when `max` is zero). Returns the new velocity.
double computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed);

}  // namespace flixel
