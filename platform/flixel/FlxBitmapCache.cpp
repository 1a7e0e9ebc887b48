/*
 * Keeps graphics by string key and hands out plain pointers to them, while the map owns the
 * objects. The methods that make graphics look for an existing one first, and reach store when
 * none is found or a unique one was asked for. A new graphic has its texture requested at once if
 * the game has a window. Mirrors are requested one by one and made together in
 * makeRequestedMirrors. Pointers end when clearCache or reset drops their graphic.
 */
#include "flixel/FlxBitmapCache.h"

#include <algorithm>
#include <cstdio>

#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "lime/Window.h"
#include "openfl/Assets.h"
#include "openfl/Stage.h"

namespace flixel {
namespace {

constexpr std::uint32_t MAGENTA = 0xFFFF00FF;
constexpr std::uint32_t BLACK = 0xFF000000;

// Draws both diagonals by walking the longer side and scaling each step to both axes: at 4x2,
// steps 0 to 3 give rows 0, 0, 1, 1. placeholder clamps the sides to 1 to 4096, which keeps the
// products within int and the divisor above zero.
std::shared_ptr<openfl::BitmapData> placeholderPixels(int width, int height) {
  auto bitmap = std::make_shared<openfl::BitmapData>(width, height, true, MAGENTA);
  const int longest = std::max(width, height);
  for (int i = 0; i < longest; ++i) {
    const int px = i * width / longest;
    const int py = i * height / longest;
    bitmap->setPixel32(px, py, BLACK);
    bitmap->setPixel32(width - 1 - px, py, BLACK);
  }
  return bitmap;
}

// A grey tile with a light frame and a dark centre dot: clearly "no picture given".
std::shared_ptr<openfl::BitmapData> defaultPixels() {
  constexpr int SIZE = 16;
  auto bitmap = std::make_shared<openfl::BitmapData>(SIZE, SIZE, true, 0xFF808080);
  for (int i = 0; i < SIZE; ++i) {
    for (const int edge : {0, SIZE - 1}) {
      bitmap->setPixel32(i, edge, 0xFFE0E0E0);
      bitmap->setPixel32(edge, i, 0xFFE0E0E0);
    }
  }
  bitmap->fillRect(openfl::Rectangle(6, 6, 4, 4), 0xFF303030);
  return bitmap;
}

// Unnamed fills of equal size and colour share this key, for example 10x20:FF00FF00.
std::string colorKey(int width, int height, std::uint32_t color) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%dx%d:%08X", width, height, static_cast<unsigned>(color));
  return buffer;
}

}  // namespace

FlxGraphic* FlxBitmapCache::store(const std::string& key, std::shared_ptr<openfl::BitmapData> bitmap, bool persist) {
  auto graphic = std::make_unique<FlxGraphic>(key, std::move(bitmap), persist);
  FlxGraphic* raw = graphic.get();
  // Assigning to a key in use destroys the graphic it held, so callers look the key up or make a
  // unique one first.
  graphics_[key] = std::move(graphic);
  if (lime::Renderer* renderer = gameRenderer()) raw->texture(*renderer);
  return raw;
}

// Compares addresses, not pixels, in a linear walk of the cache.
FlxGraphic* FlxBitmapCache::findBitmap(const openfl::BitmapData* bitmap) const {
  for (const auto& [key, graphic] : graphics_) {
    if (graphic->bitmap() == bitmap) return graphic.get();
  }
  return nullptr;
}

FlxGraphic* FlxBitmapCache::add(std::shared_ptr<openfl::BitmapData> bitmap, bool unique, const std::string& key) {
  if (!bitmap) return nullptr;
  // The clone gives the unique graphic pixels of its own, apart from the caller's bitmap.
  if (unique) return store(getUniqueKey(key.empty() ? "bitmap" : key), bitmap->clone());
  if (key.empty()) {
    if (FlxGraphic* found = findBitmap(bitmap.get())) return found;
    return store(getUniqueKey("bitmap"), std::move(bitmap));
  }
  // A known key wins: the bitmap passed in is then ignored.
  if (FlxGraphic* found = get(key)) return found;
  return store(key, std::move(bitmap));
}

