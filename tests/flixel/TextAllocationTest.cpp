// Once a screen's texts have held their longest contents, setting them every step and
// drawing them allocates nothing.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string_view>

#include "flixel/FlxBitmapText.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxState.h"
#include "support/AllocationCount.h"
#include "support/Harness.h"

namespace {

using flixel::FlxBitmapText;
using flixel::FlxG;

constexpr std::array<std::string_view, 4> BOW_NAMES = {"Bow", "Bow Triple", "Bowtomatic", "Shotbow"};
constexpr std::array<std::string_view, 3> NOTES = {
    "Right Trigger: Hold to charge up bow. Release to fire",
    "Left Stick / D-Pad: Move Jim (the player)\nY: Deploy and collect Jim (the bird)",
    "Back: Give up",
};

// A HUD's two texts, set every step as the HUD sets them, beside a centred label in a
// fixed box and a multi-line note that change now and then.
class TextScreen : public flixel::FlxState {
 public:
  void create() override {
    bowText = text(10, 62, 2);
    ammoText = text(10, 80, 2);
    label = text(300, 300, 1);
    label->setAutoSize(false);
    label->setFieldWidth(80);
    label->setAlignment(flixel::FlxTextAlign::CENTER);
    note = text(20, 400, 2);
  }

  FlxBitmapText* text(double x, double y, double scale) {
    auto* t = make<FlxBitmapText>(x, y);
    t->useTextColor = true;
    t->scale.set(scale, scale);
    t->updateHitbox();
    add(t);
    return t;
  }

  void drive(int step) {
    bowText->setText(BOW_NAMES[std::size_t(step / 7) % BOW_NAMES.size()]);
    char ammo[32];
    const int length = std::snprintf(ammo, sizeof ammo, "Arrows: %d", 1000 - step % 1001);
    ammoText->setText(std::string_view(ammo, std::size_t(length)));
    label->setText(step % 60 < 30 ? "Instructions" : "Back");
    label->textColor = step % 2 == 0 ? 0xFFF3E2C0 : 0xFFFFFFFF;
    note->setText(NOTES[std::size_t(step / 13) % NOTES.size()]);
  }

  FlxBitmapText* bowText = nullptr;
  FlxBitmapText* ammoText = nullptr;
  FlxBitmapText* label = nullptr;
  FlxBitmapText* note = nullptr;
};

TEST(TextAllocationTest, SettingAndDrawingTextsEveryStepAllocatesNothing) {
  testsupport::Harness harness([] { return std::make_unique<TextScreen>(); });
  FlxG::mouse.visible = false;
  auto* screen = harness.state<TextScreen>();
  ASSERT_NE(screen, nullptr);
  for (int i = 0; i < 60; ++i) {  // every text holds each of its contents once; textures settle
    screen->drive(i);
    harness.frame();
  }

  EXPECT_EQ(testsupport::allocationsDuring([&] {
              for (int i = 0; i < 600; ++i) {
                screen->drive(i);
                harness.game().step();
                harness.draw();
              }
            }),
            0);

  EXPECT_EQ(screen->ammoText->text(), "Arrows: 401") << "the texts really were set";
  EXPECT_EQ(screen->note->numLines(), 2);
}

}  // namespace
