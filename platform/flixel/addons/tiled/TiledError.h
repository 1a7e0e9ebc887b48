#pragma once
#include <stdexcept>
#include <string>

namespace flixel::addons {

// A fault in a map file, thrown inside the loader and turned into TiledMap::error()
// before the constructor returns; it never leaves the loader.
class TiledError : public std::runtime_error {
 public:
  explicit TiledError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace flixel::addons
