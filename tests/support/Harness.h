#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "lime/AssetLibrary.h"
#include "lime/Image.h"
#include "support/ChildProcess.h"

namespace lime {
class Renderer;
}
namespace openfl {
class Application;
}
namespace flixel {
class FlxGame;
}

namespace testsupport {

// Boots the real platform and engine headless: SDL's dummy video and audio drivers,
// a hidden 800x600 window with the software renderer, the repository's asset library
// "default", a fixed random seed and a started FlxGame (800x600, 60 steps a second).
// One Harness at a time; the destructor tears everything down and resets the engine.
class Harness {
 public:
  using StateFactory = std::function<std::unique_ptr<flixel::FlxState>()>;

  // `initial` null starts an empty FlxState.
  explicit Harness(StateFactory initial = nullptr, std::uint64_t seed = 1);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;
  Harness(Harness&&) = delete;
  Harness& operator=(Harness&&) = delete;

  // Runs `n` update steps.
  void step(int n = 1);
  // Runs one update step and draws the frame.
  void frame();
  // Draws the frame as it stands, without an update step.
  void draw();
  // The last drawn frame, 800x600 ARGB pixels (opaque), row by row.
  const std::vector<std::uint32_t>& screenshot();
  // RGB (no alpha) of one pixel of the last drawn frame; 0 outside it.
  std::uint32_t pixel(int x, int y);

  // The current state as a T, or null when it is not one.
  template <class T>
  T* state() const {
    return dynamic_cast<T*>(flixel::FlxG::state);
  }
  // Requests a switch and runs the step that applies it.
  void switchTo(StateFactory factory);

  // Writes `image` as a PNG file and adds it to the asset library "harness" under
  // `id`, so it loads through openfl::Assets like any game image.
  void addImage(const std::string& id, const lime::Image& image);
  // Writes `bytes` as a file and adds it to the library "harness" under `id`.
  void addFile(const std::string& id, const std::vector<std::uint8_t>& bytes, const std::string& type = "IMAGE");

  flixel::FlxGame& game() const { return *game_; }
  openfl::Application& app() const { return *app_; }
  lime::Renderer& renderer() const;

  static constexpr int WIDTH = 800;
  static constexpr int HEIGHT = 600;

 private:
  void registerDefaultLibrary();

  std::unique_ptr<openfl::Application> app_;
  flixel::FlxGame* game_ = nullptr;  // owned by the display list
  std::vector<std::uint32_t> shot_;
  bool shotStale_ = true;
  std::unique_ptr<TempDir> fileDir_;
  std::vector<lime::AssetEntry> files_;
};

}  // namespace testsupport
