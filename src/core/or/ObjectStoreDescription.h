#pragma once

#include "platform/value/Object.h"
#include "platform/value/Text.h"
#include "platform/value/Value.h"

namespace kalvo {

// What to store, where, and with which flags. The path begins with "/" and may hold
// placeholders "${property}" filled from the stored object.
class ObjectStoreDescription : public Object {
public:
    ObjectStoreDescription(Text path, Value object, bool allowUpdate = false, bool managed = false,
                           bool randomizeResourceName = true)
        : path(std::move(path)),
          object(std::move(object)),
          allowUpdate(allowUpdate),
          managed(managed),
          randomizeResourceName(randomizeResourceName) {}

    Text path;
    Value object;
    bool allowUpdate;
    bool managed;
    bool randomizeResourceName;
    // Written by the publisher for an object: "object:" and the filled path.
    Text processedUri;
};

}  // namespace kalvo
