#pragma once
#include <functional>
#include <memory>

#include "flixel/FlxObjectStore.h"
#include "openfl/Sprite.h"

namespace lime {
class Application;
struct Event;
class Renderer;
}  // namespace lime

namespace flixel {

class FlxCamera;
class FlxState;

// The engine's display object: runs fixed update steps of 1/updateFramerate s and
// draws the current state through the camera. It starts (logical size, first state)
// when it is added to the stage.
class FlxGame : public openfl::Sprite {
 public:
  using StateFactory = std::function<std::unique_ptr<FlxState>()>;
  // Most update steps one displayed frame may run, so a stall cannot start a spiral.
  static constexpr int MAX_STEPS_PER_FRAME = 5;

  // Sets up FlxG (size, step length, camera, world bounds, saved sound settings).
  // `initialState` makes the first state once the game is on the stage.
  // NOTE: `skipSplash` changes nothing (there is no splash) and `startFullscreen`
  // is left to the window attributes.
  FlxGame(int gameWidth, int gameHeight, StateFactory initialState, int updateFramerate = 60,
          int drawFramerate = 60, bool skipSplash = false, bool startFullscreen = false);
  ~FlxGame() override;

  // Adds `deltaMs` of wall time and runs the update steps it calls for (at most
  // MAX_STEPS_PER_FRAME; beyond that the backlog is dropped).
  void enterFrame(double deltaMs) override;
  // Camera background, the state's members, then the mouse cursor.
  void render(lime::Renderer& renderer) override;

  // One update step: events, a pending state switch, the keyboard, mouse and gamepad
  // states, preUpdate, clock, timers, tweens, sounds, the state, the camera,
  // postUpdate. Does nothing before start.
  void step();
  // Records a switch for the start of the next step (see FlxG::switchState).
  void requestSwitch(StateFactory factory);
  bool switchPending() const { return static_cast<bool>(requested_); }

  bool started() const { return started_; }
  // True while a state factory runs (FlxState's constructor makes itself current).
  bool buildingState() const { return building_; }
  // Objects made while no state is current; they live as long as the game.
  FlxObjectStore& store() { return store_; }
  // Destroys the state and the game's objects, then clears every timer, tween, listed
  // sound and screen pointer, then frees them and detaches FlxG from this game.
  // Called by FlxG::reset and the destructor; the game stays inert afterwards.
  void shutdown();

 private:
  void start();
  void hookEvents();
  void catchUpInput(lime::Application& app);
  void handleEvent(const lime::Event& event);
  void switchState();
  // Stops the sounds and clears the timers and tweens of every state but `keep`.
  void clearLeftovers(const FlxState* keep);
  std::unique_ptr<FlxState> buildState(const StateFactory& factory);

  StateFactory initialState_;
  StateFactory requested_;
  std::unique_ptr<FlxCamera> camera_;
  FlxObjectStore store_{FlxObjectStore::Lifetime::GAME};
  std::unique_ptr<FlxState> state_;
  // Lets the application's event listener outlive the game harmlessly.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  double stepMs_ = 1000.0 / 60;
  double accumulator_ = 0;
  int gameWidth_ = 0;
  int gameHeight_ = 0;
  bool started_ = false;
  bool building_ = false;
  bool shutDown_ = false;
};

}  // namespace flixel
