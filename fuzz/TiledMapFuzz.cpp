// libFuzzer target: the Tiled map loader on arbitrary bytes. Any crash, leak,
// sanitizer report, time-out or runaway allocation is a fault in the loader.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "flixel/addons/tiled/TiledMap.h"
#include "lime/AssetLibrary.h"
#include "lime/AssetRegistry.h"

namespace {

// Seed maps at "fuzz/maps/" refer to this tile set as "../sets/shared.tsx".
const char* const SHARED_SET = R"(<?xml version="1.0"?>
<tileset version="1.10" name="shared" tilewidth="16" tileheight="16" tilecount="4" columns="2">
 <image source="../images/sheet.png" width="32" height="32"/>
 <tile id="1"><properties><property name="solid" value="true"/></properties></tile>
</tileset>
)";

std::filesystem::path folder;

void removeAssets() {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

void registerAssets() {
  folder = std::filesystem::temp_directory_path() / ("talvesh-fuzz-" + std::to_string(::getpid()));
  std::atexit(removeAssets);
  std::filesystem::create_directories(folder / "fuzz/sets");
  std::ofstream(folder / "fuzz/sets/shared.tsx", std::ios::binary) << SHARED_SET;
  lime::AssetRegistry::registerLibrary(
      "fuzz", lime::AssetLibrary::fromEntries(folder.string(), {{"fuzz/sets/shared.tsx", "fuzz/sets/shared.tsx", "TEXT"}}));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  registerAssets();
  // The loader logs each refused map; that would drown the fuzzer's own output.
  const int null = ::open("/dev/null", O_WRONLY);
  if (null >= 0) ::dup2(null, STDOUT_FILENO);
  return 0;
}

// What a loaded map promises its readers; a broken promise stops the run as a crash.
static void checkMap(const flixel::addons::TiledMap& map) {
  if (!map.ok() && !(map.layers.empty() && map.tilesetArray.empty() && map.width == 0)) __builtin_trap();
  for (const auto& layer : map.layers) {
    const auto* tiles = dynamic_cast<const flixel::addons::TiledTileLayer*>(layer.get());
    if (tiles == nullptr) continue;
    if (tiles->tileArray.size() != std::size_t(tiles->width) * std::size_t(tiles->height)) __builtin_trap();
    for (const int id : tiles->tileArray)
      if (id < 0) __builtin_trap();
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  checkMap(*flixel::addons::TiledMap::fromText("fuzz/maps/map.tmx", xml));
  return 0;
}
