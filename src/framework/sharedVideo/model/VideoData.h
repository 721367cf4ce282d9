#pragma once

#include <cstdint>

#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo {

// What a video look-up found: the video's id, title and length in seconds, or why it must not
// be played (restrictionCode, a key of the "world" texts).
class VideoData : public Object {
public:
    int32_t duration = 0;
    Text title;
    Text url;
    Text id;
    bool isRestricted = false;
    Text restrictionCode;
};

}  // namespace kalvo