FlxGraphic* FlxBitmapCache::addGraphic(std::unique_ptr<FlxGraphic> graphic) {
  if (!graphic) return nullptr;
  // On a key clash the graphic passed in is destroyed on return, so callers must go on with the
  // returned pointer.
  if (FlxGraphic* found = get(graphic->key())) return found;
  FlxGraphic* raw = graphic.get();
  graphics_[raw->key()] = std::move(graphic);
  if (lime::Renderer* renderer = gameRenderer()) raw->texture(*renderer);
  return raw;
}

FlxGraphic* FlxBitmapCache::get(const std::string& key) const {
  const auto it = graphics_.find(key);
  return it == graphics_.end() ? nullptr : it->second.get();
}

FlxGraphic* FlxBitmapCache::create(int width, int height, std::uint32_t color, bool unique, const std::string& key) {
  const std::string base = key.empty() ? colorKey(width, height, color) : key;
  if (!unique) {
    if (FlxGraphic* found = get(base)) return found;
  }
  return store(unique ? getUniqueKey(base) : base, std::make_shared<openfl::BitmapData>(width, height, true, color));
}

FlxGraphic* FlxBitmapCache::fromAssetKey(const std::string& path, bool unique, const std::string& key) {
  const std::string base = key.empty() ? path : key;
  if (!unique) {
    if (FlxGraphic* found = get(base)) return found;
  }
  std::shared_ptr<openfl::BitmapData> bitmap = openfl::Assets::getBitmapData(path);
  if (!bitmap) return nullptr;
  if (unique) return store(getUniqueKey(base), bitmap->clone());
  return store(base, std::move(bitmap));
}

FlxGraphic* FlxBitmapCache::placeholder(int width, int height) {
  width = std::clamp(width, 1, 4096);
  height = std::clamp(height, 1, 4096);
  const std::string key = "flixel:placeholder:" + std::to_string(width) + "x" + std::to_string(height);
  if (FlxGraphic* found = get(key)) return found;
  return store(key, placeholderPixels(width, height), true);
}

FlxGraphic* FlxBitmapCache::defaultGraphic() {
  const std::string key = "flixel:default";
  if (FlxGraphic* found = get(key)) return found;
  return store(key, defaultPixels(), true);
}

std::string FlxBitmapCache::getUniqueKey(const std::string& base) const {
  if (!checkCache(base)) return base;
  std::string candidate;
  int n = 0;
  // With "bitmap" and "bitmap#1" taken, this ends at "bitmap#2".
  do {
    candidate = base + "#" + std::to_string(++n);
  } while (checkCache(candidate));
  return candidate;
}

void FlxBitmapCache::requestMirror(FlxGraphic& graphic) {
  // The flag keeps one graphic from being counted twice.
  if (graphic.mirrorRequested) return;
  graphic.mirrorRequested = true;
  ++mirrorsRequested_;
}

void FlxBitmapCache::makeRequestedMirrors() {
  // The count spares a walk through the cache when nothing was requested.
  if (mirrorsRequested_ == 0) return;
  mirrorsRequested_ = 0;
  lime::Renderer* renderer = gameRenderer();
  for (auto& [key, graphic] : graphics_) {
    if (graphic->mirrorRequested) graphic->makeMirror(renderer);
  }
}

lime::Renderer* FlxBitmapCache::gameRenderer() {
  if (FlxG::game == nullptr) return nullptr;
  const openfl::Stage* stage = FlxG::game->stage();
  lime::Window* window = stage != nullptr ? stage->window() : nullptr;
  return window != nullptr ? &window->renderer() : nullptr;
}

void FlxBitmapCache::clearCache() {
  // Both conditions must hold: a persistent graphic stays even at a use count of zero.
  std::erase_if(graphics_, [](const auto& entry) { return !entry.second->persist && entry.second->useCount <= 0; });
}

void FlxBitmapCache::dumpCache() {
  for (auto& [key, graphic] : graphics_) graphic->dumpTexture();
}

// Drops every graphic, persistent and used ones included. The raised generation_ marks that
// pointers from before no longer hold.
void FlxBitmapCache::reset() {
  graphics_.clear();
  mirrorsRequested_ = 0;
  ++generation_;
}

}  // namespace flixel
