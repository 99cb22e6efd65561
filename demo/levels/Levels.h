/*
 * Declares the functions through which callers obtain the demo levels.
 */
#pragma once
#include "LevelRegistry.h"

DemoLevel arenaLevel();
DemoLevel minigamesLevel();
DemoLevel traversalLevel();
DemoLevel menuLevel();
DemoLevel ropesLevel();
