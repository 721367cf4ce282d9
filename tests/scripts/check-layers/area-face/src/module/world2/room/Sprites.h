#include "module/world2/objects/ObjectSprite.h"
