#pragma once

#include <memory>
#include <vector>

#include "core/or/ObjectStoreDescription.h"

namespace kalvo {

// An object stored together with child objects that are stored on their own (the object
// component of a furniture item and its facings): it contributes their store descriptions.
class IChildObjectStoreDescriptionProvider {
public:
    virtual ~IChildObjectStoreDescriptionProvider() = default;

    // Appends a description per child under path, "/" and the child's own name, with the given
    // flags, and renames the child references to match. Reading a child that is not loaded yet
    // throws its pending-data error; the children before it are already renamed then.
    virtual void addChildStoreDescriptions(std::vector<std::shared_ptr<ObjectStoreDescription>>& list, const Text& path,
                                           bool allowUpdate, bool managed = false, bool randomize = true) = 0;
    // Makes the references to the children drop their cached addresses.
    virtual void invalidateChildren() = 0;
};

}  // namespace kalvo
