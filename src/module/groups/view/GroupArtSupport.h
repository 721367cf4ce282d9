#pragma once

#include <memory>
#include <string_view>

#include "platform/display/DisplayObject.h"

namespace kalvo::groups {

// A new instance of one of the kit's group pictures by its name ("Mask", "GOLD_small", ...), or
// null for a name the kit does not draw.
std::shared_ptr<platform::DisplayObject> makeGroupArt(std::string_view picture);
std::shared_ptr<platform::DisplayObject> makeArt(const ClassInfo* cls);

}  // namespace kalvo::groups
