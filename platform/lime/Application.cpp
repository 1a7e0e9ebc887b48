/*
 * Runs an SDL main loop around one window. Each turn of exec() drains SDL's queue through
 * translate(), which turns an SDL event into an Event or drops it, then calls the update and
 * render listeners and waits until the next turn is due. quit() just sets a flag and the exit
 * code; the loop and the update run check that flag, so the turn in progress unwinds normally.
 * createWindow() starts SDL and the destructor shuts it down. Live applications also sit in a
 * process-wide list whose last member is the current one.
 */
#include "lime/Application.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <utility>

#include "lime/Log.h"

namespace lime {
namespace {

constexpr Uint32 SDL_SYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_TIMER;

// Puts a listener back into the slot it was taken from, unless the slot has gone.
template <typename Listener>
void putBack(std::vector<Listener>& listeners, std::size_t index, Listener& listener) {
  // The listener may have shortened the list or put a new function in its slot; in either case the
  // old one is dropped.
  if (index < listeners.size() && !listeners[index]) listeners[index] = std::move(listener);
}

// Listeners added while a list runs are called in the same run. Each runs moved out
// of its slot, so a listener that adds another cannot move itself away; a move, unlike
// a copy, allocates nothing. An empty slot is a listener running further up the stack.
template <typename Listener, typename... Args>
void callEach(std::vector<Listener>& listeners, const bool& stop, Args&&... args) {
  // The size and the stop flag are read afresh on every pass, so a listener that sets the flag
  // ends the run as soon as it returns.
  for (std::size_t i = 0; i < listeners.size() && !stop; ++i) {
    if (!listeners[i]) continue;
    Listener listener = std::exchange(listeners[i], nullptr);
    try {
      listener(args...);
    } catch (...) {
      // Without this a listener that throws once would be lost from the list for good.
      putBack(listeners, i, listener);
      throw;
    }
    putBack(listeners, i, listener);
  }
}

std::vector<Application*>& liveApplications() {
  // Never destroyed: applications held in other statics may end after it would.
  static auto* live = new std::vector<Application*>();
  return *live;
}

Event make(Event::Type type) {
  Event event;
  event.type = type;
  return event;
}

std::optional<Event> translateWindow(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE: return make(Event::Type::Quit);
    case SDL_WINDOWEVENT_FOCUS_GAINED: return make(Event::Type::FocusGained);
    case SDL_WINDOWEVENT_FOCUS_LOST: return make(Event::Type::FocusLost);
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      Event event = make(Event::Type::WindowResized);
      event.x = static_cast<float>(w.data1);
      event.y = static_cast<float>(w.data2);
      return event;
    }
    default: return std::nullopt;
  }
}

Event translateKey(const SDL_KeyboardEvent& k) {
  Event event = make(k.type == SDL_KEYDOWN ? Event::Type::KeyDown : Event::Type::KeyUp);
  event.code = k.keysym.scancode;
  event.repeat = k.repeat != 0;
  return event;
}

Event mouseAt(Event::Type type, int x, int y, Window* window) {
  Event event = make(type);
  event.x = static_cast<float>(x);
  event.y = static_cast<float>(y);
  // SDL reports window coordinates; the renderer converts both in place to the logical ones the
  // game draws in. With no window they stay as SDL gave them.
  if (window) window->renderer().toLogical(event.x, event.y);
  return event;
}

Event translateButton(const SDL_MouseButtonEvent& b, Window* window) {
  Event event = mouseAt(b.type == SDL_MOUSEBUTTONDOWN ? Event::Type::MouseDown : Event::Type::MouseUp, b.x, b.y, window);
  event.button = b.button;
  return event;
}

Event translateWheel(const SDL_MouseWheelEvent& w) {
  Event event = make(Event::Type::MouseWheel);
  // A flipped wheel reports the opposite sign, so -1 becomes 1 and listeners see one convention.
  const int steps = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -w.y : w.y;
  event.y = static_cast<float>(steps);
  return event;
}

Event gamepadEvent(Event::Type type, SDL_JoystickID which, int code) {
  Event event = make(type);
  // In button, axis and removal events SDL's `which` is the instance id, so both fields carry it.
  // Only an added event holds a device index.
  event.device = which;
  event.instance = which;
  event.code = code;
  return event;
}

