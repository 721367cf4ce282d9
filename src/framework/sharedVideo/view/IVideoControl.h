#pragma once

#include "platform/value/Value.h"

namespace kalvo {

// The control layer of a screen (the controls bubble of room screens, the panel of the room
// video window). Implementations are display objects and event sources: they raise the user's
// commands on themselves as KalvoVideoEvents ("kalvoVideo") and VideoControlEvents
// ("VideoControlEvent"), which the screen's controller listens for.
class IVideoControl {
public:
    virtual ~IVideoControl() = default;

    virtual void showWrongVideoError() = 0;
    virtual void showVideoNotAllowedByOwner() = 0;
    virtual void showVideoDefaultError() = 0;
    // The link asks for age verification: the video is restricted as unsuitable for minors.
    virtual void showIndexedVideoError() = 0;
    virtual void showError(Text text) = 0;
    virtual void dispose() = 0;
    // The link or command last entered; the controller stores it before parsing it.
    virtual Text url() const = 0;
    virtual void setUrl(Text url) = 0;
    virtual bool showPlaylistButton() const = 0;
    virtual void setShowPlaylistButton(bool show) = 0;
    virtual bool showYoutubeButton() const = 0;
    virtual void setShowYoutubeButton(bool show) = 0;
    virtual void removeVideoBubble() = 0;
    virtual void showVideoBubble() = 0;
    // Whether the screen has left the room's shared sequence.
    virtual void isDisconnected(bool disconnected) = 0;
};

}  // namespace kalvo
