/*
 * Shows the help screen: a picture, a gamepad text overlay and a way back to the menu. The overlay
 * is built once in create and then only shown or hidden as the input device changes.
 */
#include "HelpState.h"

#include <memory>
#include <vector>

#include "AssetPaths.h"
#include "MenuState.h"
#include "flixel/FlxBitmapText.h"
#include "flixel/FlxG.h"
#include "tovrel/Controls.h"
#include "ui/MenuNav.h"
#include "ui/PixelButton.h"
#include "ui/PixelText.h"

void HelpState::update(double elapsed) {
  FlxState::update(elapsed);
  // The pointer is checked because the overlay exists only once create has run.
  if (gamepadHelp != nullptr) gamepadHelp->visible = tovrel::Controls::usingGamepad;
}

void HelpState::create() {
  add(make<flixel::FlxSprite>(0, 0, AssetPaths::help__png));
  createGamepadHelp();
  auto* backButton = make<ui::PixelButton>(105, 15, "Back", [this] { backMenu(); });
  add(backButton);
  // The button and the navigation share backMenu, so both lead to the same place.
  add(make<ui::MenuNav>(std::vector<ui::PixelButton*>{backButton}, [this] { backMenu(); }));
}

void HelpState::createGamepadHelp() {
  gamepadHelp = make<flixel::FlxTypedGroup<flixel::FlxSprite>>();
  gamepadHelp->add(&make<flixel::FlxSprite>(20, 55)->makeGraphic(760, 370, PANEL_COLOR));
  for (std::size_t i = 0; i < LINES.size(); ++i) {
    // Rows are 40 pixels apart from y = 70, so the third (i = 2) sits at 150.
    flixel::FlxBitmapText* line = ui::PixelText::create(LINES[i], 33, 70 + 40 * static_cast<double>(i), 2);
    line->textColor = TEXT_COLOR;
    gamepadHelp->add(line);
  }
  gamepadHelp->add(&make<flixel::FlxSprite>(20, 435)->makeGraphic(285, 35, PANEL_COLOR));
  flixel::FlxBitmapText* bowLine = ui::PixelText::create(BOW_LINE, 33, 444, 2);
  bowLine->textColor = TEXT_COLOR;
  gamepadHelp->add(bowLine);
  gamepadHelp->visible = tovrel::Controls::usingGamepad;
  add(gamepadHelp);
}

void HelpState::backMenu() {
  // Passes a factory, so the MenuState is constructed only when that is called.
  flixel::FlxG::switchState([] { return std::make_unique<MenuState>(); });
}
