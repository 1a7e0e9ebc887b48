#include "flixel/FlxGame.h"

#include <algorithm>

#include "flixel/FlxCamera.h"
#include "flixel/FlxClock.h"
#include "flixel/FlxG.h"
#include "flixel/FlxScreenPointer.h"
#include "flixel/FlxState.h"
#include "flixel/FlxTimer.h"
#include "flixel/FlxTimerManager.h"
#include "flixel/FlxTween.h"
#include "flixel/FlxTweenManager.h"
#include "lime/Application.h"
#include "lime/Event.h"
#include "lime/Input.h"
#include "lime/Log.h"
#include "lime/Renderer.h"
#include "openfl/Event.h"
#include "openfl/Stage.h"

namespace flixel {

FlxGame::FlxGame(int gameWidth, int gameHeight, StateFactory initialState, int updateFramerate, int drawFramerate,
                 bool skipSplash, bool startFullscreen)
    : initialState_(std::move(initialState)), gameWidth_(gameWidth), gameHeight_(gameHeight) {
  (void)skipSplash;
  (void)startFullscreen;
  if (updateFramerate <= 0) updateFramerate = 60;
  stepMs_ = 1000.0 / updateFramerate;
  FlxG::game = this;
  FlxG::width = gameWidth;
  FlxG::height = gameHeight;
  FlxG::updateFramerate = updateFramerate;
  FlxG::drawFramerate = drawFramerate > 0 ? drawFramerate : updateFramerate;
  FlxG::elapsed = 1.0 / updateFramerate;
  FlxG::worldBounds.set(-10, -10, gameWidth + 20, gameHeight + 20);
  camera_ = std::make_unique<FlxCamera>(0, 0, gameWidth, gameHeight);
  FlxG::camera = camera_.get();
  FlxG::sound.restoreSavedSettings();
  addEventListener(openfl::Event::ADDED_TO_STAGE, [this](openfl::Event&) { start(); });
}

FlxGame::~FlxGame() {
  *alive_ = false;
  shutdown();
}

void FlxGame::start() {
  if (started_ || shutDown_) return;
  started_ = true;
  if (openfl::Stage* s = stage(); s != nullptr && s->window() != nullptr) {
    s->window()->renderer().setLogicalSize(gameWidth_, gameHeight_);
  }
  hookEvents();
  FlxG::signals.preStateSwitch.dispatch();
  state_ = buildState(initialState_);
  if (state_) state_->create();
  FlxG::signals.postStateSwitch.dispatch();
}

void FlxGame::hookEvents() {
  lime::Application* app = lime::Application::current();
  if (app == nullptr) return;
  app->autoPollEvents = false;
  std::weak_ptr<bool> alive = alive_;
  app->onEvent.push_back([alive, this](const lime::Event& event) {
    if (const auto flag = alive.lock(); flag && *flag) handleEvent(event);
  });
  // The process ends after this: the screens go now, while the engine's caches (statics,
  // which exit destroys first) still hold the pictures their sprites point at.
  app->onExit.push_back([alive, this](int) {
    if (const auto flag = alive.lock(); flag && *flag) shutdown();
    return false;
  });
  catchUpInput(*app);
}

// Input that arrived before the game listened: pads already plugged in and a pointer
// already over the window.
void FlxGame::catchUpInput(lime::Application& app) {
  for (const int instance : app.openGamepads()) {
    lime::Event added;
    added.type = lime::Event::Type::GamepadAdded;
    added.instance = instance;
    FlxG::gamepads.handleEvent(added);
  }
  lime::Event pointer;
  pointer.type = lime::Event::Type::MouseMove;
  if (app.window() != nullptr && lime::Input::pointerPosition(*app.window(), pointer.x, pointer.y)) {
    FlxG::mouse.handleEvent(pointer);
  }
}

void FlxGame::handleEvent(const lime::Event& event) {
  if (FlxG::game != this) return;
  FlxG::keys.handleEvent(event);
  FlxG::mouse.handleEvent(event);
  FlxG::gamepads.handleEvent(event);
}

std::unique_ptr<FlxState> FlxGame::buildState(const StateFactory& factory) {
  FlxState* const previous = FlxG::state;
  std::unique_ptr<FlxState> made;
  building_ = true;
  try {
    made = factory ? factory() : nullptr;
  } catch (...) {
    building_ = false;
    FlxG::state = previous;
    throw;
  }
  building_ = false;
  if (!made) {
    lime::trace("flixel/FlxGame", __LINE__, "The state factory made no state; staying on the current one.");
    FlxG::state = previous;
    return nullptr;
  }
  FlxG::state = made.get();
  return made;
}

void FlxGame::requestSwitch(StateFactory factory) { requested_ = std::move(factory); }

void FlxGame::enterFrame(double deltaMs) {
  openfl::Sprite::enterFrame(deltaMs);
  if (!started_ || shutDown_) return;
  accumulator_ += std::max(deltaMs, 0.0);
  int steps = 0;
  // The small tolerance lets exactly n step lengths run n steps despite rounding.
  while (accumulator_ + 1e-6 >= stepMs_ && steps < MAX_STEPS_PER_FRAME) {
    accumulator_ = std::max(accumulator_ - stepMs_, 0.0);
    step();
    ++steps;
  }
  if (steps == MAX_STEPS_PER_FRAME) accumulator_ = 0;
}

void FlxGame::step() {
  if (!started_ || shutDown_) return;
  if (lime::Application* app = lime::Application::current()) app->pollEvents();
  if (requested_) switchState();
  FlxG::keys.update();
  FlxG::mouse.update();
  FlxG::gamepads.update();
  FlxG::signals.preUpdate.dispatch();
  const double elapsed = FlxG::elapsed;
  FlxClock::advance(elapsed);
  FlxTimer::globalManager().update(elapsed);
  FlxTween::globalManager().update(elapsed);
  FlxG::sound.update(elapsed);
  if (state_ && state_->active && state_->exists) state_->update(elapsed);
  camera_->update(elapsed);
  FlxG::signals.postUpdate.dispatch();
}

// The next state is built first, while the old one still exists. Then the old state is
// destroyed, current again, so its teardown still reaches its own timers, tweens, sounds
// and screen pointers. Only then is what it leaves behind cleared: every timer, tween and
// sound except those the next state's constructor started, and the screen pointers into
// it. Then it is freed, and the next state is created.
void FlxGame::switchState() {
  const StateFactory factory = std::move(requested_);
  requested_ = nullptr;
  FlxG::signals.preStateSwitch.dispatch();
  std::unique_ptr<FlxState> next = buildState(factory);
  if (!next) return;
  std::unique_ptr<FlxState> old = std::move(state_);
  state_ = std::move(next);
  if (old) {
    FlxG::state = old.get();
    old->destroy();
  }
  FlxG::state = state_.get();
  clearLeftovers(state_.get());
  if (old) FlxScreenPointers::release(old->store());
  old.reset();
  FlxG::bitmap.clearCache();
  camera_->reset();
  state_->create();
  FlxG::signals.postStateSwitch.dispatch();
}

void FlxGame::clearLeftovers(const FlxState* keep) {
  FlxG::sound.onStateSwitch(keep);
  FlxTimer::globalManager().clearExcept(keep);
  FlxTween::globalManager().clearExcept(keep);
}

void FlxGame::render(lime::Renderer& renderer) {
  if (!started_ || shutDown_ || !visible) return;
  FlxG::signals.preDraw.dispatch();
  if (state_) camera_->bgColor = state_->bgColor;
  camera_->beginDraw(renderer);
  if (state_ && state_->visible && state_->exists) state_->draw();
  camera_->endDraw();
  FlxG::bitmap.makeRequestedMirrors();  // for left-facing sprites, from the next frame on
  FlxG::mouse.draw(renderer);
  FlxG::signals.postDraw.dispatch();
  openfl::Sprite::render(renderer);
}

// As at a switch: every destroy() runs (the state's, then the game's own objects')
// before anything is cleared or freed.
void FlxGame::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  requested_ = nullptr;
  const bool current = FlxG::game == this;
  if (state_) {
    if (current) FlxG::state = state_.get();
    state_->destroy();
  }
  if (current) FlxG::state = nullptr;
  store_.destroyAll();
  clearLeftovers(nullptr);
  FlxScreenPointers::releaseAll();
  state_.reset();
  store_.clear();
  if (current) {
    FlxG::game = nullptr;
    FlxG::state = nullptr;
    FlxG::camera = nullptr;
  }
}

}  // namespace flixel
