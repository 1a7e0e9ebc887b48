#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace flixel::addons {

// The custom properties of a map, layer, object or tile set: names mapped to their
// text, in file order. Typed properties (int, bool, color...) are kept as the text
// Tiled wrote; an absent property reads as no value.
class TiledPropertySet {
 public:
  // More properties than this in one set make the map fail to load.
  static constexpr std::size_t MAX_PROPERTIES = 1024;

  // The text of `name`, or nothing when the set has no such property.
  std::optional<std::string> get(const std::string& name) const;
  bool contains(const std::string& name) const { return find(name) != nullptr; }
  // Sets `name` to `value`; a name already present keeps its place and takes the new value.
  void set(const std::string& name, const std::string& value);
  // Names and values in file order.
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  const std::string* find(const std::string& name) const;

  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace flixel::addons
