#pragma once

namespace flixel {

// Key codes: the position of a key on the keyboard, whatever the layout prints on it.
// The values are the keys' USB HID usage ids, which the platform's key events carry;
// the left and right SHIFT, CONTROL, ALT and WINDOWS keys each count as one key.
enum class FlxKey : int {
  ANY = -2,  // in a key list or a check: any key at all
  NONE = -1,
  A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  ONE = 30, TWO, THREE, FOUR, FIVE, SIX, SEVEN, EIGHT, NINE, ZERO,
  ENTER = 40,
  ESCAPE,
  BACKSPACE,
  TAB,
  SPACE,
  MINUS,
  PLUS,  // the key of '=' and '+'
  LBRACKET,
  RBRACKET,
  BACKSLASH,
  SEMICOLON = 51,
  QUOTE,
  GRAVEACCENT,
  COMMA,
  PERIOD,
  SLASH,
  CAPSLOCK,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  PRINTSCREEN = 70,
  SCROLL_LOCK,
  PAUSE,
  INSERT,
  HOME,
  PAGEUP,
  DELETE,
  END,
  PAGEDOWN,
  RIGHT,
  LEFT,
  DOWN,
  UP,
  NUMLOCK,
  NUMPADSLASH,
  NUMPADMULTIPLY,
  NUMPADMINUS,
  NUMPADPLUS,
  NUMPADENTER,
  NUMPADONE, NUMPADTWO, NUMPADTHREE, NUMPADFOUR, NUMPADFIVE, NUMPADSIX, NUMPADSEVEN, NUMPADEIGHT, NUMPADNINE,
  NUMPADZERO,
  NUMPADPERIOD,
  MENU = 101,
  CONTROL = 224,
  SHIFT,
  ALT,
  WINDOWS,
};

}  // namespace flixel
