#include "lime/AssetLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "lime/Log.h"

namespace lime {
namespace {

constexpr int MAX_MANIFEST_DEPTH = 16;
constexpr std::uintmax_t MAX_MANIFEST_BYTES = 4u << 20;
constexpr std::uintmax_t MAX_ASSET_BYTES = 64u << 20;

struct TooDeep : std::runtime_error {
  TooDeep() : std::runtime_error("JSON is nested deeper than " + std::to_string(MAX_MANIFEST_DEPTH) + " levels") {}
};

// The reason a call on a file failed with `error` (an errno value).
std::string systemReason(int error) {
  return error == ENOENT ? "file not found" : std::error_code(error, std::generic_category()).message();
}

// Why the open file `fd` cannot be read whole, or empty; sets `size` when it can.
std::string checkFile(int fd, std::uintmax_t limit, std::uintmax_t& size) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return systemReason(errno);
  if (S_ISDIR(info.st_mode)) return systemReason(EISDIR);
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  size = static_cast<std::uintmax_t>(info.st_size);
  if (size > limit) return "file is " + std::to_string(size) + " bytes, above the limit of " + std::to_string(limit);
  return {};
}

// Reads `bytes.size()` bytes from `fd`; the reason it failed, or empty.
std::string readAll(int fd, std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return systemReason(errno);
    if (n == 0) return "the file shrank while it was read";
    done += static_cast<std::size_t>(n);
  }
  return {};
}

// Reads a whole regular file of at most `limit` bytes; `error` is empty when it worked,
// else the reason (the system's, such as "Permission denied", when a call failed).
std::vector<std::uint8_t> readFile(const std::string& path, std::uintmax_t limit, std::string& error) {
  // Non-blocking, so that opening a pipe does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = systemReason(errno);
    return {};
  }
  std::uintmax_t size = 0;
  error = checkFile(fd, limit, size);
  std::vector<std::uint8_t> bytes(error.empty() ? static_cast<std::size_t>(size) : 0);
  if (error.empty()) error = readAll(fd, bytes);
  ::close(fd);
  if (!error.empty()) bytes.clear();
  return bytes;
}

// Why the non-empty `path` is not a plain relative path, or empty when it is one.
std::string unsafeForm(const std::string& path) {
  if (path.front() == '/') return "it is absolute";
  if (path.find('\\') != std::string::npos) return "it contains a backslash";
  if (path.find('\0') != std::string::npos) return "it contains a NUL character";
  return {};
}

// Why `path` may not be used as an asset path, or empty when it is fine.
std::string unsafeReason(const std::string& path) {
  if (path.empty()) return "it is empty";
  if (std::string why = unsafeForm(path); !why.empty()) return why;
  for (const auto& part : std::filesystem::path(path))
    if (part == "..") return "it contains \"..\"";
  return {};
}

// Why `rootPath` may not be used as a manifest's root, or empty when it is fine. It is
// checked like an asset path, except that it may be empty (the manifest's folder) and
// may start with one ".." (the game folder, which holds the manifest's folder).
std::string unsafeRootReason(const std::string& rootPath) {
  if (rootPath.empty()) return {};
  if (std::string why = unsafeForm(rootPath); !why.empty()) return why;
  const std::filesystem::path path(rootPath);
  for (auto part = std::next(path.begin()); part != path.end(); ++part)
    if (*part == "..") return "it contains \"..\" past the game folder";
  return {};
}

std::string lowerExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

std::string typeFromExtension(const std::string& path) {
  const std::string ext = lowerExtension(path);
  if (ext == ".png") return "IMAGE";
  if (ext == ".wav" || ext == ".mp3" || ext == ".ogg") return "SOUND";
  if (ext == ".txt" || ext == ".json" || ext == ".tmx" || ext == ".tsx") return "TEXT";
  return "BINARY";
}

std::string withSlash(std::string folder) {
  if (folder.empty()) return "./";
  if (folder.back() != '/') folder += '/';
  return folder;
}

nlohmann::json parseManifest(const std::vector<std::uint8_t>& bytes) {
  const nlohmann::json::parser_callback_t limitDepth = [](int depth, nlohmann::json::parse_event_t event,
                                                          nlohmann::json&) {
    const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                       event == nlohmann::json::parse_event_t::array_start;
    if (opens && depth >= MAX_MANIFEST_DEPTH) throw TooDeep();
    return true;
  };
  return nlohmann::json::parse(bytes.begin(), bytes.end(), limitDepth);
}

