#pragma once
// What the play screen's tests share: small level maps written as TMX text and handed
// to the asset library through the harness, a started engine with the input layer
// hooked as the game hooks it, held keys, and the lines the screen logs.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/GameStatics.h"
#include "MenuState.h"
#include "PlayState.h"
#include "flixel/FlxG.h"
#include "flixel/FlxKey.h"
#include "flixel/FlxSound.h"
#include "support/Harness.h"
#include "support/InputEvents.h"
#include "tovrel/ArrowUi.h"
#include "tovrel/Character.h"
#include "tovrel/Controls.h"

namespace playscreen {

// One object of an object layer.
struct MapObject {
  using Properties = std::vector<std::pair<std::string, std::string>>;
  MapObject(std::string type, std::string name, int x, int y, int width = 0, int height = 0, Properties properties = {},
            int gid = -1)
      : type(std::move(type)),
        name(std::move(name)),
        x(x),
        y(y),
        width(width),
        height(height),
        properties(std::move(properties)),
        gid(gid) {}

  std::string type;
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  Properties properties;
  int gid = -1;  // a tile object when 0 or more
};

// A TMX map built layer by layer, in file order. Tile layers are `columns` x `rows`.
class MapText {
 public:
  MapText(int columns, int rows) : columns_(columns), rows_(rows) {}

  MapText& property(const std::string& name, const std::string& value) {
    properties_ += "  <property name=\"" + name + "\" value=\"" + value + "\"/>\n";
    return *this;
  }
  // The backdrop properties of level 1.
  MapText& backdrop() {
    return property("background", "assets/images/mountains.png")
        .property("offset", "24")
        .property("base_offset", "150")
        .property("gradient_1", "#ff3a6fc4")
        .property("gradient_2", "#ffe0e4ee");
  }
  // A tile layer whose cells are `cells` (row by row), or empty when none are given;
  // the map's size unless `columns` and `rows` are given.
  MapText& tileLayer(const std::string& name, std::vector<int> cells = {}, int columns = 0, int rows = 0) {
    if (columns == 0) columns = columns_;
    if (rows == 0) rows = rows_;
    cells.resize(static_cast<std::size_t>(columns) * rows, 0);
    std::ostringstream csv;
    for (std::size_t i = 0; i < cells.size(); ++i) csv << (i > 0 ? "," : "") << cells[i];
    body_ += " <layer id=\"" + std::to_string(++ids_) + "\" name=\"" + name + "\" width=\"" + std::to_string(columns) +
             "\" height=\"" + std::to_string(rows) + "\">\n  <data encoding=\"csv\">" + csv.str() +
             "</data>\n </layer>\n";
    return *this;
  }
  // A solid floor: the bottom `thickness` rows of a "collide" layer, and walls in the
  // first and last columns.
  MapText& floorLayer(int thickness = 2, const std::string& name = "collide") {
    std::vector<int> cells(static_cast<std::size_t>(columns_) * rows_, 0);
    for (int row = 0; row < rows_; ++row) {
      for (int column = 0; column < columns_; ++column) {
        const bool wall = column == 0 || column == columns_ - 1;
        if (wall || row >= rows_ - thickness) cells[static_cast<std::size_t>(row) * columns_ + column] = 1;
      }
    }
    return tileLayer(name, cells);
  }
  MapText& objectLayer(const std::string& name, const std::vector<MapObject>& objects) {
    body_ += " <objectgroup id=\"" + std::to_string(++ids_) + "\" name=\"" + name + "\">\n";
    for (const MapObject& o : objects) {
      body_ += "  <object id=\"" + std::to_string(++ids_) + "\"";
      if (!o.name.empty()) body_ += " name=\"" + o.name + "\"";
      if (!o.type.empty()) body_ += " type=\"" + o.type + "\"";
      if (o.gid >= 0) body_ += " gid=\"" + std::to_string(o.gid) + "\"";
      body_ += " x=\"" + std::to_string(o.x) + "\" y=\"" + std::to_string(o.y) + "\"";
      if (o.width != 0 || o.height != 0) {
        body_ += " width=\"" + std::to_string(o.width) + "\" height=\"" + std::to_string(o.height) + "\"";
      }
      if (o.properties.empty()) {
        body_ += "/>\n";
        continue;
      }
      body_ += ">\n   <properties>\n";
      for (const auto& [key, value] : o.properties) {
        body_ += "    <property name=\"" + key + "\" value=\"" + value + "\"/>\n";
      }
      body_ += "   </properties>\n  </object>\n";
    }
    body_ += " </objectgroup>\n";
    return *this;
  }
  // Any text at the layers' level (image layers, group layers...).
  MapText& raw(const std::string& xml) {
    body_ += xml;
    return *this;
  }
  MapText& backgroundColor(const std::string& colour) {
    mapAttributes_ += " backgroundcolor=\"" + colour + "\"";
    return *this;
  }

