// The level select on the real engine: its focus moves, its three levels and its way back.
#include "LevelSelect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MenuState.h"
#include "MenuTestSupport.h"
#include "PlayState.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSound.h"
#include "lime/VirtualGamepad.h"
#include "support/Harness.h"
#include "support/InputEvents.h"
#include "ui/MenuNav.h"
#include "ui/PixelButton.h"

namespace {

using flixel::FlxG;
using flixel::FlxKey;
using menutest::findMember;
using menutest::tapKey;
using testsupport::Harness;
using testsupport::sendKey;
using testsupport::sendMouseButton;
using testsupport::sendMouseMove;
using ui::MenuNav;
using ui::PixelButton;

// Drives the level select with mouse, keyboard and gamepad events and checks its layout, focus
// moves, level launches and ways back. The fixture goes through the title screen first, since that
// is what starts the music whose state several tests follow. Screen changes are requested in one
// step and take effect in a later one, so the tests step again before asking which screen is
// current. These indices serve both as positions in the navigation's button list and as arguments
// to button().
constexpr int L1 = 0, L2 = 1, L3 = 2, BACK = 3;

// The game as a player reaches the level select: the title first (which starts the
// music), then "Start Game".
class LevelSelectTest : public testing::Test {
 protected:
  LevelSelectTest() {
    menutest::resetControls();
    FlxG::mouse.visible = false;
    sendMouseMove(5, 5);
    h.step();
    h.state<MenuState>()->startGame();
    h.step(2);
  }

  LevelSelect* screen() const { return h.state<LevelSelect>(); }
  // Looks the buttons up afresh on the current screen, so it may be called only while the level
  // select is showing; a pointer kept from an earlier visit would belong to a screen that has been
  // left.
  PixelButton* button(int i) const {
    PixelButton* const all[] = {screen()->level1Button, screen()->level2Button, screen()->level3Button,
                                screen()->backButton};
    return all[i];
  }
  // Hover, press and release each get a step of their own, so the button passes through every
  // stage of a click.
  void click(const PixelButton& target) {
    menutest::pointAt(target);
    h.step();
    sendMouseButton(true);
    h.step();
    sendMouseButton(false);
    h.step();
  }

  testsupport::BackgroundGamepads background;
  Harness h{[] { return std::make_unique<MenuState>(); }};
};

TEST_F(LevelSelectTest, BuildsThePictureAndFourButtonsUnderOneNavigation) {
  ASSERT_NE(screen(), nullptr);
  const std::vector<flixel::FlxBasic*>& members = screen()->members;
  ASSERT_EQ(members.size(), 6u);
  EXPECT_EQ(members[0], screen()->backgroundImage);
  EXPECT_EQ(screen()->backgroundImage->graphic(), FlxG::bitmap.get("assets/images/level.png"));
  EXPECT_EQ(screen()->backgroundImage->x, 0);
  EXPECT_EQ(screen()->backgroundImage->y, 0);
  struct Expected {
    double x, y;
    const char* text;
  };
  const Expected expected[] = {{370, 270, "Enter"}, {130, 510, "Enter"}, {600, 510, "Enter"}, {370, 550, "Back"}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The picture is member 0, so button i is member i + 1 and the navigation comes last at 5.
    EXPECT_EQ(members[std::size_t(i) + 1], button(i)) << "added in the order level 1, 2, 3, back";
    EXPECT_EQ(button(i)->x, expected[i].x);
    EXPECT_EQ(button(i)->y, expected[i].y);
    EXPECT_EQ(button(i)->label()->text(), expected[i].text);
  }
  auto* nav = dynamic_cast<MenuNav*>(members[5]);
  ASSERT_NE(nav, nullptr);
  EXPECT_EQ(nav->buttons, (std::vector<PixelButton*>{button(L1), button(L2), button(L3), button(BACK)}));
  EXPECT_EQ(nav->selected, L1);
  EXPECT_TRUE(nav->onBack);
}

// The layout's focus table, with the keys a player presses; "-" in the table is "stays".
TEST_F(LevelSelectTest, TheArrowKeysMoveTheFocusAsTheLayoutTableSays) {
  MenuNav* nav = findMember<MenuNav>();
  struct Row {
    int from, up, down, left, right;
  };
  // Each row gives the starting button and then the targets for up, down, left and right. From L2,
  // for instance, up goes to L1, down and right go to BACK, and left stays on L2.
  const Row table[] = {{L1, L1, BACK, L2, L3}, {L2, L1, BACK, L2, BACK}, {L3, L1, BACK, BACK, L3},
                       {BACK, L1, BACK, L2, L3}};
  for (const Row& row : table) {
    const std::pair<FlxKey, int> moves[] = {
        {FlxKey::UP, row.up}, {FlxKey::DOWN, row.down}, {FlxKey::LEFT, row.left}, {FlxKey::RIGHT, row.right}};
    for (const auto& [key, to] : moves) {
      // The focus is put back before every key, so each move is tested from the row's own button
      // and not from where the last key led.
      nav->select(row.from);
      tapKey(h, key);
      EXPECT_EQ(nav->selected, to) << "from " << row.from << " key " << int(key);
    }
  }
}

// Each "Enter" starts its own level, by click and by keyboard alike; the music stops
// (rewound) at once, before the play screen exists.
TEST_F(LevelSelectTest, EachEnterStopsTheMusicAndStartsItsLevel) {
  struct Case {
    int button;
    int level;
    bool click;
  };
  const Case cases[] = {{L1, 1, true}, {L2, 2, true}, {L3, 3, true}, {L1, 1, false}, {L2, 2, false}, {L3, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.click ? " by click" : " by Enter"));
    // The pass before ended on the play screen with the music stopped, so each case goes through a
    // new title screen to get it playing again.
    h.switchTo([] { return std::make_unique<MenuState>(); });
    h.state<MenuState>()->startGame();
    h.step(2);
    ASSERT_NE(screen(), nullptr);
    sendMouseMove(5, 5);
    // Moves the music's time away from zero; otherwise the rewind check below would hold without
    // any rewind.
    h.step(20);
    flixel::FlxSound* music = FlxG::sound.music;
    ASSERT_TRUE(music->playing());
    // levelOn is static and keeps its value between passes, so it is cleared to make sure the
    // number checked at the end was set by this launch.
    PlayState::levelOn = 0;
    if (c.click) {
      menutest::pointAt(*button(c.button));
      h.step();
      sendMouseButton(true);
      h.step();
      // A click acts on release and Enter on press, so both branches send their deciding event
      // last and leave it to the shared step below to process it.
      sendMouseButton(false);
    } else {
      findMember<MenuNav>()->select(c.button);
      sendKey(FlxKey::ENTER, true);
    }
    h.step();
    EXPECT_FALSE(music->playing()) << "stopped at the launch";
    EXPECT_EQ(music->time(), 0) << "and rewound";
    ASSERT_NE(screen(), nullptr) << "the switch waits for the next step";
    h.step();
    sendKey(FlxKey::ENTER, false);
    ASSERT_NE(h.state<PlayState>(), nullptr);
    EXPECT_EQ(PlayState::levelOn, c.level);
  }
}

