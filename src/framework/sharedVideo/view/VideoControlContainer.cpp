/*
 * Lays out a video screen's controls and links them to two partners. Inwards, the watched
 * VideoScreenState drives the view state, which in turn selects the message line, and it shows or
 * hides the dequeue button. Outwards, typed links and button clicks become VideoControlEvents
 * raised on the control object, not on this component. Error views are sticky: state changes do
 * not replace them until videoScreenStateChange is called directly or the view state is set from
 * elsewhere. Input has no effect until setVideoControl has been given a living control.
 */
#include "framework/sharedVideo/view/VideoControlContainer.h"

#include <algorithm>

#include "framework/sharedVideo/SharedVideo.texts.h"
#include "framework/sharedVideo/events/VideoControlEvent.h"
#include "framework/sharedVideo/model/VideoControlErrors.h"
#include "framework/sharedVideo/model/VideoScreenState.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/State.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"

namespace kalvo {

namespace {

constexpr double kPadding = 6;
constexpr double kRowHeight = 24;
constexpr double kWidth = 300;

// The constructor registers these names as view states, and videoScreenStateChange accepts no
// others. A new screen state must be added here, or the view falls back to the unnamed base state.
const char* const kViewStates[] = {
    VideoScreenState::CONNECTING,      VideoScreenState::INITIALIZED,
    VideoScreenState::UNSTARTED,       VideoScreenState::BUFFERING,
    VideoScreenState::PLAYING,         VideoScreenState::PAUSED,
    VideoScreenState::POWER_OFF,       VideoScreenState::WAIT_FOR_VIDEO_END,
    VideoScreenState::PLAY_ERROR,      VideoScreenState::ENDED,
    VideoScreenState::ERROR,           VideoScreenState::ERROR_MESSAGE,
    VideoControlErrors::PLAYER_ERROR,  VideoControlErrors::OWNER_ERROR,
    VideoControlErrors::DEFAULT_ERROR, VideoControlErrors::INDEX_ERROR,
};

// An error view's text: its name is also its key.
Text errorViewText(std::string_view view) {
    if (view == VideoControlErrors::PLAYER_ERROR) return texts::world::videoErrorPlayer();
    if (view == VideoControlErrors::OWNER_ERROR) return texts::world::videoErrorOwner();
    if (view == VideoControlErrors::INDEX_ERROR) return texts::world::videoErrorIndex();
    // Serves DEFAULT_ERROR and would also catch any other name; showMessage asks only for names
    // that pass isErrorView.
    return texts::world::videoErrorDefault();
}

// ERROR_MESSAGE is left out on purpose of the text lookup: its text comes from setBubbleText, not
// from a fixed string. Code that means both kinds of error has to test for it separately.
bool isErrorView(std::string_view state) {
    return state == VideoControlErrors::PLAYER_ERROR || state == VideoControlErrors::OWNER_ERROR ||
           state == VideoControlErrors::DEFAULT_ERROR || state == VideoControlErrors::INDEX_ERROR;
}

}  // namespace

VideoControlContainer::VideoControlContainer() {
    setName(Text("videoControlContainer"));
    // The states carry no overrides of their own. They exist so that setCurrentState can select
    // them; what changes on screen is done by showMessage.
    for (const char* state : kViewStates) addState(platform::State{Text(state), Text(), {}});
    linkBox_->setName(Text("videoLinkBox"));
    power_->setName(Text("videoPowerButton"));
    power_->setLabel(texts::world::video_powerButton);
    enterUrl_->setName(Text("videoEnterUrlButton"));
    enterUrl_->setLabel(texts::world::video_enterUrlButton);
    playlist_->setName(Text("videoPlaylistButton"));
    playlist_->setLabel(texts::world::video_playlistButton);
    // Hidden until setShowPlaylistButton asks for it; the dequeue button likewise waits for a
    // state with a video queued by the user.
    playlist_->setVisible(false);
    dequeue_->setName(Text("videoDequeueButton"));
    dequeue_->setLabel(texts::world::video_dequeueButton);
    dequeue_->setVisible(false);
    message_->setName(Text("videoMessage"));
    setWidth(kWidth);
    // Three rows with padding above, between and below: 3 * 24 + 4 * 6 = 96.
    setHeight(3 * kRowHeight + 4 * kPadding);
}

VideoControlContainer::~VideoControlContainer() = default;

void VideoControlContainer::createChildren() {
    UIComponent::createChildren();
    const auto weak = weakOf(this);
    listening_.push_back(
        linkBox_->addEventListener(Text(platform::TextInput::ENTER), weakly(weak, &VideoControlContainer::submitLink)));
    // Pairs each button with the command it raises, so the four clicks can share request, with an
    // empty url because only PLAY_URL carries a link.
    const std::pair<std::shared_ptr<platform::Button>, const char*> buttons[] = {
        {power_, VideoControlEvent::POWER_OFF_VIDEO},
        {enterUrl_, VideoControlEvent::SHOW_ENTER_URL},
        {playlist_, VideoControlEvent::PLAYLIST},
        {dequeue_, VideoControlEvent::DEQUEUE_VIDEO},
    };
    for (const auto& [button, subType] : buttons) {
        listening_.push_back(button->addEventListener(
            Text(platform::MouseEvent::CLICK), weakly(weak, &VideoControlContainer::request, subType, Text(""))));
    }
    // Listening to its own state change keeps the message right when the view state is set without
    // going through videoScreenStateChange.
    listening_.push_back(addEventListener(Text(platform::StateChangeEvent::CURRENT_STATE_CHANGE),
                                          weakly(weak, &VideoControlContainer::showMessage)));
    // The casts give the field, the label and the buttons one common type, which the braced list
    // needs.
    for (const auto& child : {std::static_pointer_cast<platform::UIComponent>(linkBox_),
                              std::static_pointer_cast<platform::UIComponent>(message_),
                              std::static_pointer_cast<platform::UIComponent>(power_),
                              std::static_pointer_cast<platform::UIComponent>(enterUrl_),
                              std::static_pointer_cast<platform::UIComponent>(playlist_),
                              std::static_pointer_cast<platform::UIComponent>(dequeue_)})
        addChild(child);
}

void VideoControlContainer::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    // Clamped at 0 so that a width below the two paddings gives no negative sizes.
    const double inner = std::max(0.0, w - 2 * kPadding);
    linkBox_->setActualSize(inner, kRowHeight);
    linkBox_->move(kPadding, kPadding);
    message_->setActualSize(inner, kRowHeight);
    message_->move(kPadding, 2 * kPadding + kRowHeight);
    // Four buttons share the row with three gaps. At a width of 300, inner is 288 and each button
    // (288 - 18) / 4 = 67.5 wide, at x 6, 79.5, 153 and 226.5; the last ends at 294, leaving the
    // right padding.
    const double buttonWidth = std::max(0.0, (inner - 3 * kPadding) / 4);
    double x = kPadding;
    // Hidden buttons are placed too and keep their slot, so showing one moves none of the others
    // and needs no new layout.
    for (const auto& button : {power_, enterUrl_, playlist_, dequeue_}) {
        button->setActualSize(buttonWidth, kRowHeight);
        button->move(x, 3 * kPadding + 2 * kRowHeight);
        x += buttonWidth + kPadding;
    }
}

