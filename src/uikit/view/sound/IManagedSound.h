#pragma once

namespace kalvo {

// A sound whose playback follows the ambient volume. The client has no audio output, so no
// managed sound is ever made; the sound manager answers none.
class IManagedSound {
public:
    virtual ~IManagedSound() = default;
};

}  // namespace kalvo
