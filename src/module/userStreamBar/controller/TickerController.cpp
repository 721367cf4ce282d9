/*
 * Turns notifications, activities and room visits into the rows of a ticker list, newest first,
 * with blacklisted users filtered out. Envelopes come in through followEnvelopes, pass entryFor,
 * which makes or refuses a row, then the duplicate check, and land in tickerCollection_; room
 * visits join at the duplicate check. The users of new rows are gathered so that their online
 * states are asked for in one call, and onlineStatusUpdated writes the states into the rows. The
 * collection is handed in from outside, so dispose takes the sort and filter off it again. Texts
 * are made separately, when createText is called for an entry.
 */
#include "module/userStreamBar/controller/TickerController.h"

#include <algorithm>
#include <optional>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/user/UserDataEventTypes.h"
#include "domain/Messages.gen.h"
#include "domain/Shared.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/support/MessageInterfaces.h"
#include "module/userStreamBar/UserStreamBar.texts.h"
#include "module/userStreamBar/controller/ActionBubbleMediator.h"
#include "module/userStreamBar/model/ActionBubbleActionDescription.h"
#include "module/userStreamBar/model/ActionBubbleDescription.h"
#include "module/userStreamBar/model/UserStreamBarConfig.h"
#include "module/userStreamBar/view/TickerItemWrapper.h"
#include "platform/log/Log.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/collections/ListCollectionView.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

namespace {

// "package::Class" of an object, for the errors on envelopes the ticker does not know.
std::string classOf(const Value& v) {
    auto object = v.as<Object>();
    if (!object) return platform::toDisplayText(v).str();
    return std::string(object->classInfo().qualifiedName());
}

std::shared_ptr<TickerItemWrapper> entryOf(const Value& v) {
    return v.as<TickerItemWrapper>();
}

// The entry a row holds, without a reference count or a search of the class tree for the
// ticker's own kinds (all that its rows hold): the duplicate rule reads every shown row.
const TickerItemWrapper* rowEntry(const Value& v) {
    const Object* object = v.asObject().get();
    if (!object) return nullptr;
    // ClassInfo addresses are compared, so a match means exactly that class and the static_cast
    // holds. A class derived from these fails the test and takes the dynamic_cast below. A kind
    // added to the test must derive from TickerItemWrapper.
    const ClassInfo* kind = &object->classInfo();
    if (kind == &NotificationItemWrapper::classInfoStatic() || kind == &ActivityItemWrapper::classInfoStatic() ||
        kind == &TickerItemWrapper::classInfoStatic())
        return static_cast<const TickerItemWrapper*>(object);
    return dynamic_cast<const TickerItemWrapper*>(object);
}

// Both list types are accepted and their items copied out; another kind of value gives an empty
// list and so no rows.
ValueList itemsOf(const Value& list) {
    if (auto collection = list.as<ArrayCollection>()) return collection->items();
    if (auto array = list.as<Array>()) return array->items();
    return {};
}

}  // namespace

TickerController::TickerController(std::shared_ptr<platform::ListCollectionView> tickerCollection)
    : tickerCollection_(std::move(tickerCollection)) {}

TickerController::~TickerController() = default;

