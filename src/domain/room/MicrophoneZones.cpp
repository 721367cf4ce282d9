/*
 * Builds the server's record of a microphone zone from a microphone object and the container that
 * holds it, with all numbers reduced to whole ones.
 */
#include "domain/room/MicrophoneZones.h"

#include <cmath>

#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "platform/value/Coerce.h"

namespace kalvo {

namespace {

// Halves go upwards for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would
// give -3.
double halfUp(double x) {
    return std::floor(x + 0.5);
}

}  // namespace

std::shared_ptr<ServerMicrophone> MicrophoneZones::serverMicrophone(const World2MicrophoneObject& microphone,
                                                                    const World2ObjectContainer& container) {
    const auto& mic = microphone.micPosition();
    const auto& at = container.position();
    auto position = std::make_shared<P2D>();
    // The sum is rounded, not its parts: 1.5 and 2.5 give 4, while rounding each first would give
    // 5.
    position->setX(halfUp((mic ? mic->x() : 0) + (at ? at->x() : 0)));
    position->setY(halfUp((mic ? mic->y() : 0) + (at ? at->y() : 0)));
    auto zone = std::make_shared<ServerMicrophone>();
    zone->setPosition(position);
    zone->setRadius(toInt32(microphone.radius()));
    zone->setVolume(toInt32(microphone.volume()));
    return zone;
}

}  // namespace kalvo
