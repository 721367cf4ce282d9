/*
 * Shows the control panel of a shared video in a bubble beside the video screen. Pointer events on
 * a transparent catcher, changes of the shared screen state and error reports all lead to
 * showVideoBubble(), which checks room state and rights before it creates the bubble or adds the
 * existing one again. While the video plays or is paused, two hover flags and delayed checks
 * decide when the bubble goes; in other states it can stay until it is closed. Instances come from
 * create(), and dispose() ends listeners, timers and the bubble together.
 */
#include "module/world2/persistence/parts/sharedvideo/BubbleVideoControls.h"

#include <algorithm>
#include <string>

#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/mapping/Mapping.h"
#include "domain/room/Room.gen.h"
#include "framework/sharedVideo/model/VideoControlErrors.h"
#include "framework/sharedVideo/model/VideoScreenState.h"
#include "framework/sharedVideo/view/IVideoScreenHost.h"
#include "framework/sharedVideo/view/VideoViewInterfaces.h"
#include "module/world2/World2.texts.h"
#include "module/world2/WorldModelMember.h"
#include "module/world2/persistence/parts/sharedvideo/World2SharedVideoPartImpl.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/WeakSelf.h"
#include "runtime/logging/ServerLog.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/bubbles/IBubble.h"

namespace kalvo {

namespace {

constexpr double kCatcherMargin = 5;
constexpr double kCatcherWidth = 450;
constexpr double kCatcherHeight = 340;
constexpr const char* kEditing = "editing";
// Holding one of these is enough for maySeeBubble().
const char* const kScreenRights[] = {"VIDEO_BROADCAST", "WEBCAM", "VIDEO_CONTROL", "CONFIGURE_VIDEOROOM"};

// A part without a matrix of its own counts as unscaled and unmoved.
platform::Matrix partMatrix(const World2SharedVideoPartImpl& part) {
    return part.transformMatrix().value_or(platform::Matrix{});
}

// Climbs from part to object to container to room; null as soon as one link is absent.
std::shared_ptr<World2Room> roomOf(const World2SharedVideoPartImpl& part) {
    auto object = part.parent();
    auto container = object ? object->parent() : nullptr;
    return container ? container->parent() : nullptr;
}

}  // namespace

std::shared_ptr<BubbleVideoControls> BubbleVideoControls::create(std::shared_ptr<VideoScreenState> state,
                                                                 const std::shared_ptr<World2SharedVideoPartImpl>& part,
                                                                 std::shared_ptr<IVideoControlPanel> panel,
                                                                 std::shared_ptr<IVideoScreenHost> host) {
    // Construction takes two steps because construct() hands out weak and shared pointers to this
    // object, which need an owning shared_ptr first. Panel and host are set before it, since
    // construct() already uses the panel.
    auto controls = std::make_shared<BubbleVideoControls>();
    controls->container_ = std::move(panel);
    controls->host_ = std::move(host);
    controls->construct(std::move(state), part);
    return controls;
}

BubbleVideoControls::~BubbleVideoControls() = default;

void BubbleVideoControls::construct(std::shared_ptr<VideoScreenState> state,
                                    const std::shared_ptr<World2SharedVideoPartImpl>& part) {
    setName(Text("bubbleVideoControls"));
    part_ = part;
    videoLoop_ = std::make_shared<platform::Sprite>();
    videoLoop_->setName(Text("BubbleVideoControls_VideoLoop"));
    videoLoop_->setScaleX(1.1);
    videoLoop_->setScaleY(1.1);
    addChild(videoLoop_);
    videoScreenState_ = std::move(state);
    const auto weak = weakOf(this);
    if (videoScreenState_)
        stateWatch_ = videoScreenState_->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE),
                                                          weakly(weak, &BubbleVideoControls::videoScreenStateChange));
    // A transparent rectangle with a margin round the screen: the pointer is caught on it.
    mouseCatcher_ = std::make_shared<platform::Sprite>();
    mouseCatcher_->setName(Text("videoMouseCatcher"));
    mouseCatcher_->graphics().beginFill(0xFFFFFF, 0);
    // With the margin of 5 the rectangle runs from -5 to 445 across and from -5 to 335 down.
    mouseCatcher_->graphics().drawRect(-kCatcherMargin, -kCatcherMargin, kCatcherWidth, kCatcherHeight);
    mouseCatcher_->graphics().endFill();
    // Added after the video loop and so above it; showVideoLoop() puts the loop back at index 0 to
    // keep this order.
    addChild(mouseCatcher_);
    catcherEvents_.push_back(mouseCatcher_->addEventListener(Text(platform::MouseEvent::ROLL_OVER),
                                                             weakly(weak, &BubbleVideoControls::mouseCatcherRollOver)));
    catcherEvents_.push_back(mouseCatcher_->addEventListener(Text(platform::MouseEvent::ROLL_OUT),
                                                             weakly(weak, &BubbleVideoControls::mouseCatcherRollOut)));
    catcherEvents_.push_back(mouseCatcher_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                             weakly(weak, &BubbleVideoControls::mouseCatcherClick)));
    container_->setVideoScreenState(videoScreenState_);
    container_->setVideoControl(std::static_pointer_cast<platform::EventDispatcher>(shared_from_this()));
    container_->setShowPlaylistButton(showPlayListButton_);
    bubbleStyle_ = Text(LEFT_STYLE);
}