void TickerController::initialize() {
    worldBusInterest(true);
    // Has to come before the blacklist is read, because blacklist() goes through user_.
    if (auto host = available<IUserHost>(contexts::User)) user_ = host->authUser();
    if (auto ids = blacklist()) {
        // No field holds this list view, so the lambda captures it to keep it alive with its
        // listener.
        auto watched = platform::ListCollectionView::create(ids);
        blacklistListener_ = watched->addEventListener(
            Text("collectionChange"),
            [apply = weakly(&TickerController::applySortAndFilter), watched](platform::Event&) mutable { apply(); });
    }
    // The user data tells of every entry the server adds or takes off, also when the profile had
    // no list yet and is given a new one, which the listener above never sees.
    if (user_)
        userBlacklistListener_ = user_->addEventListener(
            Text(UserDataEventTypes::BLACKLISTED_PROFILE_IDS_CHANGED),
            [apply = weakly(&TickerController::applySortAndFilter)](platform::Event&) mutable { apply(); });
    // Newest first; rows of equal time keep their order.
    tickerCollection_->setSort(std::make_shared<Sort>([](const Value& a, const Value& b) {
        // Relies on the rows holding TickerItemWrapper objects, as rowEntry gives null for others.
        // Times 200 and 100 give -1, which puts a, the later one, ahead.
        const double ta = rowEntry(a)->timeStamp(), tb = rowEntry(b)->timeStamp();
        return ta > tb ? -1 : (ta < tb ? 1 : 0);
    }));
    // Once the controller is gone no list is blocked: every row passes.
    tickerCollection_->setFilterFunction(
        [blacklist = platform::weakly(this, &TickerController::blacklist)](const Value& item) mutable {
            // Fetched for each row rather than captured once, so when the profile gets a different
            // list object a refresh is enough to filter by it.
            auto ids = blacklist();
            auto entry = entryOf(item);
            if (!ids || !entry) return true;
            for (const Value& id : ids->items())
                if (platform::toUint32(id) == entry->profileId()) return false;
            return true;
        });
    tickerCollection_->refresh();
    Contexts::resolve({Text(contexts::Alert)},
                      platform::weakly(this, [](TickerController* self, const std::vector<Value>& proxies) {
                          auto proxy = proxies.empty() ? nullptr : proxies[0].as<CallProxy>();
                          // Without the proxy no envelopes are followed, and the ticker is left
                          // with the room visits asked for below.
                          if (!proxy) return;
                          // Both stubs are set before followEnvelopes, because addEnvelopes asks
                          // them whether the first load is over when it marks rows as new.
                          self->activityController_ = std::make_shared<IActivityController::Stub>(proxy);
                          self->postOffice_ = std::make_shared<IMessagingPostOffice::Stub>(proxy);
                          self->followEnvelopes(self->activityController_->getTickerEnvelopeCollection());
                          // Asked for once the listener is in place, so the envelopes this load
                          // adds are seen as Add changes.
                          self->activityController_->loadStreamInitiallyIfNotLoaded();
                      }));
    // Room visits come from a call of their own. It is given no failure handler, so a failed call
    // just adds no rows.
    if (auto profiles = remote<ProfileService>())
        profiles->getUserRoomTraces(responder(&TickerController::addRoomVisits, nullptr));
}

void TickerController::dispose() {
    // Listeners go first, so that none of them runs on a controller whose fields are half cleared.
    blacklistListener_.reset();
    userBlacklistListener_.reset();
    envelopeListener_.reset();
    blacklistView_.reset();
    envelopeView_.reset();
    user_.reset();
    if (tickerCollection_) {
        // The rows stay in the collection; refreshing without a filter brings back those the
        // blacklist hid.
        tickerCollection_->setSort(nullptr);
        tickerCollection_->setFilterFunction(nullptr);
        tickerCollection_->refresh();
    }
    tickerEnvelopeCollection_.reset();
    activityController_.reset();
    postOffice_.reset();
    worldBusInterest(false);
}

void TickerController::worldBusInterest(bool on) {
    auto bus = available<IBus>(contexts::WorldBus);
    auto f = facade();
    if (!bus || !f) return;
    if (on)
        bus->registerInterest(Text("onlineStatusUpdated"), f->getContext());
    else
        bus->unregisterInterest(Text("onlineStatusUpdated"), f->getContext());
}

void TickerController::followEnvelopes(const std::shared_ptr<ArrayCollection>& envelopes) {
    tickerEnvelopeCollection_ = envelopes;
    if (!envelopes) return;
    auto watched = platform::ListCollectionView::create(envelopes);
    envelopeListener_ = watched->addEventListener(
        Text("collectionChange"), platform::weakly(this, [watched](TickerController* self, platform::Event& event) {
            auto* change = dynamic_cast<platform::CollectionEvent*>(&event);
            if (!change) return;
            // Additions and removals move rows; other kinds of change leave them as they are.
            if (change->kind() == CollectionChangeKind::Add) self->addEnvelopes(change->items());
            if (change->kind() == CollectionChangeKind::Remove) self->removeEnvelopes(change->items());
        }));
    // Envelopes that were in the collection before the listener raise no change, so they are added
    // by hand.
    addEnvelopes(envelopes->items());
}

// Gives 0 while no user is known; entryFor compares senders with it to recognise own messages.
int32_t TickerController::ownProfileId() const {
    return user_ ? user_->profileId() : 0;
}

