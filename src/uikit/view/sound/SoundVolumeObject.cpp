/*
 * Stores the new volume before dispatching "volumeChanged", so a listener that reads volume() gets
 * the new value.
 */
#include "uikit/view/sound/SoundVolumeObject.h"

namespace kalvo {

void SoundVolumeObject::setVolume(double volume) {
    if (volume == volume_) return;
    volume_ = volume;
    dispatchEvent(std::make_shared<Event>(Text(VOLUME_CHANGED)));
}

}  // namespace kalvo