// The flag is stored even when there is no panel to pass it to.
void BubbleVideoControls::setShowPlaylistButton(bool show) {
    showPlayListButton_ = show;
    if (container_) container_->setShowPlaylistButton(show);
}

bool BubbleVideoControls::showYoutubeButton() const {
    return container_ && container_->showYoutubeButton();
}

void BubbleVideoControls::setShowYoutubeButton(bool show) {
    if (container_) container_->setShowYoutubeButton(show);
}

// The parent check lets hideVideoLoop() and showVideoLoop() be called repeatedly; a second call in
// a row does nothing.
void BubbleVideoControls::hideVideoLoop() {
    if (videoLoop_ && videoLoop_->parentRaw() == this) removeChild(videoLoop_);
}

void BubbleVideoControls::showVideoLoop() {
    if (videoLoop_ && videoLoop_->parentRaw() != this) addChildAt(videoLoop_, 0);
}

// Hovering opens and closes the bubble only in these two states.
bool BubbleVideoControls::hoverState() const {
    if (!videoScreenState_) return false;
    const std::string_view state = videoScreenState_->videoState().view();
    return state == VideoScreenState::PLAYING || state == VideoScreenState::PAUSED;
}

// The check reads the hover flags when the timer fires, not when it is set. If the pointer leaves
// the catcher and reaches the bubble within TIME_OUT, bubbleHasRollOver_ is true by then and
// checkRollOut() keeps the bubble. The timers are held in checks_, so dispose() can cancel them.
void BubbleVideoControls::later(void (BubbleVideoControls::*check)()) {
    checks_.add(platform::EventLoop::current().setTimeout(TIME_OUT, weakly(weakOf(this), check)));
}

void BubbleVideoControls::mouseCatcherRollOver() {
    hasRollOver_ = true;
    if (hoverState()) later(&BubbleVideoControls::checkRollOver);
}

void BubbleVideoControls::mouseCatcherRollOut() {
    hasRollOver_ = false;
    if (hoverState()) later(&BubbleVideoControls::checkRollOut);
}

void BubbleVideoControls::mouseCatcherClick(Event& event) {
    // The room under the screen does not get the click.
    event.stopPropagation();
    // Unlike hovering, a click asks for the bubble at once and in whatever state the video is.
    showVideoBubble();
}

void BubbleVideoControls::checkRollOver() {
    if (hasRollOver_) showVideoBubble();
}

// Catcher and bubble count as one area: the bubble goes only when the pointer is on neither.
void BubbleVideoControls::checkRollOut() {
    if (!hasRollOver_ && !bubbleHasRollOver_) removeVideoBubble();
}

void BubbleVideoControls::onBubbleRollOver() {
    bubbleHasRollOver_ = true;
}

// Also runs when the bubble is closed, so the flag does not stay set for a bubble that is gone. A
// closeable bubble is left for the user to close.
void BubbleVideoControls::onBubbleRollOut() {
    bubbleHasRollOver_ = false;
    if (bubble_ && !bubble_->closeable()) later(&BubbleVideoControls::checkRollOut);
}

