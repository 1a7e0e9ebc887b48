#include "tovrel/Cloud.h"

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "tovrel/Tools.h"

namespace tovrel {

Cloud::Cloud(double x, double y) : FlxSprite(x, y, "assets/images/cloud.png") {
  velocity.x = Tools::myRandom(5, 20);
  scale.x = Tools::myRandom(5, 20) / 10.0;
  const int cameraHeight = flixel::FlxG::camera != nullptr ? flixel::FlxG::camera->height : flixel::FlxG::height;
  offset.y = Tools::myRandom(0, cameraHeight);
}

void Cloud::update(double elapsed) {
  FlxSprite::update(elapsed);
  const double cameraY = flixel::FlxG::camera != nullptr ? flixel::FlxG::camera->y : 0;
  setPosition(x, cameraY + HEIGHT_BELOW_CAMERA);
  const flixel::FlxRect& bounds = flixel::FlxG::worldBounds;
  if (x <= bounds.x + bounds.width) return;
  // Leaving: the slot stays empty so the other members keep their places; this must
  // be the last thing the update does.
  kill();
  if (flixel::FlxG::state != nullptr) flixel::FlxG::state->remove(this);
  destroy();
}

}  // namespace tovrel
