#include "runtime/context/Context.h"
