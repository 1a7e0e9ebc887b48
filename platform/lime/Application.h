#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "lime/Event.h"
#include "lime/Window.h"

namespace lime {

// String entries kept in the order they were first set.
class MetaMap {
 public:
  void set(const std::string& key, const std::string& value);
  // The value, or an empty string when the key was never set.
  std::string get(const std::string& key) const;
  bool has(const std::string& key) const;
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

// The application: its meta data, its one window and the main loop.
class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The application made last that still exists, or null.
  static Application* current();

  MetaMap meta;

  // Makes the one window (SDL is started here). Throws std::runtime_error with SDL's
  // reason when no window or renderer can be made.
  virtual Window* createWindow(const nlohmann::json& attributes);
  Window* window() const { return window_.get(); }

  // Runs the main loop until quit() is called or the window is closed; returns the
  // exit code. Each turn: pollEvents() unless autoPollEvents is off, then the update
  // listeners with the milliseconds since the previous turn, then the render
  // listeners and present, then it waits for the next turn at the window's frame rate.
  int exec();
  void quit(int code = 0);
  bool quitting() const { return quitting_; }

  // Reads every pending SDL event and hands each to the event listeners in turn.
  // A closed window becomes a quit with code 0. Gamepads are opened as they are plugged in;
  // a controller SDL has no mapping for is ignored with a log line.
  void pollEvents();
  bool autoPollEvents = true;
  // Instance ids of the game controllers opened so far and not yet removed, lowest
  // first, for a listener that starts after their GamepadAdded events went by.
  std::vector<int> openGamepads() const;

  // Listener lists, called in order. While a listener runs, its own slot holds an empty
  // function (it is put back when the call returns), so nothing is copied per call.
  std::vector<std::function<void(const Event&)>> onEvent;
  std::vector<std::function<void(double deltaMs)>> onUpdate;
  std::vector<std::function<void(Renderer&)>> onRender;
  // Called by System::exit with the exit code; a listener that returns true cancels the exit.
  std::vector<std::function<bool(int code)>> onExit;

 private:
  void dispatch(const Event& event);
  void runFrame(double deltaMs);
  void openGamepad(Event& event);
  void closeGamepad(int instance);

  std::unique_ptr<Window> window_;
  bool quitting_ = false;
  int exitCode_ = 0;
  bool sdlStarted_ = false;
  std::map<int, void*> gamepads_;  // instance id -> SDL_GameController*
};

}  // namespace lime
