// The title screen on the real engine, from its first frame to the screens it leads to.
#include "MenuState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HelpState.h"
#include "LevelSelect.h"
#include "MenuTestSupport.h"
#include "PlayState.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGraphic.h"
#include "flixel/FlxSound.h"
#include "support/Harness.h"
#include "support/InputEvents.h"
#include "ui/MenuNav.h"
#include "ui/PixelButton.h"

namespace {

using flixel::FlxButtonState;
using flixel::FlxG;
using flixel::FlxKey;
using menutest::findMember;
using menutest::tapKey;
using testsupport::Harness;
using testsupport::sendMouseButton;
using testsupport::sendKey;
using testsupport::sendMouseMove;
using ui::MenuNav;
using ui::PixelButton;

class MenuStateTest : public testing::Test {
 protected:
  // The mouse is put in a corner and one step is run, so each test begins one step into the title
  // screen. The particle timing below counts on exactly that step.
  MenuStateTest() {
    menutest::resetControls();
    FlxG::mouse.visible = false;
    sendMouseMove(5, 5);
    h.step();
  }

  // Tests compare this with null to tell whether the title is still showing.
  MenuState* menu() const { return h.state<MenuState>(); }
  // Buttons are found by their order among the screen's members, so one added ahead of these would
  // shift both indices.
  PixelButton* startButton() const { return findMember<PixelButton>(0); }
  PixelButton* helpButton() const { return findMember<PixelButton>(1); }
  int liveParticles() const {
    int n = 0;
    // Particles not yet launched are members of the emitter too, so the exists flag and not the
    // member count tells how many are out.
    for (const flixel::FlxParticle* p : menu()->emitter->members) n += p->exists ? 1 : 0;
    return n;
  }

