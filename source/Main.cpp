/*
 * Creates the game object and hangs it on the display list.
 */
#include "Main.h"

#include "InitState.h"

Main::Main() { addGame(); }

Main::Main(openfl::DisplayObjectContainer* root) {
  root->addChild(this);
  addGame();
}

void Main::addGame() { addChild(new InitState()); }
