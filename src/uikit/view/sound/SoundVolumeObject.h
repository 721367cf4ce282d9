#pragma once

#include "platform/events/EventDispatcher.h"

namespace kalvo {

class SoundManager;

// The client's ambient volume (0 to 1) as an observable value: everyone may read it and follow
// "volumeChanged"; only the sound manager sets it.
class SoundVolumeObject : public EventDispatcher {
public:
    static constexpr const char* VOLUME_CHANGED = "volumeChanged";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    double volume() const { return volume_; }

private:
    friend class SoundManager;
    // Signals only a real change, so followers do not redo work for the same value.
    void setVolume(double volume);

    double volume_ = 0;
};

}  // namespace kalvo
