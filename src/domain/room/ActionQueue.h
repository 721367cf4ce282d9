#pragma once

#include <cstdint>
#include <memory>

#include "platform/value/ArrayCollection.h"

namespace kalvo {

class IAvatarAction;
class WorldBaseAvatar;

// The rules an avatar's or pet's action queue follows: taking a received list, playing the
// queue, numbering follow-up actions and the facings of position actions.
class ActionQueue {
public:
    ActionQueue() = delete;

    // The queue after receiving a list. No list: no queue. A list headed by a cancel action: the
    // queued actions numbered below its cancelId read as unsigned, then the rest of the list (the
    // cancel action is taken out of the received list itself). Any other list: a copy of it.
    static std::shared_ptr<ArrayCollection> take(const std::shared_ptr<ArrayCollection>& queue,
                                                 const std::shared_ptr<ArrayCollection>& received);

    // Takes a received list into the avatar's queue, then plays it.
    static void receive(WorldBaseAvatar& avatar, const std::shared_ptr<ArrayCollection>& received, bool hasContext);

    // Makes the queue's actions current one after another until one lasts until the client
    // plays on (a durable action, or one the views locked on "actionChange"). Nothing plays
    // while the avatar has no context.
    static void play(WorldBaseAvatar& avatar, bool hasContext);

    // The number of a single action built to follow the current one.
    static int32_t followUpSequenceId(const IAvatarAction* current);

    // The standing facing, an angle in radians (0 east, pi/2 south), for a seat's viewpoint
    // 0 (north-west) to 7 (west); any other value faces east.
    static double rollForViewpoint(int32_t viewpoint);

    // Turning on the spot by a quarter of pi, the result brought back into [-pi, pi].
    static double turn(double roll, bool clockwise);
};

}  // namespace kalvo
