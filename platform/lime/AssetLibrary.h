#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lime {

// One file listed in a manifest.
struct AssetEntry {
  std::string id;    // the name the game asks for, e.g. "assets/images/player.png"
  std::string path;  // relative to the library's root folder
  std::string type;  // "IMAGE", "SOUND", "MUSIC", "TEXT", "BINARY", "FONT"
};

// A set of files described by a manifest (JSON):
//   {"name": "default", "rootPath": "../", "assets": [{"id": ..., "path": ..., "type": ...}, ...]}
// "rootPath" is relative to the manifest's folder and may lead only to that folder, the
// folder that holds it (the game folder, "../") or folders below them: a rootPath that
// is absolute or has any other ".." is refused with a log line naming the manifest, and
// the manifest's folder is used instead. An entry whose path is absolute or contains
// ".." is refused with a log line and left out of the library.
class AssetLibrary {
 public:
  // Reads and checks a manifest. On failure returns null and sets `error` to
  // "<manifest path>: <reason>". JSON nested deeper than a small limit is refused.
  static std::unique_ptr<AssetLibrary> fromManifest(const std::string& manifestPath, std::string& error);
  // Builds a library from entries directly (tests, tools). Unsafe paths are refused as above.
  static std::unique_ptr<AssetLibrary> fromEntries(const std::string& rootFolder, const std::vector<AssetEntry>& entries);

  const std::string& name() const { return name_; }
  const std::string& rootFolder() const { return rootFolder_; }  // ends in "/"
  const std::vector<AssetEntry>& entries() const { return entries_; }
  bool exists(const std::string& id) const;
  const AssetEntry* entry(const std::string& id) const;
  // The file's path on disk, or empty when `id` is not in the library.
  std::string filePath(const std::string& id) const;

  // The file's bytes, read once and then kept. An id not in the library, or a file
  // that cannot be read, gives nothing and sets `error` (naming the id, the file and
  // the reason: "file not found", the system's reason such as "Permission denied", or
  // a size or file-kind limit).
  std::optional<std::vector<std::uint8_t>> getBytes(const std::string& id, std::string& error);
  // Reads entry number `index` into the cache (preloading); false when it failed.
  bool preload(std::size_t index, std::string& error);

 private:
  AssetLibrary() = default;
  // Appends `entry` with its defaults filled in, unless its path is unsafe or its id taken.
  void add(AssetEntry entry);

  std::string name_;
  std::string rootFolder_;
  std::vector<AssetEntry> entries_;
  std::map<std::string, std::size_t> index_;
  std::map<std::string, std::vector<std::uint8_t>> cache_;
};

}  // namespace lime
