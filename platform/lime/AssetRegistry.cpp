/*
 * Keeps the loaded libraries in one owning map and manifest paths in another that is simply handed
 * out. A lookup by asset id tries "default", then the rest in name order.
 */
#include "lime/AssetRegistry.h"

namespace lime {
namespace {

// Built on first use, so it is ready even for calls made during static initialisation.
std::map<std::string, std::unique_ptr<AssetLibrary>>& libraries() {
  static std::map<std::string, std::unique_ptr<AssetLibrary>> registered;
  return registered;
}

}  // namespace

std::map<std::string, std::string>& AssetRegistry::libraryPaths() {
  static std::map<std::string, std::string> paths;
  return paths;
}

AssetLibrary* AssetRegistry::getLibrary(const std::string& name) {
  const auto it = libraries().find(name);
  return it == libraries().end() ? nullptr : it->second.get();
}

void AssetRegistry::registerLibrary(const std::string& name, std::unique_ptr<AssetLibrary> library) {
  // A null library removes the name instead of being stored; libraryFor() relies on that when it
  // dereferences every entry unchecked.
  if (library) libraries()[name] = std::move(library);
  else libraries().erase(name);
}

void AssetRegistry::unregisterLibrary(const std::string& name) { libraries().erase(name); }

AssetLibrary* AssetRegistry::libraryFor(const std::string& id) {
  AssetLibrary* preferred = getLibrary("default");
  if (preferred && preferred->exists(id)) return preferred;
  for (const auto& [name, library] : libraries())
    if (library->exists(id)) return library.get();
  return nullptr;
}

}  // namespace lime
