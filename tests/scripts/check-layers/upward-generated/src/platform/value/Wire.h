#include "callproxy/interfaces/core/Core.gen.h"
