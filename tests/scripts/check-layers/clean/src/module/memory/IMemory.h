#include "framework/games/IGame.h"
