/*
 * Sets up the ticker and routes its events. The start creates the proxy, then the controller and
 * the view on the proxy's collection, subscribes to the view, its list and the collection, and
 * finally hands this mediator to the bar. From then on the view's events come back here: the row
 * events are stopped and passed to the controller, while scrolling and added rows affect only the
 * bubble and the list position. The controller and the view share nothing but the collection, so a
 * row removed by the one disappears from the other through it.
 */
#include "module/userStreamBar/controller/TickerViewMediator.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "module/userStreamBar/controller/TickerController.h"
#include "module/userStreamBar/events/UserStreamBarItemEvent.h"
#include "module/userStreamBar/model/TickerDataProxy.h"
#include "module/userStreamBar/model/UserStreamBarSubViewDescriptor.h"
#include "module/userStreamBar/view/IActionBubbleOwner.h"
#include "module/userStreamBar/view/TickerItemWrapper.h"
#include "module/userStreamBar/view/UserStreamBarSubViewCanvas.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/collections/ListCollectionView.h"
#include "platform/ui/controls/List.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

TickerViewMediator::TickerViewMediator() = default;
TickerViewMediator::~TickerViewMediator() = default;

void TickerViewMediator::initialize() {
    auto f = facade();
    if (!f) return;
    // The controller's start needs the proxy's rows: the proxy is registered first.
    proxy_ = std::make_shared<TickerDataProxy>();
    f->registerProxy(proxy_);
    controller_ = std::make_shared<TickerController>(proxy_->tickerCollection());
    f->registerMediator(controller_);
    description_ = proxy_->description();
    view_ = std::make_shared<TickerView>();
    view_->setPercentWidth(100);
    view_->setPercentHeight(100);
    // Must be set before addUserStreamView below: the bar takes the view from getViewComponent and
    // ignores a mediator that has none.
    viewComponent_ = Value(std::static_pointer_cast<Object>(view_));
    view_->setTickerData(proxy_->tickerCollection());
    viewListeners_.push_back(view_->addEventListener(
        Text(UserStreamBarItemEvent::USER_DELETED),
        [deleted = weakly(&TickerViewMediator::onUserDeleted)](platform::Event& e) mutable { deleted(e); }));
    viewListeners_.push_back(view_->addEventListener(Text(UserStreamBarItemEvent::TICKER_DATA_SET),
                                                     weakly(&TickerViewMediator::onTickerDataSet)));
    viewListeners_.push_back(
        view_->addEventListener(Text(TickerView::OPEN_USER_STREAM), weakly(&TickerViewMediator::onOpenUserStream)));
    viewListeners_.push_back(
        view_->list()->addEventListener(Text("scroll"), weakly(&TickerViewMediator::onListScrolled)));
    // After the view's own listener, so the list already holds the new rows.
    viewListeners_.push_back(proxy_->tickerCollection()->addEventListener(
        Text(platform::CollectionEvent::COLLECTION_CHANGE), weakly(&TickerViewMediator::onTickerCollectionChanged)));
    // The bar of this context stacks the view; it may start before or after this member.
    if (auto bar = std::dynamic_pointer_cast<IUserStreamBar>(f->retrieveMediator(Text("UserStreamBarMediator"))))
        bar->addUserStreamView(std::dynamic_pointer_cast<IUserStreamViewMediator>(shared_from_this()));
}

// The subscriptions go before the view and the controller, so no event arrives while those are
// being released. The handlers still test their members, since each may be null before the start
// and after this.
void TickerViewMediator::dispose() {
    description_.reset();
    viewListeners_.clear();
    viewComponent_ = Value();
    view_.reset();
    controller_.reset();
    proxy_.reset();
}

void TickerViewMediator::onTickerDataSet(platform::Event& event) {
    event.stopPropagation();
    auto* set = dynamic_cast<UserStreamBarItemEvent*>(&event);
    if (set && controller_) controller_->createText(std::dynamic_pointer_cast<TickerItemWrapper>(set->itemWrapper));
}

// Opens the signed-in user's own stream, not that of a row. Without a user or without the alert
// context the click has no effect.
void TickerViewMediator::onOpenUserStream() {
    auto host = available<IUserHost>(contexts::User);
    auto user = host ? host->authUser() : nullptr;
    auto alert = available(contexts::Alert);
    if (user && alert) alert->as<IActivityController>().openActivityStream(user->profileId());
}

// The bubble belongs to one row, and scrolling moves that row away from it. The owner is looked up
// each time because it joins the context only when the first bubble is asked for.
void TickerViewMediator::onListScrolled() {
    auto f = facade();
    if (!f) return;
    if (auto owner = std::dynamic_pointer_cast<IActionBubbleOwner>(f->retrieveMediator(Text(IActionBubbleOwner::NAME))))
        owner->hideActionBubble();
}

// Only added rows move the list; removals and other kinds of change leave the scroll position
// alone. A view that is not initialized yet is left as it is.
void TickerViewMediator::onTickerCollectionChanged(platform::Event& event) {
    auto* change = dynamic_cast<platform::CollectionEvent*>(&event);
    if (!change || change->kind() != platform::CollectionChangeKind::Add || !view_ || !view_->initialized()) return;
    // The newest row comes into view, unless the user is reading a row's bubble.
    if (auto f = facade())
        if (auto owner =
                std::dynamic_pointer_cast<IActionBubbleOwner>(f->retrieveMediator(Text(IActionBubbleOwner::NAME))))
            if (owner->isBubbleShown()) return;
    // Index 0 is the newest row because the controller keeps the collection sorted newest first.
    view_->list()->scrollToIndex(0);
}

// The wrapper goes on in its base type, which is what the controller's removal takes, so no cast
// to a ticker row is needed here.
void TickerViewMediator::onUserDeleted(platform::Event& event) {
    event.stopPropagation();
    auto* deleted = dynamic_cast<UserStreamBarItemEvent*>(&event);
    if (deleted && controller_) controller_->removeItemWrapperFromList(deleted->itemWrapper);
}

// The friends are collected first, then the rows are filtered against them. With rows of users 5,
// 7, 5, 9 and 7 as a friend the result is 5, 9. If the user, the profile or the friend list is
// missing, nobody counts as a friend and every row's user is returned.
std::vector<int32_t> TickerViewMediator::shownNonFriendProfileIds() const {
    std::vector<int32_t> friends;
    if (auto host = available<IUserHost>(contexts::User))
        if (auto user = host->authUser())
            if (auto profile = user->profile())
                if (auto list = profile->socialNetworkFriendInfos())
                    for (const Value& v : list->items())
                        if (auto info = v.as<SocialNetworkFriendInfo>())
                            friends.push_back(static_cast<int32_t>(info->profileId()));
    std::vector<int32_t> ids;
    if (!controller_ || !controller_->tickerCollection()) return ids;
    for (const Value& v : controller_->tickerCollection()->toArray()) {
        auto entry = v.as<TickerItemWrapper>();
        if (!entry) continue;
        const auto id = static_cast<int32_t>(entry->profileId());
        if (std::find(friends.begin(), friends.end(), id) != friends.end()) continue;
        // Duplicates have to be tested because a user may own several rows. The linear search is
        // enough for the ticker's few rows and keeps their order, which a set would lose.
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

}  // namespace kalvo