void BubbleVideoControls::videoScreenStateChange() {
    if (!videoScreenState_ || videoScreenState_->videoState().isNull()) return;
    const std::string_view state = videoScreenState_->videoState().view();
    if (state == VideoScreenState::INITIALIZED) {
        auto part = part_.lock();
        auto object = part ? part->parent() : nullptr;
        // For a "BuyableObject" the bubble does not open by itself at initialization; it takes a
        // click there.
        if (!object || object->type().view() != "BuyableObject") showVideoBubble();
    } else if (state == VideoScreenState::PLAY_ERROR) {
        showVideoBubble();
    } else if (state == VideoScreenState::PLAYING || state == VideoScreenState::PAUSED) {
        // From here on hovering rules the bubble, so it loses its close button state and is
        // removed at once if the pointer is on neither area.
        if (bubble_) bubble_->setCloseable(false);
        checkRollOut();
    } else if (bubble_) {
        bubble_->setCloseable(true);
    }
}

// If a link on the way to the room's context is missing, the room counts as not edited.
bool BubbleVideoControls::roomIsEdited() const {
    auto part = part_.lock();
    auto room = part ? roomOf(*part) : nullptr;
    auto* member = dynamic_cast<WorldModelMember*>(room.get());
    auto context = member ? member->facade() : nullptr;
    return context && context->currentState().view() == kEditing;
}

// Needs the screen state and its user data to be present, which showVideoBubble() checks
// beforehand. Without one of the listed rights, three things must hold together: for example, isrn
// "0-42-7" passes with the broadcast right and "WEBCAM" among the allowed types, while "1-42-7"
// does not.
bool BubbleVideoControls::maySeeBubble() const {
    if (auto user = host_->ownUser()) {
        for (const char* right : kScreenRights)
            if (user->hasPrivilege(Text(right))) return true;
    }
    const auto& data = videoScreenState_->videoClientUserData;
    return data->isrn.view().starts_with("0-") && data->hasVideoBroadcastRight &&
           videoScreenState_->hasAllowedType("WEBCAM");
}

// bubble_ stays set after the bubble is removed, so the display parent, not the pointer, tells
// whether it is showing.
bool BubbleVideoControls::bubbleOnScreen() const {
    auto* display = dynamic_cast<platform::DisplayObject*>(bubble_.get());
    return display && display->parentRaw() != nullptr;
}

void BubbleVideoControls::showVideoBubble() {
    if (roomIsEdited()) return;
    if (!videoScreenState_ || !videoScreenState_->videoClientUserData ||
        videoScreenState_->videoClientUserData->isrn.isNull())
        return;
    if (!maySeeBubble()) return;
    auto manager = host_->bubbleManager();
    if (!manager) return;
    // The bubble is built once and then reused with its listeners; style and offsets remain those
    // worked out in createBubble().
    if (bubble_) {
        if (!bubbleOnScreen()) manager->addBubble(mouseCatcher_, bubble_);
        return;
    }
    createBubble();
}

