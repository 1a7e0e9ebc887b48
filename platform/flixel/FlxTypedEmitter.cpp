/*
 * Holds the emitter helpers that do not depend on the particle type, which keeps the window, stage
 * and log includes out of the template's own header.
 */
#include "flixel/FlxTypedEmitter.h"

#include "flixel/FlxGame.h"
#include "flixel/FlxGraphic.h"
#include "lime/Log.h"
#include "lime/Window.h"
#include "openfl/Stage.h"

namespace flixel {

FlxGraphic* particleGraphic(const std::string& path) {
  if (FlxGraphic* picture = FlxG::bitmap.fromAssetKey(path)) return picture;
  lime::trace("flixel/FlxTypedEmitter", __LINE__,
              "Cannot load particle image \"" + path + "\"; showing a placeholder.");
  return FlxG::bitmap.placeholder(16, 16);
}

void prepareParticleTexture(FlxGraphic* picture) {
  if (picture == nullptr || FlxG::game == nullptr) return;
  const openfl::Stage* stage = FlxG::game->stage();
  // The texture is requested for this window's renderer, so without a window there is nothing to
  // prepare.
  if (stage != nullptr && stage->window() != nullptr) picture->texture(stage->window()->renderer());
}

}  // namespace flixel
