#include "MenuState.h"

// NOTE: an empty screen until the title screen's widgets exist.
void MenuState::create() { flixel::FlxState::create(); }
