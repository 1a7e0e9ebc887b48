/*
 * Turns command-line text into typed JSON settings, finds or makes the program's folders, and ends
 * the process. Arguments and the entry point are kept in one shared state object, so setArguments
 * has to run before __parseArguments for there to be anything to apply. Each window argument is
 * split into name and value, looked up in a table that gives its kind and destination, then parsed
 * strictly. A rejected argument is reported on standard error and leaves both JSON objects as they
 * were.
 */
#include "lime/System.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "lime/Application.h"

namespace lime {
namespace {

// A new kind needs a case in both parseValue and expected; without one its values are rejected
// with an empty explanation.
enum class Kind { Text, Integer, PositiveInteger, NonNegativeInteger, Boolean, Colour };

struct Attribute {
  const char* name;
  Kind kind;
  bool context;  // a rendering-context attribute rather than a window one
};

// Names match exactly, including case, and also become the JSON keys.
constexpr Attribute ATTRIBUTES[] = {
    {"title", Kind::Text, false},          {"width", Kind::PositiveInteger, false},
    {"height", Kind::PositiveInteger, false}, {"frameRate", Kind::PositiveInteger, false},
    {"x", Kind::Integer, false},           {"y", Kind::Integer, false},
    {"resizable", Kind::Boolean, false},   {"allowHighDPI", Kind::Boolean, false},
    {"alwaysOnTop", Kind::Boolean, false}, {"borderless", Kind::Boolean, false},
    {"fullscreen", Kind::Boolean, false},  {"hidden", Kind::Boolean, false},
    {"maximized", Kind::Boolean, false},   {"minimized", Kind::Boolean, false},
    {"hardware", Kind::Boolean, true},     {"depth", Kind::Boolean, true},
    {"stencil", Kind::Boolean, true},      {"vsync", Kind::Boolean, true},
    {"colorDepth", Kind::NonNegativeInteger, true}, {"antialiasing", Kind::NonNegativeInteger, true},
    {"background", Kind::Colour, true},    {"type", Kind::Text, true},
};

struct State {
  std::vector<std::string> arguments;
  std::string entryName;
  std::function<void()> entry;
};

// Built on first call, so it is usable even from another file's static initialiser.
State& state() {
  static State s;
  return s;
}

// Accepts only text that is a number from end to end: from_chars skips no leading spaces, "12px"
// stops before the end, and a value too big for long long sets ec.
std::optional<long long> parseNumber(const std::string& text, int base) {
  long long n = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n, base);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return n;
}

// Hex forms need exactly six digits after the prefix, so "#F00" is refused. "#FF0000", "0xFF0000"
// and "16711680" all give the same number.
std::optional<long long> parseColour(const std::string& text) {
  std::optional<long long> n;
  if (text.size() == 8 && (text.starts_with("0x") || text.starts_with("0X"))) n = parseNumber(text.substr(2), 16);
  else if (text.size() == 7 && text[0] == '#') n = parseNumber(text.substr(1), 16);
  else if (!text.empty() && text[0] != '-' && text[0] != '+') n = parseNumber(text, 10);
  // This upper limit also makes the later cast to int lossless.
  if (n && (*n < 0 || *n > 0xFFFFFF)) return std::nullopt;
  return n;
}

// `lowest` carries the kind's range: with 1, "0" is refused. Values above INT_MAX are refused
// rather than wrapped by the cast.
std::optional<nlohmann::json> parseInteger(const std::string& text, long long lowest) {
  const std::optional<long long> n = text.starts_with('+') ? std::nullopt : parseNumber(text, 10);
  if (!n || *n < lowest || *n > INT_MAX) return std::nullopt;
  return nlohmann::json(static_cast<int>(*n));
}

// An empty result means the text doesn't fit the kind. Text always fits, even when empty.
std::optional<nlohmann::json> parseValue(Kind kind, const std::string& text) {
  switch (kind) {
    case Kind::Text: return nlohmann::json(text);
    case Kind::Integer: return parseInteger(text, INT_MIN);
    case Kind::PositiveInteger: return parseInteger(text, 1);
    case Kind::NonNegativeInteger: return parseInteger(text, 0);
    case Kind::Boolean:
      if (text == "true" || text == "1") return nlohmann::json(true);
      if (text == "false" || text == "0") return nlohmann::json(false);
      return std::nullopt;
    case Kind::Colour:
      if (const auto n = parseColour(text)) return nlohmann::json(static_cast<int>(*n));
      return std::nullopt;
  }
  return std::nullopt;
}

const char* expected(Kind kind) {
  switch (kind) {
    case Kind::Text: return "text";
    case Kind::Integer: return "an integer";
    case Kind::PositiveInteger: return "a positive integer";
    case Kind::NonNegativeInteger: return "an integer of 0 or more";
    case Kind::Boolean: return "true, false, 1 or 0";
    case Kind::Colour: return "an RGB colour: decimal, 0xRRGGBB or #RRGGBB";
  }
  return "";
}

const Attribute* findAttribute(const std::string& name) {
  for (const Attribute& a : ATTRIBUTES)
    if (name == a.name) return &a;
  return nullptr;
}

void ignore(const std::string& argument, const std::string& reason) {
  std::fprintf(stderr, "Ignoring %s: %s\n", argument.c_str(), reason.c_str());
}

// Applies one "--window-NAME=VALUE" argument.
void applyArgument(const std::string& argument, nlohmann::json& window, nlohmann::json& context) {
  const std::string body = argument.substr(std::string("--window-").size());
  // Splits at the first "=", so "--window-title=a=b" sets the title to "a=b".
  const std::size_t equals = body.find('=');
  if (equals == std::string::npos) return ignore(argument, "expected --window-NAME=VALUE");
  const std::string name = body.substr(0, equals);
  const Attribute* attribute = findAttribute(name);
  if (!attribute) return ignore(argument, "unknown window attribute");
  const std::optional<nlohmann::json> value = parseValue(attribute->kind, body.substr(equals + 1));
  if (!value) return ignore(argument, name + " takes " + expected(attribute->kind));
  nlohmann::json& target = attribute->context ? context : window;
  // Anything but an object, such as null, is replaced, since a string key can only be stored in an
  // object.
  if (!target.is_object()) target = nlohmann::json::object();
  target[name] = *value;
}

// The base folder of user data, ending in "/": $XDG_DATA_HOME when it is an absolute
// path (an empty or relative value counts as unset), else $HOME/.local/share; empty
// when neither is known.
std::string dataHome() {
  const auto withSlash = [](std::string folder) { return folder.back() == '/' ? folder : folder + "/"; };
  const char* const xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return withSlash(xdg);
  const char* const home = std::getenv("HOME");
  if (home && home[0] == '/') return withSlash(home) + ".local/share/";
  return {};
}

// Makes the absolute folder `path` and its missing parents, private to the user;
// false when one of them cannot be made or is not a folder.
bool makeFolders(const std::string& path) {
  // Starts at 1 to skip the root slash and makes the prefix before each later slash: "/a/b/" makes
  // "/a", then "/a/b". The path must therefore end in "/", or its last folder isn't made.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    // EEXIST also comes back when a plain file has that name, so the final stat checks that the
    // result is a folder.
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Takes ownership of a string allocated by SDL, which must go back through SDL_free. Null gives an
// empty string.
std::string takeSdlPath(char* path) {
  if (!path) return {};
  std::string result = path;
  SDL_free(path);
  if (!result.empty() && result.back() != '/') result += '/';
  return result;
}

}  // namespace

std::function<void(int)> System::processExit = [](int code) { std::exit(code); };

void System::setArguments(int argc, char** argv) {
  // A second call replaces the earlier arguments instead of adding to them.
  state().arguments.clear();
  for (int i = 0; i < argc && argv; ++i)
    if (argv[i]) state().arguments.emplace_back(argv[i]);
}

const std::vector<std::string>& System::arguments() { return state().arguments; }

void System::__registerEntryPoint(const std::string& name, std::function<void()> entry) {
  state().entryName = name;
  state().entry = std::move(entry);
}

const std::string& System::entryPointName() { return state().entryName; }

const std::function<void()>& System::entryPoint() { return state().entry; }

void System::__parseArguments(nlohmann::json& windowAttributes, nlohmann::json& contextAttributes) {
  // Applied in command-line order, so the last valid argument for a name wins. Others are passed
  // over silently.
  for (const std::string& argument : state().arguments)
    if (argument.starts_with("--window-")) applyArgument(argument, windowAttributes, contextAttributes);
}

std::string System::applicationDirectory() {
  const std::string path = takeSdlPath(SDL_GetBasePath());
  // Falls back to the working directory when SDL can't tell the base path.
  return path.empty() ? "./" : path;
}

std::string System::userDirectory(const std::string& company, const std::string& file) {
  const std::string base = dataHome();
  if (base.empty() || file.empty()) return {};
  // An empty company drops its level, giving DATA/file/ without a double slash.
  const std::string folder = base + (company.empty() ? "" : company + "/") + file + "/";
  return makeFolders(folder) ? folder : std::string();
}

void System::exit(int code) {
  if (Application* app = Application::current()) {
    // Listeners run in order, and the first to return true cancels the exit: later ones aren't
    // called and nothing is flushed.
    for (std::size_t i = 0; i < app->onExit.size(); ++i)
      if (app->onExit[i](code)) return;
  }
  // Flushes all C output streams first, as a replaced processExit need not do so itself.
  std::fflush(nullptr);
  if (processExit) processExit(code);
  else std::exit(code);
}

}  // namespace lime
