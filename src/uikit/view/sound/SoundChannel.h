#pragma once

#include <memory>

#include "platform/events/EventDispatcher.h"

namespace kalvo {

// A volume and a pan, as a value: what the sound manager keeps as the transform of all
// playback, and what a channel plays with.
struct SoundTransform {
    double volume = 1;
    double pan = 0;
    friend bool operator==(const SoundTransform&, const SoundTransform&) = default;
};

// One sound playing. The client has no audio output: a channel only keeps its transform and
// tells when it has ended (complete()), so the volume rules can be followed without playback.
class SoundChannel : public EventDispatcher {
public:
    static constexpr const char* SOUND_COMPLETE = "soundComplete";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const SoundTransform& soundTransform() const { return transform_; }
    void setSoundTransform(const SoundTransform& t) { transform_ = t; }
    // The sound has played to its end: raises "soundComplete".
    void complete();

private:
    SoundTransform transform_;
};

// A playing channel that follows the ambient volume: it plays at its own volume times the
// ambient volume, so a sound made quieter on purpose stays quieter when the user turns up.
class ExtendedSoundChannel {
public:
    explicit ExtendedSoundChannel(std::shared_ptr<SoundChannel> channel, double ownVolume = 1);

    const std::shared_ptr<SoundChannel>& channel() const { return channel_; }
    double ownVolume() const { return ownVolume_; }
    void scaleSound(double volume);

private:
    std::shared_ptr<SoundChannel> channel_;
    double ownVolume_;
};

}  // namespace kalvo
