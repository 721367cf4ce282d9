/*
 * Connects the room video window's controls with the shared video state. Typed links, reconnect
 * clicks and the player's own events leave as events dispatched on the window, while state comes
 * in through setVideoScreenState and is turned into title, player visibility and hint by
 * stateChanged. Errors, tutorials and state texts share one hint line, so the last writer wins.
 * The modal window count and the full-screen flag are remembered because later state changes have
 * to respect them.
 */
#include "module/youtube/YoutubePanel.h"

#include <algorithm>

#include "framework/sharedVideo/events/KalvoVideoEvents.h"
#include "framework/sharedVideo/events/VideoControlEvent.h"
#include "framework/sharedVideo/model/VideoScreenState.h"
#include "module/youtube/Youtube.texts.h"
#include "module/youtube/YoutubeVideoScreen.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "texts/Shared.texts.h"

namespace kalvo {

namespace {

constexpr double kPadding = 10;
constexpr double kRowHeight = 24;

}  // namespace

YoutubePanel::YoutubePanel() : screen_(std::make_shared<YoutubeVideoScreen>()) {
    setAutomationName(Text("youtubeWindow"));
    setTitle(texts::youtube::windowTitle);
    setShowCloseButton(true);
    setShowMinimizeButton(true);
    setShowMaximizeButton(true);
    isPersistentLayout = true;
    setWidth(WIDTH);
    setHeight(HEIGHT);
    linkBox_->setName(Text("youtubeLinkBox"));
    hint_->setName(Text("youtubeHint"));
    reconnect_->setName(Text("youtubeReconnect"));
    reconnect_->setLabel(texts::youtube::reconnectButtonLabel);
    reconnect_->setToolTip(texts::youtube::reconnectButtonTooltip);
    // Stays hidden until isDisconnected(true) shows it.
    reconnect_->setVisible(false);
    showHint(texts::youtube::tutorial_1());
}

YoutubePanel::~YoutubePanel() = default;

void YoutubePanel::reconnectClicked() {
    dispatchEvent(std::make_shared<VideoControlEvent>(Text(VideoControlEvent::VIDEO_CONTROL_EVENT),
                                                      Text(VideoControlEvent::RECONNECT)));
}

void YoutubePanel::createChildren() {
    KalvoWindow::createChildren();
    // The handlers hold the window weakly, and their subscriptions live in listening_ until
    // dispose clears it.
    const auto weak = weakOf(this);
    listening_.push_back(
        linkBox_->addEventListener(Text(platform::TextInput::ENTER), weakly(weak, &YoutubePanel::submitLink)));
    listening_.push_back(
        reconnect_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, &YoutubePanel::reconnectClicked)));
    // The player's news reach the controller as the window's own.
    listening_.push_back(screen_->addEventListener(Text(KalvoVideoEvents::KALVO_VIDEO_EVENT),
                                                   weakly(weak, &YoutubePanel::forwardVideoEvent)));
    addChild(linkBox_);
    addChild(screen_);
    addChild(hint_);
    addChild(reconnect_);
}

// Stacks link box, player, hint and reconnect button, with the player taking the height the fixed
// rows leave. At 480 by 360 the inner width is 460, the hint starts at 297 and the button at 321,
// ending at 345, whatever the header height, because the player absorbs it. The clamps to zero
// keep sizes from going negative in a very small window.
void YoutubePanel::updateDisplayList(double w, double h) {
    KalvoWindow::updateDisplayList(w, h);
    const double inner = std::max(0.0, w - 2 * kPadding);
    const double top = getHeaderHeight() + kPadding;
    linkBox_->setActualSize(inner, kRowHeight);
    linkBox_->move(kPadding, top);
    const double playerTop = top + kRowHeight + kPadding;
    const double playerHeight = std::max(0.0, h - playerTop - 2 * kRowHeight - 2 * kPadding);
    screen_->setActualSize(inner, playerHeight);
    screen_->move(kPadding, playerTop);
    hint_->setActualSize(inner, kRowHeight);
    hint_->move(kPadding, playerTop + playerHeight + kPadding / 2);
    reconnect_->setActualSize(std::min(inner, 200.0), kRowHeight);
    reconnect_->move(kPadding, playerTop + playerHeight + kPadding / 2 + kRowHeight);
}

// Null or empty text and disabled controls end the call with the box untouched. The flag is
// checked here as well as on the box because callers can reach this method without the Enter key.
void YoutubePanel::submitLink() {
    const Text typed = linkBox_->text();
    if (typed.isNull() || typed.str().empty() || !enableControls_) return;
    dispatchEvent(std::make_shared<VideoControlEvent>(Text(VideoControlEvent::VIDEO_CONTROL_EVENT),
                                                      Text(VideoControlEvent::PLAY_URL), false, false, typed));
    linkBox_->setText(Text(""));
}

