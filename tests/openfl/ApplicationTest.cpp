/*
 * Runs an application with a hidden window from createWindow through exec and reads the drawn
 * pixels back. The stage and Lib::current exist from createWindow until the application is
 * destroyed, so sprites are added in between.
 */
#include "openfl/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lime/Renderer.h"
#include "openfl/Lib.h"
#include "openfl/MovieClip.h"
#include "openfl/Sprite.h"

namespace {

// Draws a filled square and counts its frames.
class Square : public openfl::Sprite {
 public:
  void enterFrame(double deltaMs) override {
    ++frames;
    openfl::Sprite::enterFrame(deltaMs);
  }
  void render(lime::Renderer& renderer) override { renderer.fillRect({2, 2, 4, 4}, 0xFFFF0000); }
  int frames = 0;
};

TEST(OpenflApplication, TheWindowGetsAStageThatTheLoopUpdatesAndDraws) {
  openfl::Application app;
  EXPECT_EQ(app.stage(), nullptr);
  app.createWindow({{"width", 40}, {"height", 30}, {"hidden", true}, {"frameRate", 200},
                    {"context", {{"background", 0x0000FF}}}});
  ASSERT_NE(app.stage(), nullptr);
  EXPECT_EQ(app.stage()->window(), app.window());
  EXPECT_EQ(app.stage()->color, 0x0000FFu);
  auto* square = new Square();
  openfl::Lib::current->addChild(square);
  // This quit ends the loop that exec runs, and its argument is what exec returns.
  app.onRender.push_back([&](lime::Renderer&) {
    if (square->frames == 2) app.quit(0);
  });
  EXPECT_EQ(app.exec(), 0);
  EXPECT_EQ(square->frames, 2);
  int w = 0, h = 0;
  const std::vector<std::uint32_t> frame = app.window()->renderer().readPixels(w, h);
  EXPECT_EQ(frame.at(0), 0xFF0000FFu);
  // The square covers columns and rows 2 to 5, so (3, 3) lies inside it; the index is three full
  // rows plus three columns.
  EXPECT_EQ(frame.at(3 * w + 3), 0xFFFF0000u);
}

TEST(OpenflApplication, TheStageGoesBeforeTheWindow) {
  {
    openfl::Application app;
    app.createWindow({{"width", 16}, {"height", 16}, {"hidden", true}});
    EXPECT_NE(openfl::Lib::current, nullptr);
  }
  EXPECT_EQ(openfl::Lib::current, nullptr);
}

}  // namespace
