#pragma once

#include "framework/activityStream/ActivityPlaceholder.h"

namespace kalvo {

// The comment box at the top of the own stream.
class CommentBoxItem : public ActivityPlaceholder {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
