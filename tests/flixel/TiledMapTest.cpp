/*
 * Feeds small Tiled maps to TiledMap and checks the layers, objects, tile sets and properties that
 * come out, or the error when the input is bad. Most tests build the XML with mapXml and tileLayer
 * and parse it through TiledMap::fromText, where the path given only serves to resolve relative
 * names and to label errors. The tests of TiledMapFilesTest write real files to a temporary folder
 * and register it as an asset library first, because the TiledMap constructor looks its path up
 * there. The last test loads the game's own levels through the built manifest. A load that fails
 * does not throw: a map comes back whose ok() is false and whose error() says why.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "flixel/addons/tiled/TiledEncoding.h"
#include "flixel/addons/tiled/TiledMap.h"
#include "lime/AssetLibrary.h"
#include "lime/AssetRegistry.h"
#include "support/ChildProcess.h"

namespace {

using flixel::addons::TiledEncoding;
using flixel::addons::TiledLayerType;
using flixel::addons::TiledMap;
using flixel::addons::TiledObjectLayer;
using flixel::addons::TiledObjectShape;
using flixel::addons::TiledTileLayer;

// The size shared by most tests: 3 x 2 tiles of 16 pixels, so a full layer has 6 cells and its
// binary form 6 * 4 = 24 bytes.
const std::string MAP_SIZE = R"(width="3" height="2" tilewidth="16" tileheight="16")";

// Wraps body in a complete map document. Passing attributes replaces the whole default size, which
// lets a test leave out or spoil a single one; to add an attribute, pass MAP_SIZE with the extra
// text behind it.
std::string mapXml(const std::string& body, const std::string& attributes = MAP_SIZE) {
  return R"(<?xml version="1.0" encoding="UTF-8"?><map version="1.10" orientation="orthogonal" )" + attributes +
         ">" + body + "</map>";
}

// Builds one layer with its data element. dataAttributes picks the encoding and compression, and
// an empty string leaves plain tile elements. size is separate from the map's size, so a layer can
// claim more cells than its map.
std::string tileLayer(const std::string& name, const std::string& dataAttributes, const std::string& content,
                      const std::string& size = R"(width="3" height="2")") {
  return R"(<layer name=")" + name + "\" " + size + "><data " + dataAttributes + ">" + content + "</data></layer>";
}

// Gives the layer at index as a tile layer. A wrong index or another kind of layer throws, from
// at() or from the cast to a reference, so a wrong result fails the test instead of reading
// through a null pointer.
const TiledTileLayer& tiles(const TiledMap& map, std::size_t index) {
  return dynamic_cast<const TiledTileLayer&>(*map.layers.at(index));
}

// The same for object layers, with the same exceptions on a wrong index or type.
const TiledObjectLayer& objects(const TiledMap& map, std::size_t index) {
  return dynamic_cast<const TiledObjectLayer&>(*map.layers.at(index));
}

// The ids 1, 2, 3, 0, 5, 10 with flip flags on the second, fifth and sixth.
const std::vector<int> CELLS{1, 2, 3, 0, 5, 10};
const std::string FLAGGED_CSV = "1,2147483650,3,\n0,1073741829,805306378";

// One way of writing the same six cells: name labels a failure, attributes go on the data element,
// and content is its text or its child elements.
struct Encoding {
  const char* name;
  const char* attributes;
  const char* content;
};

TEST(TiledMapTest, EveryEncodingGivesTheSameCellsWithTheFlagsMasked) {
  // In the readable rows the flags sit in the top four bits: 2147483650 is 0x80000000 + 2,
  // 1073741829 is 0x40000000 + 5 and 805306378 is 0x30000000 + 10, so masking leaves 2, 5 and 10.
  // The line breaks and spaces around the csv and base64 text must be ignored, and a tile element
  // without a gid counts as the empty cell 0.
  const Encoding encodings[] = {
      {"csv", R"(encoding="csv")", "\n1,2147483650,3,\n0,1073741829,805306378\n"},
      {"base64", R"(encoding="base64")", "\n   AQAAAAIAAIADAAAAAAAAAAUAAEAKAAAw\n"},
      {"zlib", R"(encoding="base64" compression="zlib")", "eJxjZGBgYGJgaGBmgABWBgYHLgYGAwAKyAEG"},
      {"gzip", R"(encoding="base64" compression="gzip")", "H4sIAAAAAAACA2NkYGBgYmBoYGaAAFYGBgcuBgYDAHQgGSIYAAAA"},
      {"xml", "", R"(<tile gid="1"/><tile gid="2147483650"/><tile gid="3"/><tile/><tile gid="1073741829"/>)"
                  R"(<tile gid="805306378"/>)"},
  };
  for (const Encoding& encoding : encodings) {
    SCOPED_TRACE(encoding.name);
    // The compression and encoding differ from round to round, but the layer's name and size stay
    // the same, so the data decoder alone can make the results differ.
    const auto map = TiledMap::fromText("m.tmx", mapXml(tileLayer("collide", encoding.attributes, encoding.content)));
    ASSERT_TRUE(map->ok()) << map->error();
    ASSERT_EQ(map->layers.size(), 1u);
    EXPECT_EQ(tiles(*map, 0).tileArray, CELLS);
    // Cells are stored row by row: column 2 of row 1 is index 1 * 3 + 2 = 5, the last cell, which
    // also carried flags.
    EXPECT_EQ(tiles(*map, 0).tileAt(2, 1), 10);
  }
}

// Support for zstd depends on the build, so both outcomes are checked: with it the cells match the
// other encodings, without it the map must fail with an error that names zstd.
TEST(TiledMapTest, ZstdLayersLoadWhenTheBuildHasZstd) {
  const auto map = TiledMap::fromText("m.tmx", mapXml(tileLayer("collide", R"(encoding="base64" compression="zstd")",
                                               "KLUv/QRYwQAAAQAAAAIAAIADAAAAAAAAAAUAAEAKAAAwtIIjhg==")));
  if (TiledEncoding::hasZstd()) {
    ASSERT_TRUE(map->ok()) << map->error();
    EXPECT_EQ(tiles(*map, 0).tileArray, CELLS);
  } else {
    EXPECT_NE(map->error().find("zstd"), std::string::npos) << map->error();
  }
}

// A colour of six digits gets full alpha, so #336699 becomes 0xFF336699. One of eight digits has
// its alpha first and keeps it, so #80336699 stays 0x80336699. No attribute gives 0, which is
// fully transparent.
TEST(TiledMapTest, MapAttributesAndBackgroundColour) {
  const struct {
    const char* attribute;
    std::uint32_t argb;
  } cases[] = {{"", 0}, {R"(backgroundcolor="#336699")", 0xFF336699}, {R"(backgroundcolor="#80336699")", 0x80336699}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attribute);
    const auto map = TiledMap::fromText("m.tmx", mapXml("", MAP_SIZE + " " + c.attribute));
    ASSERT_TRUE(map->ok()) << map->error();
    EXPECT_EQ(map->backgroundColor, c.argb);
    EXPECT_EQ(map->width, 3);
    EXPECT_EQ(map->height, 2);
    // Full sizes are in pixels: 3 * 16 = 48 across and 2 * 16 = 32 down.
    EXPECT_EQ(map->fullWidth, 48);
    EXPECT_EQ(map->fullHeight, 32);
    EXPECT_EQ(map->orientation, "orthogonal");
  }
}

// Values stay text whatever type the file declares, so the int 24 reads as "24". A value may stand
// in the attribute or, as for note, in the element's body with its line break kept.
TEST(TiledMapTest, PropertiesAreTextAndAnAbsentOneHasNoValue) {
  const auto map = TiledMap::fromText("m.tmx", mapXml(R"(<properties>
      <property name="background" value="assets/images/mountains.png"/>
      <property name="offset" type="int" value="24"/>
      <property name="empty" value=""/>
      <property name="note">two
lines</property>
    </properties>)"));
  ASSERT_TRUE(map->ok()) << map->error();
  EXPECT_EQ(map->properties.get("background"), "assets/images/mountains.png");
  EXPECT_EQ(map->properties.get("offset"), "24");
  // An empty value is still a value: it differs from the nullopt of a property that is absent, so
  // callers can tell the two apart.
  EXPECT_EQ(map->properties.get("empty"), "");
  EXPECT_EQ(map->properties.get("note"), "two\nlines");
  EXPECT_EQ(map->properties.get("gradient_1"), std::nullopt);
  EXPECT_FALSE(map->properties.contains("gradient_1"));
  // entries() starts with the first property in the file, which a container sorted by name would
  // also do here only by chance of the names chosen.
  EXPECT_EQ(map->properties.entries().front().first, "background");
}

// Nests g2 inside g1 and puts layers before, inside and after them, so that both the order and the
// depth can be told apart from those of a loader that handles groups last.
TEST(TiledMapTest, LayersComeInFileOrderWithGroupLayersFlattened) {
  const std::string csv = R"(encoding="csv")";
  const auto map = TiledMap::fromText("m.tmx", mapXml(tileLayer("back", csv, "0,0,0,0,0,0") + R"(<group name="g1">)" +
                                     tileLayer("mid", csv, "0,0,0,0,0,0") + R"(<group name="g2">)" +
                                     R"(<objectgroup name="objects"/></group>)" + R"(<imagelayer name="sky"/>)" +
                                     tileLayer("front", csv, "0,0,0,0,0,0") + "</group>" +
                                     tileLayer("collide", csv, "0,0,0,0,0,0")));
  ASSERT_TRUE(map->ok()) << map->error();
  std::vector<std::string> names;
  std::vector<int> depths;
  for (const auto& layer : map->layers) {
    names.push_back(layer->name);
    depths.push_back(layer->depth);
  }
  // The group elements themselves and the image layer sky do not appear in the list.
  EXPECT_EQ(names, (std::vector<std::string>{"back", "mid", "objects", "front", "collide"}));
  // Depth counts the groups around a layer: objects sits in g2 inside g1 and has 2, front comes
  // after g2 has closed and drops back to 1, and collide is outside both.
  EXPECT_EQ(depths, (std::vector<int>{0, 1, 2, 1, 0}));
  EXPECT_EQ(map->layers[2]->type, TiledLayerType::OBJECT);
  EXPECT_EQ(map->getLayer("front"), map->layers[3].get());
  // Names are matched with their case, and a name that is not found gives null.
  EXPECT_EQ(map->getLayer("Front"), nullptr);
}

// The four objects differ on purpose: one with fractions, one using class in place of type, one
// with a tile, and one that is a point with a property.
TEST(TiledMapTest, ObjectsReadTypeOrClassWholeCoordinatesAndTileIds) {
  const auto map = TiledMap::fromText("m.tmx", mapXml(R"(<objectgroup name="objects">
      <object id="1" name="jim" type="player" x="48.9" y="-20.7" width="16" height="30.5"/>
      <object id="2" name="e1" class="enemy" x="100" y="200"/>
      <object id="3" type="tree" gid="2147483653" x="10" y="20" width="32" height="64"/>
      <object id="4" name="node" x="5" y="6"><point/>
        <properties><property name="enemy_name" value="e1"/></properties></object>
    </objectgroup>)"));
  ASSERT_TRUE(map->ok()) << map->error();
  const auto& list = objects(*map, 0).objects;
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].type, "player");
  EXPECT_EQ(list[0].name, "jim");
  // Fractions are cut off towards zero: 48.9 becomes 48, 30.5 becomes 30, and -20.7 becomes -20,
  // where rounding down would give -21.
  EXPECT_EQ((std::vector<int>{list[0].x, list[0].y, list[0].width, list[0].height}),
            (std::vector<int>{48, -20, 16, 30}));
  // -1 marks an object without a tile; 0 is the value of an empty cell in the layers.
  EXPECT_EQ(list[0].gid, -1);
  EXPECT_EQ(list[1].type, "enemy");
  // A size left out reads as 0 and is no error.
  EXPECT_EQ(list[1].width, 0);
  // 2147483653 is 0x80000000 + 5: the flag is taken off the gid and reported as
  // flippedHorizontally instead.
  EXPECT_EQ(list[2].gid, 5);
  EXPECT_TRUE(list[2].flippedHorizontally);
  EXPECT_FALSE(list[2].flippedVertically);
  EXPECT_EQ(list[2].shape, TiledObjectShape::TILE);
  EXPECT_EQ(list[3].shape, TiledObjectShape::POINT);
  EXPECT_EQ(list[3].properties.get("enemy_name"), "e1");
  // Properties belong to their own object, so the name set on the fourth must not show on the
  // third.
  EXPECT_EQ(list[2].properties.get("enemy_name"), std::nullopt);
}

// Two tile sets share the gid range: level holds 1 to 64 and extra holds 65 to 68, from firstgid
// up to firstgid + tilecount - 1.
TEST(TiledMapTest, EmbeddedTileSetAndGidOwner) {
  const auto map = TiledMap::fromText("assets/maps/m.tmx", mapXml(R"(
      <tileset firstgid="1" name="level" tilewidth="16" tileheight="16" tilecount="64" columns="8">
        <image source="level1_tiles.png" width="128" height="128"/>
        <tile id="3"><properties><property name="solid" value="true"/></properties></tile>
      </tileset>
      <tileset firstgid="65" name="extra" tilewidth="16" tileheight="16" tilecount="4" columns="2"/>)"));
  ASSERT_TRUE(map->ok()) << map->error();
  ASSERT_EQ(map->tilesetArray.size(), 2u);
  const auto& set = *map->tilesetArray[0];
  // The image name is resolved against the folder of the map's path, here assets/maps, because the
  // tile set is written in the map itself.
  EXPECT_EQ(set.imageSource, "assets/maps/level1_tiles.png");
  EXPECT_EQ(set.tileCount, 64);
  EXPECT_EQ(set.columns, 8);
  // These three gids test the edges: 64 is the last of the first set, 65 the first of the second,
  // and 69 is one past the end and has no owner.
  EXPECT_EQ(map->getGidOwner(64), &set);
  EXPECT_EQ(map->getGidOwner(65), map->getTileSet("extra"));
  EXPECT_EQ(map->getGidOwner(69), nullptr);
  // Tile ids count from 0 within their set while gids start at firstgid, so tile 3 is gid 1 + 3 =
  // 4. A tile without properties, such as gid 5, gives null and not an empty set.
  ASSERT_NE(set.getPropertiesByGid(4), nullptr);
  EXPECT_EQ(set.getPropertiesByGid(4)->get("solid"), "true");
  EXPECT_EQ(set.getPropertiesByGid(5), nullptr);
}

// One bad document. xml is a std::string because most are put together at run time, while name and
// message are literals.
struct Malformed {
  const char* name;
  std::string xml;
  const char* message;  // part of the error that names the fault
};

// Opens depth groups inside one another, g0 outermost, and then closes them all. With a depth of
// 17 the innermost is g16, the first one past the limit of 16.
std::string nestedGroups(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += R"(<group name="g)" + std::to_string(i) + "\">";
    close += "</group>";
  }
  return mapXml(open + close);
}

// Puts count empty object layers side by side, named from o0. With 65 of them, o64 is the 65th and
// the first past the limit of 64.
std::string manyLayers(int count) {
  std::string body;
  for (int i = 0; i < count; ++i) body += R"(<objectgroup name="o)" + std::to_string(i) + "\"/>";
  return mapXml(body);
}

// Each row breaks one thing in a small document and names a part of the message that only that
// fault should give.
TEST(TiledMapTest, BadInputFailsWithOneClearMessage) {
  const std::string csv = R"(encoding="csv")";
  const std::string b64 = R"(encoding="base64")";
  // The size rows must be refused on the claimed numbers: 100000 * 100000 is too large for 32
  // bits, and the 5000 x 5000 layer holds a single cell, so checking its data first would give a
  // different message. The data rows miss the 24 bytes on either side, for instance 20 bytes for
  // five cells. The row with gzip declared and zlib given shows that the declared format counts
  // and is not guessed from the data.
  const Malformed cases[] = {
      {"malformed XML", "<map width=\"3\"><layer></map>", "malformed XML at line 1"},
      {"not a map", "<tileset/>", "the root element is <tileset>"},
      {"missing attribute", mapXml("", R"(height="2" tilewidth="16" tileheight="16")"),
       "map has no \"width\" attribute"},
      {"negative size", mapXml("", R"(width="-3" height="2" tilewidth="16" tileheight="16")"),
       "map attribute \"width\" is \"-3\""},
      {"non-numeric size", mapXml("", R"(width="3" height="two" tilewidth="16" tileheight="16")"),
       "\"height\" is \"two\", not a whole number"},
      {"absurd map size", mapXml("", R"(width="100000" height="100000" tilewidth="16" tileheight="16")"),
       "more than the limit of 4000000"},
      {"absurd layer size", mapXml(tileLayer("l", csv, "0", R"(width="5000" height="5000")")),
       "layer \"l\" claims 5000x5000 tiles"},
      {"bad colour", mapXml("", MAP_SIZE + R"( backgroundcolor="#12345")"), "not a colour"},
      {"infinite map", mapXml("", MAP_SIZE + R"( infinite="1")"), "infinite map"},
      {"chunked data", mapXml(tileLayer("l", csv, R"(<chunk x="0" y="0" width="3" height="2">0,0,0,0,0,0</chunk>)")),
       "chunks"},
      {"unknown encoding", mapXml(tileLayer("l", R"(encoding="base32")", "AAAA")), "unknown encoding \"base32\""},
      {"unknown compression", mapXml(tileLayer("l", R"(encoding="base64" compression="lzma")", "AAAA")),
       "unknown compression \"lzma\""},
      {"CSV too short", mapXml(tileLayer("l", csv, "1,2,3,4,5")), "CSV tile data has 5 tiles, the layer needs 6"},
      {"CSV too long", mapXml(tileLayer("l", csv, "1,2,3,4,5,6,7")), "more than the 6 tiles"},
      {"CSV not a number", mapXml(tileLayer("l", csv, "1,2,x,4,5,6")), "'x' where a tile number should be"},
      {"XML too short", mapXml(tileLayer("l", "", "<tile/>")), "XML tile data has 1 tiles"},
      {"bad base64", mapXml(tileLayer("l", b64, "AQAA*AIAAIADAAAAAAAAAAUAAEAKAAAw")), "'*' is not a base64 digit"},
      {"base64 length", mapXml(tileLayer("l", b64, "AQAAAAIAAIADAAAAAAAAAAUAAEA=")),
       "base64 tile data has 20 bytes, the layer needs 24"},
      {"zlib too short", mapXml(tileLayer("l", R"(encoding="base64" compression="zlib")", "eJxjZGBgYGJgaGBmgABWBgYHAAdAAMw=")),
       "zlib tile data inflates to 20 bytes, fewer than the 24 bytes"},
      {"zlib too long",
       mapXml(tileLayer("l", R"(encoding="base64" compression="zlib")", "eJxjZGBgYGJgaGBmgABWBgYHLgYGAxAbAA7gAQY=")),
       "zlib tile data inflates to more than the 24 bytes"},
      {"gzip too long",
       mapXml(tileLayer("l", R"(encoding="base64" compression="gzip")",
                        "H4sIAAAAAAACA2NkYGBgYmBoYGaAAFYGBgcuBgYDEBsAy0Y0sxwAAAA=")),
       "gzip tile data inflates to more than the 24 bytes"},
      {"corrupt zlib", mapXml(tileLayer("l", R"(encoding="base64" compression="zlib")", "AQAAAAIAAIADAAAAAAAAAAUAAEAKAAAw")),
       "bad zlib tile data"},
      {"gzip declared, zlib given",
       mapXml(tileLayer("l", R"(encoding="base64" compression="gzip")", "eJxjZGBgYGJgaGBmgABWBgYHLgYGAwAKyAEG")),
       "bad gzip tile data"},
      {"no data", mapXml(R"(<layer name="l" width="3" height="2"/>)"), "layer \"l\" has no <data> element"},
      {"groups too deep", nestedGroups(17), "group layer \"g16\" is nested deeper than 16"},
      {"too many layers", manyLayers(65), "object layer \"o64\" is one layer more than the limit of 64"},
      {"bad object size", mapXml(R"(<objectgroup name="o"><object x="1" y="2" width="-4"/></objectgroup>)"),
       "object layer \"o\" object 1 attribute \"width\" is \"-4\""},
      {"non-numeric object x", mapXml(R"(<objectgroup name="o"><object x="left" y="2"/></objectgroup>)"),
       "\"x\" is \"left\", not a number"},
      {"nameless property", mapXml(R"(<properties><property value="1"/></properties>)"),
       "map has a property without a name"},
      {"tile set outside the root", mapXml(R"(<tileset firstgid="1" source="../../etc/t.tsx"/>)"),
       "tile set file \"../../etc/t.tsx\" lies outside the asset root"},
      {"absolute tile set", mapXml(R"(<tileset firstgid="1" source="/etc/t.tsx"/>)"), "not a relative path"},
      {"tile set not in the library", mapXml(R"(<tileset firstgid="1" source="nowhere.tsx"/>)"),
       "\"maps/nowhere.tsx\" is not in the asset library"},
  };
  for (const Malformed& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder in this path matters to the tile set rows: nowhere.tsx is looked for as
    // maps/nowhere.tsx, and two steps up from maps leave the asset root.
    const auto map = TiledMap::fromText("maps/bad.tmx", c.xml);
    EXPECT_FALSE(map->ok());
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the map's path.
    EXPECT_EQ(map->error().rfind("maps/bad.tmx: ", 0), 0u) << map->error();
    EXPECT_NE(map->error().find(c.message), std::string::npos) << map->error();
    // A failed map must be empty even if the fault came late, as with the 65th layer after 64 good
    // ones. Callers never see a half-loaded map.
    EXPECT_TRUE(map->layers.empty());
    EXPECT_TRUE(map->tilesetArray.empty());
    EXPECT_EQ(map->width, 0);
  }
}

// The map has to be built between the capture and its end, since the line is written while
// loading. The single line break shows that the failure is reported once and that the message has
// no break of its own.
TEST(TiledMapTest, AFailureIsLoggedOnceWithTheLoaderAsSource) {
  testing::internal::CaptureStdout();
  const auto map = TiledMap::fromText("maps/bad.tmx", mapXml(tileLayer("l", R"(encoding="csv")", "1")));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("flixel/addons/tiled/TiledMap:", 0), 0u) << out;
  EXPECT_NE(out.find(map->error()), std::string::npos) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

// Files in a temporary folder served as the asset library "tiledtest".
class TiledMapFilesTest : public ::testing::Test {
 protected:
  // The registry is shared by the whole test program, so the library is taken out again while its
  // folder still exists; dir_ is destroyed only after TearDown.
  void TearDown() override { lime::AssetRegistry::unregisterLibrary("tiledtest"); }

  // Writes content below the temporary folder, making the folders in id, and makes it loadable
  // under that id. Binary mode keeps the bytes as given on every platform.
  void add(const std::string& id, const std::string& content) {
    const std::filesystem::path file = std::filesystem::path(dir_.path()) / id;
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the library is built.
    std::ofstream(file, std::ios::binary) << content;
    entries_.push_back({id, id, "TEXT"});
    // Registers a library built from the whole list each time, so files added earlier stay
    // available along with the new one.
    lime::AssetRegistry::registerLibrary("tiledtest", lime::AssetLibrary::fromEntries(dir_.path(), entries_));
  }

  // Holds the files on disk. Each test gets its own fixture object and so starts with an empty
  // folder and list.
  testsupport::TempDir dir_;
  std::vector<lime::AssetEntry> entries_;
};

// A tile set in a file of its own. It has no firstgid, which the map using it supplies, and its
// image path is relative to the folder of this file.
const std::string EXTERNAL_SET = R"(<?xml version="1.0"?>
<tileset version="1.10" name="shared" tilewidth="16" tileheight="16" tilecount="16" columns="4">
  <image source="../images/sheet.png" width="64" height="64"/>
  <properties><property name="kind" value="stone"/></properties>
</tileset>)";

// Both maps must reach the same tile set file. The first finds it from its own folder: game/maps
// and ../sets give game/sets. The second lies in other, where no such file exists, and gets there
// only through the root path game/ passed to the constructor.
TEST_F(TiledMapFilesTest, ExternalTileSetsAreReadFromTheMapsFolderOrTheRootPath) {
  add("game/maps/level.tmx", mapXml(R"(<tileset firstgid="1" source="../sets/shared.tsx"/>)"));
  add("game/sets/shared.tsx", EXTERNAL_SET);
  add("other/level.tmx", mapXml(R"(<tileset firstgid="5" source="sets/shared.tsx"/>)"));
  const TiledMap fromFolder("game/maps/level.tmx");
  const TiledMap fromRoot("other/level.tmx", "game/");
  for (const TiledMap* map : {&fromFolder, &fromRoot}) {
    ASSERT_TRUE(map->ok()) << map->error();
    ASSERT_EQ(map->tilesetArray.size(), 1u);
    const auto& set = *map->tilesetArray[0];
    EXPECT_EQ(set.name, "shared");
    EXPECT_EQ(set.source, "game/sets/shared.tsx");
    // Resolved from game/sets, the tile set's folder, and not from the map's: for the second map
    // that would have given images/sheet.png.
    EXPECT_EQ(set.imageSource, "game/images/sheet.png");
    EXPECT_EQ(set.tileCount, 16);
    EXPECT_EQ(set.properties.get("kind"), "stone");
  }
  // firstGID comes from the map's own reference, so one file can start at 1 in one map and at 5 in
  // another.
  EXPECT_EQ(fromRoot.tilesetArray[0]->firstGID, 5);
}

// An error in a tile set file names the source as the map wrote it and then the cause. In
// nested.tmx the file exists and is good XML, but it holds a map where a tile set belongs.
TEST_F(TiledMapFilesTest, FaultsInFilesNameTheFile) {
  add("maps/missing.tmx", mapXml(R"(<tileset firstgid="1" source="gone.tsx"/>)"));
  add("maps/broken.tmx", mapXml(R"(<tileset firstgid="1" source="broken.tsx"/>)"));
  add("maps/broken.tsx", R"(<tileset name="b" tilewidth="x"/>)");
  add("maps/nested.tmx", mapXml(R"(<tileset firstgid="1" source="map.tsx"/>)"));
  add("maps/map.tsx", mapXml(""));
  const struct {
    const char* path;
    const char* message;
  } cases[] = {
      {"maps/absent.tmx", "maps/absent.tmx: \"maps/absent.tmx\" is not in the asset library"},
      {"maps/missing.tmx", "tile set file \"gone.tsx\": \"maps/gone.tsx\" is not in the asset library"},
      {"maps/broken.tmx", "tile set file \"broken.tsx\": tile set attribute \"tilewidth\" is \"x\""},
      {"maps/nested.tmx", "tile set file \"map.tsx\": the root element is <map>, not <tileset>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const TiledMap map(c.path);
    EXPECT_FALSE(map.ok());
    EXPECT_NE(map.error().find(c.message), std::string::npos) << map.error();
  }
}

TEST_F(TiledMapFilesTest, AMapFileAboveTheSizeLimitIsRefusedUnread) {
  // The spaces alone fill the limit of 16777216 bytes, and the markup around them takes the file
  // past it. They sit in a comment of a valid map, so nothing but the size can be at fault.
  add("maps/huge.tmx", mapXml("<!--" + std::string(TiledMap::MAX_FILE_BYTES, ' ') + "-->"));
  const TiledMap map("maps/huge.tmx");
  EXPECT_FALSE(map.ok());
  EXPECT_NE(map.error().find("larger than the limit of 16777216 bytes"), std::string::npos) << map.error();
}

// Needs the manifest and assets in the build folder. The levels must have a tile layer called
// collide and some layer called objects.
TEST(TiledMapShippedTest, TheGamesLevelsLoad) {
  std::string reason;
  // On failure the pointer is null and reason is printed with the assertion, before the library is
  // moved into the registry.
  auto library = lime::AssetLibrary::fromManifest(TALVESH_BUILD_DIR "manifest/default.json", reason);
  ASSERT_NE(library, nullptr) << reason;
  lime::AssetRegistry::registerLibrary("default", std::move(library));
  for (const char* path : {"assets/maps/level1_map.tmx", "assets/maps/level2_map.tmx", "assets/maps/level3_map.tmx"}) {
    SCOPED_TRACE(path);
    const TiledMap map(path);
    ASSERT_TRUE(map.ok()) << map.error();
    const auto* collide = dynamic_cast<const TiledTileLayer*>(map.getLayer("collide"));
    ASSERT_NE(collide, nullptr);
    // The collision layer has to cover the whole map, one cell for each tile. The factors are
    // widened first so that the product is not computed as int.
    EXPECT_EQ(collide->tileArray.size(), std::size_t(map.width) * std::size_t(map.height));
    EXPECT_NE(map.getLayer("objects"), nullptr);
  }
  lime::AssetRegistry::unregisterLibrary("default");
}

}  // namespace
