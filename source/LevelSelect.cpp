/*
 * Builds a menu whose buttons and navigation act through the same methods, each ending in a screen
 * switch. The three level buttons funnel into one static helper that differs only by the number
 * passed.
 */
#include "LevelSelect.h"

#include <memory>
#include <vector>

#include "AssetPaths.h"
#include "MenuState.h"
#include "PlayState.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSound.h"
#include "ui/MenuNav.h"

void LevelSelect::create() {
  backgroundImage = make<flixel::FlxSprite>(0, 0, AssetPaths::level__png);
  add(backgroundImage);
  level1Button = make<ui::PixelButton>(370, 270, "Enter", [this] { launchLevel1(); });
  level2Button = make<ui::PixelButton>(130, 510, "Enter", [this] { launchLevel2(); });
  level3Button = make<ui::PixelButton>(600, 510, "Enter", [this] { launchLevel3(); });
  backButton = make<ui::PixelButton>(370, 550, "Back", [this] { backMenu(); });
  for (ui::PixelButton* button : {level1Button, level2Button, level3Button, backButton}) add(button);
  // Backing out through the navigation calls the same method as the "Back" button, so the two
  // cannot drift apart.
  add(make<ui::MenuNav>(std::vector<ui::PixelButton*>{level1Button, level2Button, level3Button, backButton},
                        [this] { backMenu(); }));
}

void LevelSelect::launchLevel1() { launchLevel(1); }
void LevelSelect::launchLevel2() { launchLevel(2); }
void LevelSelect::launchLevel3() { launchLevel(3); }

void LevelSelect::launchLevel(int level) {
  if (flixel::FlxSound* music = flixel::FlxG::sound.music) music->stop();
  // The number is captured by value because the engine calls the factory later, after this method
  // has returned.
  flixel::FlxG::switchState([level] { return std::make_unique<PlayState>(level); });
}

void LevelSelect::backMenu() {
  flixel::FlxG::switchState([] { return std::make_unique<MenuState>(); });
}
