/*
 * Turns TMX map text into the fields of a TiledMap, throwing TiledError at the first fault. read
 * parses the text, takes the map's own attributes and properties, then walks the child elements in
 * document order, sending each tile set, layer or object group to its own method. External tile
 * sets are loaded as assets and go through the same body reader as embedded ones. Running counts
 * of layers, cells, objects and properties span the whole map, so one reader serves one map. Data
 * is checked against its limit before memory is set aside for it where the size is known
 * beforehand.
 */
#include "flixel/addons/tiled/TiledReader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>

#include "flixel/addons/tiled/TiledEncoding.h"
#include "flixel/addons/tiled/TiledError.h"
#include "flixel/addons/tiled/TiledXml.h"
#include "lime/AssetLibrary.h"
#include "lime/AssetRegistry.h"

namespace flixel::addons {
namespace {

// The widest range for sizes that other checks narrow: a map or layer's width times height is
// still held to the cell limit.
constexpr int MAX_SIZE = INT_MAX;
// Fits in an int, so a coordinate within this range can be cut to a whole number without overflow.
constexpr int MAX_COORDINATE = 1 << 30;
// Also fits in an int, which lets the map's full pixel size be stored as one; long long so that
// the products compared with it are not cut short.
constexpr long long MAX_PIXELS = 1 << 30;

std::string named(const char* kind, const pugi::xml_node& node) {
  return std::string(kind) + " \"" + node.attribute("name").value() + "\"";
}

// pugixml names a null node or a text node "", never a null pointer, so strcmp can take the name
// of either.
bool is(const pugi::xml_node& node, const char* name) { return std::strcmp(node.name(), name) == 0; }

std::size_t lineOf(std::string_view xml, std::ptrdiff_t offset) {
  // The clamp keeps the end iterator inside the text whatever offset the parser reports.
  const auto end = xml.begin() + std::clamp<std::ptrdiff_t>(offset, 0, std::ptrdiff_t(xml.size()));
  return std::size_t(std::count(xml.begin(), end, '\n')) + 1;
}

// Parses `xml` whose root element must be `root`.
void parseDocument(pugi::xml_document& document, std::string_view xml, const char* root) {
  // load_buffer parses a copy, so the document does not depend on `xml` afterwards.
  const pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size(), pugi::parse_default);
  if (!result)
    throw TiledError("malformed XML at line " + std::to_string(lineOf(xml, result.offset)) + ": " +
                     result.description());
  const pugi::xml_node top = document.document_element();
  if (!is(top, root)) throw TiledError(std::string("the root element is <") + top.name() + ">, not <" + root + ">");
}

// Keeps the trailing slash: "sets/a.tsx" gives "sets/", and "a.tsx" gives "", the asset root.
std::string folderOf(const std::string& id) {
  const std::size_t slash = id.rfind('/');
  return slash == std::string::npos ? "" : id.substr(0, slash + 1);
}

// The tile test comes first, so an object with a gid is a TILE whatever child elements it has. A
// rectangle has no marker element and is what remains.
TiledObjectShape shapeOf(const pugi::xml_node& node, bool hasTile) {
  if (hasTile) return TiledObjectShape::TILE;
  if (node.child("ellipse")) return TiledObjectShape::ELLIPSE;
  if (node.child("point")) return TiledObjectShape::POINT;
  if (node.child("polygon")) return TiledObjectShape::POLYGON;
  if (node.child("polyline")) return TiledObjectShape::POLYLINE;
  if (node.child("text")) return TiledObjectShape::TEXT;
  return TiledObjectShape::RECTANGLE;
}

// Reads one <tile> element per cell. A tile without a gid becomes 0, an empty cell, and both too
// many and too few tiles are faults.
std::vector<std::uint32_t> xmlTiles(const pugi::xml_node& data, std::size_t cells, const std::string& where) {
  std::vector<std::uint32_t> ids;
  ids.reserve(cells);
  for (const pugi::xml_node tile : data.children("tile")) {
    // Tested before the push, so the vector never outgrows the space reserved for it.
    if (ids.size() == cells)
      throw TiledError("XML tile data has more than the " + std::to_string(cells) + " tiles the layer needs");
    ids.push_back(TiledXml::unsigned32(tile, "gid", where + " tile", 0));
  }
  if (ids.size() != cells)
    throw TiledError("XML tile data has " + std::to_string(ids.size()) + " tiles, the layer needs " +
                     std::to_string(cells));
  return ids;
}

}  // namespace

