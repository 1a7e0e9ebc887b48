#pragma once
// Boots the real platform and engine for a benchmark the way the game boots: a hidden
// 800x600 window that asks for an accelerated renderer, so SDL's video driver decides
// what draws (SDL_VIDEODRIVER=dummy: the software renderer; under X: OpenGL), like the
// bare SDL reference. The repository's asset library "default" and a started FlxGame.
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxState.h"
#include "lime/AssetLibrary.h"
#include "lime/AssetRegistry.h"
#include "lime/Renderer.h"
#include "lime/Window.h"
#include "openfl/Application.h"
#include "openfl/DisplayObjectContainer.h"
#include "openfl/Stage.h"

namespace benchsupport {

class BenchGame {
 public:
  static constexpr int WIDTH = 800;
  static constexpr int HEIGHT = 600;

  BenchGame() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    flixel::FlxG::reset();
    app_ = std::make_unique<openfl::Application>();
    app_->createWindow({{"title", "Talvesh bench"},
                        {"width", WIDTH},
                        {"height", HEIGHT},
                        {"hidden", true},
                        {"frameRate", 60},
                        {"context", {{"hardware", true}, {"vsync", false}, {"background", 0}}}});
    std::string error;
    auto library = lime::AssetLibrary::fromManifest(std::string(TALVESH_BUILD_DIR) + "manifest/default.json", error);
    if (library) lime::AssetRegistry::registerLibrary("default", std::move(library));
    flixel::FlxG::random.setSeed(1);
    game_ = new flixel::FlxGame(WIDTH, HEIGHT, [] { return std::make_unique<flixel::FlxState>(); }, 60, 60, true);
    openfl::Stage* stage = app_->stage();
    auto* root = stage->numChildren() > 0 && stage->getChildAt(0)->isContainer()
                     ? static_cast<openfl::DisplayObjectContainer*>(stage->getChildAt(0))
                     : stage;
    root->addChild(game_);
    flixel::FlxG::mouse.visible = false;
  }
  ~BenchGame() {
    flixel::FlxG::reset();
    app_.reset();
    lime::AssetRegistry::unregisterLibrary("default");
    flixel::FlxG::reset();
  }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  lime::Renderer& renderer() const { return app_->window()->renderer(); }
  flixel::FlxGame& game() const { return *game_; }

  // One displayed frame as the application draws it: clear to the stage colour, the
  // stage (the game), present.
  void draw() {
    lime::Renderer& r = renderer();
    r.clear(app_->stage()->color);
    app_->stage()->render(r);
    r.present();
  }

 private:
  std::unique_ptr<openfl::Application> app_;
  flixel::FlxGame* game_ = nullptr;  // owned by the display list
};

}  // namespace benchsupport
