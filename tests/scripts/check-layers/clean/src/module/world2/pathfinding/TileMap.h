#include "module/world2/WorldShared.h"
