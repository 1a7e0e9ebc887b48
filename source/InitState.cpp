/*
 * Sets up the engine once at start-up: window, first screen, stage quality, mouse cursor, sound
 * volume and control polling.
 */
#include "InitState.h"

#include <memory>

#include "MenuState.h"
#include "flixel/FlxG.h"
#include "openfl/Lib.h"
#include "openfl/MovieClip.h"
#include "openfl/Stage.h"
#include "tovrel/Controls.h"

InitState::InitState()
    : flixel::FlxGame(800, 600, [] { return std::make_unique<MenuState>(); }, 60, 60, true) {
  if (openfl::Lib::current != nullptr && openfl::Lib::current->stage() != nullptr) {
    openfl::Lib::current->stage()->quality = openfl::StageQuality::LOW;
  }
  flixel::FlxG::mouse.load("assets/images/cursor.png", 1.0, -7, -7);
  flixel::FlxG::sound.setVolume(1.0);
  // Hooked in ahead of each step's update, so screens read controls already refreshed for that
  // step.
  flixel::FlxG::signals.preUpdate.add(&tovrel::Controls::update);
}
