#pragma once

// The typed words are shared with the room screens, which add their own words.
#include "framework/sharedVideo/controller/VideoCommands.h"
