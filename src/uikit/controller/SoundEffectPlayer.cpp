/*
 * Keeps sounds by name and models each playback as a channel, without producing audio. playSound
 * wraps a new channel, has it scaled to the ambient volume through the sound manager or a default,
 * logs the result, then either keeps the channel on the sound description or completes it. That
 * stored channel is the only mark that a sound is playing, so playSound, stopSound and dispose all
 * work through it.
 */
#include "uikit/controller/SoundEffectPlayer.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "platform/log/Log.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/controller/SoundManager.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.uikit.SoundEffectPlayer");
}

// The ambient volume's owner, while its context is there.
std::shared_ptr<SoundManager> soundManager() {
    auto context = Contexts::available(contexts::SoundManager);
    if (!context || !context->facade()) return nullptr;
    return std::dynamic_pointer_cast<SoundManager>(context->facade()->retrieveMediator(Text("SoundManager")));
}

bool playing(const KalvoSoundDescription& sound) {
    return sound.currentSoundChannel != nullptr;
}

}  // namespace

void SoundEffectPlayer::dispose() {
    // The exchange clears the field before complete() runs, so whatever reacts to the completion
    // already sees the sound as stopped.
    for (const auto& [name, sound] : sounds_)
        if (playing(*sound)) std::exchange(sound->currentSoundChannel, nullptr)->complete();
}

bool SoundEffectPlayer::hasSound(Text soundName) {
    return !soundName.isNull() && sounds_.contains(soundName.str());
}

void SoundEffectPlayer::addSound(Text soundName, std::shared_ptr<KalvoSoundDescription> description) {
    if (soundName.isNull() || soundName.empty() || !description) return;
    sounds_.emplace(soundName.str(), std::move(description));
}

std::shared_ptr<KalvoSoundDescription> SoundEffectPlayer::getSound(Text soundName) {
    if (soundName.isNull()) return nullptr;
    const auto it = sounds_.find(soundName.str());
    return it == sounds_.end() ? nullptr : it->second;
}

void SoundEffectPlayer::playSound(Text soundName, double loops) {
    const auto sound = getSound(soundName);
    if (!sound) {
        logger().debug("no sound registered as {0}", {Value(soundName)});
        return;
    }
    if (playing(*sound) && !sound->multipleInstancesAllowed) return;
    auto channel = std::make_shared<SoundChannel>();
    const auto wrapper = std::make_shared<ExtendedSoundChannel>(channel, sound->volume);
    if (auto manager = soundManager())
        manager->addSoundChannel(wrapper);
    else
        wrapper->scaleSound(SoundManager::kDefaultVolume);
    // Must follow the scaling above, which sets the volume read here: an own volume of 0.5 under
    // an ambient 0.7 is logged as 0.35.
    playbacks_.push_back({soundName, loops, channel->soundTransform().volume});
    if (loops > 0) {
        // Plays until it is stopped; a playback before it ends unheard.
        if (playing(*sound)) sound->currentSoundChannel->complete();
        sound->currentSoundChannel = std::move(channel);
        return;
    }
    // Completing the channel also lets the manager drop its wrapper; otherwise one would pile up
    // per playback.
    channel->complete();
}

void SoundEffectPlayer::stopSound(Text soundName) {
    const auto sound = getSound(soundName);
    if (sound && playing(*sound)) std::exchange(sound->currentSoundChannel, nullptr)->complete();
}

}  // namespace kalvo