// Joins the two paths and then normalises them part by part, using `parts` as a stack. With "a/b"
// and "../c.tsx" it pushes a and b, pops b at "..", pushes c.tsx and returns "a/c.tsx". A path
// that cancels out to nothing also gives an empty result, so callers can't tell it from a refused
// one.
std::string TiledReader::resolve(const std::string& folder, const std::string& relative) {
  // The explicit length 3 puts the NUL character in the search set; without it the literal would
  // end before the NUL.
  if (relative.empty() || relative.front() == '/' || relative.find_first_of(std::string("\\:\0", 3)) != std::string::npos)
    return {};
  std::vector<std::string> parts;
  const std::string joined = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + relative;
  // When no slash is left, `slash` becomes the text's length, so the last part is still read and
  // `at` then passes the end and stops the loop.
  for (std::size_t at = 0; at <= joined.size();) {
    const std::size_t slash = std::min(joined.find('/', at), joined.size());
    const std::string part = joined.substr(at, slash - at);
    at = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part != "..") {
      parts.push_back(part);
    } else if (parts.empty()) {
      // There is no folder left to leave: "a/" with "../../c" pops a at the first ".." and is
      // refused at the second.
      return {};
    } else {
      parts.pop_back();
    }
  }
  std::string id;
  for (const std::string& part : parts) id += (id.empty() ? "" : "/") + part;
  return id;
}

std::string TiledReader::readAsset(const std::string& id) {
  lime::AssetLibrary* library = lime::AssetRegistry::libraryFor(id);
  if (library == nullptr) throw TiledError("\"" + id + "\" is not in the asset library");
  std::error_code ec;
  // The size on disk is asked first so that an oversized file is refused before it is read into
  // memory.
  const std::uintmax_t size = std::filesystem::file_size(library->filePath(id), ec);
  const std::string limit = "larger than the limit of " + std::to_string(TiledMap::MAX_FILE_BYTES) + " bytes";
  if (!ec && size > TiledMap::MAX_FILE_BYTES) throw TiledError("\"" + id + "\" is " + limit);
  std::string reason;
  const auto bytes = library->getBytes(id, reason);
  if (!bytes) throw TiledError(reason);
  // Checked again on the bytes themselves, since the first test is skipped when the file size
  // can't be had.
  if (bytes->size() > TiledMap::MAX_FILE_BYTES) throw TiledError("\"" + id + "\" is " + limit);
  return std::string(bytes->begin(), bytes->end());
}

void TiledReader::read(std::string_view xml) {
  if (xml.size() > TiledMap::MAX_FILE_BYTES)
    throw TiledError("the map is larger than the limit of " + std::to_string(TiledMap::MAX_FILE_BYTES) + " bytes");
  pugi::xml_document document;
  parseDocument(document, xml, "map");
  const pugi::xml_node root = document.document_element();
  // Must come before the children: a tile layer without a size of its own takes the map's width
  // and height.
  readMapAttributes(root);
  readProperties(root, map_.properties, "map");
  readChildren(root, 0);
}

