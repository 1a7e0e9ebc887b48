#include "PlayState.h"

PlayState::PlayState(int level) { levelOn = level; }
