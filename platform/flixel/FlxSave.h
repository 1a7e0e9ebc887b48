#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace flixel {

// A named save: a JSON object kept in <user directory>/<name>.json, where the user
// directory is lime::System::userDirectory(company, file) of the current application's
// meta entries "company" and "file" ("Drennow" and "Talvesh" when missing). A file
// that is not a JSON object, is larger than MAX_BYTES or nests deeper than MAX_DEPTH,
// logs one line and is read as an empty object; the next flush() rewrites it.
class FlxSave {
 public:
  static constexpr std::uintmax_t MAX_BYTES = 1024 * 1024;
  // Objects and arrays inside one another, the outer object counting as the first.
  static constexpr int MAX_DEPTH = 64;

  // Opens the save `name` (letters, digits, '_', '-', '.'; not starting with '.') and
  // reads it. `path` is a sub-folder of the user directory (same characters, '/' also
  // allowed); empty means the directory itself. False when the name is refused or no
  // folder can be had; `data` is then empty and flush() fails.
  bool bind(const std::string& name, const std::string& path = "");
  // Writes `data` through a temporary file renamed over the old one. False on failure
  // (logged) or when not bound.
  bool flush();
  // Deletes the file and empties `data`; the save stays bound.
  void erase();
  // Forgets the binding; `data` is emptied.
  void close();
  // For the owner of the keys when a value has the wrong type or range: logs one line
  // naming the file and `reason` and empties `data` (the next flush() rewrites the file).
  void discard(const std::string& reason);

  bool isBound() const { return bound_; }
  // The file's full path, empty when not bound.
  const std::string& filePath() const { return file_; }

  // The saved values; always an object.
  nlohmann::json data = nlohmann::json::object();

 private:
  void read();

  bool bound_ = false;
  std::string file_;
};

}  // namespace flixel