void TiledReader::readMapAttributes(const pugi::xml_node& root) {
  // Tested first, so an infinite map is reported as such and not by some later fault in its sizes.
  if (TiledXml::flag(root, "infinite", "map", false))
    throw TiledError("it is an infinite map (tile data in chunks); only fixed-size maps can be loaded");
  map_.version = TiledXml::text(root, "version");
  map_.tiledVersion = TiledXml::text(root, "tiledversion");
  map_.orientation = TiledXml::text(root, "orientation");
  map_.renderOrder = TiledXml::text(root, "renderorder");
  map_.width = TiledXml::integer(root, "width", "map", 1, MAX_SIZE);
  map_.height = TiledXml::integer(root, "height", "map", 1, MAX_SIZE);
  map_.tileWidth = TiledXml::integer(root, "tilewidth", "map", 1, TiledMap::MAX_TILE_SIDE);
  map_.tileHeight = TiledXml::integer(root, "tileheight", "map", 1, TiledMap::MAX_TILE_SIDE);
  // Both sides are widened before multiplying, since two int sizes can give a product beyond int.
  if (std::size_t(map_.width) * std::size_t(map_.height) > TiledMap::MAX_LAYER_CELLS)
    throw TiledError("the map claims " + std::to_string(map_.width) + "x" + std::to_string(map_.height) +
                     " tiles, more than the limit of " + std::to_string(TiledMap::MAX_LAYER_CELLS));
  // 1LL makes the products long long. Once they pass, the plain int products stored below can't
  // overflow.
  if (1LL * map_.width * map_.tileWidth > MAX_PIXELS || 1LL * map_.height * map_.tileHeight > MAX_PIXELS)
    throw TiledError("the map is more than " + std::to_string(MAX_PIXELS) + " pixels across");
  map_.fullWidth = map_.width * map_.tileWidth;
  map_.fullHeight = map_.height * map_.tileHeight;
  // Without the attribute the colour is 0, which as ARGB is fully transparent.
  map_.backgroundColor = TiledXml::color(root, "backgroundcolor", "map", 0);
}

// Walks groups recursively but appends their layers to the one flat list in map_, so file order is
// kept and a layer's nesting survives only as its depth. Elements with other names are passed
// over.
void TiledReader::readChildren(const pugi::xml_node& parent, int depth) {
  for (const pugi::xml_node child : parent.children()) {
    // Tile sets count only directly under <map>; one inside a group is ignored.
    if (is(child, "tileset") && depth == 0) {
      readTileSet(child);
    } else if (is(child, "layer")) {
      readTileLayer(child, depth);
    } else if (is(child, "objectgroup")) {
      readObjectLayer(child, depth);
    } else if (is(child, "group")) {
      // Tested before descending, which also bounds the recursion. Layers directly under <map>
      // have depth 0, those in an outermost group depth 1.
      if (depth + 1 > TiledMap::MAX_GROUP_DEPTH)
        throw TiledError(named("group layer", child) + " is nested deeper than " +
                         std::to_string(TiledMap::MAX_GROUP_DEPTH) + " group layers");
      readChildren(child, depth + 1);
    }
  }
}

void TiledReader::readTileSet(const pugi::xml_node& node) {
  if (int(map_.tilesetArray.size()) >= TiledMap::MAX_TILESETS)
    throw TiledError("the map has more than " + std::to_string(TiledMap::MAX_TILESETS) + " tile sets");
  // The set joins the map only after it has been read in full; if a fault is thrown midway, the
  // unique_ptr frees it.
  auto set = std::make_unique<TiledTileSet>();
  const std::string where = "tile set " + std::to_string(map_.tilesetArray.size() + 1);
  // Read here for both kinds of set, because the first id belongs to the map's element and
  // readTileSetBody doesn't look for it. It has no fallback, so its absence is a fault.
  set->firstGID = TiledXml::integer(node, "firstgid", where, 1, int(~TiledEncoding::FLAG_BITS));
  if (node.attribute("source")) {
    readExternalTileSet(*set, TiledXml::text(node, "source"));
  } else {
    readTileSetBody(node, *set, folder_, where);
  }
  map_.tilesetArray.push_back(std::move(set));
}

