/*
 * Keeps the bow tiles, two texts and a crosshair in step with the player and the camera. The
 * constructor makes the pieces and hands them to the current screen, which draws them; update()
 * then only moves and relabels them, reading the camera's scroll, the player and Controls. The
 * highlighted tile comes from currentBow, a static index that every HUD shares.
 */
#include "tovrel/ArrowUi.h"

#include <charconv>
#include <string_view>

#include "AssetPaths.h"
#include "flixel/FlxBitmapText.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "lime/Log.h"
#include "tovrel/Arm.h"
#include "tovrel/Controls.h"
#include "tovrel/Player.h"
#include "ui/PixelText.h"

namespace tovrel {
namespace {

constexpr const char* SOURCE = "source/tovrel/ArrowUi";

// The position in this list is the index that setBow() takes, so reordering it changes which
// picture lights up.
constexpr std::array<const char*, ArrowUi::TILE_COUNT> TILE_IMAGES = {
    AssetPaths::bow_ui__png, AssetPaths::bow_triple_ui__png, AssetPaths::bow_automatic_ui__png,
    AssetPaths::bow_shotgun_ui__png};

void addToScreen(flixel::FlxBasic* piece) {
  if (flixel::FlxG::state != nullptr) flixel::FlxG::state->add(piece);
}

}  // namespace

void ArrowUi::setBow(int index) { currentBow = index; }

ArrowUi::ArrowUi(Player* player) : flixel::FlxSprite(), jimPointer(player) {
  if (flixel::FlxG::state == nullptr) {
    lime::trace(SOURCE, __LINE__, "The HUD was made with no current screen; its pieces stay unseen.");
  }
  if (player == nullptr) lime::trace(SOURCE, __LINE__, "The HUD was made with no player; its texts stay empty.");
  for (std::size_t i = 0; i < bowTiles.size(); ++i) {
    bowTiles[i] = flixel::FlxG::make<flixel::FlxSprite>(0, 0, TILE_IMAGES[i]);
  }
  bowText = ui::PixelText::create("", MARGIN, MARGIN, TEXT_SIZE);
  addToScreen(bowText);
  ammoText = ui::PixelText::create("", MARGIN, MARGIN, TEXT_SIZE);
  addToScreen(ammoText);
  crosshair = flixel::FlxG::make<flixel::FlxSprite>(0, 0, AssetPaths::cursor__png);
  crosshair->visible = false;
  addToScreen(crosshair);
  // Hides the HUD sprite alone; the pieces are members of the screen and are drawn on their own.
  visible = false;
  for (flixel::FlxSprite* tile : bowTiles) addToScreen(tile);
  currentBow = 0;
}

void ArrowUi::update(double elapsed) {
  flixel::FlxSprite::update(elapsed);
  const flixel::FlxCamera* camera = flixel::FlxG::camera;
  const double sx = camera != nullptr ? camera->scroll.x : 0;
  const double sy = camera != nullptr ? camera->scroll.y : 0;
  placeTiles(sx, sy);
  showTexts(sx, sy);
  placeCrosshair();
}

void ArrowUi::placeTiles(double sx, double sy) {
  for (int i = 0; i < TILE_COUNT; ++i) {
    flixel::FlxSprite* tile = bowTiles[static_cast<std::size_t>(i)];
    // With a scroll of (100, 0), tile 2 lands at x = 100 + 10 + 50 * 2 = 210 and y = 10.
    tile->setPosition(sx + MARGIN + TILE_PITCH * i, sy + MARGIN);
    tile->alpha = i == currentBow ? 1.0 : DIM_ALPHA;
  }
}

void ArrowUi::showTexts(double sx, double sy) {
  bowText->setPosition(sx + MARGIN, sy + BOW_TEXT_Y);
  ammoText->setPosition(sx + MARGIN, sy + AMMO_TEXT_Y);
  if (jimPointer == nullptr) return;
  const Arm* held = jimPointer->getArm();
  bowText->setText(held != nullptr ? std::string_view(held->getName()) : std::string_view());
  // "Arrows: " and the count, written into a fixed buffer so no step allocates.
  constexpr std::string_view LABEL = "Arrows: ";
  // Twelve characters are enough for a 32-bit int, whose longest text, -2147483648, takes 11.
  char line[LABEL.size() + 12];
  LABEL.copy(line, LABEL.size());
  const auto written = std::to_chars(line + LABEL.size(), line + sizeof line, jimPointer->getAmmo());
  // to_chars writes no terminator, so the length comes from its end pointer: a count of 25 gives 8
  // + 2 = 10 characters.
  ammoText->setText(std::string_view(line, static_cast<std::size_t>(written.ptr - line)));
}

void ArrowUi::placeCrosshair() {
  crosshair->visible = Controls::gamepadAim;
  const flixel::FlxPoint& aim = Controls::aim;
  // Half the size is taken off to centre the picture: 16 pixels wide with aim.x = 100, it starts
  // at 92.
  crosshair->setPosition(aim.x - crosshair->width / 2, aim.y - crosshair->height / 2);
}

}  // namespace tovrel
