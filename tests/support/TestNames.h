#pragma once
#include <charconv>
#include <string>
#include <system_error>
#include <type_traits>

namespace testsupport {

// `value` spelt for a test's name, which takes letters, digits and "_" only: the
// shortest form that reads back as the same number, with "." as "p" and "-" as
// "Minus" ("-0.15" -> "Minus0p15", "1e-300" -> "1eMinus300", "1e+15" -> "1e15").
template <typename Number>
std::string nameOf(Number value) {
  char text[64];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  if (ec != std::errc()) return "Unprintable";
  std::string name;
  for (const char* c = text; c != end; ++c) {
    if (*c == '.') name += 'p';
    else if (*c == '-') name += "Minus";
    else if (*c != '+') name += *c;
  }
  return name;
}

// The parts (text, or numbers spelt by nameOf) one after another, as one test name:
// testName("X", -0.5, "_Circular") is "XMinus0p5_Circular".
template <typename... Parts>
std::string testName(const char* first, const Parts&... rest) {
  std::string name = first;
  const auto append = [&name](const auto& part) {
    if constexpr (std::is_arithmetic_v<std::decay_t<decltype(part)>>) name += nameOf(part);
    else name += part;
  };
  (append(rest), ...);
  return name;
}

}  // namespace testsupport