// Null when the user, the profile or its list is absent, which the row filter reads as nobody
// blocked.
std::shared_ptr<ArrayCollection> TickerController::blacklist() const {
    auto profile = user_ ? user_->profile() : nullptr;
    return profile ? profile->blacklistedProfileIds() : nullptr;
}

void TickerController::applySortAndFilter() {
    if (tickerCollection_) tickerCollection_->refresh();
}

// --- rows from envelopes

std::shared_ptr<TickerItemWrapper> TickerController::entryFor(const Value& value) const {
    // There are three outcomes: an entry, null for a row that is to be left out quietly, and an
    // Error for envelopes or contents outside the kinds tested here. A caller has to handle all
    // three, as addEnvelopes does.
    if (auto activity = value.as<ActivityEnvelope>()) {
        // The activities that name the other user concerned: comments on the own stream and completed helps.
        const Value content = activity->content();
        // Optional rather than a plain number, so that content naming no user is told apart from
        // an id of 0.
        std::optional<int32_t> user;
        if (auto comment = content.as<CommentActivity>()) user = comment->user();
        if (auto help = content.as<HelpCompletedActivity>()) user = help->user();
        if (!user)
            throw Error(
                Text("Expecting ActivityEnvelope with IUserInteractionActivity as content, got " + classOf(content)));
        return std::make_shared<ActivityItemWrapper>(static_cast<uint32_t>(*user), nullptr, content.as<Object>(),
                                                     activity->timestamp());
    }
    auto notification = value.as<NotificationEnvelope>();
    if (!notification) throw Error(Text("Expecting NotificationEnvelope or ActivityEnvelope, got " + classOf(value)));
    const Value content = notification->content();
    auto object = content.as<Object>();
    int32_t profileId = 0;
    // The sender interface is asked first and covers many message classes; the two notifications
    // below carry the id as profileId instead. A null object fails all three tests and ends in the
    // Error, so object can be used without a check afterwards.
    if (auto* message = dynamic_cast<IClientOriginatingMessage*>(object.get()))
        profileId = message->senderId();
    else if (auto m = content.as<MessageNotification>())
        profileId = m->profileId();
    else if (auto c = content.as<ConversationStartedNotification>())
        profileId = c->profileId();
    else
        throw Error(Text(
            "Expecting NotificationEnvelope with IClientOriginatingMessage or MessageNotification as content, got " +
            classOf(content)));
    // The rule hangs on the content class: with hideAtSenderTicker set, a message sent by the own
    // user gives no row, while the same kind of message from somebody else does.
    if (UserStreamBarConfig::tickerFilterByContentClass(object->classInfo()).hideAtSenderTicker &&
        profileId == ownProfileId())
        return nullptr;
    auto entry = std::make_shared<NotificationItemWrapper>(static_cast<uint32_t>(profileId), nullptr, object,
                                                           notification->timestamp());
    return entry;
}

// Answers whether the entry may be added, and takes away the row it replaces. Classes without
// hideDuplicates pass at once; for the others a row counts as a duplicate if user and content
// class are both the same. With a row of time 300 shown, an entry of 200 is refused, while one of
// 400 removes that row and is let in. The search ends at the first duplicate, so callers must run
// it before each addition to keep one row per user and class.
bool TickerController::removeOlderDuplicatesIfUnwanted(const TickerItemWrapper& entry) {
    if (!entry.content() ||
        !UserStreamBarConfig::tickerFilterByContentClass(entry.content()->classInfo()).hideDuplicates)
        return true;
    const ClassInfo* cls = &entry.content()->classInfo();
    const auto& rows = tickerCollection_->list()->items();
    const std::size_t shownRows = tickerCollection_->length();
    for (std::size_t i = 0; i < shownRows; ++i) {
        // i counts shown rows while rows is the underlying list, so sourceIndex translates between
        // them; removeItemAt below takes the shown index again. Rows hidden by the filter are not
        // compared.
        const TickerItemWrapper* shown = rowEntry(rows[tickerCollection_->sourceIndex(i)]);
        if (!shown || shown->profileId() != entry.profileId()) continue;
        if (!shown->content() || &shown->content()->classInfo() != cls) continue;
        // An equal time refuses the new entry, so an envelope delivered twice keeps its first row.
        if (shown->timeStamp() >= entry.timeStamp()) return false;
        tickerCollection_->removeItemAt(i);
        return true;
    }
    return true;
}

