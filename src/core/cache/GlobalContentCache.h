#pragma once

#include <memory>

#include "platform/value/Object.h"

namespace kalvo {

// The one content cache of the UI framework, shared by image controls as their content
// loader. Nothing in the client installs it; the application shell may.
class GlobalContentCache {
public:
    static std::shared_ptr<Object> instance();
    // kalvo_internal.
    static void setup(std::shared_ptr<Object> cache);
};

}  // namespace kalvo
