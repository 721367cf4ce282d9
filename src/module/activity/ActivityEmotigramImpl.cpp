/*
 * Builds, once on the first call, the class description under the base's alias, with a factory
 * that makes this subclass instead of the base.
 */
#include "module/activity/ActivityEmotigramImpl.h"

namespace kalvo {

const ClassInfo& ActivityEmotigramImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.activity::ActivityEmotigramImpl",
        .alias = ActivityEmotigram::ALIAS,
        .base = &ActivityEmotigram::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<ActivityEmotigramImpl>()); },
    });
    return info;
}

}  // namespace kalvo
