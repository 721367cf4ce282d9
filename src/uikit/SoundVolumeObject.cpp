#include "uikit/SoundVolumeObject.h"

namespace kalvo {

const ClassInfo& SoundVolumeObject::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.uikit::SoundVolumeObject", .base = &EventDispatcher::classInfoStatic()});
    return info;
}

void SoundVolumeObject::setVolume(double volume) {
    if (volume == volume_) return;
    volume_ = volume;
    dispatchEvent(std::make_shared<Event>(Text(VOLUME_CHANGED)));
}

}  // namespace kalvo