void YoutubePanel::forwardVideoEvent(platform::Event& e) {
    // A copy is sent because the original is still being dispatched by the player; events of
    // another class are dropped.
    if (auto* video = dynamic_cast<KalvoVideoEvents*>(&e)) dispatchEvent(video->clone());
}

void YoutubePanel::setVideoScreenState(std::shared_ptr<VideoScreenState> state) {
    state_ = std::move(state);
    // The old watch goes before the new one is set, so a replaced state can no longer change the
    // window. A null state just detaches.
    stateWatch_.reset();
    if (!state_) return;
    stateWatch_ = state_->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE),
                                           weakly(weakOf(this), &YoutubePanel::stateChanged));
    // The new state may already hold a video, and no change event would announce it, so its values
    // are read once here.
    stateChanged();
}

// The hint line and the player's title follow the screen's state.
void YoutubePanel::stateChanged() {
    // Other methods call this too, possibly before a state is set or after dispose.
    if (!state_) return;
    const Text& state = state_->videoState();
    auto info = state_->videoInfo();
    if (info && (state == Text(VideoScreenState::BUFFERING) || state == Text(VideoScreenState::PLAYING)))
        screen_->setVideoTitle(info->title, info->duration);
    // The remembered modal count keeps a video that starts under a modal window from bringing the
    // player up over it.
    if (state == Text(VideoScreenState::PLAYING) && modalWindows_ == 0) screen_->setVisible(true);
    // Title and visibility are handled above this return, so they go on following the state while
    // the full-screen hint holds the line.
    if (fullScreenHint_) return;
    // The order sets the priority: a playing video's title wins over the user's queue place. With
    // a queued video, index 3 shows the position text for 3 and index 0 the text for being next.
    // If no branch applies, for instance with video info present but nothing queued in some other
    // state, the line keeps its text.
    if (state == Text(VideoScreenState::BUFFERING)) {
        showHint(texts::youtube::buffering());
    } else if (state == Text(VideoScreenState::PLAYING) && info) {
        showHint(info->title);
    } else if (state == Text(VideoScreenState::WAIT_FOR_VIDEO_END) || state == Text(VideoScreenState::UNSTARTED)) {
        showHint(texts::youtube::reconnectedToRoomHint());
    } else if (state_->userQueuedVideo()) {
        showHint(state_->queuedVideoIndex() > 0 ? texts::youtube::queuePosition(Value(state_->queuedVideoIndex()))
                                                : texts::youtube::queueNext());
    } else if (!info) {
        showHint(texts::youtube::startVideo());
    }
}

void YoutubePanel::showHint(Text value) {
    // A null text clears the line, so callers need no check of their own.
    hint_->setText(value.isNull() ? Text("") : std::move(value));
}

void YoutubePanel::showWrongVideoError() {
    showHint(texts::world::wrongVideo());
}

void YoutubePanel::showVideoNotAllowedByOwner() {
    showHint(texts::world::videoNotAllowedByOwner());
}

void YoutubePanel::showVideoDefaultError() {
    showHint(texts::world::videoDefaultError());
}

void YoutubePanel::showIndexedVideoError() {
    showHint(texts::world::indexedVideo());
}

// Like the fixed error texts above, this lasts only until the next writer of the hint line, such
// as a state change.
void YoutubePanel::showError(Text value) {
    showHint(std::move(value));
}

// With the subscriptions and the state gone, a later stateChanged returns at once.
void YoutubePanel::dispose() {
    listening_.clear();
    stateWatch_.reset();
    state_.reset();
}

void YoutubePanel::isDisconnected(bool disconnected) {
    disconnected_ = disconnected;
    reconnect_->setVisible(disconnected);
}

void YoutubePanel::setEnableControls(bool enable) {
    enableControls_ = enable;
    linkBox_->setEnabled(enable);
}

void YoutubePanel::setIsFullScreenHintVisible(bool visible) {
    // The flag must change before stateChanged runs, since that leaves the hint alone while the
    // flag is set.
    fullScreenHint_ = visible;
    if (visible)
        showHint(texts::youtube::notAvailableInFullScreen());
    else
        stateChanged();
}

void YoutubePanel::updateVisibilty(int32_t modalWindowCount) {
    // Kept for stateChanged, which may have to decide about showing the player while the modal
    // window is still open.
    modalWindows_ = modalWindowCount;
    // A modal window above the GUI would be covered by the player.
    screen_->setVisible(modalWindowCount == 0 && state_ && state_->videoState() == Text(VideoScreenState::PLAYING));
}

void YoutubePanel::addedManually() {
    showHint(texts::youtube::tutorial_1());
}

void YoutubePanel::removedManually() {
    showHint(Text(""));
}

void YoutubePanel::unminimized() {
    // Other calls may have overwritten the hint, so it is worked out again from the current state.
    stateChanged();
}

void YoutubePanel::mute() {
    screen_->mute();
}

void YoutubePanel::unMute() {
    screen_->unMute();
}

}  // namespace kalvo
