#pragma once

#include <memory>

#include "platform/value/Value.h"

namespace kalvo {

class IMediaLayer;
class IQueue;
class IVideoScreen;
class IVideoScreenHost;
class KalvoWindow;
class VideoScreenState;

namespace platform {
class DisplayObject;
class EventDispatcher;
class Sprite;
class UIComponent;
}  // namespace platform

// The thin bar under a screen that shows how much of the stream is loaded and played.
class IVideoProgressBar {
public:
    virtual ~IVideoProgressBar() = default;
    // The bar as it goes into the display list.
    virtual std::shared_ptr<platform::Sprite> display() = 0;
    // Follows the screen (held weakly) at every frame.
    virtual void setVideoController(const std::shared_ptr<IVideoScreen>& screen) = 0;
    virtual void dispose() = 0;
};

// The controls a screen's bubble shows: the link box, the power switch, the buttons of the link
// window and the playlist, and the message line; its view states are the screen's video states
// and the error views. Its requests are raised on the control layer it is given.
class IVideoControlPanel {
public:
    virtual ~IVideoControlPanel() = default;
    // The panel as the bubble shows it; its view state is the component's current state.
    virtual std::shared_ptr<platform::UIComponent> component() = 0;
    virtual void setVideoScreenState(std::shared_ptr<VideoScreenState> state) = 0;
    // The layer the requests are raised on; held weakly, it owns the panel.
    virtual void setVideoControl(std::weak_ptr<platform::EventDispatcher> control) = 0;
    virtual bool showYoutubeButton() const = 0;
    virtual void setShowYoutubeButton(bool show) = 0;
    virtual void setShowPlaylistButton(bool show) = 0;
    virtual void setBubbleText(Text text) = 0;
    // The screen's state changed: the panel shows it again.
    virtual void videoScreenStateChange() = 0;
};

// The link window of a room screen: its commands leave as VideoControlEvents on the window.
class IVideoLinkWindow {
public:
    virtual ~IVideoLinkWindow() = default;
    // The window as the window manager opens it.
    virtual std::shared_ptr<KalvoWindow> window() = 0;
    virtual void setVideoScreenState(std::shared_ptr<VideoScreenState> state) = 0;
};

// Makes the views a room's video screen is assembled from, so that whoever assembles the screen
// names only the views' interfaces.
class IVideoViewFactory {
public:
    virtual ~IVideoViewFactory() = default;
    // The player of a screen, loading through the queue (may be null) and playing on the media layer.
    virtual std::shared_ptr<IVideoScreen> createScreen(std::shared_ptr<VideoScreenState> state,
                                                       std::shared_ptr<IQueue> loadingQueue,
                                                       std::shared_ptr<IMediaLayer> media, double width,
                                                       double height) = 0;
    virtual std::shared_ptr<IVideoProgressBar> createProgressBar() = 0;
    virtual std::shared_ptr<IVideoControlPanel> createControlPanel() = 0;
    // The link window; the webcam's adult-content warning goes through the host.
    virtual std::shared_ptr<IVideoLinkWindow> createLinkWindow(std::shared_ptr<IVideoScreenHost> host) = 0;
};

}  // namespace kalvo
