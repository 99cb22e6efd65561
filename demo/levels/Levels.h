#pragma once
#include "LevelRegistry.h"

DemoLevel arenaLevel();
DemoLevel minigamesLevel();