Event translateAxis(const SDL_ControllerAxisEvent& a) {
  Event event = gamepadEvent(Event::Type::GamepadAxis, a.which, a.axis);
  // SDL axes run from -32768 to 32767. Dividing -32768 by 32767 gives slightly less than -1, which
  // the clamp corrects.
  event.value = std::clamp(static_cast<double>(a.value) / 32767.0, -1.0, 1.0);
  return event;
}

// SDL reports every joystick; only those it can map arrive as game controllers.
std::optional<Event> reportUnmapped(int deviceIndex) {
  // A mappable controller also produces a controller-added event, which translate() handles, so
  // nothing is reported here.
  if (SDL_IsGameController(deviceIndex)) return std::nullopt;
  const char* name = SDL_JoystickNameForIndex(deviceIndex);
  // Shown as mapping lines name it: without the name checksum in bytes 2 and 3.
  SDL_JoystickGUID id = SDL_JoystickGetDeviceGUID(deviceIndex);
  id.data[2] = 0;
  id.data[3] = 0;
  // 16 GUID bytes make 32 hex digits, plus the terminator.
  char guid[33] = {};
  SDL_JoystickGetGUIDString(id, guid, sizeof guid);
  trace("lime/Application", __LINE__,
        std::string("Ignoring the controller \"") + (name ? name : "?") + "\" (" + guid +
            "): SDL has no mapping for it; SDL_GAMECONTROLLERCONFIG can add one.");
  return std::nullopt;
}

std::optional<Event> translateInput(const SDL_Event& e, Window* window) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return translateKey(e.key);
    case SDL_MOUSEMOTION: return mouseAt(Event::Type::MouseMove, e.motion.x, e.motion.y, window);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return translateButton(e.button, window);
    case SDL_MOUSEWHEEL: return translateWheel(e.wheel);
    case SDL_CONTROLLERBUTTONDOWN: return gamepadEvent(Event::Type::GamepadButtonDown, e.cbutton.which, e.cbutton.button);
    case SDL_CONTROLLERBUTTONUP: return gamepadEvent(Event::Type::GamepadButtonUp, e.cbutton.which, e.cbutton.button);
    case SDL_CONTROLLERAXISMOTION: return translateAxis(e.caxis);
    default: return std::nullopt;
  }
}

std::optional<Event> translate(const SDL_Event& e, Window* window) {
  switch (e.type) {
    case SDL_QUIT: return make(Event::Type::Quit);
    case SDL_WINDOWEVENT: return translateWindow(e.window);
    case SDL_CONTROLLERDEVICEADDED: {
      Event event = make(Event::Type::GamepadAdded);
      // This is a device index, which is good for opening the gamepad; openGamepad() fills in the
      // lasting instance id.
      event.device = e.cdevice.which;
      return event;
    }
    case SDL_CONTROLLERDEVICEREMOVED: return gamepadEvent(Event::Type::GamepadRemoved, e.cdevice.which, 0);
    case SDL_JOYDEVICEADDED: return reportUnmapped(e.jdevice.which);
    default: return translateInput(e, window);
  }
}

}  // namespace

void MetaMap::set(const std::string& key, const std::string& value) {
  // Overwriting in place keeps the key at its first position. The search is linear, which suits a
  // short list.
  for (auto& [k, v] : entries_) {
    if (k == key) {
      v = value;
      return;
    }
  }
  entries_.emplace_back(key, value);
}

std::string MetaMap::get(const std::string& key) const {
  for (const auto& [k, v] : entries_)
    if (k == key) return v;
  return {};
}

bool MetaMap::has(const std::string& key) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first == key; });
}

Application::Application() { liveApplications().push_back(this); }

