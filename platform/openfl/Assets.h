#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "openfl/BitmapData.h"

namespace lime {
class AssetLibrary;
}

namespace openfl {

// The game's access to its files. Every id is looked up in the registered asset
// libraries; an id in none of them is refused and never opened from disk. Failures
// give nothing (null) and one log line naming the id and the reason.
class Assets {
 public:
  // Manifest path of each library name (see lime::AssetRegistry).
  static std::map<std::string, std::string>& libraryPaths();
  static lime::AssetLibrary* getLibrary(const std::string& name);

  // Fonts are drawn by the engine in code; registering only records the name.
  static void registerFont(const std::string& name);
  static bool isFontRegistered(const std::string& name);

  static bool exists(const std::string& id);
  static std::optional<std::vector<std::uint8_t>> getBytes(const std::string& id);
  static std::optional<std::string> getText(const std::string& id);
  // Decodes a PNG; only ids ending in ".png" (any case) are accepted. A new picture
  // on every call (the engine keeps its own cache).
  static std::shared_ptr<BitmapData> getBitmapData(const std::string& id);
};

}  // namespace openfl
