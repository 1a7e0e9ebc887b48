/*
 * Converts XML attributes to checked values for the map reader. The numeric readers follow one
 * path: find the attribute, use the fallback if it is absent, parse the whole text, then check the
 * range where there is one. An attribute that is present but empty is a fault for them, not a
 * reason to use the fallback. Messages share one form, built by fault.
 */
#include "flixel/addons/tiled/TiledXml.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <string_view>

#include "flixel/addons/tiled/TiledError.h"

namespace flixel::addons {
namespace {

std::string fault(const std::string& where, const char* name, const char* value, const std::string& what) {
  return where + " attribute \"" + name + "\" is " + TiledXml::quoted(value) + ", " + what;
}

// Parses all of `text` as a T; false when any of it is not part of the number.
template <class T>
bool parseAll(std::string_view text, T& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it can't use, so "12px" parses as 12 with the pointer
  // short of the end and is refused. Leading spaces and a plus sign are refused as well.
  return result.ec == std::errc() && result.ptr == end && !text.empty();
}

std::string range(double min, double max) {
  char buffer[64];
  // Fifteen digits print an int bound in full: 1073741824, where plain %g would give 1.07374e+09.
  std::snprintf(buffer, sizeof buffer, "%.15g..%.15g", min, max);
  return buffer;
}

}  // namespace

std::string TiledXml::quoted(const char* value) {
  std::string_view text(value);
  // Limits how much of the file's text a message can carry.
  std::string shown(text.substr(0, 40));
  if (text.size() > 40) shown += "...";
  return "\"" + shown + "\"";
}

// pugixml gives "" for a missing attribute, so absent and empty look alike here.
std::string TiledXml::text(const pugi::xml_node& node, const char* name) { return node.attribute(name).value(); }

int TiledXml::integer(const pugi::xml_node& node, const char* name, const std::string& where, int min, int max,
                      std::optional<int> fallback) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) {
    if (fallback) return *fallback;
    throw TiledError(where + " has no \"" + name + "\" attribute");
  }
  // Wider than int, so "3000000000" is parsed and reported as outside the range, not as no whole
  // number.
  long long value = 0;
  if (!parseAll(attribute.value(), value)) throw TiledError(fault(where, name, attribute.value(), "not a whole number"));
  if (value < min || value > max) throw TiledError(fault(where, name, attribute.value(), "outside " + range(min, max)));
  return int(value);
}

std::uint32_t TiledXml::unsigned32(const pugi::xml_node& node, const char* name, const std::string& where,
                                   std::uint32_t fallback) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return fallback;
  std::uint32_t value = 0;
  if (!parseAll(attribute.value(), value))
    throw TiledError(fault(where, name, attribute.value(), "not a tile id (0..4294967295)"));
  return value;
}

double TiledXml::real(const pugi::xml_node& node, const char* name, const std::string& where, double min,
                      double max, double fallback) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return fallback;
  double value = 0;
  // from_chars also accepts "inf" and "nan". NaN would slip through the range test below, as its
  // comparisons are false.
  if (!parseAll(attribute.value(), value) || !std::isfinite(value))
    throw TiledError(fault(where, name, attribute.value(), "not a number"));
  if (value < min || value > max) throw TiledError(fault(where, name, attribute.value(), "outside " + range(min, max)));
  return value;
}

int TiledXml::whole(const pugi::xml_node& node, const char* name, const std::string& where, int min, int max) {
  // The range is checked before the cut: -3.7 becomes -3, but with a minimum of 0 even -0.5 is a
  // fault. Being within int bounds, the value fits the cast.
  return int(std::trunc(real(node, name, where, min, max, 0)));
}

bool TiledXml::flag(const pugi::xml_node& node, const char* name, const std::string& where, bool fallback) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return fallback;
  const std::string_view value = attribute.value();
  if (value == "1" || value == "true") return true;
  if (value == "0" || value == "false") return false;
  throw TiledError(fault(where, name, attribute.value(), "neither 0 nor 1"));
}

std::uint32_t TiledXml::color(const pugi::xml_node& node, const char* name, const std::string& where,
                              std::uint32_t fallback) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return fallback;
  std::string_view digits = attribute.value();
  if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
  std::uint32_t value = 0;
  // The digits are checked in advance because only the error code of from_chars is looked at
  // below, and "12345g" would pass that.
  const bool hex = (digits.size() == 6 || digits.size() == 8) &&
                   digits.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
  if (!hex || std::from_chars(digits.data(), digits.data() + digits.size(), value, 16).ec != std::errc())
    throw TiledError(fault(where, name, attribute.value(), "not a colour (#RRGGBB or #AARRGGBB)"));
  // Six digits carry no alpha and are made opaque: "#102030" gives 0xFF102030, while "#80102030"
  // is kept as it is.
  return digits.size() == 6 ? 0xFF000000u | value : value;
}

}  // namespace flixel::addons
