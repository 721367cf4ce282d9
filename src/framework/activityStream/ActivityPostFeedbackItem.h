#pragma once

#include <cstdint>

#include "framework/activityStream/ActivityPlaceholder.h"

namespace kalvo {

// The note right under the comment box that a comment was posted; user is the stream's owner.
class ActivityPostFeedbackItem : public ActivityPlaceholder {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t user() const { return user_; }
    void setUser(int32_t user) { user_ = user; }

private:
    int32_t user_ = 0;
};

}  // namespace kalvo
