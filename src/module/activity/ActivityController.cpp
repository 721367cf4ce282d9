/*
 * Feeds activities into the shared messaging data and tells the user about them. A pushed envelope
 * goes into the stream, and for a comment or a completed help by someone else it also raises the
 * unread count and starts an alert, which may first wait for the shop, a profile or a room
 * description. The first page is loaded on request; its entries pass through the same ticker
 * filter before the inherited result handling takes them. The ticker filter works only between
 * initialize and dispose, since its processors live just that long.
 */
#include "module/activity/ActivityController.h"

#include <string>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/rpc/ContextAwareAsyncResponder.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductRules.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/content/NotificationTarget.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/ShopService.gen.h"
#include "framework/activityStream/ActivityMessagingData.h"
#include "framework/activityStream/IActivityMessagingData.h"
#include "module/activity/Activity.texts.h"
#include "module/activity/LoadStreamToken.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Pending.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// The entries of a page as the server sends them.
std::vector<std::shared_ptr<ActivityEnvelope>> envelopesOf(const Value& answer) {
    // The list may come as an ArrayCollection or as a plain Array; any other answer gives an empty
    // result. Elements that are not activity envelopes are dropped, so the result can be shorter
    // than the list sent.
    std::vector<std::shared_ptr<ActivityEnvelope>> out;
    const Value list = platform::resultOf(answer);
    ValueList items;
    if (auto c = list.as<ArrayCollection>())
        items = ValueList(c->items());
    else if (auto a = list.as<Array>())
        items = a->items();
    for (const Value& v : items)
        if (auto entry = v.as<ActivityEnvelope>()) out.push_back(std::move(entry));
    return out;
}

}  // namespace

ActivityController::ActivityController() = default;
ActivityController::~ActivityController() = default;

void ActivityController::initialize() {
    BaseActivityMediator::initialize();
    // The activities worth a line in the ticker: those that name the other user concerned (a
    // comment on the own stream, a completed help). The other kinds carry no user, so the ticker
    // could not make a row of them; they go into the stream only.
    const std::vector<std::string_view> ticker{NotificationTarget::TICKER_LIST};
    // Emptied first so that a repeated initialize does not register the two classes twice.
    tickerProcessors_.clear();
    for (const ClassInfo* type : {&CommentActivity::classInfoStatic(), &HelpCompletedActivity::classInfoStatic()})
        tickerProcessors_.emplace_back(*type, ticker);
}

void ActivityController::dispose() {
    tickerProcessors_.clear();
    BaseActivityMediator::dispose();
}

// Gives 0 while there is no signed-in user. Callers that compare with it then take any non-zero id
// for somebody else's.
int32_t ActivityController::ownProfileId() const {
    auto user = available<IUserHost>(contexts::User);
    auto authUser = user ? user->authUser() : nullptr;
    return authUser ? authUser->profileId() : 0;
}

std::shared_ptr<IMyProfileInfo> ActivityController::ownProfile() const {
    auto user = available<IUserHost>(contexts::User);
    auto authUser = user ? user->authUser() : nullptr;
    return authUser ? authUser->profile() : nullptr;
}

void ActivityController::raiseUnreadCount() {
    if (auto profile = ownProfile()) profile->setUnreadActivityCount(profile->unreadActivityCount() + 1);
}

// --- pushed activities

void ActivityController::addActivityEnvelop(std::shared_ptr<ActivityEnvelope> entry) {
    if (!entry || !data_) return;
    data_->addActivityItem(entry, false);
    const Value& content = entry->content();
    if (auto comment = content.as<CommentActivity>()) {
        data_->addActivityItem(entry, true);
        // The user's own comment is stored like any other but neither alerts nor counts as unread.
        // The same holds for the user's own completed help below.
        if (comment->user() != ownProfileId()) {
            commentAlert(comment->user());
            raiseUnreadCount();
        }
    } else if (auto help = content.as<HelpCompletedActivity>()) {
        data_->addActivityItem(entry, true);
        if (help->user() != ownProfileId()) {
            // The count rises now; the alert follows the shop's answer.
            raiseUnreadCount();
            helpCompletedAlert(help);
        }
    }
    addToTicker(entry);
}

