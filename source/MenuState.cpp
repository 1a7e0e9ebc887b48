/*
 * Assembles the title screen from back to front: particles first, then the picture and buttons
 * that draw over them. Music comes last and depends on what the previous screen left running. The
 * two buttons only hand the engine a factory for the next screen.
 */
#include "MenuState.h"

#include <memory>

#include "AssetPaths.h"
#include "HelpState.h"
#include "LevelSelect.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSound.h"
#include "flixel/FlxSprite.h"
#include "ui/MenuNav.h"
#include "ui/PixelButton.h"

namespace {
constexpr int PARTICLES = 100;
constexpr double EMIT_INTERVAL = 0.1;  // seconds
}  // namespace

void MenuState::create() {
  createEmitter();
  createUI();
  startMusic();
}

void MenuState::createEmitter() {
  emitter = make<flixel::FlxTypedEmitter<flixel::FlxParticle>>(0, 0);
  emitter->setSize(flixel::FlxG::width, flixel::FlxG::height);
  emitter->angularVelocity.set(50, 400);
  // Loaded and prepared once, outside the loop, so the particles share one picture.
  flixel::FlxGraphic* picture = flixel::particleGraphic(AssetPaths::arrow__png);
  flixel::prepareParticleTexture(picture);
  for (int i = 0; i < PARTICLES; ++i) {
    auto* particle = make<flixel::FlxParticle>();
    particle->loadGraphic(picture);
    // A particle that does not exist is neither updated nor drawn until the emitter launches it.
    particle->exists = false;
    emitter->add(particle);
  }
  // False asks for a steady stream instead of one burst; 100 particles at 0.1 s apart take about
  // 10 seconds to go out once.
  emitter->start(false, EMIT_INTERVAL);
  add(emitter);
}

void MenuState::createUI() {
  add(make<flixel::FlxSprite>(150, 50, AssetPaths::title__png));
  auto* startButton = make<ui::PixelButton>(650, 380, "Start Game", [this] { startGame(); });
  auto* helpButton = make<ui::PixelButton>(650, 420, "Instructions", [this] { showHelp(); });
  add(startButton);
  add(helpButton);
  add(make<ui::MenuNav>(std::vector<ui::PixelButton*>{startButton, helpButton}, nullptr));
}

void MenuState::startMusic() {
  flixel::FlxSound* music = flixel::FlxG::sound.music;
  // Coming back from the help screen ends here and the tune plays on; a stopped sound falls
  // through and is loaded afresh.
  if (music != nullptr && music->playing()) return;
  music = flixel::FlxG::sound.recycleMusic();
  music->load(AssetPaths::menu__mp3, true);
  music->setVolume(1.0);
  music->play(true);
}

void MenuState::startGame() {
  flixel::FlxG::switchState([] { return std::make_unique<LevelSelect>(); });
}

void MenuState::showHelp() {
  flixel::FlxG::switchState([] { return std::make_unique<HelpState>(); });
}