  // The harness is built with the title as its screen before the constructor's body runs, which
  // lets that body step the engine at once.
  Harness h{[] { return std::make_unique<MenuState>(); }};
};

TEST_F(MenuStateTest, BuildsParticlesBeneathTheTitlePictureAndTwoButtons) {
  ASSERT_NE(menu(), nullptr);
  const std::vector<flixel::FlxBasic*>& members = menu()->members;
  // The count is fixed because the positions checked below are also the drawing order: particles,
  // picture, two buttons, then the navigation.
  ASSERT_EQ(members.size(), 5u);
  EXPECT_EQ(members[0], menu()->emitter) << "the particles are drawn first";
  auto* title = dynamic_cast<flixel::FlxSprite*>(members[1]);
  ASSERT_NE(title, nullptr);
  // A pointer comparison: the sprite must use the cache's own entry for that file.
  EXPECT_EQ(title->graphic(), FlxG::bitmap.get("assets/images/title.png"));
  EXPECT_EQ(title->x, 150);
  EXPECT_EQ(title->y, 50);
  ASSERT_EQ(members[2], startButton());
  ASSERT_EQ(members[3], helpButton());
  auto* nav = dynamic_cast<MenuNav*>(members[4]);
  ASSERT_NE(nav, nullptr);

  struct Expected {
    PixelButton* button;
    double x, y;
    const char* text;
  };
  for (const Expected& e : {Expected{startButton(), 650, 380, "Start Game"},
                            Expected{helpButton(), 650, 420, "Instructions"}}) {
    SCOPED_TRACE(e.text);
    EXPECT_EQ(e.button->x, e.x);
    EXPECT_EQ(e.button->y, e.y);
    EXPECT_EQ(e.button->label()->text(), e.text);
  }
  // This order sets the navigation's indices, 0 for Start Game and 1 for Instructions, on which
  // the key tests rely.
  EXPECT_EQ(nav->buttons, (std::vector<PixelButton*>{startButton(), helpButton()}));
  EXPECT_FALSE(nav->onBack) << "the title has no back action";
  EXPECT_TRUE(startButton()->focused);
  EXPECT_FALSE(helpButton()->focused);
}

TEST_F(MenuStateTest, ParticlesStartHiddenAndOneIsLaunchedEveryTenthOfASecond) {
  flixel::FlxTypedEmitter<flixel::FlxParticle>* emitter = menu()->emitter;
  ASSERT_EQ(emitter->length, 100);
  EXPECT_EQ(emitter->width, 800);
  EXPECT_EQ(emitter->height, 600);
  EXPECT_TRUE(emitter->emitting);
  EXPECT_FALSE(emitter->explode);
  EXPECT_EQ(emitter->quantity, 0) << "no end to the emission";
  for (const flixel::FlxParticle* p : emitter->members) {
    EXPECT_EQ(p->graphic(), FlxG::bitmap.get("assets/images/arrow.png"));
  }
  // The fixture ran one step; the first particle is out after six (0.1 s).
  EXPECT_EQ(liveParticles(), 0);
  // With the fixture's step this makes 1 + 4 = 5, one short of the six needed; the single step
  // after it completes them.
  h.step(4);
  EXPECT_EQ(liveParticles(), 0);
  h.step();
  EXPECT_EQ(liveParticles(), 1);
  // That is 6 + 54 = 60 steps, and 60 / 6 = 10 launches. The live count matches only if none of
  // them has expired by then.
  h.step(54);
  EXPECT_EQ(liveParticles(), 10);
  for (const flixel::FlxParticle* p : emitter->members) {
    // The bounds are checked on launched particles only; the others are skipped.
    if (!p->exists) continue;
    EXPECT_GE(p->angularVelocity, 50);
    EXPECT_LE(p->angularVelocity, 400);
    // A range with equal ends keeps a particle's speed constant, while two particles may still
    // differ.
    EXPECT_EQ(p->angularVelocityRange.start, p->angularVelocityRange.end) << "each keeps its own spin";
  }
}

TEST_F(MenuStateTest, FirstFrameShowsTheTitleAndStartGameHighlighted) {
  h.frame();
  const ui::PixelButtonStyle& highlight = PixelButton::STYLES[FlxButtonState::HIGHLIGHT];
  const ui::PixelButtonStyle& normal = PixelButton::STYLES[FlxButtonState::NORMAL];
  // The point lies 40 across and 3 down in the button at (650, 380), on the face and above the
  // label. The screen pixel carries no alpha, so the style colour is masked to match.
  EXPECT_EQ(h.pixel(690, 383), highlight.face & 0xFFFFFF) << "Start Game is highlighted";
  EXPECT_EQ(h.pixel(690, 423), normal.face & 0xFFFFFF) << "Instructions is not";
  // findColour leaves `left` at -1 when it finds nothing, so 0 or more means that text in this
  // colour was drawn.
  EXPECT_GE(menutest::findColour(h, 650, 380, highlight.text).left, 0);
  EXPECT_GE(menutest::findColour(h, 650, 420, normal.text).left, 0);
  int lit = 0;
  const flixel::FlxGraphic* title = FlxG::bitmap.get("assets/images/title.png");
  ASSERT_NE(title, nullptr);
  // Samples every fourth pixel in both directions and counts those that are not black.
  for (int y = 50; y < 50 + title->height(); y += 4) {
    for (int x = 150; x < 150 + title->width(); x += 4) lit += h.pixel(x, y) != 0 ? 1 : 0;
  }
  EXPECT_GT(lit, 0) << "the title picture is drawn";
}

TEST_F(MenuStateTest, UpAndDownMoveTheFocusLeftRightAndBackDoNothing) {
  MenuNav* nav = findMember<MenuNav>();
  // The expectations follow on from each other. Down on the last button and Up on the first stay
  // put because there is no wrap, and left and right find nothing because both buttons have the
  // same x.
  const std::vector<std::pair<FlxKey, int>> keys = {
      {FlxKey::DOWN, 1},  {FlxKey::DOWN, 1},  {FlxKey::LEFT, 1},   {FlxKey::RIGHT, 1}, {FlxKey::ESCAPE, 1},
      {FlxKey::UP, 0},    {FlxKey::UP, 0},    {FlxKey::A, 0},      {FlxKey::D, 0},     {FlxKey::BACKSPACE, 0},
      {FlxKey::S, 1},     {FlxKey::W, 0}};
  for (const auto& [key, expected] : keys) {
    tapKey(h, key);
    EXPECT_EQ(nav->selected, expected) << int(key);
    EXPECT_NE(menu(), nullptr) << "still on the title after key " << int(key);
  }
  h.step();
  EXPECT_EQ(startButton()->status(), FlxButtonState::HIGHLIGHT);
  EXPECT_EQ(helpButton()->status(), FlxButtonState::NORMAL);
}

// A click and a keyboard confirm of the same button lead to the same next screen.
TEST_F(MenuStateTest, ClickAndConfirmLeadToTheSameSwitch) {
  struct Case {
    const char* name;
    int button;  // 0 Start Game, 1 Instructions
    bool click;
    bool toLevelSelect;
  };
  for (const Case& c : {Case{"click Start Game", 0, true, true}, Case{"Enter on Start Game", 0, false, true},
                        Case{"click Instructions", 1, true, false}, Case{"Enter on Instructions", 1, false, false}}) {
    SCOPED_TRACE(c.name);
    // The previous case ended on another screen with the pointer possibly still on a button, so
    // each case gets a new title and the mouse is moved away first.
    h.switchTo([] { return std::make_unique<MenuState>(); });
    sendMouseMove(5, 5);
    h.step();
    if (c.click) {
      // Hovering and pressing each get their own step. The click counts on the release, which the
      // steps after the branches take in.
      menutest::pointAt(*findMember<PixelButton>(c.button));
      h.step();
      sendMouseButton(true);
      h.step();
      sendMouseButton(false);
    } else {
      // Start Game has the focus on a new title, so only Instructions needs a move.
      if (c.button == 1) tapKey(h, FlxKey::DOWN);
      // Enter stays down while the screens change, so the result also depends on the next screen
      // not acting on a key it finds held.
      sendKey(FlxKey::ENTER, true);
    }
    h.step(2);
    sendKey(FlxKey::ENTER, false);
    EXPECT_EQ(h.state<LevelSelect>() != nullptr, c.toLevelSelect);
    EXPECT_EQ(h.state<HelpState>() != nullptr, !c.toLevelSelect);
  }
}

// --- Music --------------------------------------------------------------------------

TEST_F(MenuStateTest, FirstStartPlaysTheTitleMusicLoopedAtFullVolume) {
  flixel::FlxSound* music = FlxG::sound.music;
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->path(), "assets/sounds/menu.mp3");
  EXPECT_TRUE(music->playing());
  EXPECT_TRUE(music->looped);
  EXPECT_EQ(music->volume, 1.0);
  ASSERT_GT(music->length(), 0) << "the track decodes";
  // Times are in milliseconds, and only the fixture's one step has run since the music began.
  EXPECT_LT(music->time(), 50) << "from its start";
}

