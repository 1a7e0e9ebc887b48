#pragma once

#include "flixel/FlxParticle.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTypedEmitter.h"

// The title screen, the game's first screen and the one every way back leads to: arrow
// particles spinning over the whole window, the title picture, "Start Game" (to the level
// select) and "Instructions" (to the help screen), and the title music.
class MenuState : public flixel::FlxState {
 public:
  MenuState() = default;

  // The emitter, then the picture, buttons and navigation, then the music.
  void create() override;
  // 100 hidden arrow particles launched one every 0.1 s from anywhere in the window,
  // each spinning at its own 50..400 degrees per second.
  void createEmitter();
  // The title picture at (150, 50); the two buttons stacked at (650, 380) and
  // (650, 420); a menu navigation over them with no back action.
  void createUI();
  // Unless music is playing: the music slot plays "assets/sounds/menu.mp3" looped at
  // volume 1 from its start.
  void startMusic();
  // "Start Game": to the level select, the music left alone.
  void startGame();
  // "Instructions": to the help screen, the music left alone.
  void showHelp();

  // The arrow particles (owned by this screen).
  flixel::FlxTypedEmitter<flixel::FlxParticle>* emitter = nullptr;
};
