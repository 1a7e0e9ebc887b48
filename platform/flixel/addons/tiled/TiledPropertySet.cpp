/*
 * A small ordered map of strings, kept as a vector and searched from the front. get and set both
 * match names exactly, and set replaces before it appends, so a name is stored at most once.
 */
#include "flixel/addons/tiled/TiledPropertySet.h"

namespace flixel::addons {

std::optional<std::string> TiledPropertySet::get(const std::string& name) const {
  const std::string* value = find(name);
  if (value == nullptr) return std::nullopt;
  return *value;
}

void TiledPropertySet::set(const std::string& name, const std::string& value) {
  for (auto& entry : entries_) {
    if (entry.first == name) {
      entry.second = value;
      return;
    }
  }
  entries_.emplace_back(name, value);
}

const std::string* TiledPropertySet::find(const std::string& name) const {
  for (const auto& entry : entries_) {
    if (entry.first == name) return &entry.second;
  }
  return nullptr;
}

}  // namespace flixel::addons
