#pragma once

#include <memory>
#include <string_view>

#include "framework/sharedVideo/model/WebcamParam.h"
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

// What a typed text leads to: the video event notification (null when nothing happens) and,
// for the webcam words, the stream settings read from the words.
struct VideoCommand {
    Text notification;
    std::shared_ptr<WebcamParam> params;
};

// The words typed into a screen's link box: the first word, compared exactly, names a command
// that the user's rights and the screen's lock allow or not; any other text is a video link,
// taken only while the screen is free for the user. The room video window knows no electronic
// programme guide and no webcam, so "reloadepg", "webcam" and "webcamMaster" are links there;
// the room screens know them.
class VideoCommands {
public:
    // The words of the room video window.
    static const VideoCommands& windowCommands();
    // The words of a screen placed in a room.
    static const VideoCommands& screenCommands();

    // The video event notification the text leads to, or null when nothing happens.
    Text notificationFor(const Text& typed, const VideoScreenState& state, const VideoCommandRights& rights) const;
    VideoCommand commandFor(const Text& typed, const VideoScreenState& state, const VideoCommandRights& rights) const;

    // The settings of a webcam command. Each word is key "=" value; a value stops at a second
    // "=", so a relayed address keeps only what comes before its query's first "=". Numbers
    // are unsigned 32-bit; a bare command word gives the defaults.
    static std::shared_ptr<WebcamParam> buildWebCamParams(std::string_view typed);

    // Nobody controls the screen, or the user does (compared by nick).
    static bool isFreeFor(const VideoScreenState& state, const Text& nick);

private:
    explicit VideoCommands(bool screenWords) : screenWords_(screenWords) {}

    Text linkNotification(const Text& typed, const VideoScreenState& state, const VideoCommandRights& rights) const;

    bool screenWords_;
};

}  // namespace kalvo
