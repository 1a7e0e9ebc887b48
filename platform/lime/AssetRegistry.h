#pragma once
#include <map>
#include <memory>
#include <string>

#include "lime/AssetLibrary.h"

namespace lime {

// The process-wide registry of asset libraries, by name.
class AssetRegistry {
 public:
  // Manifest path of each library name, set before the library is loaded.
  static std::map<std::string, std::string>& libraryPaths();
  // The loaded library of that name, or null.
  static AssetLibrary* getLibrary(const std::string& name);
  // Takes `library`, replacing (and freeing) any library of that name.
  static void registerLibrary(const std::string& name, std::unique_ptr<AssetLibrary> library);
  static void unregisterLibrary(const std::string& name);
  // Finds `id` in the registered libraries ("default" first). Null when none has it.
  static AssetLibrary* libraryFor(const std::string& id);
};

}  // namespace lime
