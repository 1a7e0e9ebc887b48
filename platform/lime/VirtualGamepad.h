#pragma once
#include <string>

#include "lime/GamepadAxis.h"
#include "lime/GamepadButton.h"

namespace lime {

// A game controller that exists only in software, plugged in through SDL's virtual
// joystick driver. SDL treats it as hardware: its arrival, its buttons and axes and
// its removal reach the application as events on the following event polls. For
// tests and tools; the game itself never makes one.
//
// Needs SDL started (an Application with its window) and must be destroyed before
// that Application is.
class VirtualGamepad {
 public:
  // Plugs in a pad called `name`. `mapped` true makes a standard game controller that
  // SDL maps at once; false makes a plain joystick (two axes, four buttons) for which
  // SDL knows no mapping. On failure a line is logged and attached() is false.
  explicit VirtualGamepad(const std::string& name = "Virtual gamepad", bool mapped = true);
  ~VirtualGamepad();
  VirtualGamepad(const VirtualGamepad&) = delete;
  VirtualGamepad& operator=(const VirtualGamepad&) = delete;
  VirtualGamepad(VirtualGamepad&&) = delete;
  VirtualGamepad& operator=(VirtualGamepad&&) = delete;

  bool attached() const { return joystick_ != nullptr; }
  // SDL's id of the device: the `instance` of the application's gamepad events.
  int instance() const { return instance_; }
  // SDL's GUID of the device as text, in the form that starts an SDL_GAMECONTROLLERCONFIG
  // line for it.
  const std::string& guid() const { return guid_; }

  void setButton(GamepadButton button, bool down);
  // Sticks -1..1 (+y down), triggers 0..1; values outside are clamped.
  void setAxis(GamepadAxis axis, double value);
  // Pulls the pad out (also done by the destructor); later calls do nothing.
  void detach();

 private:
  void* joystick_ = nullptr;  // SDL_Joystick*
  int instance_ = -1;
  std::string guid_;
};

}  // namespace lime
