#include "module/world2/objects/ObjectModel.h"
