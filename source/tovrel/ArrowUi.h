#pragma once
#include <array>

#include "flixel/FlxSprite.h"

namespace flixel {
class FlxBitmapText;
}

namespace tovrel {

class Player;

// The head-up display of the player's bows and arrows: one tile per bow (the tile of the
// bow in hand at full opacity, the others at 0.6), the held arm's name, the arrow count
// of the bow that fires now and, while the aim comes from a gamepad stick, a crosshair
// on the aim point. The HUD sprite itself is never shown; every step it moves its pieces
// to fixed offsets (world pixels, not scaled by zoom) from the camera's scroll as it is
// at that moment, so during a scroll the pieces trail the view by one step.
//
// Ownership: the pieces are made in the current screen's store and added to that screen
// by the constructor; the HUD keeps borrowed pointers to them and to the player, and
// never removes a piece. The maker adds the HUD itself (the play screen, as its last
// member, so it updates after the player).
class ArrowUi : public flixel::FlxSprite {
 public:
  static constexpr int TILE_COUNT = 4;
  // Offsets from the view's top-left corner, world pixels.
  static constexpr double MARGIN = 10;
  static constexpr double TILE_PITCH = 50;
  static constexpr double BOW_TEXT_Y = 62;
  static constexpr double AMMO_TEXT_Y = 80;
  static constexpr double DIM_ALPHA = 0.6;
  // The font size factor of both texts.
  static constexpr int TEXT_SIZE = 2;

  // Makes the tiles (in the order of Player::bows), the two texts and the hidden
  // crosshair, adds them to the current screen (texts, crosshair, then tiles), hides
  // itself and resets the highlight to tile 0. With no current screen the pieces stay
  // unseen (log line). A null player is logged; the texts then stay empty.
  explicit ArrowUi(Player* player);

  // Index of the highlighted bow tile (the order of Player::bows). 0 when the program
  // starts; every HUD's constructor sets it to 0 again.
  static inline int currentBow = 0;

  // Highlights tile `index` from the next display update on. No range check: an index
  // outside 0..3 highlights no tile. Player::selectBow is the only caller.
  static void setBow(int index);

  // The sprite's update; tiles, bow name, arrow count and crosshair to their places.
  void update(double elapsed) override;

  std::array<flixel::FlxSprite*, TILE_COUNT> bowTiles{};
  flixel::FlxBitmapText* ammoText = nullptr;
  flixel::FlxBitmapText* bowText = nullptr;
  flixel::FlxSprite* crosshair = nullptr;
  // The player whose bows are shown; borrowed, never changed.
  Player* jimPointer = nullptr;

 private:
  void placeTiles(double sx, double sy);
  void showTexts(double sx, double sy);
  void placeCrosshair();
};

}  // namespace tovrel
