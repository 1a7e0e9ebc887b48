/*
 * Turns asset paths into names the compiler checks, so a misspelt constant fails the build;
 * whether the file exists is not checked. Each constant is only a pointer to text, and using one
 * loads nothing: HelpState hands help__png to a sprite. Adding or removing a file means changing
 * its constant, the matching entry of allFiles and the array length, which is part of its type: 4
 * entries for maps, 25 for sounds and 48 for images make 77.
 */
#pragma once
#include <array>

// The catalogue of the game's asset files: one constant per file under assets/, named
// after the file (stem, two underscores, extension), whose value is the path relative to
// the asset root. Every value is constant-initialised and never changes.
class AssetPaths {
 public:
  // assets/maps/
  static constexpr const char* level3_map__tmx = "assets/maps/level3_map.tmx";
  // The level number is part of the identifier, so code that picks a level at run time needs its
  // own mapping, say from 2 to level2_map__tmx.
  static constexpr const char* level2_map__tmx = "assets/maps/level2_map.tmx";
  // The one picture in this folder; the other three entries are Tiled maps, which are XML text.
  static constexpr const char* level1_tiles__png = "assets/maps/level1_tiles.png";
  static constexpr const char* level1_map__tmx = "assets/maps/level1_map.tmx";

  // assets/sounds/
  static constexpr const char* win__wav = "assets/sounds/win.wav";
  // WAV and MP3 files are mixed here, and the extension is part of both name and path. Converting
  // flesh_hit.mp3 to WAV would rename the constant to flesh_hit__wav, and every use of the old
  // name would have to follow.
  static constexpr const char* flesh_hit__mp3 = "assets/sounds/flesh_hit.mp3";
  static constexpr const char* enemy_hey__mp3 = "assets/sounds/enemy_hey.mp3";
  static constexpr const char* crown_get__mp3 = "assets/sounds/crown_get.mp3";
  // The numbered jim_saying entries are not together (3 here, then 1 and 2, then 4), so search by
  // name before adding another.
  static constexpr const char* jim_saying3__mp3 = "assets/sounds/jim_saying3.mp3";
  static constexpr const char* charge1__wav = "assets/sounds/charge1.wav";
  static constexpr const char* enemy_ugh__wav = "assets/sounds/enemy_ugh.wav";
  static constexpr const char* enemy_hu__wav = "assets/sounds/enemy_hu.wav";
  static constexpr const char* bow_release__wav = "assets/sounds/bow_release.wav";
  static constexpr const char* click__wav = "assets/sounds/click.wav";
  static constexpr const char* woosh__wav = "assets/sounds/woosh.wav";
  static constexpr const char* arrow_fly__wav = "assets/sounds/arrow_fly.wav";
  static constexpr const char* jim_saying1__mp3 = "assets/sounds/jim_saying1.mp3";
  static constexpr const char* jim_saying2__mp3 = "assets/sounds/jim_saying2.mp3";
  // A text file among the sounds: code that walks allFiles to load audio has to choose by
  // extension, not by folder.
  static constexpr const char* credits__txt = "assets/sounds/credits.txt";
  static constexpr const char* arrow_hit__mp3 = "assets/sounds/arrow_hit.mp3";
  static constexpr const char* charge2__wav = "assets/sounds/charge2.wav";
  static constexpr const char* charge3__wav = "assets/sounds/charge3.wav";
  static constexpr const char* bell__mp3 = "assets/sounds/bell.mp3";
  // Shares its stem with menu__png; only the extension suffix keeps the two identifiers apart.
  static constexpr const char* menu__mp3 = "assets/sounds/menu.mp3";
  // Capitals are copied from the file name. They matter in the path too, because a case-sensitive
  // file system would not find chainsaw.wav.
  static constexpr const char* chainSaw__wav = "assets/sounds/chainSaw.wav";
  static constexpr const char* chainSaw2__wav = "assets/sounds/chainSaw2.wav";
  static constexpr const char* bridge__mp3 = "assets/sounds/bridge.mp3";
  static constexpr const char* jim_saying4__mp3 = "assets/sounds/jim_saying4.mp3";
  static constexpr const char* enemy_oof__wav = "assets/sounds/enemy_oof.wav";

