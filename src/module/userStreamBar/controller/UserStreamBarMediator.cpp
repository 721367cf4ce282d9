/*
 * Runs the side bar: it owns the bar's view, stacks the sub-views that other mediators hand in,
 * and puts the bar on the screen or takes it off through the GUI manager. Sub-views are kept
 * twice, in a map keyed by view for lookup and in a list in order of arrival for the online state
 * refresh, and both must change together. Pointer events pass through two delayed steps that
 * extend the bar or bring it in, of which at most one is pending. A row that is hovered long
 * enough is passed on to the bubble's owner, which is created on first use.
 */
#include "module/userStreamBar/controller/UserStreamBarMediator.h"

#include <exception>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/features/FeatureHost.h"
#include "core/user/UserDataEventTypes.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "module/userStreamBar/controller/ActionBubbleMediator.h"
#include "module/userStreamBar/events/UserStreamBarItemEvent.h"
#include "module/userStreamBar/view/IActionBubbleOwner.h"
#include "module/userStreamBar/view/IResetItemNew.h"
#include "module/userStreamBar/view/UserStreamBar.h"
#include "module/userStreamBar/view/UserStreamBarSubViewCanvas.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/log/Log.h"
#include "platform/value/Error.h"
#include "platform/value/Pending.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/controller/IUserStreamViewMediator.h"