void ActivityController::addToTicker(const std::shared_ptr<ActivityEnvelope>& entry) {
    auto content = entry->content().asObject();
    if (!content || !data_) return;
    for (const SimpleEnvelopeProcessor& processor : tickerProcessors_) {
        // Compares the class descriptors by address, so the content must be of exactly the
        // registered class; an instance of a subclass would not get a line.
        if (&processor.messageClass() != &content->classInfo()) continue;
        for (std::string_view target : processor.listTargets()) {
            if (!NotificationTarget::isTarget(target) || target != NotificationTarget::TICKER_LIST) continue;
            auto ticker = data_->tickerList();
            // An entry pushed again (or pushed and loaded) stays one line.
            if (ticker && !ticker->hasKey(entry->id())) ticker->addItem(Value(std::static_pointer_cast<Object>(entry)));
        }
        // Each class is registered once, so the search ends at the first match, whether or not a
        // line was added.
        return;
    }
}

// The list that addToTicker fills, shared and not copied; null while there is no messaging data.
std::shared_ptr<ArrayCollection> ActivityController::getTickerEnvelopeCollection() {
    return data_ ? data_->tickerList() : nullptr;
}

// --- alerts

void ActivityController::commentAlert(int32_t author) {
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    if (!cache) return;
    // Until the author's profile is there no alert exists; a failed fetch makes none.
    readOrRetry(
        [&] {
            // The cache is read before the message is built or posted, so a retry runs
            // commentAlert from the top with nothing sent yet.
            auto profile = cache->getBaseProfileInfo(author);
            auto message = std::make_shared<ActivityCommentMessage>();
            message->setProfileId(author);
            // A null profile still gives an alert, only without a name.
            message->setName(profile ? profile->name() : Text());
            postAlert(message);
        },
        weakly(&ActivityController::commentAlert, author));
}

void ActivityController::helpCompletedAlert(std::shared_ptr<HelpCompletedActivity> activity) {
    auto shop = remote<ShopService>();
    if (!shop) {
        // Without the shop service the alert takes the same path as a failed request: it still
        // appears, with the default title and no image.
        helpItemsFailed(std::move(activity));
        return;
    }
    auto id = std::make_shared<LineItemId>();
    // The item is asked for by its id together with a tag for the room, made of "R" directly
    // followed by the room's isrn.
    id->setTag(Text("R" + activity->isrn().str()));
    id->setId(activity->lineItemId());
    // The activity is bound into both callbacks, because the shop's answer carries only line items
    // and the alert also needs the user and the room.
    shop->getLineItemsById(
        responder(&ActivityController::helpItemsArrived, &ActivityController::helpItemsFailed, activity),
        makeArray({Value(std::static_pointer_cast<Object>(id))}));
}

// Starts from the default title and no image, and replaces each only when the answer offers
// something better, so an odd answer still ends in an alert.
void ActivityController::helpItemsArrived(std::shared_ptr<HelpCompletedActivity> activity, const Value& event) {
    Text name = texts::alert::defaultHLOTitleHelpCompleted();
    std::shared_ptr<ResourceRef> image;
    const Value list = platform::resultOf(event);
    ValueList items;
    if (auto c = list.as<ArrayCollection>())
        items = ValueList(c->items());
    else if (auto a = list.as<Array>())
        items = a->items();
    // One id was asked for, so only an answer with exactly one item is used. None or several leave
    // the defaults in place.
    if (items.size() == 1)
        if (auto item = std::dynamic_pointer_cast<ILineItem>(items.front().asObject()); item && item->product()) {
            // The image does not depend on the title: a product whose title is missing, empty or
            // not a text keeps the default name but still shows its own image.
            image = ProductRules::image(*item->product());
            if (auto attributes = item->product()->attributes()) {
                const Value title = attributes->get("title");
                if (title.isText() && !title.asText().empty()) name = title.asText();
            }
        }
    helpAlert(std::move(activity), name, image);
}

void ActivityController::helpItemsFailed(std::shared_ptr<HelpCompletedActivity> activity) {
    helpAlert(std::move(activity), texts::alert::defaultHLOTitleHelpCompleted(), nullptr);
}

void ActivityController::helpAlert(std::shared_ptr<HelpCompletedActivity> activity, Text itemName,
                                   std::shared_ptr<ResourceRef> itemImage) {
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    if (!cache || !activity) return;
    // The item's name and image travel with the retry, so waiting for the profile or the room does
    // not ask the shop again.
    readOrRetry(
        [&] {
            // Either of these two reads may still be waiting for its data, so the body can start
            // over more than once. The alert is posted only after both have returned.
            auto profile = cache->getBaseProfileInfo(activity->user());
            auto room = cache->getBaseRoomDescription(activity->isrn());
            auto message = std::make_shared<ActivityHelpCompletedMessage>();
            message->setProfileId(activity->user());
            message->setName(profile ? profile->name() : Text());
            message->setIsrn(activity->isrn());
            message->setRoomName(room ? room->name() : Text());
            message->setItemName(itemName);
            message->setItemImage(itemImage);
            postAlert(message);
        },
        weakly(&ActivityController::helpAlert, activity, itemName, itemImage));
}

