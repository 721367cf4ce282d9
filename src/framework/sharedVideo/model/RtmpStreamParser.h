#pragma once

#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

// Tells a media server address from a file address and names the stream in it.
class RtmpStreamParser {
public:
    struct Result {
        bool isRTMP = false;
        // RTMP: what follows the application's path (the last "/"); otherwise the whole
        // address, since photos and progressive files are loaded from it.
        Text streamName;
    };

    static Result origParseURL(const Text& address);
    // The addresses a screen plays from: rtmp, rtmps, https and http (letter case aside).
    static bool isPlayableAddress(std::string_view address);
};

}  // namespace kalvo
