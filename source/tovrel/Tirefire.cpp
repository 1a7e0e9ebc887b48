/*
 * Hands a fixed set of picture, emitter and timing values to Fire, which does the burning; no
 * behaviour is added here.
 */
#include "tovrel/Tirefire.h"

#include "AssetPaths.h"

namespace tovrel {

Tirefire::Tirefire(double x, double y)
    : Fire(x, y,
           {.image = AssetPaths::tirefire__png,
            .frameWidth = 64,
            .frameHeight = 32,
            .emitterX = 32,
            .emitterY = 22,
            .smokeAccelerationX = 3,
            .smokeLifespan = 15,
            .smokeInterval = 0.05,
            .flameInterval = 0.03}) {}

}  // namespace tovrel