// Back from the level select or the help screen, by key or by button, the music plays on
// as it was: neither restarted nor set to another volume.
TEST_F(MenuStateTest, ComingBackFromTheOtherMenusLeavesTheMusicAlone) {
  struct Case {
    const char* name;
    bool viaHelp;
    bool byKey;
  };
  for (const Case& c : {Case{"level select, Escape", false, true}, Case{"level select, Back", false, false},
                        Case{"help, Escape", true, true}, Case{"help, Back", true, false}}) {
    SCOPED_TRACE(c.name);
    // Kept to show at the end that the title goes on with the same sound object.
    flixel::FlxSound* music = FlxG::sound.music;
    ASSERT_NE(music, nullptr);
    if (c.viaHelp) {
      menu()->showHelp();
    } else {
      menu()->startGame();
    }
    // Half a second completes the switch and moves the music forward, so a restart would show as a
    // time below `before`.
    h.step(30);
    // Starting the music sets its volume to 1, so a value of 0.5 that survives shows that the
    // title did not start it again.
    music->volume = 0.5;
    const double before = music->time();
    if (c.byKey) {
      tapKey(h, FlxKey::ESCAPE);
    } else {
      // Back is the first button of the help screen but the fourth of the level select. The label
      // check stops the test if that order changes, before a different button is pressed.
      PixelButton* back = c.viaHelp ? findMember<PixelButton>(0) : findMember<PixelButton>(3);
      ASSERT_EQ(back->label()->text(), "Back");
      back->press();
    }
    h.step();
    ASSERT_NE(menu(), nullptr) << "back on the title";
    EXPECT_EQ(FlxG::sound.music, music);
    EXPECT_TRUE(music->playing());
    EXPECT_GT(music->time(), before) << "not restarted";
    EXPECT_EQ(music->volume, 0.5) << "its volume untouched";
    // The sound outlives the screens, so the changed volume is undone before the next case.
    music->volume = 1.0;
  }
}

// A level stops the music on its way out; the title then starts it again from its start.
TEST_F(MenuStateTest, ComingBackFromALevelStartsTheMusicAgain) {
  menu()->startGame();
  h.step(2);
  ASSERT_NE(h.state<LevelSelect>(), nullptr);
  h.state<LevelSelect>()->launchLevel1();
  h.step(30);
  ASSERT_NE(h.state<PlayState>(), nullptr);
  flixel::FlxSound* music = FlxG::sound.music;
  ASSERT_NE(music, nullptr);
  // A lowered volume and a stopped sound are both things the title has to undo here, whereas it
  // leaves a sound that is still playing alone.
  music->volume = 0.6;
  music->stop();  // as every way out of a level does
  h.switchTo([] { return std::make_unique<MenuState>(); });
  EXPECT_EQ(FlxG::sound.music, music);
  EXPECT_TRUE(music->playing());
  EXPECT_EQ(music->path(), "assets/sounds/menu.mp3");
  EXPECT_EQ(music->volume, 1.0);
  EXPECT_LT(music->time(), 50) << "from its start";
}

}  // namespace