  // assets/images/
  static constexpr const char* birbfly__png = "assets/images/birbfly.png";
  static constexpr const char* door__png = "assets/images/door.png";
  static constexpr const char* cloud__png = "assets/images/cloud.png";
  // Bow variants follow two patterns: the variant comes before "ui" but after "arm", as in
  // bow_triple_ui and bow_arm_triple. The plain bow has bow_ui and bow_arm.
  static constexpr const char* bow_automatic_ui__png = "assets/images/bow_automatic_ui.png";
  static constexpr const char* arrow_fire__png = "assets/images/arrow_fire.png";
  static constexpr const char* campfire__png = "assets/images/campfire.png";
  static constexpr const char* player__png = "assets/images/player.png";
  static constexpr const char* bow_arm_shotgun__png = "assets/images/bow_arm_shotgun.png";
  static constexpr const char* menu__png = "assets/images/menu.png";
  static constexpr const char* drawbridge__png = "assets/images/drawbridge.png";
  static constexpr const char* win_arrow__png = "assets/images/win_arrow.png";
  static constexpr const char* drone__png = "assets/images/drone.png";
  static constexpr const char* help__png = "assets/images/help.png";
  static constexpr const char* painting__png = "assets/images/painting.png";
  static constexpr const char* level__png = "assets/images/level.png";
  static constexpr const char* backdrop_spooky__png = "assets/images/backdrop_spooky.png";
  static constexpr const char* tree__png = "assets/images/tree.png";
  static constexpr const char* crank__png = "assets/images/crank.png";
  static constexpr const char* torch__png = "assets/images/torch.png";
  static constexpr const char* bow_triple_ui__png = "assets/images/bow_triple_ui.png";
  static constexpr const char* tree2__png = "assets/images/tree2.png";
  static constexpr const char* sword_arm__png = "assets/images/sword_arm.png";
  static constexpr const char* bow_ui__png = "assets/images/bow_ui.png";
  static constexpr const char* trees__png = "assets/images/trees.png";
  // The capital P differs from flame_particle__png, so the spelling of one cannot be inferred from
  // the other.
  static constexpr const char* smoke_Particle__png = "assets/images/smoke_Particle.png";
  static constexpr const char* arrow__png = "assets/images/arrow.png";
  static constexpr const char* glock__png = "assets/images/glock.png";
  static constexpr const char* title__png = "assets/images/title.png";
  static constexpr const char* crown__png = "assets/images/crown.png";
  static constexpr const char* flame_particle__png = "assets/images/flame_particle.png";
  static constexpr const char* mountains__png = "assets/images/mountains.png";
  static constexpr const char* bow_arm_automatic__png = "assets/images/bow_arm_automatic.png";
  // tree2 and tree3 each have a NoLeaves partner, while tree__png has none.
  static constexpr const char* tree3NoLeaves__png = "assets/images/tree3NoLeaves.png";
  static constexpr const char* tirefire__png = "assets/images/tirefire.png";
  static constexpr const char* horse__png = "assets/images/horse.png";
  static constexpr const char* player_old__png = "assets/images/player_old.png";
  static constexpr const char* cursor__png = "assets/images/cursor.png";
  static constexpr const char* particle_star__png = "assets/images/particle_star.png";
  static constexpr const char* bow_arm_triple__png = "assets/images/bow_arm_triple.png";
  static constexpr const char* bow_shotgun_ui__png = "assets/images/bow_shotgun_ui.png";
  static constexpr const char* curtain__png = "assets/images/curtain.png";
  static constexpr const char* tree3__png = "assets/images/tree3.png";
  static constexpr const char* bow_arm__png = "assets/images/bow_arm.png";
  static constexpr const char* throne__png = "assets/images/throne.png";
  static constexpr const char* rack__png = "assets/images/rack.png";
  static constexpr const char* enemy_archer__png = "assets/images/enemy_archer.png";
  static constexpr const char* enemy__png = "assets/images/enemy.png";
  static constexpr const char* tree2NoLeaves__png = "assets/images/tree2NoLeaves.png";

  // Every path above, folder by folder: maps, sounds, images.
  static const std::array<const char*, 77> allFiles;

  // No instance can be made; the class serves purely as a scope for its constants.
  AssetPaths() = delete;
};
