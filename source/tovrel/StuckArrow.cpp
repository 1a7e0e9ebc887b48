#include "tovrel/StuckArrow.h"

#include "AssetPaths.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObjectStore.h"
#include "flixel/FlxState.h"
#include "lime/Log.h"

namespace tovrel {
namespace {

constexpr const char* SOURCE = "source/tovrel/StuckArrow";

}  // namespace

StuckArrow::StuckArrow(flixel::FlxObject* parent, double x, double y, double angle)
    : flixel::FlxSprite(x, y, AssetPaths::arrow__png) {
  this->angle = angle;
  if (parent == nullptr) {
    lime::trace(SOURCE, __LINE__, "A stuck arrow was made with no character; it goes at its first update.");
    return;
  }
  // A character freed before this arrow would leave it following freed memory.
  if (!flixel::FlxObjectStore::mayHold(*this, *parent)) {
    lime::trace(SOURCE, __LINE__, "A stuck arrow outlives its character's screen; it goes at its first update.");
    return;
  }
  this->parent = parent;
  offsetX = x - parent->x;
  offsetY = y - parent->y;
}

void StuckArrow::update(double elapsed) {
  flixel::FlxSprite::update(elapsed);
  if (parent == nullptr || !parent->alive || parent->destroyed) {
    kill();
    if (flixel::FlxG::state != nullptr) flixel::FlxG::state->remove(this);
    // Destroyed only: the memory stays with the store, so returning from here is safe.
    destroy();
    return;
  }
  setPosition(parent->x + offsetX, parent->y + offsetY);
}

}  // namespace tovrel