// Works through the batch in order, collecting each user's id once for a single request at the
// end. The cut to POOL_SIZE waits until the whole batch is in: the list is sorted newest first, so
// taking rows off its end removes the oldest, whatever order the envelopes came in.
void TickerController::addEnvelopes(const ValueList& envelopes) {
    std::vector<int32_t> noted;
    for (const Value& envelope : envelopes) {
        // An envelope the ticker does not know costs its own row only: the rest of the batch,
        // its online states and the cut to the pool size still happen.
        std::shared_ptr<TickerItemWrapper> entry;
        try {
            entry = entryFor(envelope);
        } catch (const Error& error) {
            log().warn("{0}", {Value(error.message())});
            continue;
        }
        // Null is an own message that entryFor left out, which is expected and not logged.
        if (!entry) continue;
        // Decides whose first load counts: activityController_ for activities, postOffice_ for
        // notifications. Without the stub in question the row is not marked as new.
        const bool activity = static_cast<bool>(envelope.as<ActivityEnvelope>());
        // Rows that come with the first load of their source are not new.
        if (activity)
            entry->setIsNew(activityController_ && activityController_->activitiesInitiallyLoaded());
        else
            entry->setIsNew(postOffice_ && postOffice_->notificationInitiallyLoaded());
        // A refused entry is skipped before its id is noted, so it causes no request for an online
        // state.
        if (!removeOlderDuplicatesIfUnwanted(*entry)) continue;
        tickerCollection_->addItem(Value(std::static_pointer_cast<Object>(entry)));
        const auto id = static_cast<int32_t>(entry->profileId());
        if (std::find(noted.begin(), noted.end(), id) == noted.end()) noted.push_back(id);
    }
    loadOnlineStates(noted);
    // Hidden rows of blacklisted users neither count nor go.
    while (tickerCollection_->length() > POOL_SIZE) tickerCollection_->removeItemAt(tickerCollection_->length() - 1);
}

void TickerController::removeEnvelopes(const ValueList& envelopes) {
    for (const Value& envelope : envelopes) {
        Value content;
        if (auto n = envelope.as<NotificationEnvelope>()) content = n->content();
        if (auto a = envelope.as<ActivityEnvelope>()) content = a->content();
        // An entry keeps the envelope's content object and not the envelope, so rows are found by
        // the identity of their content.
        auto object = content.as<Object>();
        if (!object) continue;
        for (std::size_t i = tickerCollection_->length(); i-- > 0;) {
            auto shown = entryOf(tickerCollection_->getItemAt(i));
            if (shown && shown->content() == object) tickerCollection_->removeItemAt(i);
        }
    }
}

void TickerController::addRoomVisits(const Value& traces) {
    std::vector<int32_t> noted;
    // The answer of the call, or the list itself.
    for (const Value& item : itemsOf(platform::resultOf(traces))) {
        auto trace = item.as<Trace>();
        if (!trace) continue;
        // The trace is wrapped in the message class that also stands for room visits in
        // kTextCreators, so the duplicate rule and the text lookup work for it unchanged. The row
        // takes the time of the visit, which sorts it in among the envelopes.
        auto message = std::make_shared<UserRoomEnteredMessage>();
        message->setSenderId(trace->viewerId());
        auto entry = std::make_shared<NotificationItemWrapper>(static_cast<uint32_t>(trace->viewerId()), nullptr,
                                                               message, trace->viewTime());
        if (!removeOlderDuplicatesIfUnwanted(*entry)) continue;
        tickerCollection_->addItem(Value(std::static_pointer_cast<Object>(entry)));
        if (std::find(noted.begin(), noted.end(), trace->viewerId()) == noted.end()) noted.push_back(trace->viewerId());
    }
    applySortAndFilter();
    loadOnlineStates(noted);
}

// Returns no states: rows receive theirs in onlineStatusUpdated. An empty list makes no call.
void TickerController::loadOnlineStates(const std::vector<int32_t>& ids) {
    if (ids.empty()) return;
    auto profiles = available<IProfileHost>(contexts::ProfileManager);
    if (!profiles) return;
    auto list = std::make_shared<Array>();
    for (int32_t id : ids) list->push(Value(id));
    profiles->invalidateOnlineStates(list);
}

