/*
 * Builds a held item's sprite, swapping an empty path for the default picture, and passes updates
 * straight on.
 */
#include "tovrel/Arm.h"

#include "AssetPaths.h"

namespace tovrel {

Arm::Arm(const std::string& graphic)
    : flixel::FlxSprite(0, 0, graphic.empty() ? std::string(AssetPaths::sword_arm__png) : graphic) {}

void Arm::update(double elapsed) { flixel::FlxSprite::update(elapsed); }

}  // namespace tovrel