// The post office first wraps the message in an envelope and then takes that envelope in. When it
// makes none, nothing is added and the alert is dropped silently.
void ActivityController::postAlert(const std::shared_ptr<Object>& message) {
    auto context = facade();
    if (!context) return;
    IMessagingPostOffice::Stub office(context->callProxy());
    auto envelope = office.createNotificationEnvelope(std::dynamic_pointer_cast<IMessage>(message));
    if (envelope) office.addNotificationEnvelope(envelope);
}

// --- first page

void ActivityController::loadStreamInitiallyIfNotLoaded() {
    if (isInitiallyLoaded() || isInitiallyLoading() || !data_) return;
    auto list = data_->activityList();
    // A list that already holds a full first page needs no load, however its entries got there;
    // neither does a stream with no more items to fetch.
    if (!list || list->length() >= static_cast<std::size_t>(FIRST_PAGE) || !data_->hasMoreItems()) return;
    auto service = remote<NotificationService>();
    auto context = facade();
    if (!service || !context) return;
    // Set after the last early return, so a call that could not send anything leaves the way open
    // for a later one, and before the request, so a second call meanwhile sends no other.
    setIsInitiallyLoading(true);
    // The last entry held marks where the request starts; with no entry a default Text is sent
    // instead of an id.
    auto anchor = data_->lastActivityItem();
    // The callbacks hold the controller weakly, so an answer that comes after it is gone reaches
    // nobody.
    auto responder = std::make_shared<ContextAwareAsyncResponder>(context->callProxy(),
                                                                  weakly(&ActivityController::firstPageArrived),
                                                                  weakly(&ActivityController::firstPageFailed));
    service->getOwnActivityStream(responder, anchor ? anchor->id() : Text(), FIRST_PAGE, false);
}

void ActivityController::firstPageArrived(const Value& event, const Value&) {
    // The ticker sees the loaded entries while activitiesInitiallyLoaded is still false, so it
    // shows them as not new.
    for (const auto& entry : envelopesOf(event)) addToTicker(entry);
    // The token repeats the page size sent with the request, so the two must be changed together;
    // firstPageFailed passes the same token.
    loadStreamResult(event, LoadStreamToken{false, FIRST_PAGE});
}

void ActivityController::firstPageFailed(const Value& event, const Value&) {
    loadStreamFault(event, LoadStreamToken{false, FIRST_PAGE});
}

// --- opening and reading

Text ActivityController::otherStreamContextName(int32_t profileId) const {
    // The name depends only on this context's uri and the profile id, which lets
    // openActivityStream find a window already open. With the uri "main" and profile 42 it is
    // "main::Activity_42". Without a context the alert context's name serves as the prefix.
    auto context = facade();
    const std::string uri = context ? context->getContextUri().str() : std::string(contexts::Alert);
    return Text(uri + "::Activity_" + std::to_string(profileId));
}

void ActivityController::openActivityStream(int32_t profileId, int32_t tab) {
    auto context = facade();
    if (!context) return;
    // The own stream is part of the notification view, which gets the tab. Another user's stream
    // gets a context of its own, where the tab plays no part.
    if (profileId == ownProfileId()) {
        INotificationView::Stub(context->callProxy()).openNotificationView(tab);
        return;
    }
    const Text name = otherStreamContextName(profileId);
    // One window per stream owner: opening it again does nothing.
    if (context->contextExists(name)) return;
    // The owner is set before the context is created, so the model the new context receives
    // already says whose stream it shows.
    auto model = std::make_shared<ActivityMessagingData>();
    model->setStreamOwner(profileId);
    context->createContext(name, Text(contexts::OtherActivity), {model});
}

// Nothing changes locally here: the unread count is reset in streamRead, once the server has
// answered.
void ActivityController::markStreamRead() {
    auto service = remote<NotificationService>();
    if (!service) return;
    service->markActivityStreamRead(responder(&ActivityController::streamRead, &ActivityController::streamReadFailed));
}

void ActivityController::streamRead(const Value& event) {
    auto profile = ownProfile();
    if (!profile) return;
    // The value comes from the server's answer and not from the local clock.
    profile->setLastActivityStreamRead(platform::toNumber(platform::resultOf(event)));
    profile->setUnreadActivityCount(0);
}

void ActivityController::streamReadFailed(const Value&) {
    // The server did not take the reading: the stream stays unread, so the count is kept.
    log().warn("markActivityStreamRead failed; the unread count stays");
}

}  // namespace kalvo
