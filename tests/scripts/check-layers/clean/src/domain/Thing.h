#include "core/context/Context.h"
