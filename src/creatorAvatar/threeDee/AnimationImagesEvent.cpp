#include "creatorAvatar/threeDee/AnimationImagesEvent.h"

namespace kalvo {

const ClassInfo& AnimationImagesEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.module.avatarCreator.threeDee::AnimationImagesEvent",
                                 .base = &platform::Event::classInfoStatic()});
    return info;
}

}  // namespace kalvo
