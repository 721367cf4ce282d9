#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/sharedVideo/view/IVideoControl.h"
#include "platform/display/Sprite.h"
#include "platform/loop/PendingTimers.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class IBubble;
class IVideoControlPanel;
class IVideoScreenHost;
class VideoScreenState;
class World2SharedVideoPartImpl;

// The controls layer of a screen in a room: it lies over the player and catches the pointer.
// Hovering over a playing or paused screen for half a second, or clicking it, opens a bubble
// beside the screen with its controls view, for users with video rights; the bubble goes when
// the pointer has left screen and bubble for half a second. Errors show in the bubble.
//
// Made with create(): its children and watches need the owning pointer.
class BubbleVideoControls : public platform::Sprite, public IVideoControl {
public:
    static constexpr int64_t TIME_OUT = 500;
    static constexpr const char* LEFT_STYLE = "bubbleLeftTopBlack";
    static constexpr const char* RIGHT_STYLE = "bubbleRightTopBlack";
    static constexpr const char* BUBBLE_CLOSED = "bubbleClosed";

    // The panel is what the bubble shows, and the controls own it; the host is the screen's: the
    // user's rights and the bubbles come from it.
    static std::shared_ptr<BubbleVideoControls> create(std::shared_ptr<VideoScreenState> state,
                                                       const std::shared_ptr<World2SharedVideoPartImpl>& part,
                                                       std::shared_ptr<IVideoControlPanel> panel,
                                                       std::shared_ptr<IVideoScreenHost> host);
    BubbleVideoControls() = default;
    ~BubbleVideoControls() override;

    // IVideoControl
    void showWrongVideoError() override;
    void showVideoNotAllowedByOwner() override;
    void showVideoDefaultError() override;
    void showIndexedVideoError() override;
    void showError(Text text) override;
    void dispose() override;
    Text url() const override { return url_; }
    void setUrl(Text url) override { url_ = std::move(url); }
    bool showPlaylistButton() const override { return showPlayListButton_; }
    void setShowPlaylistButton(bool show) override;
    bool showYoutubeButton() const override;
    void setShowYoutubeButton(bool show) override;
    void removeVideoBubble() override;
    void showVideoBubble() override;
    void isDisconnected(bool) override {}

    const std::shared_ptr<IBubble>& bubble() const { return bubble_; }
    void setBubble(std::shared_ptr<IBubble> bubble);
    void hideVideoLoop();
    void showVideoLoop();

    const std::shared_ptr<platform::Sprite>& videoLoop() const { return videoLoop_; }
    const std::shared_ptr<IVideoControlPanel>& videoControlContainer() const { return container_; }
    const Text& bubbleStyle() const { return bubbleStyle_; }
    double verticalOffset() const { return verticalOffset_; }
    double horizontalOffset() const { return horizontalOffset_; }

private:
    void construct(std::shared_ptr<VideoScreenState> state, const std::shared_ptr<World2SharedVideoPartImpl>& part);
    void mouseCatcherRollOver();
    void mouseCatcherRollOut();
    void mouseCatcherClick(Event& event);
    void onBubbleRollOver();
    void onBubbleRollOut();
    void checkRollOver();
    void checkRollOut();
    void later(void (BubbleVideoControls::*check)());
    void videoScreenStateChange();
    bool hoverState() const;
    bool maySeeBubble() const;
    bool roomIsEdited() const;
    bool bubbleOnScreen() const;
    void createBubble();
    void errorDisplay(const char* viewState, Text text, bool debugRecord);
    void handleErrorBubbleClosed();
    void sendDebugMail(const char* key) const;

    std::shared_ptr<VideoScreenState> videoScreenState_;
    std::weak_ptr<World2SharedVideoPartImpl> part_;
    std::shared_ptr<platform::Sprite> mouseCatcher_;
    std::shared_ptr<platform::Sprite> videoLoop_;
    std::shared_ptr<IVideoControlPanel> container_;
    std::shared_ptr<IVideoScreenHost> host_;
    std::shared_ptr<IBubble> bubble_;
    bool hasRollOver_ = false;
    bool bubbleHasRollOver_ = false;
    double verticalOffset_ = 0;
    double horizontalOffset_ = 0;
    Text bubbleStyle_{LEFT_STYLE};
    Text url_{""};
    bool showPlayListButton_ = false;
    Subscription stateWatch_;
    std::vector<Subscription> catcherEvents_;
    std::vector<Subscription> bubbleEvents_;
    Subscription bubbleClicks_;
    Subscription errorWatch_;
    PendingTimers checks_;
};

}  // namespace kalvo