void BubbleVideoControls::createBubble() {
    auto part = part_.lock();
    auto manager = host_->bubbleManager();
    if (!part || !manager) return;
    const platform::Matrix m = partMatrix(*part);
    const auto origin = m.transformPoint({0, 0});
    const auto right = m.transformPoint({mouseCatcher_->width(), 0});
    // The difference is how far the top edge drops from left to right under the part's matrix. A
    // level edge gives 0 and an offset of 20; a drop of 100 with m.d of 1 gives 120.
    verticalOffset_ = (right.y - origin.y) * m.d + 20;
    auto object = part->parent();
    auto room = roomOf(*part);
    // Missing position, room or offset counts as 0 in the placement.
    const double objectX = object && object->screenPosition() ? object->screenPosition()->x() : 0;
    const double roomWidth = room ? static_cast<double>(room->w()) : 0;
    const double offsetX = part->offset() ? part->offset()->x() : 0;
    const double anchorX = m.transformPoint({225, 25}).x;
    Text align;
    // Compares the part's horizontal middle with the room's. With objectX 100, width 400, m.a 1
    // and a room 1000 wide, 100 + 200 = 300 is below 500, so the left style applies; at objectX
    // 400 the middle is 600 and the right style applies. The offset changes sign with the side:
    // offsetX 10 and anchorX 225 give -215 on the left and 215 on the right.
    if (objectX + part->width() / 2 * m.a < roomWidth / 2) {
        bubbleStyle_ = Text(LEFT_STYLE);
        align = Text("right");
        horizontalOffset_ = offsetX - anchorX;
    } else {
        bubbleStyle_ = Text(RIGHT_STYLE);
        align = Text("leftAligned");
        horizontalOffset_ = anchorX - offsetX;
    }
    // Taken from the panel's view rather than the shared state, because the two can differ: an
    // error view makes the bubble closeable even while the shared state is playing.
    const std::string_view view = container_->component()->currentState().view();
    const bool closeable = view != VideoScreenState::PLAYING && view != VideoScreenState::PAUSED;
    auto made = manager->createBubble(mouseCatcher_, bubbleStyle_, Value(container_->component()), Value::null(),
                                      closeable, nullptr);
    // bubble_ stays empty, so the next showVideoBubble() tries to create it again.
    if (!made) return;
    if (auto* component = dynamic_cast<platform::UIComponent*>(made.get())) {
        component->setStyle(Text("closeRightOffset"), Value(5));
        component->setStyle(Text("horizontalOffset"), Value(horizontalOffset_));
        component->setStyle(Text("verticalOffset"), Value(verticalOffset_));
        component->setStyle(Text("horizontalAlign"), Value(align));
        component->setStyle(Text("verticalAlign"), Value(Text("topAligned")));
    }
    if (auto* display = dynamic_cast<platform::DisplayObject*>(made.get()))
        display->setName(Text("bubbleVideoControls"));
    if (videoScreenState_->videoState().view() == VideoScreenState::INITIALIZED) made->setCloseable(true);
    setBubble(made);
    if (auto* dispatcher = dynamic_cast<platform::EventDispatcher*>(made.get())) {
        const auto weak = weakOf(this);
        bubbleEvents_.push_back(dispatcher->addEventListener(Text(platform::MouseEvent::ROLL_OUT),
                                                             weakly(weak, &BubbleVideoControls::onBubbleRollOut)));
        bubbleEvents_.push_back(dispatcher->addEventListener(Text(platform::MouseEvent::ROLL_OVER),
                                                             weakly(weak, &BubbleVideoControls::onBubbleRollOver)));
        bubbleEvents_.push_back(
            dispatcher->addEventListener(Text(BUBBLE_CLOSED), weakly(weak, &BubbleVideoControls::onBubbleRollOut)));
    }
}

// The click listener belongs to one bubble, so the old one is dropped before the exchange. Null is
// allowed and leaves neither bubble nor listener, which dispose() relies on.
void BubbleVideoControls::setBubble(std::shared_ptr<IBubble> bubble) {
    bubbleClicks_.reset();
    bubble_ = std::move(bubble);
    if (auto* dispatcher = dynamic_cast<platform::EventDispatcher*>(bubble_.get()))
        // Clicks in the bubble stay there.
        bubbleClicks_ = dispatcher->addEventListener(Text(platform::MouseEvent::CLICK),
                                                     [](Event& event) { event.stopPropagation(); });
}

// The bubble leaves the screen but is kept for showVideoBubble() to add again. The flag is cleared
// here so that later checks do not depend on a roll-out event from the removed bubble.
void BubbleVideoControls::removeVideoBubble() {
    bubbleHasRollOver_ = false;
    if (!bubble_) return;
    if (auto manager = host_->bubbleManager()) manager->removeBubble(bubble_);
}

void BubbleVideoControls::showError(Text text) {
    errorDisplay(VideoScreenState::ERROR_MESSAGE, std::move(text), false);
}

void BubbleVideoControls::showWrongVideoError() {
    errorDisplay(VideoControlErrors::PLAYER_ERROR, Text(), true);
}

void BubbleVideoControls::showVideoNotAllowedByOwner() {
    errorDisplay(VideoControlErrors::OWNER_ERROR, Text(), true);
}

void BubbleVideoControls::showVideoDefaultError() {
    errorDisplay(VideoControlErrors::DEFAULT_ERROR, Text(), true);
}

void BubbleVideoControls::showIndexedVideoError() {
    errorDisplay(VideoControlErrors::INDEX_ERROR, Text(), true);
}

