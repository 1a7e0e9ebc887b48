/*
 * Keeps a JSON object in memory and moves it to and from one file. bind() checks the name, works
 * out the file path and reads the file into `data`; the caller then changes `data` freely, and
 * nothing reaches the disk until flush(). Problems with the file's size, depth or syntax are
 * logged and leave an empty object, so a damaged save does not stop the binding.
 */
#include "flixel/FlxSave.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "lime/Application.h"
#include "lime/Log.h"
#include "lime/System.h"

namespace flixel {
namespace {

namespace fs = std::filesystem;

bool safeChar(char c, bool slashAllowed) {
  const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || c == '.';
  return plain || (slashAllowed && c == '/');
}

// No empty names, no hidden or parent folders, nothing outside the safe characters.
bool safeName(const std::string& text, bool slashAllowed) {
  if (text.empty() || text.front() == '.' || text.front() == '/') return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!safeChar(text[i], slashAllowed)) return false;
    // A dot is refused only at the start of a path part: "mods/../x" fails at the first slash,
    // while "mods/v1.2" passes.
    if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '.') return false;
  }
  return true;
}

// An entry that is present but empty counts as missing, as does having no current application.
std::string metaOr(const char* key, const char* fallback) {
  const lime::Application* const app = lime::Application::current();
  const std::string value = app ? app->meta.get(key) : "";
  return value.empty() ? fallback : value;
}

// Each step runs even after an earlier one failed, so the file is closed on every path once open.
// The fsync puts the bytes on disk before flush() renames the file over the old save.
bool writeAll(const std::string& file, const std::string& text) {
  std::FILE* const out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  ok = std::fflush(out) == 0 && ok;
  ok = ::fsync(::fileno(out)) == 0 && ok;
  return std::fclose(out) == 0 && ok;
}

}  // namespace

bool FlxSave::bind(const std::string& name, const std::string& path) {
  // Closing first means a refused name leaves the save unbound and empty, not still tied to the
  // previous file.
  close();
  if (!safeName(name, false) || (!path.empty() && !safeName(path, true))) {
    lime::trace("flixel/FlxSave", __LINE__, "Save name \"" + name + "\" in \"" + path + "\" refused");
    return false;
  }
  std::string folder = lime::System::userDirectory(metaOr("company", "Drennow"), metaOr("file", "Talvesh"));
  if (!folder.empty() && !path.empty()) {
    folder += path + (path.back() == '/' ? "" : "/");
    std::error_code ec;
    fs::create_directories(folder, ec);
    // An empty folder is the shared failure mark, handled just below.
    if (ec) folder.clear();
  }
  if (folder.empty()) {
    lime::trace("flixel/FlxSave", __LINE__, "No folder for the save \"" + name + "\"; nothing is kept");
    return false;
  }
  file_ = folder + name + ".json";
  bound_ = true;
  read();
  return true;
}

void FlxSave::read() {
  data = nlohmann::json::object();
  std::error_code ec;
  // A missing file is the normal first run, so it is not logged.
  if (!fs::exists(file_, ec)) return;
  const std::uintmax_t size = fs::file_size(file_, ec);
  if (ec || size > MAX_BYTES) {
    discard(ec ? "cannot be read" : "larger than 1 MiB");
    return;
  }
  std::ifstream in(file_, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Writing and comparing JSON recurse once per level, so a deep file is refused here.
  bool tooDeep = false;
  // The parser reports the outer object at depth 0, so the 64th level has depth 63 and is
  // accepted; depth 64 sets the flag. From then on every event is rejected.
  const nlohmann::json::parser_callback_t limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t event,
                                                                  nlohmann::json&) {
    const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                       event == nlohmann::json::parse_event_t::array_start;
    if (opens && depth >= MAX_DEPTH) tooDeep = true;
    return !tooDeep;
  };
  // With exceptions off, bad syntax gives a discarded value. `tooDeep` is tested first because a
  // rejected parse can end up discarded too, and the log should name the real reason.
  nlohmann::json parsed = nlohmann::json::parse(text, limitDepth, false);
  if (tooDeep) discard("nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
  else if (parsed.is_discarded()) discard("not JSON");
  else if (!parsed.is_object()) discard("not a JSON object");
  else data = std::move(parsed);
}

void FlxSave::discard(const std::string& reason) {
  lime::trace("flixel/FlxSave", __LINE__, "Save " + file_ + " " + reason + "; ignored, defaults used");
  data = nlohmann::json::object();
}

bool FlxSave::flush() {
  if (!bound_) return false;
  // The process id keeps two running copies of the program from writing to the same temporary
  // file.
  const std::string temporary = file_ + "." + std::to_string(::getpid()) + ".tmp";
  std::error_code ec;
  if (writeAll(temporary, data.dump(2) + "\n")) fs::rename(temporary, file_, ec);
  else ec = std::make_error_code(std::errc::io_error);
  if (!ec) return true;
  fs::remove(temporary, ec);
  lime::trace("flixel/FlxSave", __LINE__, "Save " + file_ + " could not be written");
  return false;
}

void FlxSave::erase() {
  data = nlohmann::json::object();
  if (!bound_) return;
  std::error_code ec;
  fs::remove(file_, ec);
}

void FlxSave::close() {
  bound_ = false;
  file_.clear();
  data = nlohmann::json::object();
}

}  // namespace flixel
