/*
 * Turns loading counts into a share from 0 to 1 and draws it as a bar centred on the logical
 * screen; start() fills the bar and dispatches COMPLETE.
 */
#include "flixel/system/FlxPreloader.h"

#include <algorithm>

#include "lime/Renderer.h"
#include "openfl/Event.h"

namespace flixel {

namespace {

constexpr float BAR_WIDTH = 300;
constexpr float BAR_HEIGHT = 12;
constexpr std::uint32_t FRAME_COLOUR = 0xFF5A6B7C;
constexpr std::uint32_t FILL_COLOUR = 0xFFE8C15A;

}  // namespace

void FlxPreloader::update(int loaded, int total) {
  // A total of zero or less counts as fully loaded, which also avoids a division by zero. 3 of 4
  // gives 0.75, a fill 225 wide.
  percent_ = total > 0 ? std::clamp(static_cast<double>(loaded) / total, 0.0, 1.0) : 1.0;
}

void FlxPreloader::start() {
  percent_ = 1;
  openfl::Event complete(openfl::Event::COMPLETE);
  dispatchEvent(complete);
}

void FlxPreloader::render(lime::Renderer& renderer) {
  const float x = (static_cast<float>(renderer.logicalWidth()) - BAR_WIDTH) / 2;
  const float y = (static_cast<float>(renderer.logicalHeight()) - BAR_HEIGHT) / 2;
  renderer.fillRect({x - 2, y - 2, BAR_WIDTH + 4, BAR_HEIGHT + 4}, FRAME_COLOUR);
  renderer.fillRect({x, y, BAR_WIDTH, BAR_HEIGHT}, 0xFF000000);
  renderer.fillRect({x, y, BAR_WIDTH * static_cast<float>(percent_), BAR_HEIGHT}, FILL_COLOUR);
}

}  // namespace flixel