  std::string text() const {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
        "renderorder=\"right-down\" width=\"" +
        std::to_string(columns_) + "\" height=\"" + std::to_string(rows_) +
        "\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\"" + mapAttributes_ + ">\n";
    if (!properties_.empty()) out += " <properties>\n" + properties_ + " </properties>\n";
    out +=
        " <tileset firstgid=\"1\" name=\"level1_tiles\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"64\" "
        "columns=\"8\">\n  <image source=\"level1_tiles.png\" width=\"128\" height=\"128\"/>\n </tileset>\n";
    return out + body_ + "</map>\n";
  }

 private:
  int columns_;
  int rows_;
  int ids_ = 0;
  std::string mapAttributes_;
  std::string properties_;
  std::string body_;
};

inline MapObject player(int x, int y) { return {"player", "jim", x, y, 44, 32, {}}; }
inline MapObject patrol(const std::string& enemy, int x, int y) {
  return {"", "patrol", x, y, 0, 0, {{"enemy_name", enemy}}};
}

using gametest::resetStatics;

// A started engine with Controls::update on the pre-update signal, as the start-up
// hooks it, on an empty first screen; play() then switches to a play screen.
class PlayTest : public testing::Test {
 protected:
  PlayTest() {
    resetStatics();
    flixel::FlxG::signals.preUpdate.add(&tovrel::Controls::update);
  }
  ~PlayTest() override {
    releaseAll();
    resetStatics();
  }

  // Registers `map` as the asset `id` of the harness's library.
  void addMap(const std::string& id, const MapText& map) { addMapText(id, map.text()); }
  void addMapText(const std::string& id, const std::string& text) {
    h.addFile(id, std::vector<std::uint8_t>(text.begin(), text.end()), "TEXT");
  }
  // Switches to PlayState(level) reading `mapFile` (the level's own map when empty)
  // and returns it once created (one step has run in it).
  PlayState& play(int level, const std::string& mapFile = "") {
    h.switchTo([level, mapFile] {
      return mapFile.empty() ? std::make_unique<PlayState>(level) : std::make_unique<PlayState>(level, mapFile);
    });
    PlayState* screen = h.state<PlayState>();
    EXPECT_NE(screen, nullptr) << "the play screen did not start";
    return *screen;
  }
  // The same, with the log lines of the switch (and of its first step) captured.
  PlayState& playLogged(std::string& log, int level, const std::string& mapFile = "") {
    testing::internal::CaptureStdout();
    PlayState& screen = play(level, mapFile);
    log = testing::internal::GetCapturedStdout();
    return screen;
  }

  // Keys held from the next step on; every other key goes up.
  void hold(std::set<flixel::FlxKey> keys) {
    for (flixel::FlxKey key : held_) {
      if (!keys.contains(key)) testsupport::sendKey(key, false);
    }
    for (flixel::FlxKey key : keys) {
      if (!held_.contains(key)) testsupport::sendKey(key, true);
    }
    held_ = std::move(keys);
  }
  void releaseAll() { hold({}); }
  // Holds the menu control for one step and lets it go; returns whether the title
  // screen came within `deadline` steps.
  bool menuLeadsToTitle(int deadline = 5) {
    hold({flixel::FlxKey::ESCAPE});
    h.step();
    releaseAll();
    for (int i = 0; i < deadline && h.state<MenuState>() == nullptr; ++i) h.step();
    return h.state<MenuState>() != nullptr;
  }

  testsupport::Harness h;

 private:
  std::set<flixel::FlxKey> held_;
};

// The lines of `log` from the play screen ("source/PlayState:<line>: <message>").
inline std::vector<std::string> playLines(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("source/PlayState:", 0) == 0) lines.push_back(line);
  }
  return lines;
}

}  // namespace playscreen