// Loads the .tsx as an asset and reads its root like an embedded set. A "source" on that root is
// not followed, so one tile set file can't lead to another.
void TiledReader::readExternalTileSet(TiledTileSet& set, const std::string& source) {
  const std::string where = "tile set file " + TiledXml::quoted(source.c_str());
  set.source = resolve(folder_, source);
  if (set.source.empty()) throw TiledError(where + " lies outside the asset root or is not a relative path");
  try {
    const std::string xml = readAsset(set.source);
    pugi::xml_document document;
    parseDocument(document, xml, "tileset");
    // Paths inside the file start from its own folder, not the map's: for "sets/a.tsx" an image
    // "a.png" becomes "sets/a.png".
    readTileSetBody(document.document_element(), set, folderOf(set.source), "tile set");
  } catch (const TiledError& error) {
    // Puts the file's name in front, as the messages from inside don't all say which file they are
    // about.
    throw TiledError(where + ": " + error.what());
  }
}

// Shared by embedded and external sets. The numeric attributes fall back to 0, and a tileCount of
// 0 means that hasGid accepts no id.
void TiledReader::readTileSetBody(const pugi::xml_node& node, TiledTileSet& set, const std::string& folder,
                                  const std::string& where) {
  set.name = TiledXml::text(node, "name");
  set.tileWidth = TiledXml::integer(node, "tilewidth", where, 0, TiledMap::MAX_TILE_SIDE, 0);
  set.tileHeight = TiledXml::integer(node, "tileheight", where, 0, TiledMap::MAX_TILE_SIDE, 0);
  set.spacing = TiledXml::integer(node, "spacing", where, 0, TiledMap::MAX_TILE_SIDE, 0);
  set.margin = TiledXml::integer(node, "margin", where, 0, TiledMap::MAX_TILE_SIDE, 0);
  set.tileCount = TiledXml::integer(node, "tilecount", where, 0, int(~TiledEncoding::FLAG_BITS), 0);
  set.columns = TiledXml::integer(node, "columns", where, 0, MAX_SIZE, 0);
  const pugi::xml_node image = node.child("image");
  if (image) {
    // An image path that is missing or that resolve refuses leaves imageSource empty and doesn't
    // stop the load.
    set.imageSource = resolve(folder, TiledXml::text(image, "source"));
    set.imageWidth = TiledXml::integer(image, "width", where + " image", 0, MAX_SIZE, 0);
    set.imageHeight = TiledXml::integer(image, "height", where + " image", 0, MAX_SIZE, 0);
  }
  readProperties(node, set.properties, where);
  readTileProperties(node, set, where);
}

void TiledReader::readTileProperties(const pugi::xml_node& node, TiledTileSet& set, const std::string& where) {
  for (const pugi::xml_node tile : node.children("tile")) {
    // Skipped before the [] below, so that tiles without properties get no entry in
    // tileProperties.
    if (!tile.child("properties")) continue;
    const int id = TiledXml::integer(tile, "id", where + " tile", 0, MAX_SIZE);
    // The tile's entry itself takes one from the property count, so tiles whose <properties> is
    // empty are limited too.
    if (++properties_ > TiledMap::MAX_PROPERTIES)
      throw TiledError("the map has more than " + std::to_string(TiledMap::MAX_PROPERTIES) + " properties");
    // A repeated tile id reaches the same set, so its properties are merged and later values win.
    readProperties(tile, set.tileProperties[id], where + " tile " + std::to_string(id));
  }
}

// Counts tile and object layers together over the whole map; groups are not counted.
void TiledReader::countLayer(const std::string& where) {
  if (++layerCount_ > TiledMap::MAX_LAYERS)
    throw TiledError(where + " is one layer more than the limit of " + std::to_string(TiledMap::MAX_LAYERS));
}

