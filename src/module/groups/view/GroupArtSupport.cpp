/*
 * Turns a picture name or a class record into a new display object; a missing class, a missing
 * factory or another product type gives null.
 */
#include "module/groups/view/GroupArtSupport.h"

#include "platform/value/ClassInfo.h"
#include "uikit/view/images/GroupArt.h"

namespace kalvo::groups {

std::shared_ptr<platform::DisplayObject> makeArt(const ClassInfo* cls) {
    if (!cls || !cls->factory()) return nullptr;
    return std::dynamic_pointer_cast<platform::DisplayObject>(cls->factory()());
}

std::shared_ptr<platform::DisplayObject> makeGroupArt(std::string_view picture) {
    return makeArt(groupArtClass(picture));
}

}  // namespace kalvo::groups
