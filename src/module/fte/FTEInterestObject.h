#pragma once

#include <cstdint>
#include <vector>

#include "platform/value/Object.h"
#include "platform/value/Text.h"

namespace kalvo {

// One feature waiting to be opened. Any condition whose flag is set opens it; with no flag set it
// never opens.
class FTEInterestObject : public Object {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool levelResolves = false;
    int32_t level = 0;
    bool changeToPublicRoomResolves = false;
    // Task keys that must no longer be open.
    std::vector<Text> tasks;
    bool tasksResolves = false;
};

}  // namespace kalvo
