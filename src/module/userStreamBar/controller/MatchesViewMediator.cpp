/*
 * Builds two sub-views of the side bar, the suggested matches and the friends. In both, initialize
 * creates a proxy and a controller, registers them with the facade, sets up the view with its
 * listeners and hands the member to the bar last. Events from the view then come back to small
 * handlers, which pass them to the controller or to the world bus. dispose runs the base class's
 * part before it releases the member's own.
 */
#include "module/userStreamBar/controller/MatchesViewMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "module/userStreamBar/controller/MatchesController.h"
#include "module/userStreamBar/events/UserStreamBarItemEvent.h"
#include "module/userStreamBar/model/MatchesData.h"
#include "module/userStreamBar/model/MatchesDataProxy.h"
#include "module/userStreamBar/model/UserStreamBarSubViewDescriptor.h"
#include "module/userStreamBar/view/UserStreamBarSubViewCanvas.h"
#include "platform/events/Event.h"
#include "platform/ui/controls/List.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

MatchesViewMediator::MatchesViewMediator() = default;
MatchesViewMediator::~MatchesViewMediator() = default;

void MatchesViewMediator::initialize() {
    auto f = facade();
    if (!f) return;
    proxy_ = std::make_shared<MatchesDataProxy>();
    controller_ = std::make_shared<MatchesController>();
    // The view below is given the data of this same proxy, so the rows the controller adds or
    // removes are in the collections the view works on.
    controller_->setData(proxy_);
    // Registering starts a member at once: the controller's first load needs the descriptor.
    f->registerProxy(proxy_);
    f->registerMediator(controller_);
    description_ = proxy_->description();
    view_ = std::make_shared<MatchesView>();
    view_->setPercentWidth(100);
    view_->setPercentHeight(100);
    view_->setMatchesData(proxy_->data());
    view_->setViewDescriptor(proxy_->description());
    viewComponent_ = Value(std::static_pointer_cast<Object>(view_));
    viewListeners_.push_back(
        view_->addEventListener(Text(MatchesView::REFRESH_MATCHES), weakly(&MatchesViewMediator::onRefresh)));
    viewListeners_.push_back(view_->addEventListener(Text(UserStreamBarItemEvent::USER_DELETED),
                                                     weakly(&MatchesViewMediator::onUserDeleted)));
    watchScrolling(*view_->list());
    // Comes last, so that the bar is handed a member whose viewComponent_, descriptor and
    // listeners are already set.
    addToBar();
}

void MatchesViewMediator::dispose() {
    // The base part goes first: it drops the event subscriptions before the view and the
    // controller their handlers work with are released.
    BaseUserStreamSubViewMediator::dispose();
    view_.reset();
    controller_.reset();
    proxy_.reset();
}

void MatchesViewMediator::onRefresh() {
    if (controller_) controller_->refreshMatches();
}

void MatchesViewMediator::onUserDeleted(platform::Event& event) {
    // Stopped before the type check, so the event goes no further even when it turns out to be of
    // another class and nothing is removed.
    event.stopPropagation();
    auto* deleted = dynamic_cast<UserStreamBarItemEvent*>(&event);
    if (deleted && controller_) controller_->removeItemWrapperFromList(deleted->itemWrapper);
}

std::vector<int32_t> MatchesViewMediator::shownNonFriendProfileIds() const {
    std::vector<int32_t> ids;
    // Before initialize and after dispose there is no proxy, and the caller gets an empty list.
    if (!proxy_ || !proxy_->data()) return ids;
    for (const Value& v : proxy_->data()->shownMatchesCollection()->items())
        if (auto match = v.as<MatchesItemWrapper>()) ids.push_back(static_cast<int32_t>(match->profileId()));
    return ids;
}

FriendListViewMediator::FriendListViewMediator() = default;
FriendListViewMediator::~FriendListViewMediator() = default;

void FriendListViewMediator::initialize() {
    auto f = facade();
    if (!f) return;
    proxy_ = std::make_shared<FriendListDataProxy>();
    controller_ = std::make_shared<FriendListController>();
    f->registerProxy(proxy_);
    f->registerMediator(controller_);
    description_ = proxy_->description();
    view_ = std::make_shared<FriendListView>();
    view_->setPercentWidth(100);
    view_->setPercentHeight(100);
    // Without a signed-in user or a profile the view is still built and stacked, just with no
    // friends set.
    if (auto host = available<IUserHost>(contexts::User))
        if (auto user = host->authUser())
            if (auto profile = user->profile()) view_->setFriends(profile->socialNetworkFriendInfos());
    viewComponent_ = Value(std::static_pointer_cast<Object>(view_));
    viewListeners_.push_back(view_->addEventListener(Text(FriendListView::OPEN_USER_FRIENDS),
                                                     weakly(&FriendListViewMediator::onOpenUserFriends)));
    watchScrolling(*view_->list());
    addToBar();
}

void FriendListViewMediator::dispose() {
    BaseUserStreamSubViewMediator::dispose();
    view_.reset();
    controller_.reset();
    proxy_.reset();
}

void FriendListViewMediator::onOpenUserFriends() {
    auto host = available<IUserHost>(contexts::User);
    auto user = host ? host->authUser() : nullptr;
    auto bus = available(contexts::WorldBus);
    // Both are needed: the user supplies the id and name of the profile to open, and the bus
    // carries the call. If either is absent the click does nothing.
    if (!user || !bus) return;
    bus->as<IProfile2Controller>().showProfile(user->profileId(), user->name(), nullptr, Text("openFriendsTab"));
}

}  // namespace kalvo
