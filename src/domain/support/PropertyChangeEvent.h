#pragma once

// The event moved down to the event layer so that the UI framework sends it too.
#include "platform/events/PropertyChangeEvent.h"
