/*
 * Loops four 16x16 frames at 8 per second, one cycle every half second.
 */
#include "tovrel/Torch.h"

namespace tovrel {

Torch::Torch(double x, double y) : FlxSprite(x, y) {
  loadGraphic("assets/images/torch.png", true, 16, 16);
  animation.add("flame", {0, 1, 2, 3}, 8, true);
  animation.play("flame");
}

}  // namespace tovrel
