/*
 * Supplies the quiz part's class record, created once and then returned by reference, with a
 * factory whose result is upcast to Object.
 */
#include "module/world2/objects/World2QuizPartImpl.h"

namespace kalvo {

const ClassInfo& World2QuizPartImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2QuizPartImpl",
        .alias = World2QuizPart::ALIAS,
        .base = &World2QuizPart::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2QuizPartImpl>()); },
    });
    return info;
}

}  // namespace kalvo
