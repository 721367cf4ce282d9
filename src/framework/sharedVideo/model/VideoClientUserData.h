#pragma once

#include <cmath>

#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo {

// Who the local user is at one screen and what the user may do there. Without isrn the screen
// has no service.
class VideoClientUserData : public Object {
public:
    double userId = std::nan("");
    Text nick;
    Text videoAppId;
    Text isrn;
    bool isInPublicRoom = false;
    bool hasVideoCancelRight = false;
    bool hasVideoControlRight = false;
    bool canSeeVideoControlTab = false;
    bool hasVideoBroadcastRight = false;
    bool hasPlaylistConfigureRight = false;
    bool hasAdvancedUrlTabRight = false;
};

}  // namespace kalvo
