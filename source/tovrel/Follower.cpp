#include "tovrel/Follower.h"

#include "AssetPaths.h"
#include "lime/Log.h"
#include "tovrel/Character.h"

namespace tovrel {
namespace {

// Share of the remaining way covered per step, and the height above the parent's top.
constexpr double EASING_STEPS = 16;
constexpr double HOVER_HEIGHT = 16;

}  // namespace

Follower::Follower(double x, double y, Character* parent) : flixel::FlxSprite(x, y + HOVER_HEIGHT), parent(parent) {
  loadGraphic(AssetPaths::birbfly__png, true, 16, 16);
  animation.add("idle", {0, 1, 2, 3, 4, 5}, 5, true);
  animation.play("idle");
  visible = true;
  if (parent == nullptr) {
    lime::trace("source/tovrel/Follower", __LINE__, "A follower bird was made with no parent; it stays put.");
  }
}

void Follower::setVisible(bool shown) { visible = shown; }

void Follower::update(double elapsed) {
  if (parent != nullptr) {
    faceParent(parent->x);
    setPosition(x - (x - parent->x) / EASING_STEPS, y - (y - (parent->y - HOVER_HEIGHT)) / EASING_STEPS);
  }
  flixel::FlxSprite::update(elapsed);
}

// The picture faces left; a negative x scale faces right. Level with the parent, the
// facing stays.
void Follower::faceParent(double parentX) {
  if (x < parentX && scale.x > 0) scale.x = -scale.x;
  if (x > parentX && scale.x < 0) scale.x = -scale.x;
}

}  // namespace tovrel