TEST_F(LevelSelectTest, WithNoMusicALevelStillStarts) {
  h.switchTo([] { return std::make_unique<LevelSelect>(); });
  // Removes the music object itself, not just its playback, so the launch has to cope with a null
  // FlxG::sound.music.
  FlxG::sound.destroy(true);
  ASSERT_EQ(FlxG::sound.music, nullptr);
  screen()->launchLevel2();
  h.step();
  ASSERT_NE(h.state<PlayState>(), nullptr);
  EXPECT_EQ(PlayState::levelOn, 2);
}

// "Back", Escape, Backspace and the gamepad's B all return to the title, the music
// playing on from where it was.
TEST_F(LevelSelectTest, EveryWayBackReturnsToTheTitleWithTheMusicPlayingOn) {
  lime::VirtualGamepad pad;
  ASSERT_TRUE(pad.attached());
  // Gives the engine a step to notice the new pad before the test relies on its buttons.
  h.step();
  enum Way { BUTTON_CLICK, ESCAPE, BACKSPACE, PAD_B };
  for (const Way way : {BUTTON_CLICK, ESCAPE, BACKSPACE, PAD_B}) {
    SCOPED_TRACE(int(way));
    // The fixture leaves the first pass on the level select, but each later pass starts on the
    // title that the previous way back led to.
    if (screen() == nullptr) {
      h.state<MenuState>()->startGame();
      h.step(2);
    }
    ASSERT_NE(screen(), nullptr);
    h.step(10);
    flixel::FlxSound* music = FlxG::sound.music;
    const double before = music->time();
    switch (way) {
      case BUTTON_CLICK: click(*button(BACK)); break;
      case ESCAPE: tapKey(h, FlxKey::ESCAPE); break;
      case BACKSPACE: tapKey(h, FlxKey::BACKSPACE); break;
      case PAD_B:
        pad.setButton(lime::GamepadButton::B, true);
        h.step();
        pad.setButton(lime::GamepadButton::B, false);
        h.step();
        break;
    }
    h.step();
    ASSERT_NE(h.state<MenuState>(), nullptr);
    // The same sound object must still be there: a title screen that started new music would fail
    // here even with a track playing.
    EXPECT_EQ(FlxG::sound.music, music);
    EXPECT_TRUE(music->playing());
    EXPECT_GT(music->time(), before);
    sendMouseMove(5, 5);
    h.step();
  }
}

}  // namespace
