#pragma once

#include "framework/activityStream/ActivityPlaceholder.h"

namespace kalvo {

// The entry at the end of a list that has more to load.
class ShowMoreItem : public ActivityPlaceholder {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
