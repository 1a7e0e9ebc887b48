#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lime {
class AssetLibrary;
}

// Where the asset library "default" comes from.
class ManifestResources {
 public:
  static inline std::vector<lime::AssetLibrary*> preloadLibraries;
  static inline std::vector<std::string> preloadLibraryNames;
  // The folder beside which manifest/ and assets/ stand, ending in "/"; empty before init.
  static inline std::optional<std::string> rootPath;

  // `config` may be null; its "rootPath" field, when it is a string, replaces the
  // program's folder.
  static void init(const nlohmann::json* config);
};