// Controllers and the window must go before the SDL subsystems they depend on. This application
// leaves the live list first, so the emptiness test at the end asks whether others remain;
// SDL_Quit would pull SDL out from under them.
Application::~Application() {
  std::erase(liveApplications(), this);
  for (const auto& [instance, controller] : gamepads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
  gamepads_.clear();
  window_.reset();
  if (!sdlStarted_) return;
  SDL_QuitSubSystem(SDL_SYSTEMS);
  if (liveApplications().empty()) SDL_Quit();
}

Application* Application::current() {
  const auto& live = liveApplications();
  return live.empty() ? nullptr : live.back();
}

Window* Application::createWindow(const nlohmann::json& attributes) {
  if (window_) {
    trace("lime/Application", __LINE__, "The application already has its window");
    return window_.get();
  }
  if (!sdlStarted_) {
    if (SDL_Init(SDL_SYSTEMS) != 0) throw std::runtime_error(SDL_GetError());
    // Set only after SDL_Init succeeds, so the destructor never quits what was not started. If the
    // Window constructor throws, the flag stays set and a second attempt does not initialise SDL
    // again.
    sdlStarted_ = true;
  }
  window_ = std::make_unique<Window>(attributes);
  return window_.get();
}

void Application::quit(int code) {
  // Nothing stops here; the flag is noticed at the next check. A later call replaces the exit
  // code.
  quitting_ = true;
  exitCode_ = code;
}

void Application::dispatch(const Event& event) {
  // callEach() wants a flag to watch. This one stays false, so a listener that quits does not hide
  // the event from those after it.
  const bool never = false;
  callEach(onEvent, never, event);
}

void Application::openGamepad(Event& event) {
  SDL_GameController* controller = SDL_GameControllerOpen(event.device);
  if (!controller) {
    trace("lime/Application", __LINE__, std::string("Cannot open a gamepad: ") + SDL_GetError());
    return;
  }
  // Device indexes shift as controllers come and go, while the instance id stays with one
  // connection, so it is the key of the map.
  event.instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (gamepads_.count(event.instance)) SDL_GameControllerClose(controller);  // already open: SDL counts opens
  else gamepads_[event.instance] = controller;
}

std::vector<int> Application::openGamepads() const {
  std::vector<int> instances;
  for (const auto& [instance, controller] : gamepads_) instances.push_back(instance);
  return instances;
}

void Application::closeGamepad(int instance) {
  const auto it = gamepads_.find(instance);
  if (it == gamepads_.end()) return;
  SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
  gamepads_.erase(it);
}

void Application::pollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    std::optional<Event> event = translate(e, window_.get());
    if (!event) continue;
    if (event->type == Event::Type::Quit) {
      // Skipping also protects an earlier exit code: after quit(3), closing the window does not
      // reset it to 0.
      if (quitting_) continue;  // the window's close and SDL's quit arrive together
      // Called before the dispatch, so listeners already see quitting() as true and may call
      // quit() with another code.
      quit(0);
    }
    // Opened before the dispatch so listeners get a usable instance id; a removed gamepad is
    // closed after it, so its handle outlives their calls.
    if (event->type == Event::Type::GamepadAdded) openGamepad(*event);
    dispatch(*event);
    if (event->type == Event::Type::GamepadRemoved) closeGamepad(event->instance);
  }
}

void Application::runFrame(double deltaMs) {
  // Passing quitting_ itself lets quit() in one update listener skip the remaining ones, and the
  // rendering below as well.
  callEach(onUpdate, quitting_, deltaMs);
  if (!window_ || quitting_) return;
  Renderer& renderer = window_->renderer();
  const bool never = false;
  callEach(onRender, never, renderer);
  renderer.present();
}

int Application::exec() {
  using Clock = std::chrono::steady_clock;
  const int wanted = window_ ? window_->frameRate() : 60;
  // A rate outside 1 to 1000 falls back to 60, which keeps the division below valid. 60 gives a
  // period of about 16.7 ms.
  const int rate = wanted > 0 && wanted <= 1000 ? wanted : 60;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
  auto last = Clock::now();
  auto next = last + period;
  while (!quitting_) {
    if (autoPollEvents) pollEvents();
    // A quit read by pollEvents() ends the loop before another update is run.
    if (quitting_) break;
    const auto now = Clock::now();
    // Measured from the start of one turn to the start of the next, so the wait is included.
    runFrame(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
    const auto after = Clock::now();
    // With a period of 16 ms and a turn due at 100, finishing at 105 skips the wait and leaves 116
    // as the next due time, so the delay is caught up. Finishing at 120 is over a period late: the
    // count restarts there and the next is due at 136, which avoids a burst of hurried turns.
    if (after > next + period) next = after;  // far behind: start counting again
    else if (after < next) SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(next - after).count()));
    // Stepping from the due time, not from the moment of waking, stops small sleep errors from
    // adding up.
    next += period;
  }
  return exitCode_;
}

}  // namespace lime
