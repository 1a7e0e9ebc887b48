/*
 * Boots the application, window, assets and game in that order, then lets a test advance and draw
 * the game by hand. Updating and drawing are separate, and both mark the cached screenshot stale,
 * so pixels are read back from the renderer only when next asked for. Files added by a test
 * collect in one temporary folder behind a single asset library.
 */
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "flixel/FlxGame.h"
#include "lime/AssetRegistry.h"
#include "lime/Renderer.h"
#include "openfl/Application.h"
#include "openfl/DisplayObjectContainer.h"
#include "openfl/Stage.h"

namespace testsupport {
namespace {

constexpr const char* FILE_LIBRARY = "harness";

nlohmann::json windowAttributes() {
  return {{"title", "Talvesh test"},
          {"width", Harness::WIDTH},
          {"height", Harness::HEIGHT},
          {"hidden", true},
          {"resizable", false},
          {"frameRate", 60},
          {"context", {{"hardware", false}, {"vsync", false}, {"background", 0}}}};
}

}  // namespace

Harness::Harness(StateFactory initial, std::uint64_t seed) {
  // The final 0 keeps a driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  flixel::FlxG::reset();
  app_ = std::make_unique<openfl::Application>();
  app_->createWindow(windowAttributes());
  registerDefaultLibrary();
  flixel::FlxG::random.setSeed(seed);
  if (!initial) initial = [] { return std::make_unique<flixel::FlxState>(); };
  game_ = new flixel::FlxGame(WIDTH, HEIGHT, std::move(initial), 60, 60, true);
  openfl::Stage* stage = app_->stage();
  // The game goes into the stage's first child if that is a container, otherwise onto the stage
  // itself.
  auto* root = stage->numChildren() > 0 && stage->getChildAt(0)->isContainer()
                   ? static_cast<openfl::DisplayObjectContainer*>(stage->getChildAt(0))
                   : stage;
  root->addChild(game_);
  EXPECT_TRUE(game_->started()) << "the game did not start when added to the stage";
}

void Harness::registerDefaultLibrary() {
  // The path is joined without a separator, so TALVESH_BUILD_DIR must end in "/".
  const std::string manifest = std::string(TALVESH_BUILD_DIR) + "manifest/default.json";
  std::string error;
  std::unique_ptr<lime::AssetLibrary> library = lime::AssetLibrary::fromManifest(manifest, error);
  if (!library) {
    // Marks the test as failed but lets the boot continue without the library.
    ADD_FAILURE() << "Harness: cannot read the asset library " << manifest << ": " << error;
    return;
  }
  lime::AssetRegistry::registerLibrary("default", std::move(library));
}

Harness::~Harness() {
  flixel::FlxG::reset();
  // Destroyed before the libraries are unregistered, so assets stay available while the display
  // list and its game go down.
  app_.reset();
  lime::AssetRegistry::unregisterLibrary(FILE_LIBRARY);
  lime::AssetRegistry::unregisterLibrary("default");
  flixel::FlxG::reset();
}

void Harness::step(int n) {
  for (int i = 0; i < n; ++i) game_->step();
  shotStale_ = true;
}

void Harness::frame() {
  step();
  draw();
}

void Harness::draw() {
  lime::Renderer& r = renderer();
  r.clear(app_->stage()->color);
  app_->stage()->render(r);
  r.present();
  shotStale_ = true;
}

const std::vector<std::uint32_t>& Harness::screenshot() {
  if (shotStale_) {
    int w = 0;
    int h = 0;
    shot_ = renderer().readPixels(w, h);
    EXPECT_EQ(w, WIDTH);
    EXPECT_EQ(h, HEIGHT);
    shotStale_ = false;
  }
  return shot_;
}

std::uint32_t Harness::pixel(int x, int y) {
  const std::vector<std::uint32_t>& shot = screenshot();
  // The size check keeps the index valid when the readback is not 800x600.
  if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT || shot.size() != std::size_t(WIDTH) * HEIGHT) return 0;
  // Pixel (10, 2) is at 2 * 800 + 10 = 1610; the mask turns 0xFF336699 into 0x336699.
  return shot[static_cast<std::size_t>(y) * WIDTH + x] & 0xFFFFFF;
}

void Harness::switchTo(StateFactory factory) {
  flixel::FlxG::switchState(std::move(factory));
  step();
}

void Harness::addImage(const std::string& id, const lime::Image& image) { addFile(id, lime::encodePng(image)); }

void Harness::addFile(const std::string& id, const std::vector<std::uint8_t>& bytes, const std::string& type) {
  if (!fileDir_) fileDir_ = std::make_unique<TempDir>();
  // Named by position, not by id, so the third file, if an image, is "file2.png" whatever
  // characters its id holds.
  const std::string file = "file" + std::to_string(files_.size()) + (type == "IMAGE" ? ".png" : ".bin");
  std::ofstream out(fileDir_->path() + file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check below also catches a late write error.
  out.close();
  ASSERT_TRUE(out.good()) << "Harness: cannot write " << fileDir_->path() << file;
  files_.push_back({id, file, type});
  // Registers the full list again under the same name, so files added earlier stay in the library.
  lime::AssetRegistry::registerLibrary(FILE_LIBRARY, lime::AssetLibrary::fromEntries(fileDir_->path(), files_));
}

lime::Renderer& Harness::renderer() const { return app_->window()->renderer(); }

}  // namespace testsupport
