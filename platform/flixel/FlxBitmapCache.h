#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "flixel/FlxGraphic.h"

namespace lime {
class Renderer;
}

namespace flixel {

// The type of FlxG::bitmap: every picture the engine draws, by key. The cache owns
// its graphics; sprites hold plain pointers and count themselves in `useCount`.
// A picture cached while a game is on a window's stage gets its texture at once, so a
// screen's pictures are uploaded while it loads rather than at its first frames.
class FlxBitmapCache {
 public:
  FlxBitmapCache() = default;
  FlxBitmapCache(const FlxBitmapCache&) = delete;
  FlxBitmapCache& operator=(const FlxBitmapCache&) = delete;
  FlxBitmapCache(FlxBitmapCache&&) = delete;
  FlxBitmapCache& operator=(FlxBitmapCache&&) = delete;

  // Caches `bitmap` under `key`. An empty key finds the entry of this very bitmap or
  // makes a key. A key already cached returns that entry unchanged. `unique` caches a
  // copy of the pixels under a fresh key made from `key`. Null for a null bitmap.
  FlxGraphic* add(std::shared_ptr<openfl::BitmapData> bitmap, bool unique = false, const std::string& key = "");
  // Caches `graphic` under its key, or returns the entry already there.
  FlxGraphic* addGraphic(std::unique_ptr<FlxGraphic> graphic);
  // The entry of `key`, or null.
  FlxGraphic* get(const std::string& key) const;
  bool checkCache(const std::string& key) const { return get(key) != nullptr; }
  // A width x height picture filled with `color` (ARGB), cached under `key` (default
  // "<w>x<h>:<color>"). A bad size gives an empty picture and a log line.
  FlxGraphic* create(int width, int height, std::uint32_t color, bool unique = false, const std::string& key = "");
  // The picture of asset `path` from the asset library, cached under `key` (default:
  // the path). Null when the asset cannot be had (openfl::Assets logs why).
  FlxGraphic* fromAssetKey(const std::string& path, bool unique = false, const std::string& key = "");

  // Persistent pictures drawn in code: a magenta box crossed by black diagonals shown
  // in place of an image that failed to load, and the 16x16 picture of a sprite that
  // was given none.
  FlxGraphic* placeholder(int width, int height);
  FlxGraphic* defaultGraphic();

  // Asks for `graphic`'s mirrored copy (FlxGraphic::mirror) without making it now:
  // drawing calls this, and makeRequestedMirrors() makes the copies after the frame.
  void requestMirror(FlxGraphic& graphic);
  // Makes every requested mirrored copy, with its texture. FlxGame::render calls it
  // once the frame is drawn; it does nothing when none was requested.
  void makeRequestedMirrors();

  // The renderer of the window the game (FlxG::game) is shown in; null while there is
  // no game on a stage with a window.
  static lime::Renderer* gameRenderer();

  // `base`, or `base` with a number appended, such that no entry has that key.
  std::string getUniqueKey(const std::string& base) const;

  // Drops every entry that is neither persistent nor in use (at a state switch).
  void clearCache();
  // Drops every texture; the pixels stay and textures are made again when drawn.
  void dumpCache();
  // Drops every entry, persistent ones too (engine reset).
  void reset();
  std::size_t size() const { return graphics_.size(); }
  // Moves on at every reset(), so holders can tell that their graphic is gone.
  std::uint64_t generation() const { return generation_; }

 private:
  FlxGraphic* store(const std::string& key, std::shared_ptr<openfl::BitmapData> bitmap, bool persist = false);
  FlxGraphic* findBitmap(const openfl::BitmapData* bitmap) const;

  std::map<std::string, std::unique_ptr<FlxGraphic>> graphics_;
  std::uint64_t generation_ = 0;
  int mirrorsRequested_ = 0;
};

}  // namespace flixel
