/*
 * Spreads the loading of asset libraries over frames. load() resolves the names, counts the files
 * and hooks update() onto the application; each update() then moves the library_ and file_ cursor
 * on by at most 8 files and tells the listeners. The shared alive_ flag can outlast the object, so
 * the hook and the listener loops can see that it was destroyed.
 */
#include "lime/Preloader.h"

#include <stdexcept>

#include "lime/Application.h"
#include "lime/AssetRegistry.h"
#include "lime/Log.h"

namespace lime {
namespace {

constexpr int FILES_PER_UPDATE = 8;

AssetLibrary* loadNamed(const std::string& name) {
  const auto& paths = AssetRegistry::libraryPaths();
  const auto it = paths.find(name);
  if (it == paths.end()) throw std::runtime_error("no manifest path for the asset library \"" + name + "\"");
  std::string error;
  std::unique_ptr<AssetLibrary> library = AssetLibrary::fromManifest(it->second, error);
  if (!library) throw std::runtime_error(error);
  // The raw pointer is taken first because std::move leaves `library` empty.
  AssetLibrary* loaded = library.get();
  AssetRegistry::registerLibrary(name, std::move(library));
  return loaded;
}

}  // namespace

Preloader::~Preloader() { *alive_ = false; }

void Preloader::addLibrary(AssetLibrary* library) {
  if (library) libraries_.push_back(library);
}

void Preloader::addLibraryName(const std::string& name) { names_.push_back(name); }

void Preloader::load() {
  if (started_) return;
  for (const std::string& name : names_) libraries_.push_back(loadNamed(name));
  for (const AssetLibrary* library : libraries_) total_ += static_cast<int>(library->entries().size());
  started_ = true;
  if (Application* app = Application::current()) {
    app->onUpdate.push_back([this, alive = alive_](double) {
      if (*alive) update();
    });
  }
}

void Preloader::skipFinishedLibraries() {
  // A loop, since several empty libraries may follow one another.
  while (library_ < libraries_.size() && file_ >= libraries_[library_]->entries().size()) {
    ++library_;
    file_ = 0;
  }
}

void Preloader::loadNextFile() {
  std::string error;
  if (!libraries_[library_]->preload(file_, error)) trace("lime/Preloader", __LINE__, error);
  ++file_;
  ++loaded_;
  skipFinishedLibraries();
}

void Preloader::update() {
  if (!started_ || complete_) return;
  skipFinishedLibraries();
  // With 20 files the calls load 8, 8 and 4, and the third also completes.
  for (int budget = FILES_PER_UPDATE; budget > 0 && library_ < libraries_.size(); --budget) loadNextFile();
  // Listeners may destroy this preloader: each is called from a copy, and `alive` says
  // whether to go on.
  const std::shared_ptr<bool> alive = alive_;
  for (std::size_t i = 0; *alive && i < onProgress.size(); ++i) {
    const auto listener = onProgress[i];
    listener(loaded_, total_);
  }
  if (!*alive || library_ < libraries_.size()) return;
  // Set before the listeners run, so an update() called from one of them returns at once.
  complete_ = true;
  for (std::size_t i = 0; *alive && i < onComplete.size(); ++i) {
    const auto listener = onComplete[i];
    listener();
  }
}

}  // namespace lime
