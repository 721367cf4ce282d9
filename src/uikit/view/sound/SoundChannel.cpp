/*
 * Signals when a sound completes, and wraps a channel so that an outside volume scales the
 * wrapper's own.
 */
#include "uikit/view/sound/SoundChannel.h"

#include <algorithm>

#include "platform/events/Event.h"
#include "platform/value/Error.h"

namespace kalvo {

void SoundChannel::complete() {
    dispatchEvent(std::make_shared<Event>(Text(SOUND_COMPLETE)));
}

ExtendedSoundChannel::ExtendedSoundChannel(std::shared_ptr<SoundChannel> channel, double ownVolume)
    : channel_(std::move(channel)), ownVolume_(std::clamp(ownVolume, 0.0, 1.0)) {
    if (!channel_) throw Error("ExtendedSoundChannel needs a channel");
    scaleSound(1);
}

void ExtendedSoundChannel::scaleSound(double volume) {
    SoundTransform t = channel_->soundTransform();
    // Starts from ownVolume_ each time, so repeated calls do not add up: 0.5 scaled by 0.4 gives
    // 0.2.
    t.volume = ownVolume_ * std::clamp(volume, 0.0, 1.0);
    channel_->setSoundTransform(t);
}

}  // namespace kalvo
