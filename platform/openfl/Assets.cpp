/*
 * Finds assets by id in the registered libraries and hands them out as raw bytes, text or decoded
 * pictures. The three getters share one lookup, which logs a refusal and returns nothing, so
 * callers need only test for an empty result. Font names are kept apart in a process-wide set.
 */
#include "openfl/Assets.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "lime/AssetRegistry.h"
#include "lime/Image.h"
#include "lime/Log.h"

namespace openfl {
namespace {

// A function-local static is built on first use, so fonts can be registered even during static
// initialisation.
std::set<std::string>& fonts() {
  static std::set<std::string> registered;
  return registered;
}

bool endsWithPng(const std::string& id) {
  static const std::string suffix = ".png";
  // Without this check a short id would put the start iterator before the beginning of the string.
  if (id.size() < suffix.size()) return false;
  // Only the id's side is lowered, since the suffix is already lower case: "A.PNG" matches. The
  // unsigned char cast keeps std::tolower defined for bytes above 127.
  return std::equal(suffix.begin(), suffix.end(), id.end() - static_cast<long>(suffix.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

void refuse(int line, const std::string& what, const std::string& id, const std::string& reason) {
  lime::trace("openfl/Assets", line, "Cannot load " + what + " \"" + id + "\": " + reason);
}

// The caller passes its own line and wording, so the log points at the request and not at this
// helper.
std::optional<std::vector<std::uint8_t>> bytesOf(const std::string& id, const std::string& what, int line) {
  lime::AssetLibrary* library = lime::AssetRegistry::libraryFor(id);
  if (!library) {
    refuse(line, what, id, "it is not in any asset library");
    return std::nullopt;
  }
  std::string error;
  std::optional<std::vector<std::uint8_t>> bytes = library->getBytes(id, error);
  if (!bytes) refuse(line, what, id, error);
  return bytes;
}

}  // namespace

std::map<std::string, std::string>& Assets::libraryPaths() { return lime::AssetRegistry::libraryPaths(); }

lime::AssetLibrary* Assets::getLibrary(const std::string& name) { return lime::AssetRegistry::getLibrary(name); }

void Assets::registerFont(const std::string& name) { fonts().insert(name); }

bool Assets::isFontRegistered(const std::string& name) { return fonts().count(name) != 0; }

// Tells that a library is found for the id; reading its bytes can still fail.
bool Assets::exists(const std::string& id) { return lime::AssetRegistry::libraryFor(id) != nullptr; }

std::optional<std::vector<std::uint8_t>> Assets::getBytes(const std::string& id) { return bytesOf(id, "bytes", __LINE__); }

std::optional<std::string> Assets::getText(const std::string& id) {
  const std::optional<std::vector<std::uint8_t>> bytes = bytesOf(id, "text", __LINE__);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::shared_ptr<BitmapData> Assets::getBitmapData(const std::string& id) {
  // Checked before the lookup, so a refused id costs no read.
  if (!endsWithPng(id)) {
    refuse(__LINE__, "image", id, "only .png images are decoded");
    return nullptr;
  }
  const std::optional<std::vector<std::uint8_t>> bytes = bytesOf(id, "image", __LINE__);
  if (!bytes) return nullptr;
  std::string error;
  const std::optional<lime::Image> image = lime::decodePng(*bytes, error);
  if (!image) {
    refuse(__LINE__, "image", id, error);
    return nullptr;
  }
  return BitmapData::fromImage(*image);
}

}  // namespace openfl