const nlohmann::json* member(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Reads an optional string member; false when it is there but not a string.
bool optionalString(const nlohmann::json& object, const char* key, std::string& out) {
  const nlohmann::json* value = member(object, key);
  if (!value) return true;
  if (!value->is_string()) return false;
  out = value->get<std::string>();
  return true;
}

// Converts entry number `index`; empty `error` when it has the right shape.
AssetEntry toEntry(const nlohmann::json& item, std::size_t index, std::string& error) {
  AssetEntry entry;
  const std::string where = "asset " + std::to_string(index);
  const nlohmann::json* path = item.is_object() ? member(item, "path") : nullptr;
  if (!path || !path->is_string()) {
    error = where + " has no string \"path\"";
  } else if (!optionalString(item, "id", entry.id) || !optionalString(item, "type", entry.type)) {
    error = where + " has an \"id\" or \"type\" that is not a string";
  } else {
    entry.path = path->get<std::string>();
  }
  return entry;
}

struct ManifestFields {
  std::string name;
  std::string rootPath;
  std::vector<AssetEntry> entries;
};

// Reads and parses a manifest file; the reason it failed, or empty.
std::string loadJson(const std::string& path, nlohmann::json& root) {
  std::string reason;
  const std::vector<std::uint8_t> bytes = readFile(path, MAX_MANIFEST_BYTES, reason);
  if (!reason.empty()) return reason;
  try {
    root = parseManifest(bytes);
  } catch (const std::exception& e) {
    return std::string("bad JSON: ") + e.what();
  }
  return {};
}

// Checks the manifest's shape and takes its fields; the reason it is wrong, or empty.
std::string readFields(const nlohmann::json& root, ManifestFields& fields) {
  if (!root.is_object()) return "the manifest is not a JSON object";
  const nlohmann::json* assets = member(root, "assets");
  if (!assets || !assets->is_array()) return "\"assets\" is not an array";
  if (!optionalString(root, "name", fields.name) || !optionalString(root, "rootPath", fields.rootPath))
    return "\"name\" or \"rootPath\" is not a string";
  std::string reason;
  for (std::size_t i = 0; reason.empty() && i < assets->size(); ++i)
    fields.entries.push_back(toEntry((*assets)[i], i, reason));
  return reason;
}

}  // namespace

std::unique_ptr<AssetLibrary> AssetLibrary::fromManifest(const std::string& manifestPath, std::string& error) {
  nlohmann::json root;
  ManifestFields fields;
  std::string reason = loadJson(manifestPath, root);
  if (reason.empty()) reason = readFields(root, fields);
  if (!reason.empty()) {
    error = manifestPath + ": " + reason;
    return nullptr;
  }
  const std::string folder = std::filesystem::path(manifestPath).parent_path().string();
  const std::string why = unsafeRootReason(fields.rootPath);
  if (!why.empty()) {
    trace("lime/AssetLibrary", __LINE__,
          manifestPath + ": Refusing rootPath \"" + fields.rootPath + "\": " + why + "; using the manifest's folder");
    fields.rootPath.clear();
  }
  auto library = fromEntries(withSlash(folder) + fields.rootPath, fields.entries);
  library->name_ = fields.name;
  return library;
}

std::unique_ptr<AssetLibrary> AssetLibrary::fromEntries(const std::string& rootFolder,
                                                        const std::vector<AssetEntry>& entries) {
  std::unique_ptr<AssetLibrary> library(new AssetLibrary());
  library->rootFolder_ = withSlash(rootFolder);
  for (const AssetEntry& entry : entries) library->add(entry);
  return library;
}

void AssetLibrary::add(AssetEntry entry) {
  const std::string why = unsafeReason(entry.path);
  if (!why.empty()) {
    trace("lime/AssetLibrary", __LINE__, "Refusing asset path \"" + entry.path + "\": " + why);
    return;
  }
  if (entry.id.empty()) entry.id = entry.path;
  if (entry.type.empty()) entry.type = typeFromExtension(entry.path);
  if (index_.count(entry.id)) {
    trace("lime/AssetLibrary", __LINE__, "Ignoring a second asset with id \"" + entry.id + "\"");
    return;
  }
  index_[entry.id] = entries_.size();
  entries_.push_back(std::move(entry));
}

bool AssetLibrary::exists(const std::string& id) const { return index_.count(id) != 0; }

const AssetEntry* AssetLibrary::entry(const std::string& id) const {
  const auto it = index_.find(id);
  return it == index_.end() ? nullptr : &entries_[it->second];
}

std::string AssetLibrary::filePath(const std::string& id) const {
  const AssetEntry* e = entry(id);
  return e ? rootFolder_ + e->path : std::string();
}

std::optional<std::vector<std::uint8_t>> AssetLibrary::getBytes(const std::string& id, std::string& error) {
  const auto it = index_.find(id);
  if (it == index_.end()) {
    error = "no asset with id \"" + id + "\"";
    return std::nullopt;
  }
  if (!preload(it->second, error)) return std::nullopt;
  return cache_.at(id);
}

bool AssetLibrary::preload(std::size_t index, std::string& error) {
  if (index >= entries_.size()) {
    error = "no asset number " + std::to_string(index);
    return false;
  }
  const AssetEntry& e = entries_[index];
  if (cache_.count(e.id)) return true;
  const std::string path = rootFolder_ + e.path;
  std::string reason;
  std::vector<std::uint8_t> bytes = readFile(path, MAX_ASSET_BYTES, reason);
  if (!reason.empty()) {
    error = "asset \"" + e.id + "\" (" + path + "): " + reason;
    return false;
  }
  cache_[e.id] = std::move(bytes);
  return true;
}

}  // namespace lime