void BubbleVideoControls::errorDisplay(const char* viewState, Text text, bool debugRecord) {
    if (!container_) return;
    // The view must be set before showVideoBubble(), since createBubble() reads it to decide
    // whether the bubble is closeable.
    container_->component()->setCurrentState(Text(viewState));
    // A null text, as the fixed error kinds pass, leaves the panel's bubble text alone.
    if (!text.isNull()) container_->setBubbleText(std::move(text));
    showVideoBubble();
    // There may still be no bubble, for instance while the room is edited or when the user lacks
    // the rights.
    if (bubble_) {
        bubble_->setCloseable(true);
        if (auto* dispatcher = dynamic_cast<platform::EventDispatcher*>(bubble_.get()))
            errorWatch_ = dispatcher->addEventListener(
                Text(BUBBLE_CLOSED), weakly(weakOf(this), &BubbleVideoControls::handleErrorBubbleClosed));
    }
    // Independent of whether a bubble could be shown.
    if (debugRecord) sendDebugMail(viewState);
}

void BubbleVideoControls::handleErrorBubbleClosed() {
    if (!container_) return;
    const std::string_view view = container_->component()->currentState().view();
    // Every error view, the default one included, goes back to the shared state's view.
    const bool error = view == VideoScreenState::ERROR_MESSAGE || view == VideoControlErrors::PLAYER_ERROR ||
                       view == VideoControlErrors::INDEX_ERROR || view == VideoControlErrors::OWNER_ERROR ||
                       view == VideoControlErrors::DEFAULT_ERROR;
    // The panel may have moved on to another view while the bubble was open; that view is then
    // left as it is.
    if (!error) return;
    container_->videoScreenStateChange();
    errorWatch_.reset();
    // The panel may be back in a playing view now, so the hover rule is applied once more after
    // the delay.
    later(&BubbleVideoControls::checkRollOut);
}

void BubbleVideoControls::sendDebugMail(const char* key) const {
    auto user = host_->ownUser();
    if (!user) return;
    const Mapping& mapping = Mapping::getInstance();
    const int32_t profileId = user->profileId();
    const auto& debugUsers = mapping.productiveErrorUsers;
    // Only users listed in the mapping produce a record; for all others the error stays on screen
    // only.
    if (std::find(debugUsers.begin(), debugUsers.end(), profileId) == debugUsers.end()) return;
    const std::string shortMessage = "Error while playing youtube video";
    std::string text = shortMessage + "\nclass: BubbleVideoControls";
    // The version line is left out when the value is null, empty or the word "unset".
    const Text& version = mapping.runtimeVersion;
    if (!version.isNull() && !version.empty() && version != "unset") text += "\n" + version.str();
    text += "\nprofileId: " + std::to_string(profileId);
    // The user's network address stays out of the record.
    text += "\nprofile.ip: withheld";
    // The view state's name doubles as the text key. The message is looked up in English whatever
    // language the user sees, and a missing text leaves the label with nothing after it.
    const Text english = texts::resources().getString(Text(texts::world::BUNDLE), Text(key), {}, Text("en_US"));
    text += "\nbubble error message: " + (english.isNull() ? std::string() : english.str());
    ServerLog::instance().send({Text(shortMessage), Text(text), Text("Error.YoutubePlayer"), Text("Warning")});
}

// Can be called again: what it released is null or empty by then. Afterwards showVideoBubble()
// returns early, because the screen state is gone.
void BubbleVideoControls::dispose() {
    if (container_) {
        container_->setVideoScreenState(nullptr);
        container_->setVideoControl({});
    }
    container_.reset();
    stateWatch_.reset();
    videoScreenState_.reset();
    // Must come before setBubble(nullptr), which forgets the bubble to remove. The timers are
    // cleared after it, so a roll-out check set by a close event during the removal is cancelled
    // too.
    if (bubble_ && bubbleOnScreen()) {
        if (auto manager = host_->bubbleManager()) manager->removeBubble(bubble_);
    }
    bubbleEvents_.clear();
    errorWatch_.reset();
    catcherEvents_.clear();
    checks_.clear();
    hideVideoLoop();
    videoLoop_.reset();
    part_.reset();
    verticalOffset_ = 0;
    horizontalOffset_ = 0;
    setBubble(nullptr);
}

}  // namespace kalvo
