#pragma once

#include "platform/value/Value.h"

namespace kalvo {

class VideoScreenState;

// What the typing user may do at the screen.
struct VideoCommandRights {
    bool control = false;
    bool cancel = false;
    bool broadcast = false;
    Text nick;
};

// The words typed into a screen's link box: the first word, compared exactly, names a command
// that the user's rights and the screen's lock allow or not; any other text is a video link,
// taken only while the screen is free for the user. The room video window knows no electronic
// programme guide and no webcam, so "reloadepg", "webcam" and "webcamMaster" are links there.
class VideoCommands {
public:
    // The words of the room video window.
    static const VideoCommands& windowCommands();

    // The video event notification the text leads to, or null when nothing happens.
    Text notificationFor(const Text& typed, const VideoScreenState& state, const VideoCommandRights& rights) const;

private:
    Text linkNotification(const Text& typed, const VideoScreenState& state, const VideoCommandRights& rights) const;
};

}  // namespace kalvo
