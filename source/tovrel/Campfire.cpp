/*
 * Hands a fixed set of numbers to the shared Fire base; both emitter offsets are half the 16-pixel
 * frame, and smoke gets no sideways acceleration.
 */
#include "tovrel/Campfire.h"

#include "AssetPaths.h"

namespace tovrel {

Campfire::Campfire(double x, double y)
    : Fire(x, y,
           {.image = AssetPaths::campfire__png,
            .frameWidth = 16,
            .frameHeight = 16,
            .emitterX = 8,
            .emitterY = 8,
            .smokeAccelerationX = 0,
            .smokeLifespan = 10,
            .smokeInterval = 0.1,
            .flameInterval = 0.04}) {}

}  // namespace tovrel
