#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flixel/FlxAngle.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxColor.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGroup.h"
#include "flixel/FlxRect.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTileblock.h"
#include "flixel/addons/tiled/TiledMap.h"
#include "lime/Image.h"
#include "openfl/BitmapData.h"
#include "support/Harness.h"
#include "tovrel/Background.h"
#include "tovrel/Campfire.h"
#include "tovrel/Cloud.h"
#include "tovrel/Crown.h"
#include "tovrel/Door.h"
#include "tovrel/Ladder.h"
#include "tovrel/Spawn.h"
#include "tovrel/Throne.h"
#include "tovrel/Tirefire.h"
#include "tovrel/Torch.h"
#include "tovrel/Tree.h"
#include "tovrel/WinPointer.h"

namespace {

using flixel::FlxG;
using flixel::FlxRect;
using flixel::FlxSprite;
using testsupport::Harness;

constexpr const char* LEVEL1 = "assets/maps/level1_map.tmx";

// Where the two fires stand; nothing else is placed there.
constexpr FlxRect CAMPFIRE_SPOT{570, 500, 60, 40};
constexpr FlxRect TIREFIRE_SPOT{650, 500, 80, 40};
// Steps before the frame is taken: three seconds of smoke and flames.
constexpr int EMISSION_STEPS = 180;
// The door is pushed this many steps before the frame, so it is caught mid-swing.
constexpr int DOOR_SWING_STEPS = 12;

// One screen holding every world object of a level over level 1's backdrop, laid out
// along a ground line at y 540, the way the play screen adds them: backdrop first,
// then the objects, the pointer after the sprites it reads.
class WorldScene : public flixel::FlxState {
 public:
  void create() override {
    addBackdrop();
    tree = addObject<tovrel::Tree>(60, 476);
    torch = addObject<tovrel::Torch>(150, 500);
    throne = addObject<tovrel::Throne>(200, 492);
    crown = addObject<tovrel::Crown>(280, 500);
    stand = addObject<FlxSprite>(340, 500);  // stands in for the player
    stand->makeGraphic(20, 30, 0xFF7F3F1F);
    horse = addObject<tovrel::Spawn>(420, 508, 32, 32);
    door = addObject<tovrel::Door>(500, 444, 96);
    campfire = addObject<tovrel::Campfire>(590, 524);
    tirefire = addObject<tovrel::Tirefire>(660, 508);
    ladders = make<flixel::FlxGroup>();  // kept off the screen, like the play screen's
    ladders->add(make<tovrel::Ladder>(750, 440, 16, 100));
    cloud = addObject<tovrel::Cloud>(600, 0);
    pointer = addObject<tovrel::WinPointer>(horse, stand);
    pointer->enable();
  }

  template <class T, class... A>
  T* addObject(A&&... args) {
    T* object = make<T>(std::forward<A>(args)...);
    add(object);
    return object;
  }

  flixel::addons::TiledPropertySet mapProperties;
  tovrel::Background* background = nullptr;
  tovrel::Tree* tree = nullptr;
  tovrel::Torch* torch = nullptr;
  tovrel::Throne* throne = nullptr;
  tovrel::Crown* crown = nullptr;
  FlxSprite* stand = nullptr;
  tovrel::Spawn* horse = nullptr;
  tovrel::Door* door = nullptr;
  tovrel::Campfire* campfire = nullptr;
  tovrel::Tirefire* tirefire = nullptr;
  tovrel::Cloud* cloud = nullptr;
  tovrel::WinPointer* pointer = nullptr;
  flixel::FlxGroup* ladders = nullptr;

