// Separation of overlapping objects, the collision half of FlxG::overlap.
#include <algorithm>
#include <cmath>
#include <limits>

#include "flixel/FlxObject.h"
#include "flixel/FlxTilemap.h"

namespace flixel {
namespace {

// A mass of zero or less counts as 1, which keeps the divisions in exchange() defined.
double safeMass(const FlxObject* object) { return object->mass > 0 ? object->mass : 1; }

// Both objects move: each goes half the overlap back and they trade momentum.
void exchange(FlxObject* o1, FlxObject* o2, double& p1, double& p2, double& v1, double& v2, double overlap) {
  const double a = v1;
  const double b = v2;
  p1 -= overlap * 0.5;
  p2 += overlap * 0.5;
  // Each object gets the speed that carries the other's kinetic energy, in the other's direction.
  // With equal masses and velocities 100 and -50, n1 is -50, n2 is 100 and the average 25:
  // elasticity 0 leaves both at 25, elasticity 1 swaps the velocities.
  double n1 = std::sqrt(b * b * safeMass(o2) / safeMass(o1)) * (b > 0 ? 1 : -1);
  double n2 = std::sqrt(a * a * safeMass(o1) / safeMass(o2)) * (a > 0 ? 1 : -1);
  const double average = (n1 + n2) * 0.5;
  n1 -= average;
  n2 -= average;
  v1 = average + n1 * o1->elasticity;
  v2 = average + n2 * o2->elasticity;
}

// The overlap along one axis: `p` positions, `l` last positions, `s` sizes on that
// axis; `q`/`t` the other axis' position and size used for the hulls.
struct Axis {
  double p1, l1, s1, q1, t1;
  double p2, l2, s2, q2, t2;
};

double axisOverlap(const Axis& a, int sides1, int sides2, int low, int high, int& touch1, int& touch2,
                   bool checkMaxOverlap) {
  const double d1 = a.p1 - a.l1;
  const double d2 = a.p2 - a.l2;
  // Without relative movement there is no side to push towards, so two resting objects that
  // overlap stay as they are.
  if (d1 == d2) return 0;
  // Each hull spans the object's place before and after the step: it starts at the smaller
  // position and is longer by the distance moved. Edges that merely touch do not meet.
  const bool meet = a.p1 - std::max(d1, 0.0) < a.p2 - std::max(d2, 0.0) + a.s2 + std::abs(d2) &&
                    a.p2 - std::max(d2, 0.0) < a.p1 - std::max(d1, 0.0) + a.s1 + std::abs(d1) &&
                    a.q1 < a.q2 + a.t2 && a.q2 < a.q1 + a.t1;
  if (!meet) return 0;
  // With movements of 5 and 0 and a bias of 4, an overlap of 9 is still resolved but one of 10 is
  // ignored.
  const double most = checkMaxOverlap ? std::abs(d1) + std::abs(d2) + FlxObject::SEPARATE_BIAS
                                      : std::numeric_limits<double>::infinity();
  // Object 1 gained on object 2 in the positive direction, so its high side met the low side of
  // the other. Position 12 with size 10 against position 20 overlaps by 2. Both sides must allow
  // collisions, and the touch flags change only once every test has passed.
  if (d1 > d2) {
    const double overlap = a.p1 + a.s1 - a.p2;
    if (overlap <= 0 || overlap > most || !(sides1 & high) || !(sides2 & low)) return 0;
    touch1 |= high;
    touch2 |= low;
    return overlap;
  }
  // The mirrored case gives a negative overlap: 18 against an object at 0 with size 20 yields -2,
  // and subtracting that puts object 1 at 20.
  const double overlap = a.p1 - a.s2 - a.p2;
  if (overlap >= 0 || -overlap > most || !(sides1 & low) || !(sides2 & high)) return 0;
  touch1 |= low;
  touch2 |= high;
  return overlap;
}

// When either object is a tile map, whether its tiles separated (1 or 0); -1 when neither is.
int viaTilemap(FlxObject* o1, FlxObject* o2, bool (*pass)(FlxObject*, FlxObject*)) {
  auto* map1 = dynamic_cast<FlxTilemap*>(o1);
  auto* map2 = dynamic_cast<FlxTilemap*>(o2);
  if (map1 != nullptr && map2 != nullptr) return 0;
  if (map1 != nullptr) return map1->overlapsWithCallback(o2, pass) ? 1 : 0;
  if (map2 != nullptr) return map2->overlapsWithCallback(o1, pass, true) ? 1 : 0;
  return -1;
}

}  // namespace

double FlxObject::computeOverlapX(FlxObject* o1, FlxObject* o2, bool checkMaxOverlap) {
  // The X pass takes the y positions from before the step, so a box that sinks into a floor during
  // this step is not pushed sideways by it.
  const Axis a{o1->x, o1->last.x, o1->width, o1->last.y, o1->height,
               o2->x, o2->last.x, o2->width, o2->last.y, o2->height};
  return axisOverlap(a, o1->allowCollisions, o2->allowCollisions, LEFT, RIGHT, o1->touching, o2->touching,
                     checkMaxOverlap);
}

double FlxObject::computeOverlapY(FlxObject* o1, FlxObject* o2, bool checkMaxOverlap) {
  // The Y pass uses the current x, which separateX() has already corrected when called through
  // separate().
  const Axis a{o1->y, o1->last.y, o1->height, o1->x, o1->width, o2->y, o2->last.y, o2->height, o2->x, o2->width};
  return axisOverlap(a, o1->allowCollisions, o2->allowCollisions, UP, DOWN, o1->touching, o2->touching,
                     checkMaxOverlap);
}

bool FlxObject::separate(FlxObject* object1, FlxObject* object2) {
  // Both results are stored first because `||` on the calls themselves would skip the Y pass
  // whenever X separated.
  const bool x = separateX(object1, object2);
  const bool y = separateY(object1, object2);
  return x || y;
}

bool FlxObject::separateX(FlxObject* o1, FlxObject* o2) {
  if (o1 == nullptr || o2 == nullptr || o1 == o2) return false;
  // Comes before the tests on whole objects, since a map's own rectangle would otherwise collide
  // as one solid block.
  if (const int tiles = viaTilemap(o1, o2, separateX); tiles >= 0) return tiles == 1;
  if (o1->immovable && o2->immovable) return false;
  const double overlap = computeOverlapX(o1, o2);
  if (overlap == 0) return false;
  const double v1 = o1->velocity.x;
  const double v2 = o2->velocity.x;
  if (!o1->immovable && !o2->immovable) {
    exchange(o1, o2, o1->x, o2->x, o1->velocity.x, o2->velocity.x, overlap);
  } else if (!o1->immovable) {
    o1->x -= overlap;
    // Against a still wall, velocity 100 becomes -50 at elasticity 0.5 and 0 at elasticity 0.
    o1->velocity.x = v2 - v1 * o1->elasticity;
  } else {
    o2->x += overlap;
    o2->velocity.x = v1 - v2 * o2->elasticity;
  }
  return true;
}

bool FlxObject::separateY(FlxObject* o1, FlxObject* o2) {
  if (o1 == nullptr || o2 == nullptr || o1 == o2) return false;
  if (const int tiles = viaTilemap(o1, o2, separateY); tiles >= 0) return tiles == 1;
  if (o1->immovable && o2->immovable) return false;
  // Taken before the correction below changes y, because the riding test needs the movement as it
  // was.
  const double d1 = o1->y - o1->last.y;
  const double d2 = o2->y - o2->last.y;
  const double overlap = computeOverlapY(o1, o2);
  if (overlap == 0) return false;
  const double v1 = o1->velocity.y;
  const double v2 = o2->velocity.y;
  if (!o1->immovable && !o2->immovable) {
    exchange(o1, o2, o1->y, o2->y, o1->velocity.y, o2->velocity.y, overlap);
  } else if (!o1->immovable) {
    o1->y -= overlap;
    o1->velocity.y = v2 - v1 * o1->elasticity;
    // Something that lands on a moving platform rides along with it.
    if (o2->active && o2->moves && d1 > d2) o1->x += o2->x - o2->last.x;
  } else {
    o2->y += overlap;
    o2->velocity.y = v1 - v2 * o2->elasticity;
    // Here object 2 is the rider: it moved down relative to object 1, so it came from above.
    if (o1->active && o1->moves && d1 < d2) o2->x += o1->x - o1->last.x;
  }
  return true;
}

}  // namespace flixel