void TiledReader::readLayerCommon(const pugi::xml_node& node, TiledLayer& layer, int depth,
                                  const std::string& where) {
  // Comes first, so a layer past the limit is refused before the rest of it is read.
  countLayer(where);
  layer.name = TiledXml::text(node, "name");
  layer.id = TiledXml::integer(node, "id", where, INT_MIN, INT_MAX, 0);
  layer.visible = TiledXml::flag(node, "visible", where, true);
  layer.opacity = TiledXml::real(node, "opacity", where, 0, 1, 1);
  layer.offsetX = TiledXml::real(node, "offsetx", where, -MAX_COORDINATE, MAX_COORDINATE, 0);
  layer.offsetY = TiledXml::real(node, "offsety", where, -MAX_COORDINATE, MAX_COORDINATE, 0);
  layer.depth = depth;
  readProperties(node, layer.properties, where);
}

// Returns the layer's cell count after checking it against the limit for one layer and, through
// the running sum in cells_, the limit for the map. Many layers that each pass the first can still
// fail the second.
std::size_t TiledReader::layerCells(const TiledTileLayer& layer, const std::string& where) {
  const std::size_t cells = std::size_t(layer.width) * std::size_t(layer.height);
  if (cells > TiledMap::MAX_LAYER_CELLS)
    throw TiledError(where + " claims " + std::to_string(layer.width) + "x" + std::to_string(layer.height) +
                     " tiles, more than the limit of " + std::to_string(TiledMap::MAX_LAYER_CELLS));
  cells_ += cells;
  if (cells_ > TiledMap::MAX_MAP_CELLS)
    throw TiledError(where + " takes the map past the limit of " + std::to_string(TiledMap::MAX_MAP_CELLS) +
                     " tiles over all layers");
  return cells;
}

void TiledReader::readTileLayer(const pugi::xml_node& node, int depth) {
  const std::string where = named("layer", node);
  auto layer = std::make_unique<TiledTileLayer>();
  readLayerCommon(node, *layer, depth, where);
  layer->width = TiledXml::integer(node, "width", where, 0, MAX_SIZE, map_.width);
  layer->height = TiledXml::integer(node, "height", where, 0, MAX_SIZE, map_.height);
  // Must precede readData, which sets aside memory for this many cells.
  const std::size_t cells = layerCells(*layer, where);
  const pugi::xml_node data = node.child("data");
  if (!data) throw TiledError(where + " has no <data> element");
  // An absent encoding attribute means <tile> elements, recorded as "xml"; readData makes the same
  // test on the attribute.
  layer->encoding = data.attribute("encoding") ? TiledXml::text(data, "encoding") : "xml";
  layer->compression = TiledXml::text(data, "compression");
  const std::vector<std::uint32_t> ids = readData(data, cells, where);
  layer->tileArray.resize(ids.size());
  // The flip flags are dropped here, leaving a plain id that can be compared with a tile set's
  // range.
  std::transform(ids.begin(), ids.end(), layer->tileArray.begin(),
                 [](std::uint32_t id) { return int(id & ~TiledEncoding::FLAG_BITS); });
  map_.layers.push_back(std::move(layer));
}

// Picks the decoder from the attributes. Callers get the raw ids, with flip flags still in them.
std::vector<std::uint32_t> TiledReader::readData(const pugi::xml_node& data, std::size_t cells,
                                                 const std::string& where) {
  // Chunks are looked for here as well, since a file can hold them without the map being marked
  // infinite.
  if (data.child("chunk"))
    throw TiledError(where + " stores its tiles in chunks, as an infinite map does; only fixed-size maps can be loaded");
  const std::string encoding = TiledXml::text(data, "encoding");
  const std::string compression = TiledXml::text(data, "compression");
  if (!compression.empty() && encoding != "base64")
    throw TiledError(where + ": compression \"" + compression + "\" is only read with base64 encoding");
  try {
    // Tests for the attribute, not its text: encoding="" is not XML data and ends at the unknown
    // encoding fault.
    if (!data.attribute("encoding")) return xmlTiles(data, cells, where);
    if (encoding == "csv") return TiledEncoding::fromCsv(data.child_value(), cells);
    if (encoding == "base64") return TiledEncoding::fromBase64(data.child_value(), compression, cells);
  } catch (const TiledError& error) {
    // Names the layer, which the tile count messages of xmlTiles leave out.
    throw TiledError(where + ": " + error.what());
  }
  throw TiledError(where + ": unknown encoding \"" + encoding + "\"");
}

