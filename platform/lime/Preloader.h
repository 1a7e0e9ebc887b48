#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lime {

class AssetLibrary;

// Loads asset libraries before the game starts, a few files per frame.
// Libraries given by name are read from the manifest path in
// AssetRegistry::libraryPaths() and registered under that name.
class Preloader {
 public:
  Preloader() = default;
  ~Preloader();
  Preloader(const Preloader&) = delete;
  Preloader& operator=(const Preloader&) = delete;

  // Adds a library that is already loaded (not taken: it must outlive the loading).
  void addLibrary(AssetLibrary* library);
  void addLibraryName(const std::string& name);
  // Starts loading: reads the manifests of the named libraries at once (a missing or
  // bad manifest throws std::runtime_error "<path>: <reason>"), then hooks update()
  // onto the current application's frame so the files load over the next frames.
  void load();
  // Loads the next few files (a file that fails is logged and counted), calls the
  // progress listeners once, and when all are read calls the completion listeners
  // once. Does nothing before load() or after completion.
  void update();

  bool complete() const { return complete_; }
  std::vector<std::function<void(int loaded, int total)>> onProgress;
  std::vector<std::function<void()>> onComplete;

 private:
  void skipFinishedLibraries();
  void loadNextFile();

  std::vector<AssetLibrary*> libraries_;
  std::vector<std::string> names_;
  std::size_t library_ = 0;
  std::size_t file_ = 0;
  int loaded_ = 0;
  int total_ = 0;
  bool started_ = false;
  bool complete_ = false;
  // Lets the frame hook notice that this preloader has gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lime
