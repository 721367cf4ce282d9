#pragma once

#include <memory>

namespace kalvo {

class ServerMicrophone;
class World2MicrophoneObject;
class World2ObjectContainer;

// The microphone zones a user-room save sends, in room coordinates.
class MicrophoneZones {
public:
    MicrophoneZones() = delete;

    // Position: the microphone's position plus its container's, each coordinate rounded to the
    // nearest whole number with halves upwards; radius and volume cut to whole numbers. A missing
    // position counts as (0, 0).
    static std::shared_ptr<ServerMicrophone> serverMicrophone(const World2MicrophoneObject& microphone,
                                                              const World2ObjectContainer& container);
};

}  // namespace kalvo
