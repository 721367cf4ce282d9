#include "uikit/controller/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "core/vm/KalvoVMGlobals.h"
#include "platform/log/Log.h"
#include "platform/store/LocalStores.h"
#include "platform/value/Error.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.uikit.SoundManager");
}

}  // namespace

SoundManager::SoundManager() : volume_(std::make_shared<SoundVolumeObject>()) {}

void SoundManager::initialize() {
    if (!store_) {
        try {
            auto globals = KalvoVMGlobals::getInstance();
            auto app = globals ? globals->application() : nullptr;
            if (app && app->localStores()) store_ = app->localStores()->getLocal(kStoreName, "/");
        } catch (const Error& e) {
            // Without a store the volume starts at the default and is never stored.
            logger().debug("error while reading globalVolume shared object: {0}", {Value(Text(e.stackTrace()))});
        }
    }
    restoreAmbientVolume();
}

void SoundManager::restoreAmbientVolume() {
    double volume = kDefaultVolume;
    if (store_) {
        // A stored 0 counts: the user muted the client.
        const Value stored = store_->get(kVolumeKey);
        // Anything else than a number is as good as absent.
        if (stored.isNumber() && !std::isnan(stored.asNumber())) volume = stored.asNumber();
    }
    setAmbientVolume(volume, false);
}

void SoundManager::setAmbientVolume(double volume, bool store) {
    // A volume is a share of full loudness: no value outside 0 to 1 reaches a channel or the store.
    volume = std::isnan(volume) ? kDefaultVolume : std::clamp(volume, 0.0, 1.0);
    globalTransform_.volume = volume;
    volume_->setVolume(volume);
    // A copy: a wrapper's channel may complete while it is scaled.
    const auto channels = channels_;
    for (const auto& wrapper : channels) wrapper->scaleSound(volume);
    if (!store || !store_) return;
    const Value stored = store_->get(kVolumeKey);
    if (stored.isNumber() && stored.asNumber() == volume) return;
    store_->set(kVolumeKey, Value(volume));
    try {
        store_->flush();
    } catch (const Error& e) {
        // The value stays in the store's memory and goes out with its next flush.
        logger().debug("error while flushing shared object: {0}\n{1}",
                       {Value(Text(e.what())), Value(Text(e.stackTrace()))});
    }
}

void SoundManager::addSoundChannel(const std::shared_ptr<ExtendedSoundChannel>& wrapper) {
    if (!wrapper) throw Error("addSoundChannel needs a channel wrapper");
    channels_.push_back(wrapper);
    wrapper->scaleSound(globalTransform_.volume);
    completions_.push_back(
        wrapper->channel()->addEventListener(Text(SoundChannel::SOUND_COMPLETE), weakly(&SoundManager::soundComplete)));
}

void SoundManager::soundComplete(Event& event) {
    const Object* ended = event.target();
    for (std::size_t i = channels_.size(); i-- > 0;) {
        if (channels_[i]->channel().get() != ended) continue;
        channels_.erase(channels_.begin() + static_cast<std::ptrdiff_t>(i));
        completions_.erase(completions_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace kalvo
