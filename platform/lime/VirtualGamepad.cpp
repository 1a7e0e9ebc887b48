/*
 * Puts a software pad into SDL as a virtual joystick and feeds it state. The constructor attaches
 * the device, notes its GUID and instance id, then opens it; setButton and setAxis write through
 * that open handle, and detach closes and unplugs it. A null handle marks a pad that failed to
 * open or was pulled out, and calls on it then do nothing.
 */
#include "lime/VirtualGamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "lime/Log.h"

namespace lime {
namespace {

// setButton and setAxis cast these enums straight to SDL's numbers, so a shifted enumerator would
// drive the wrong control; these spot checks stop the build instead.
static_assert(int(GamepadButton::A) == SDL_CONTROLLER_BUTTON_A);
static_assert(int(GamepadButton::START) == SDL_CONTROLLER_BUTTON_START);
static_assert(int(GamepadButton::DPAD_RIGHT) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(int(GamepadAxis::RIGHT_Y) == SDL_CONTROLLER_AXIS_RIGHTY);
static_assert(int(GamepadAxis::RIGHT_TRIGGER) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

constexpr int PLAIN_AXES = 2;
constexpr int PLAIN_BUTTONS = 4;

SDL_Joystick* sdl(void* joystick) { return static_cast<SDL_Joystick*>(joystick); }

SDL_VirtualJoystickDesc describe(const char* name, bool mapped) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = mapped ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
  desc.naxes = static_cast<Uint16>(mapped ? SDL_CONTROLLER_AXIS_MAX : PLAIN_AXES);
  desc.nbuttons = static_cast<Uint16>(mapped ? SDL_CONTROLLER_BUTTON_MAX : PLAIN_BUTTONS);
  desc.name = name;
  return desc;
}

// SDL's controller layer stretches the whole raw range of a trigger over 0..1.
Sint16 rawAxis(GamepadAxis axis, double value) {
  const bool trigger = axis == GamepadAxis::LEFT_TRIGGER || axis == GamepadAxis::RIGHT_TRIGGER;
  // Trigger 0 gives -32768 and 1 gives 32767. A stick at 1 gives 32767 and at -1 gives -32767, so
  // its centre stays exactly 0.
  const double raw = trigger ? -32768.0 + std::clamp(value, 0.0, 1.0) * 65535.0 : std::clamp(value, -1.0, 1.0) * 32767.0;
  return static_cast<Sint16>(std::lround(raw));
}

// Mapping lines name a device without the checksum of its name that SDL keeps in
// bytes 2 and 3 of the GUID.
std::string mappingGuid(SDL_JoystickGUID guid) {
  guid.data[2] = 0;
  guid.data[3] = 0;
  // Sixteen GUID bytes make 32 hex digits, plus the terminator.
  char text[33] = {};
  SDL_JoystickGetGUIDString(guid, text, sizeof text);
  return text;
}

}  // namespace

VirtualGamepad::VirtualGamepad(const std::string& name, bool mapped) {
  const SDL_VirtualJoystickDesc desc = describe(name.c_str(), mapped);
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) {
    trace("lime/VirtualGamepad", __LINE__, std::string("Cannot attach a virtual gamepad: ") + SDL_GetError());
    return;
  }
  guid_ = mappingGuid(SDL_JoystickGetDeviceGUID(index));
  instance_ = SDL_JoystickGetDeviceInstanceID(index);
  joystick_ = SDL_JoystickOpen(index);
  if (joystick_ == nullptr) {
    trace("lime/VirtualGamepad", __LINE__, std::string("Cannot open the virtual gamepad: ") + SDL_GetError());
    // The destructor won't unplug this device, because detach() returns early while joystick_ is
    // null.
    SDL_JoystickDetachVirtual(index);
  }
}

VirtualGamepad::~VirtualGamepad() { detach(); }

void VirtualGamepad::setButton(GamepadButton button, bool down) {
  if (attached()) SDL_JoystickSetVirtualButton(sdl(joystick_), int(button), down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualGamepad::setAxis(GamepadAxis axis, double value) {
  if (attached()) SDL_JoystickSetVirtualAxis(sdl(joystick_), int(axis), rawAxis(axis, value));
}

void VirtualGamepad::detach() {
  if (!attached()) return;
  SDL_JoystickClose(sdl(joystick_));
  // Cleared so that a second call, such as the destructor's after an explicit detach(), stops at
  // the check above.
  joystick_ = nullptr;
  // Device indices shift as pads come and go; the instance id does not.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == instance_) {
      SDL_JoystickDetachVirtual(i);
      return;
    }
  }
}

}  // namespace lime
