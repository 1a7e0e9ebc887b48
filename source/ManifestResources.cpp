/*
 * Settles the root folder, registers two fonts and looks up the "default" library under that root.
 * Lists and root are cleared first, so a repeated call does not pile up entries.
 */
#include "ManifestResources.h"

#include "lime/AssetRegistry.h"
#include "lime/System.h"
#include "openfl/Assets.h"

void ManifestResources::init(const nlohmann::json* config) {
  preloadLibraries.clear();
  preloadLibraryNames.clear();
  rootPath.reset();

  if (config != nullptr && config->is_object() && config->contains("rootPath") && (*config)["rootPath"].is_string()) {
    std::string path = (*config)["rootPath"].get<std::string>();
    // The emptiness test must come first, as back() needs a character; "data" becomes "data/".
    if (path.empty() || path.back() != '/') path += "/";
    rootPath = path;
  }
  if (!rootPath) rootPath = lime::System::applicationDirectory();

  openfl::Assets::registerFont("nokiafc22");
  openfl::Assets::registerFont("monsterrat");

  openfl::Assets::libraryPaths()["default"] = *rootPath + "manifest/default.json";
  if (lime::AssetLibrary* library = openfl::Assets::getLibrary("default")) {
    preloadLibraries.push_back(library);
  } else {
    // The library lands in one list only: its pointer when found, otherwise its name.
    preloadLibraryNames.push_back("default");
  }
}
