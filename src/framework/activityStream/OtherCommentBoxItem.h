#pragma once

#include <cstdint>

#include "framework/activityStream/CommentBoxItem.h"

namespace kalvo {

// The comment box at the top of another user's stream, addressed to its owner.
class OtherCommentBoxItem : public CommentBoxItem {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t streamOwner() const { return streamOwner_; }
    void setStreamOwner(int32_t owner) { streamOwner_ = owner; }

private:
    int32_t streamOwner_ = 0;
};

}  // namespace kalvo
