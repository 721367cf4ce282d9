#pragma once

#include "domain/profile/Friends.gen.h"

namespace kalvo {

// The client class of the emotigram attached to an entry of the activity stream.
class ActivityEmotigramImpl : public ActivityEmotigram {
public:
    ActivityEmotigramImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
