#pragma once

#include "platform/value/Value.h"

namespace kalvo {

// The window's player as its controller drives it: it loads a video by its YouTube id, starts
// at a shared position and reports back through video events on itself (ready, stopped at the
// end, paused or moved by the user).
class IYoutubeVideoScreen {
public:
    virtual ~IYoutubeVideoScreen() = default;

    virtual void setVideoId(Text youTubeId) = 0;
    // The position to play from, in milliseconds.
    virtual void setPlayTime(double ms) = 0;
    virtual void resume() = 0;
    virtual void stopVideo() = 0;
    virtual void setVisible(bool visible) = 0;
    // Set after coming back to the room's video; false when the user did not ask for it.
    virtual void setReconnected(bool reconnected) = 0;
    virtual void mute() = 0;
    virtual void unMute() = 0;
};

}  // namespace kalvo
