/*
 * Holds a volume and tells listeners when it changes; the bridge registrations run during static
 * initialization.
 */
#include "uikit/SoundVolumeObject.h"

#include "callproxy/TypeBridge.h"
#include "uikit/IManagedSound.h"

namespace kalvo {

namespace {
[[maybe_unused]] const bool kBridgeRegistered =
    (TypeBridges::registerType<SoundVolumeObject>("kalvo::SoundVolumeObject"),
     TypeBridges::registerType<IManagedSound>("kalvo::IManagedSound"), true);
}  // namespace

const ClassInfo& SoundVolumeObject::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.uikit::SoundVolumeObject", .base = &EventDispatcher::classInfoStatic()});
    return info;
}

void SoundVolumeObject::setVolume(double volume) {
    // Setting the same value again is silent, which also ends the loop when a listener sets back
    // the volume it was just told of.
    if (volume == volume_) return;
    volume_ = volume;
    dispatchEvent(std::make_shared<Event>(Text(VOLUME_CHANGED)));
}

}  // namespace kalvo
