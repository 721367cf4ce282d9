#pragma once

namespace kalvo {

// The error views of a screen's controls; each is also the "world" bundle key of its text.
// DEFAULT_ERROR doubles as the video state of a screen whose media server cannot be reached.
struct VideoControlErrors {
    static constexpr const char* DEFAULT_ERROR = "videoErrorDefault";
    static constexpr const char* PLAYER_ERROR = "videoErrorPlayer";
    static constexpr const char* OWNER_ERROR = "videoErrorOwner";
    static constexpr const char* INDEX_ERROR = "videoErrorIndex";
};

}  // namespace kalvo