 private:
  void addBackdrop() {
    const flixel::addons::TiledMap map(LEVEL1);
    EXPECT_TRUE(map.ok()) << map.error();
    mapProperties = map.properties;
    bgColor = map.backgroundColor;
    const auto text = [&](const char* name) { return map.properties.get(name).value_or(""); };
    background = make<tovrel::Background>(text("background"), std::stoi(text("offset")), std::stoi(text("base_offset")),
                                          text("gradient_1"), text("gradient_2"));
  }
};

class WorldSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FlxG::mouse.visible = false;
    scene = h.state<WorldScene>();
    ASSERT_NE(scene, nullptr);
    h.step(EMISSION_STEPS - DOOR_SWING_STEPS);
    scene->door->hitDoor(50);  // a slow push: still swinging when the frame is taken
    h.step(DOOR_SWING_STEPS);
    h.draw();
    shot = h.screenshot();
  }

  std::uint32_t at(int x, int y) const { return shot[std::size_t(y) * Harness::WIDTH + x] & 0xFFFFFF; }

  // Draws the frame again without `object` and returns the box around every pixel that
  // changed (empty when none did); the frame itself is left as it was.
  FlxRect changedWithout(flixel::FlxBasic* object) {
    object->visible = false;
    h.draw();
    const std::vector<std::uint32_t>& without = h.screenshot();
    int x0 = Harness::WIDTH, y0 = Harness::HEIGHT, x1 = -1, y1 = -1;
    for (int y = 0; y < Harness::HEIGHT; ++y) {
      for (int x = 0; x < Harness::WIDTH; ++x) {
        const std::size_t i = std::size_t(y) * Harness::WIDTH + x;
        if ((without[i] & 0xFFFFFF) == (shot[i] & 0xFFFFFF)) continue;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    }
    object->visible = true;
    h.draw();
    if (x1 < 0) return {};
    return {double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
  }

  // Every opaque pixel of the frame `sprite` shows now, at its place on screen (for a
  // sprite drawn unscaled and unturned at whole-pixel coordinates).
  void expectOpaquePixelsDrawn(const FlxSprite& sprite, const char* name) {
    SCOPED_TRACE(name);
    ASSERT_NE(sprite.frame(), nullptr);
    const FlxRect& frame = sprite.frame()->frame;
    const openfl::BitmapData& sheet = *sprite.pixels();
    int opaque = 0;
    int wrong = 0;
    for (int fy = 0; fy < int(frame.height); ++fy) {
      for (int fx = 0; fx < int(frame.width); ++fx) {
        const std::uint32_t source = sheet.getPixel32(int(frame.x) + fx, int(frame.y) + fy);
        if ((source >> 24) != 0xFF) continue;
        ++opaque;
        const int sx = int(sprite.x) + fx, sy = int(sprite.y) + fy;
        if (at(sx, sy) != (source & 0xFFFFFF) && wrong++ < 3)
          ADD_FAILURE() << "at " << sx << "," << sy << std::hex << ": 0x" << at(sx, sy) << " not 0x" << (source & 0xFFFFFF);
      }
    }
    EXPECT_GT(opaque, 20) << "the frame has opaque pixels to compare";
    EXPECT_EQ(wrong, 0);
  }

  static void expectInside(const FlxRect& changed, const FlxRect& box, const char* name) {
    EXPECT_GT(changed.width, 0) << name << " is drawn";
    EXPECT_GE(changed.x, box.x) << name;
    EXPECT_GE(changed.y, box.y) << name;
    EXPECT_LE(changed.x + changed.width, box.x + box.width) << name;
    EXPECT_LE(changed.y + changed.height, box.y + box.height) << name;
  }

  Harness h{[] { return std::make_unique<WorldScene>(); }};
  WorldScene* scene = nullptr;
  std::vector<std::uint32_t> shot;
};

TEST_F(WorldSceneTest, EveryObjectIsDrawnWhereItBelongsAndTheFrameIsSaved) {
  // The frame, for a person to look at.
  const std::string file = std::string(TALVESH_BUILD_DIR) + "world-scene.png";
  {
    const std::vector<std::uint8_t> png = lime::encodePng({Harness::WIDTH, Harness::HEIGHT, shot});
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    ASSERT_TRUE(out.good()) << file;
  }

  // Level 1's backdrop: its map colours along the top and bottom edges...
  const std::uint32_t top = *flixel::FlxColor::fromString(*scene->mapProperties.get("gradient_1")) & 0xFFFFFF;
  const std::uint32_t bottom = *flixel::FlxColor::fromString(*scene->mapProperties.get("gradient_2")) & 0xFFFFFF;
  for (const int x : {0, 400, 799}) {
    EXPECT_EQ(at(x, 0), top) << x;
    EXPECT_EQ(at(x, 7), top) << x;
    EXPECT_EQ(at(x, 592), bottom) << x;
    EXPECT_EQ(at(x, 599), bottom) << x;
  }
  // ...and six bands, each drawn only inside its own 116 px strip.
  std::vector<flixel::FlxTileblock*> bands;
  for (flixel::FlxBasic* member : scene->members) {
    if (auto* band = dynamic_cast<flixel::FlxTileblock*>(member)) bands.push_back(band);
  }
  ASSERT_EQ(bands.size(), 6u);
  const int offset = std::stoi(*scene->mapProperties.get("offset"));
  const int base = std::stoi(*scene->mapProperties.get("base_offset"));
  for (int n = 0; n < 6; ++n) {
    const double y = 600 - (offset * (5 - n) + base);
    EXPECT_EQ(bands[std::size_t(n)]->y, y) << n;
    const FlxRect changed = changedWithout(bands[std::size_t(n)]);
    expectInside(changed, {0, y, 800, 116}, ("band " + std::to_string(n)).c_str());
  }

  // Unscaled sprites: every opaque pixel of the frame they show.
  expectOpaquePixelsDrawn(*scene->tree, "tree");
  expectOpaquePixelsDrawn(*scene->torch, "torch");
  expectOpaquePixelsDrawn(*scene->throne, "throne");
  expectOpaquePixelsDrawn(*scene->crown, "crown");
  expectOpaquePixelsDrawn(*scene->horse, "horse");

  // The door mid-swing: drawn from its corner, as wide as its scale says, 96 px down.
  tovrel::Door& door = *scene->door;
  EXPECT_GT(door.doorSpeed, 0.01) << "still swinging";
  ASSERT_GT(door.scale.x, 0.2);
  ASSERT_LT(door.scale.x, 1.0);
  const FlxRect doorDrawn = changedWithout(&door);
  expectInside(doorDrawn, {500, 444, std::ceil(16 * door.scale.x), 96}, "door");
  EXPECT_GE(doorDrawn.width, std::floor(16 * door.scale.x) - 1) << "door";
  EXPECT_GE(doorDrawn.height, 90) << "door";

  // The pointer, turned towards the horse, 30 px from the stand-in's corner.
  tovrel::WinPointer& pointer = *scene->pointer;
  EXPECT_NEAR(pointer.x - scene->stand->x, 30 * std::cos(pointer.angle * flixel::FlxAngle::TO_RAD), 1e-9);
  expectInside(changedWithout(&pointer), {pointer.x + 5.5 - 8, pointer.y + 5.5 - 8, 16, 16}, "pointer");

  // The cloud is drawn, if at all, only in its box; mostly it sits above the view.
  EXPECT_EQ(scene->cloud->y, 10);
  const FlxRect cloudDrawn = changedWithout(scene->cloud);
  if (cloudDrawn.width > 0) {
    const double w = 64 * scene->cloud->scale.x;
    expectInside(cloudDrawn, {scene->cloud->x + 32 - w / 2 - 1, 10 - scene->cloud->offset.y, w + 2, 24}, "cloud");
  }

  // The fires' pictures over their flames, their smoke risen above them after 3 s.
  expectOpaquePixelsDrawn(*scene->campfire, "campfire");
  expectOpaquePixelsDrawn(*scene->tirefire, "tyre fire");
  for (tovrel::Fire* fire : {static_cast<tovrel::Fire*>(scene->campfire), static_cast<tovrel::Fire*>(scene->tirefire)}) {
    const FlxRect smoke = changedWithout(fire->trailEmitter);
    EXPECT_LT(smoke.y + 40, fire->y) << "smoke rises well above fire at " << fire->x;
    const FlxRect flames = changedWithout(fire->fireParticle);
    EXPECT_GT(flames.width, 0) << "flames drawn at " << fire->x;
  }

  // Nothing else stands where the fires go, and the ladder is not on the screen.
  for (flixel::FlxBasic* member : scene->members) {
    auto* sprite = dynamic_cast<FlxSprite*>(member);
    if (sprite == nullptr || dynamic_cast<flixel::FlxTileblock*>(sprite) || sprite->scrollFactor.x == 0 ||
        sprite == scene->cloud || sprite == scene->campfire || sprite == scene->tirefire)
      continue;
    for (const FlxRect& spot : {CAMPFIRE_SPOT, TIREFIRE_SPOT}) EXPECT_FALSE(sprite->hitbox().overlaps(spot)) << sprite->x;
  }
  EXPECT_FALSE(scene->contains(scene->ladders->members[0]));
}

}  // namespace