void VideoControlContainer::setVideoScreenState(std::shared_ptr<VideoScreenState> state) {
    state_ = std::move(state);
    // Ends the watch on the former state before anything else, so its changes no longer reach this
    // view. With a null state the method stops after this, and the view keeps its last look.
    stateWatch_.reset();
    if (!state_) return;
    stateWatch_ = state_->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE),
                                           weakly(weakOf(this), &VideoControlContainer::stateChanged));
    // Values set before the subscription raise no event here, so the current ones are applied once
    // by hand.
    stateChanged();
}

void VideoControlContainer::setVideoControl(std::weak_ptr<platform::EventDispatcher> control) {
    // Held weakly: this component does not keep its control alive, and request checks on each use
    // whether it still exists.
    control_ = std::move(control);
}

void VideoControlContainer::setShowPlaylistButton(bool show) {
    showPlaylistButton_ = show;
    playlist_->setVisible(show);
}

void VideoControlContainer::setBubbleText(Text text) {
    // Null is stored as an empty string, so showMessage can hand the text on unchecked. The text
    // appears only in the ERROR_MESSAGE view; set earlier, it waits until that view is entered.
    bubbleText_ = text.isNull() ? Text("") : std::move(text);
    showMessage();
}

void VideoControlContainer::request(const char* subType, Text url) {
    auto control = control_.lock();
    // With no control, or one already destroyed, the command is dropped silently.
    if (!control) return;
    control->dispatchEvent(std::make_shared<VideoControlEvent>(Text(VideoControlEvent::VIDEO_CONTROL_EVENT),
                                                               Text(subType), false, false, std::move(url)));
}

void VideoControlContainer::submitLink() {
    const Text typed = linkBox_->text();
    // Enter in an empty field is ignored. Beyond that the link is passed on as typed, without
    // checking whether it names a video.
    if (typed.isNull() || typed.empty()) return;
    request(VideoControlEvent::PLAY_URL, typed);
    linkBox_->setText(Text(""));
}

void VideoControlContainer::stateChanged() {
    if (!state_) return;
    // Updated before the error test, so the button follows the queue even while an error view is
    // showing.
    dequeue_->setVisible(state_->userQueuedVideo());
    // An error view stays until the controls bring the view back.
    const std::string_view current = currentState().view();
    if (current != VideoScreenState::ERROR_MESSAGE && !isErrorView(current)) videoScreenStateChange();
}

void VideoControlContainer::videoScreenStateChange() {
    const Text wanted = state_ ? state_->videoState() : Text("");
    // Unknown or empty names select the base state instead of being passed to setCurrentState,
    // which gets only registered names or "".
    const bool known = std::any_of(std::begin(kViewStates), std::end(kViewStates),
                                   [&](const char* name) { return wanted.view() == name; });
    setCurrentState(known ? wanted : Text(""));
    // Called directly as well as through the listener, because the listener is not there until
    // createChildren has run.
    showMessage();
}

void VideoControlContainer::showMessage() {
    const std::string_view current = currentState().view();
    if (current == VideoScreenState::ERROR_MESSAGE) {
        message_->setText(bubbleText_);
    } else if (isErrorView(current)) {
        message_->setText(errorViewText(current));
    } else {
        // Clears the line on leaving an error, so that an old message does not stay beside a
        // playing video.
        message_->setText(Text(""));
    }
}

}  // namespace kalvo
