#pragma once

namespace tovrel {

// The head-up display of the player's bows and arrows.
// NOTE: only the static highlight exists so far; the display itself (the sprite, its
// bow tiles, texts and crosshair, made for a player and kept in the view's corner) is
// still to be written, so nothing is drawn yet.
class ArrowUi {
 public:
  ArrowUi() = delete;

  // Index of the highlighted bow tile (the order of Player::bows). 0 when the program
  // starts; the display's constructor will set it to 0 again for every level.
  static inline int currentBow = 0;

  // Highlights tile `index` from the next display update on. No range check: an index
  // outside 0..3 highlights no tile. Player::selectBow is the only caller.
  static void setBow(int index);
};

}  // namespace tovrel