namespace kalvo {

namespace {

// Null for a missing mediator as well as for a component that is no display object; adding and
// removing both treat that as nothing to do.
std::shared_ptr<platform::DisplayObject> viewOf(const std::shared_ptr<IUserStreamViewMediator>& mediator) {
    return mediator ? mediator->getViewComponent().as<platform::DisplayObject>() : nullptr;
}

// The own level as the compact profile holds it now; 0 while the profile is not there.
int32_t ownLevel(const std::shared_ptr<IUserData>& user) {
    // Any missing link in the chain ends in 0, which sizeSubView handles like levels 1 and 2.
    auto extended = user ? std::dynamic_pointer_cast<IMyProfileInfoExtended>(user->profile()) : nullptr;
    auto base = extended ? platform::readOr([&] { return extended->baseProfileInfo(); }, nullptr) : nullptr;
    return base ? base->level() : 0;
}

}  // namespace

UserStreamBarMediator::UserStreamBarMediator() = default;
UserStreamBarMediator::~UserStreamBarMediator() = default;

void UserStreamBarMediator::initialize() {
    if (auto host = available<IUserHost>(contexts::User)) authUser_ = host->authUser();
    if (auto proxy = available(contexts::GuiManager)) guiManager_ = std::make_shared<IGuiManager::Stub>(proxy);
    subviews_.clear();
    order_.clear();
    // The view takes the GUI manager in its constructor, so the manager is fetched first; it is
    // null when its context is not available.
    view_ = std::make_shared<UserStreamBar>(guiManager_);
    viewListeners_.push_back(view_->addEventListener(Text(UserStreamBarItemEvent::ITEM_STAYING_OVER),
                                                     weakly(&UserStreamBarMediator::onItemStayingOver)));
    // The refresh runs whether or not the bar is on screen.
    onlineStateTimer_ =
        loop().setInterval(ONLINE_STATE_REFRESH_SECONDS * 1000, weakly(&UserStreamBarMediator::refreshOnlineStates));
    viewListeners_.push_back(view_->addEventListener(
        Text(platform::MouseEvent::ROLL_OVER),
        [over = weakly(&UserStreamBarMediator::onRollOver)](platform::Event&) mutable { over(); }));
    viewListeners_.push_back(view_->addEventListener(
        Text(platform::MouseEvent::ROLL_OUT),
        [out = weakly(&UserStreamBarMediator::onRollOut)](platform::Event&) mutable { out(); }));
    if (features::on(features::usbTicker))
        viewListeners_.push_back(view_->addEventListener(
            Text(UserStreamBar::USB_OUT),
            [reset = weakly(&UserStreamBarMediator::resetTickerNewMarks)](platform::Event&) mutable { reset(); }));
    // The alert stack moves out of the bar's way.
    if (auto alert = available<IAlertView>(contexts::Alert)) alert->usbAdded();
    if (features::on(features::lessIsMoreUI)) {
        landscapeListener_ = features::host().addEventListener(
            Text("landscapeChanged"),
            [apply = weakly(&UserStreamBarMediator::applyOrientation)](platform::Event&) mutable { apply(); });
        // The listener reports later changes only, so the present orientation is applied once
        // here. Sub-views that arrive afterwards get theirs in sizeSubView.
        applyOrientation();
    }
}

void UserStreamBarMediator::dispose() {
    // Comes first because hiding needs the GUI manager, which is released further down.
    if (guiManager_) hideStreamBar();
    viewListeners_.clear();
    timeoutToExtendUSB_.reset();
    timeoutToBringInUSB_.reset();
    extendPending_ = bringInPending_ = false;
    roomChangeListener_.reset();
    authUser_.reset();
    guiManager_.reset();
    subviews_.clear();
    order_.clear();
    view_.reset();
    onlineStateTimer_.reset();
    landscapeListener_.reset();
}

// --- sub-views

std::optional<IProfileHost::Stub> UserStreamBarMediator::profiles() const {
    return available<IProfileHost>(contexts::ProfileManager);
}

// Adding the same view twice has no effect. The sub-view is recorded and a list gets its row host
// even when the bar has no view; only stacking and sizing depend on that.
void UserStreamBarMediator::addUserStreamView(std::shared_ptr<IUserStreamViewMediator> mediator) {
    auto view = viewOf(mediator);
    if (!view || subviews_.count(view.get())) return;
    subviews_[view.get()] = mediator;
    order_.push_back(mediator);
    if (auto list = std::dynamic_pointer_cast<UserStreamBarListView>(view))
        list->setRowHost(weakSelf<UserStreamBarMediator>());
    if (!view_ || view_->getChildIndex(view) >= 0) return;
    view_->addChild(view);
    if (auto canvas = std::dynamic_pointer_cast<UserStreamBarSubViewCanvas>(view)) sizeSubView(*canvas);
}

void UserStreamBarMediator::removeUserStreamView(std::shared_ptr<IUserStreamViewMediator> mediator) {
    auto view = viewOf(mediator);
    if (!view) return;
    auto found = subviews_.find(view.get());
    if (found == subviews_.end()) return;
    // The list entry is erased first, since it is found through the map entry, which is gone after
    // the next line.
    std::erase(order_, found->second);
    subviews_.erase(found);
    if (view_ && view_->getChildIndex(view) >= 0) view_->removeChild(view);
}

// Sets the orientation for every sub-view, but a height only off mobile and only for the friend
// list, the ticker and the matches; another kind keeps the height it has.
void UserStreamBarMediator::sizeSubView(UserStreamBarSubViewCanvas& view) const {
    view.setPortrait(!features::on(features::landscape));
    if (features::on(features::mobile)) return;
    // The level as it is now: later level changes keep the shares.
    const int32_t level = ownLevel(authUser_);
    // The two lists get the same share, and the three shares fill the bar together: 20 + 20 + 60
    // at level 1, 33 each at level 4, 40 + 40 + 20 at level 7. A change to one share has to be
    // balanced in the others.
    const bool lists = dynamic_cast<FriendListView*>(&view) || dynamic_cast<TickerView*>(&view);
    const bool matches = dynamic_cast<MatchesView*>(&view);
    if (!lists && !matches) return;
    double share = 0;
    if (level <= 2)
        share = lists ? 20 : 60;
    else if (level <= 5)
        share = 33;
    else
        share = lists ? 40 : 20;
    view.setPercentHeight(share);
}

// Changes the orientation only; the height shares stay as sizeSubView set them.
void UserStreamBarMediator::applyOrientation() {
    const bool portrait = !features::on(features::landscape);
    for (const auto& [view, mediator] : subviews_)
        if (auto* canvas = dynamic_cast<UserStreamBarSubViewCanvas*>(view)) canvas->setPortrait(portrait);
}

// --- on and off the screen

void UserStreamBarMediator::showStreamBar(std::shared_ptr<platform::Event>) {
    // Holds the last step reached, which the catch below appends to the message. If addSideBar
    // throws "x", the error reads "x listener removed".
    step_ = "showStreamBar start";
    if (!view_) throw Error(Text("The stream bar has no view to show"));
    try {
        // A parent means the bar is already on screen, so a repeated call does not add it again.
        if (view_->parentRaw()) return;
        step_ = "view tested";
        // A caller that waited for the first room has its wish fulfilled now.
        roomChangeListener_.reset();
        step_ = "listener removed";
        if (guiManager_) guiManager_->addSideBar(view_);
        step_ = "side bar added";
    } catch (const std::exception& e) {
        throw Error(Text(std::string(e.what()) + " " + step_));
    }
}

// Waits for the next room change and then shows the bar, which also ends the wait. Without a user
// there is nothing to listen to and the bar is not shown by this call.
void UserStreamBarMediator::showStreamBarOnRoomChange() {
    if (!authUser_) return;
    roomChangeListener_ = authUser_->addEventListener(
        Text(UserDataEventTypes::CURRENTROOM_CHANGED),
        [show = weakly(&UserStreamBarMediator::showStreamBar)](platform::Event&) mutable { show(nullptr); });
}

// The view and its sub-views are kept, so a later showStreamBar puts the same bar back.
void UserStreamBarMediator::hideStreamBar() {
    if (guiManager_) guiManager_->removeSideBar();
}

// --- hover

void UserStreamBarMediator::onRollOver() {
    // The pointer came back before the bar was brought in. The bar is still extended, so
    // cancelling is enough and no extend is started.
    if (bringInPending_) {
        timeoutToBringInUSB_.reset();
        bringInPending_ = false;
        return;
    }
    extendPending_ = true;
    timeoutToExtendUSB_ = loop().setTimeout(HOVER_DELAY_MS, weakly(&UserStreamBarMediator::extendNow));
}

void UserStreamBarMediator::onRollOut() {
    // The pointer only crossed the bar: it left before the delay ran out, so the bar was never
    // extended and needs no bringing in.
    if (extendPending_) {
        timeoutToExtendUSB_.reset();
        extendPending_ = false;
        return;
    }
    bringInPending_ = true;
    timeoutToBringInUSB_ = loop().setTimeout(HOVER_DELAY_MS, weakly(&UserStreamBarMediator::bringInNow));
}

void UserStreamBarMediator::extendNow() {
    // Must be cleared when the timer fires; otherwise the next roll-out would take the extend for
    // still pending and leave the bar open.
    extendPending_ = false;
    timeoutToExtendUSB_.reset();
    if (view_) view_->extendUSB();
}

void UserStreamBarMediator::bringInNow() {
    // Cleared even if the bubble keeps the bar open below, so the next roll-over starts a new
    // extend instead of cancelling a timer that has already run.
    bringInPending_ = false;
    timeoutToBringInUSB_.reset();
    if (!view_) return;
    // The pointer on its way from the bar to the bubble beside it keeps the bar open.
    auto bubble = bubbleOwner();
    // Both conditions must hold to stay open: with no bubble shown, or with the pointer at an x
    // above 0, the bar is brought in.
    if (bubble && bubble->isBubbleShown() && view_->pointerX() <= 0) return;
    view_->bringInUSB();
}

// --- rows

std::shared_ptr<IActionBubbleOwner> UserStreamBarMediator::bubbleOwner() const {
    auto f = facade();
    return f ? std::dynamic_pointer_cast<IActionBubbleOwner>(f->retrieveMediator(Text(IActionBubbleOwner::NAME)))
             : nullptr;
}

void UserStreamBarMediator::onItemStayingOver(platform::Event& event) {
    event.stopPropagation();
    auto* raised = dynamic_cast<UserStreamBarItemEvent*>(&event);
    if (!raised) return;
    auto bubble = bubbleOwner();
    // The bubble's owner joins the context on the first request and is reused after it.
    if (!bubble)
        if (auto f = facade()) {
            f->registerMediator(std::make_shared<ActionBubbleMediator>());
            // Looked up again rather than taken from the new object, so the bubble is used only if
            // the context really holds it; if not, the warning below follows.
            bubble = bubbleOwner();
        }
    if (!bubble) {
        log().warn("No action bubble in the side bar's context: the row shows none");
        return;
    }
    // The event's target is the object that raised it and goes along with the row's wrapper. If it
    // is no display object the renderer stays null and the bubble is still requested.
    auto* target = dynamic_cast<platform::DisplayObject*>(event.target());
    std::shared_ptr<platform::DisplayObject> renderer;
    if (target) renderer = std::dynamic_pointer_cast<platform::DisplayObject>(target->shared_from_this());
    bubble->showActionBubble(raised->itemWrapper, renderer);
}

// Reaches the ticker by its registered name and the reset interface alone, so the bar does not
// depend on the controller's class. Without a ticker in the context nothing happens.
void UserStreamBarMediator::resetTickerNewMarks() {
    auto f = facade();
    if (!f) return;
    if (auto ticker = std::dynamic_pointer_cast<IResetItemNew>(f->retrieveMediator(Text("TickerController"))))
        ticker->resetItemsNew();
}

// The profile host is fetched anew on each tick; if it is not available, this round is skipped and
// the timer goes on. Sub-views are passed in their order of arrival.
void UserStreamBarMediator::refreshOnlineStates() {
    auto profiles = available<IProfileHost>(contexts::ProfileManager);
    if (profiles) refreshShownOnlineStates(order_, *profiles);
}

}  // namespace kalvo
