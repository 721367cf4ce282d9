#include "framework/games/GameWindow.h"
