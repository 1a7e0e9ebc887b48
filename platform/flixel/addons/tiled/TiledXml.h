#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <pugixml.hpp>

namespace flixel::addons {

// Strict readers of XML attributes for the map loader. `where` names the element in
// messages (e.g. "layer \"collide\""); a fault throws TiledError. Used only inside
// the loader, the one place that sees pugixml.
class TiledXml {
 public:
  TiledXml() = delete;

  // A whole number in min..max; `fallback` when absent, a fault when absent without one.
  static int integer(const pugi::xml_node& node, const char* name, const std::string& where, int min, int max,
                     std::optional<int> fallback = std::nullopt);
  // An unsigned 32-bit number, or `fallback` when absent.
  static std::uint32_t unsigned32(const pugi::xml_node& node, const char* name, const std::string& where,
                                  std::uint32_t fallback);
  // A finite decimal number in min..max, or `fallback` when absent.
  static double real(const pugi::xml_node& node, const char* name, const std::string& where, double min,
                     double max, double fallback);
  // A decimal number cut towards zero to a whole number in min..max.
  static int whole(const pugi::xml_node& node, const char* name, const std::string& where, int min, int max);
  // "0" or "1" (also "false" or "true"), or `fallback` when absent.
  static bool flag(const pugi::xml_node& node, const char* name, const std::string& where, bool fallback);
  // "#RRGGBB" or "#AARRGGBB" (the "#" may be left out) as ARGB, or `fallback` when absent.
  static std::uint32_t color(const pugi::xml_node& node, const char* name, const std::string& where,
                             std::uint32_t fallback);
  // The attribute's text, or empty.
  static std::string text(const pugi::xml_node& node, const char* name);
  // The quoted text of the attribute for messages, cut short when long.
  static std::string quoted(const char* value);
};

}  // namespace flixel::addons