void TiledReader::readObjectLayer(const pugi::xml_node& node, int depth) {
  const std::string where = named("object layer", node);
  auto layer = std::make_unique<TiledObjectLayer>();
  readLayerCommon(node, *layer, depth, where);
  layer->color = TiledXml::text(node, "color");
  for (const pugi::xml_node object : node.children("object")) {
    // Runs on across layers, so the limit holds for the map and not for one layer.
    if (++objects_ > TiledMap::MAX_OBJECTS)
      throw TiledError(where + " takes the map past the limit of " + std::to_string(TiledMap::MAX_OBJECTS) +
                       " objects");
    // Objects are numbered from 1 in messages, hence the size plus one before the push.
    layer->objects.push_back(readObject(object, where + " object " + std::to_string(layer->objects.size() + 1)));
  }
  map_.layers.push_back(std::move(layer));
}

// Reads one object; attributes that are absent take defaults, so a bare <object> is a visible
// rectangle of size 0 at (0, 0).
TiledObject TiledReader::readObject(const pugi::xml_node& node, const std::string& where) {
  TiledObject object;
  object.id = TiledXml::integer(node, "id", where, INT_MIN, INT_MAX, 0);
  object.name = TiledXml::text(node, "name");
  object.type = TiledXml::text(node, node.attribute("type") ? "type" : "class");
  object.x = TiledXml::whole(node, "x", where, -MAX_COORDINATE, MAX_COORDINATE);
  object.y = TiledXml::whole(node, "y", where, -MAX_COORDINATE, MAX_COORDINATE);
  object.width = TiledXml::whole(node, "width", where, 0, MAX_COORDINATE);
  object.height = TiledXml::whole(node, "height", where, 0, MAX_COORDINATE);
  object.rotation = TiledXml::real(node, "rotation", where, -1e9, 1e9, 0);
  object.visible = TiledXml::flag(node, "visible", where, true);
  if (node.attribute("gid")) {
    const std::uint32_t gid = TiledXml::unsigned32(node, "gid", where, 0);
    // The flags are taken from the raw `gid` below, because the mask removes them from object.gid.
    object.gid = int(gid & ~TiledEncoding::FLAG_BITS);
    object.flippedHorizontally = (gid & TiledEncoding::FLIPPED_HORIZONTALLY) != 0;
    object.flippedVertically = (gid & TiledEncoding::FLIPPED_VERTICALLY) != 0;
  }
  // gid stays -1 without the attribute, so a gid of 0 still makes a tile object.
  object.shape = shapeOf(node, object.gid >= 0);
  readProperties(node, object.properties, where);
  return object;
}

// Adds the owner's properties to `set`. An owner without <properties> yields a null node with no
// children, so the loop does nothing.
void TiledReader::readProperties(const pugi::xml_node& owner, TiledPropertySet& set, const std::string& where) {
  for (const pugi::xml_node property : owner.child("properties").children("property")) {
    const std::string name = TiledXml::text(property, "name");
    if (name.empty()) throw TiledError(where + " has a property without a name");
    // A name already in a full set is let through, because set() replaces its value and the set
    // doesn't grow.
    if (set.size() >= TiledPropertySet::MAX_PROPERTIES && !set.contains(name))
      throw TiledError(where + " has more than " + std::to_string(TiledPropertySet::MAX_PROPERTIES) + " properties");
    // Counts elements, not distinct names, so repeats use up the map's limit as well.
    if (++properties_ > TiledMap::MAX_PROPERTIES)
      throw TiledError("the map has more than " + std::to_string(TiledMap::MAX_PROPERTIES) + " properties");
    const pugi::xml_attribute value = property.attribute("value");
    // Without a value attribute the element's text is used, which is how Tiled writes a string of
    // several lines.
    set.set(name, value ? value.value() : property.child_value());
  }
}

}  // namespace flixel::addons
