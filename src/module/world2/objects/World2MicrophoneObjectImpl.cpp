/*
 * Supplies the class record of World2MicrophoneObjectImpl; its factory does not itself set the
 * radius and volume, which come from initDefaults.
 */
#include "module/world2/objects/World2MicrophoneObjectImpl.h"

namespace kalvo {

const ClassInfo& World2MicrophoneObjectImpl::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.world2::World2MicrophoneObjectImpl",
        .alias = World2MicrophoneObject::ALIAS,
        .base = &World2MicrophoneObject::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<World2MicrophoneObjectImpl>()); },
    });
    return info;
}

}  // namespace kalvo