// --- row state

void TickerController::onlineStatusUpdated(std::shared_ptr<Array> profileIds) {
    auto profiles = available<IProfileHost>(contexts::ProfileManager);
    if (!profiles || !profileIds) return;
    // Goes through the rows and not the ids, because one user can have several rows with different
    // content and each needs the new state.
    for (const Value& v : tickerCollection_->toArray()) {
        auto entry = entryOf(v);
        if (!entry) continue;
        const bool asked = std::any_of(profileIds->items().begin(), profileIds->items().end(),
                                       [&](const Value& id) { return platform::toUint32(id) == entry->profileId(); });
        if (!asked) continue;
        // A state still pending comes with a later update.
        const auto id = static_cast<int32_t>(entry->profileId());
        auto state = platform::readOr([&] { return profiles->getOnlineStatus(id); }, nullptr);
        if (state) entry->setOnlineState(std::move(state));
    }
}

void TickerController::resetItemsNew() {
    for (const Value& v : tickerCollection_->toArray())
        if (auto entry = entryOf(v)) entry->setIsNew(false);
}

void TickerController::removeItemWrapperFromList(const std::shared_ptr<UserStreamBarItemWrapper>& wrapper) {
    const int32_t at = tickerCollection_->getItemIndex(Value(std::static_pointer_cast<Object>(wrapper)));
    // A negative index means the wrapper is not among the rows, for instance because a newer
    // duplicate has replaced it.
    if (at >= 0) tickerCollection_->removeItemAt(static_cast<std::size_t>(at));
}

// --- texts

namespace {

// The text key of each kind of content, first match wins: one creator per content class.
struct TextCreator {
    bool (*matches)(const Object& content);
    const char* key;
};

// entryFor accepts whatever implements IClientOriginatingMessage, but a text exists just for the
// classes listed here. A new kind of content needs a line in this table to get one.
const TextCreator kTextCreators[] = {
    {[](const Object& c) { return dynamic_cast<const UserRoomEnteredMessage*>(&c) != nullptr; },
     "newsticker_roomVisit"},
    {[](const Object& c) { return dynamic_cast<const UserProfileVisitedMessage*>(&c) != nullptr; },
     "newsticker_profileVisit"},
    {[](const Object& c) { return dynamic_cast<const MessageNotification*>(&c) != nullptr; },
     "newsticker_message_notification"},
    {[](const Object& c) { return dynamic_cast<const ConversationStartedNotification*>(&c) != nullptr; },
     "newsticker_conversationStartedMessage"},
    // The activities the ticker makes rows of.
    {[](const Object& c) { return dynamic_cast<const CommentActivity*>(&c) != nullptr; }, "newsticker_commentMessage"},
    {[](const Object& c) { return dynamic_cast<const HelpCompletedActivity*>(&c) != nullptr; },
     "newsticker_help_completed"},
};

// Each character is replaced once in a single pass, so the ampersands it writes are not escaped
// again: A&B becomes A&amp;B. Quotes pass unchanged, so the result suits element text and not
// attribute values.
std::string escapeHtml(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

}  // namespace

void TickerController::createText(const std::shared_ptr<TickerItemWrapper>& entry) {
    if (!entry || !entry->content()) return;
    const TextCreator* creator = nullptr;
    for (const auto& c : kTextCreators)
        if (c.matches(*entry->content())) {
            creator = &c;
            break;
        }
    // Content without a creator leaves the entry's description as it was.
    if (!creator) return;
    // The row's user as the other sub-views describe them, with this entry's text.
    auto description = entry->actionBubbleDescription();
    if (!description) description = ActionBubbleMediator::describe(*entry);
    // The name is put into a text that may be shown as HTML, where its own angle brackets or
    // ampersands would be read as markup.
    const std::string name = escapeHtml(description->name().view());
    const Value args[] = {Value(Text(name))};
    description->setText(findText(texts::userStreamBar::BUNDLE, Text(creator->key), Args(args, 1)));
    // Needed when describe has just built the description, as the entry does not hold it yet.
    entry->setActionBubbleDescription(description);
}

}  // namespace kalvo
