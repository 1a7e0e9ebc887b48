#pragma once

#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "ui/PixelButton.h"

// The screen between the title and play: the level picture with an "Enter" button for
// each of the three levels and a "Back" button. A level stops the music and starts the
// play screen; "Back" returns to the title with the music playing on.
class LevelSelect : public flixel::FlxState {
 public:
  LevelSelect() = default;

  // The picture, the four buttons (level 1 top centre, 2 lower left, 3 lower right,
  // "Back" bottom centre) and a menu navigation over them whose back input is backMenu.
  void create() override;

  // Stop the music (when there is one) and switch to the play screen of level 1, 2, 3.
  void launchLevel1();
  void launchLevel2();
  void launchLevel3();
  // Back to the title screen; the music is left alone.
  void backMenu();

  // Members of this screen, which owns them.
  ui::PixelButton* backButton = nullptr;
  flixel::FlxSprite* backgroundImage = nullptr;
  ui::PixelButton* level1Button = nullptr;
  ui::PixelButton* level2Button = nullptr;
  ui::PixelButton* level3Button = nullptr;

 private:
  static void launchLevel(int level);
};
