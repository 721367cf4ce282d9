/*
 * Takes in notification envelopes, files each in the lists its processor names and keeps the
 * unread counters in line with what the lists show. An arrival passes through
 * addNotificationEnvelope, which finds the processor by the content's exact class, runs its rules
 * and then merges into a kept envelope of the same key or files a new one. The lists share one
 * envelope object, so a change of its read flag is seen through each of them. syncMessages starts
 * the load from the service, and a growing blacklist lets the processors reconsider what is kept.
 * initialize must run first, since adding does nothing without data_.
 */
#include "module/alert/MessagingMediator.h"

#include <algorithm>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/user/UserDataEventTypes.h"
#include "domain/Shared.gen.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/content/NotificationTarget.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "domain/services/CallerServices.gen.h"
#include "module/alert/DefaultEnvelopeProcessors.h"
#include "module/alert/GenericNotificationLoader.h"
#include "module/alert/IAlertCreator.h"
#include "module/alert/MessagingData.h"
#include "module/alert/NotificationEnvelopeProcessor.h"
#include "module/alert/processors/EnvelopeRules.h"
#include "platform/events/Event.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Coerce.h"
#include "platform/value/Responder.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

// The ticker also holds activity envelopes; the cast gives null for them, so such an entry counts
// as not found.
std::shared_ptr<NotificationEnvelope> envelopeIn(const EnvelopeDictionaryCollection& list, const Text& key) {
    return std::dynamic_pointer_cast<NotificationEnvelope>(list.elementByKey(key));
}

// The profile ids of a blacklist.
std::vector<int32_t> idsOf(const std::shared_ptr<ArrayCollection>& list) {
    std::vector<int32_t> ids;
    if (list)
        for (const Value& v : list->items()) ids.push_back(toInt32(v));
    return ids;
}

}  // namespace

MessagingMediator::MessagingMediator() = default;
MessagingMediator::~MessagingMediator() = default;

void MessagingMediator::initialize() {
    // If the proxy is missing, data_ stays null, and adding, finding and removing envelopes then
    // do nothing.
    data_ = std::dynamic_pointer_cast<MessagingData>(facade()->retrieveProxy(Text(MessagingData::NAME)));
    registerDefaultEnvelopeProcessors(weakSelf<MessagingMediator>().lock());
}

void MessagingMediator::dispose() {
    // Dropping the subscriptions first keeps late profile and blacklist events from reaching a
    // mediator whose data is already gone.
    profileWait_ = {};
    blacklistWatch_ = {};
    blacklistListWatch_ = {};
    watchedBlacklist_.reset();
    loader_.reset();
    authUser_.reset();
    data_.reset();
}

void MessagingMediator::registerEnvelopeProcessor(std::shared_ptr<NotificationEnvelopeProcessor> processor) {
    if (!processor) return;
    const ClassInfo* type = &processor->messageClass();
    envelopeProcessors_[type] = std::move(processor);
}

// The raw pointer is good only while the registration stands, so code that runs a processor's
// rules takes the shared pointer from the map instead.
const NotificationEnvelopeProcessor* MessagingMediator::processorFor(const ClassInfo& messageClass) const {
    auto it = envelopeProcessors_.find(&messageClass);
    return it == envelopeProcessors_.end() ? nullptr : it->second.get();
}

const NotificationEnvelopeProcessor* MessagingMediator::processorOf(const Value& content) const {
    const auto& object = content.asObject();
    return object ? processorFor(object->classInfo()) : nullptr;
}

std::shared_ptr<IUserData> MessagingMediator::authUser() {
    // Only a found user is remembered; while there is none, each call asks the host again.
    if (!authUser_)
        if (auto user = available<IUserHost>(contexts::User)) authUser_ = user->authUser();
    return authUser_;
}

std::shared_ptr<IMyProfileInfo> MessagingMediator::ownProfile() {
    auto user = authUser();
    return user ? user->profile() : nullptr;
}

bool MessagingMediator::isBlacklisted(int32_t profileId) {
    auto profile = ownProfile();
    auto list = profile ? profile->blacklistedProfileIds() : nullptr;
    if (!list) return false;
    return std::any_of(list->items().begin(), list->items().end(),
                       [&](const Value& v) { return strictEquals(v, Value(profileId)); });
}

// --- envelopes

std::shared_ptr<NotificationEnvelope> MessagingMediator::createNotificationEnvelope(std::shared_ptr<IMessage> content) {
    // The new envelope stands in no list yet; the caller has to hand it to addNotificationEnvelope
    // for that.
    auto envelope = std::make_shared<NotificationEnvelope>();
    envelope->setContent(Value(std::dynamic_pointer_cast<Object>(content)));
    envelope->setIsRead(false);
    envelope->setTimestamp(loop().wallTimeMs());
    envelope->setKey(calculateEnvelopeKey(content));
    return envelope;
}

Text MessagingMediator::calculateEnvelopeKey(std::shared_ptr<IMessage> content) {
    auto object = std::dynamic_pointer_cast<Object>(content);
    const auto* processor = object ? processorFor(object->classInfo()) : nullptr;
    if (!processor) return {};
    // A prefix of N_ and an id field holding 42 give N_42, so a second message with the same id
    // merges with the first. Without an id field a random number takes the id's place, which keeps
    // messages of that class apart.
    const std::string prefix = processor->keyPrefix().isNull() ? std::string() : processor->keyPrefix().str();
    if (processor->idField().isNull() || processor->idField().view().empty())
        return Text(prefix + numberToString(loop().random().next()));
    return Text(prefix + toDisplayText(object->get(processor->idField().view())).str());
}

void MessagingMediator::addNotificationEnvelopes(std::shared_ptr<ArrayCollection> envelopes, bool withAlert) {
    if (!envelopes) return;
    // A copy: an add may reach the list it came from.
    for (const Value& v : ValueList(envelopes->items()))
        addNotificationEnvelope(v.as<NotificationEnvelope>(), withAlert);
}

void MessagingMediator::addNotificationEnvelope(std::shared_ptr<NotificationEnvelope> envelope, bool withAlert) {
    if (!envelope || !data_) return;
    // Room activity is kept per room.
    if (auto room = envelope->content().as<UserRoomActivityMessage>();
        room && envelope->key().view() == NotificationPrefix::ROOM_ACTIVITY)
        envelope->setKey(Text(std::string(NotificationPrefix::ROOM_ACTIVITY) + room->isrn().str()));
    const auto object = envelope->content().asObject();
    if (!object) return;
    // Content of a class without a processor is dropped here silently, so a new message class
    // needs its registration before its envelopes can be kept.
    auto found = envelopeProcessors_.find(&object->classInfo());
    if (found == envelopeProcessors_.end()) return;
    // Held for the call: a rule may register processors again.
    const std::shared_ptr<NotificationEnvelopeProcessor> processor = found->second;
    // An envelope without a key is keyed as the client keys its own.
    if (envelope->key().isNull()) envelope->setKey(calculateEnvelopeKey(std::dynamic_pointer_cast<IMessage>(object)));
    // A refusal does not stop the loop: the rules after it still run, so their side effects happen
    // for refused envelopes too.
    bool accepted = true;
    for (const auto& rule : processor->preProcessors())
        if (rule && !rule(envelope)) accepted = false;
    // A rule may have led to dispose(), hence the second look at data_. The key is read only now,
    // so a rule that changes it decides where the envelope merges.
    if (!accepted || !data_) return;
    if (auto kept = retrieveNotificationEnvelope(envelope->key()))
        merge(kept, envelope, *processor, withAlert);
    else
        file(envelope, *processor, withAlert);
}

// Brings a kept envelope up to date and then settles its place in each list. The kept object
// survives and takes over the content, read flag and timestamp of the arrival, so the lists go on
// sharing one object. If the very same object is added again, the copying is skipped and only the
// lists are settled.
void MessagingMediator::merge(const std::shared_ptr<NotificationEnvelope>& kept,
                              const std::shared_ptr<NotificationEnvelope>& arrived,
                              const NotificationEnvelopeProcessor& processor, bool showAlert) {
    if (kept != arrived) {
        kept->setContent(arrived->content());
        if (kept->isRead() != arrived->isRead()) {
            kept->setIsRead(arrived->isRead());
            // Counters move here while the lists still show what they showed before. Say the
            // message list has 3 unread and a read copy arrives: the count falls to 2, and the
            // loop below leaves it alone because the envelope is read by then.
            adjustCounters(kept, arrived->isRead() ? -1 : 1);
        }
        kept->setTimestamp(arrived->timestamp());
    }
    const Text& key = kept->key();
    const Value element(std::static_pointer_cast<Object>(kept));
    for (std::string_view target : NotificationTarget::allTargets) {
        auto list = data_->list(target);
        if (!list) continue;
        // A list that holds the envelope and should is refreshed, one that holds it and should not
        // loses it, and one that lacks it but should have it gains it.
        const bool holds = envelopeIn(*list, key) == kept;
        const bool wanted = processor.targets(target);
        if (holds && wanted) {
            // An update may move it into or out of what the list shows.
            const bool shownBefore = list->getItemIndex(element) >= 0;
            list->itemUpdated(element);
            const bool shownAfter = list->getItemIndex(element) >= 0;
            if (!kept->isRead() && shownBefore != shownAfter) data_->addUnreadCount(target, shownAfter ? 1 : -1);
        } else if (holds) {
            if (list->removeByKey(key) && !kept->isRead()) data_->addUnreadCount(target, -1);
        } else if (wanted && (target != NotificationTarget::ALERT_STACK || showAlert) && !list->hasKey(key)) {
            // The alert stack gets here only when an alert is wished, and a key already used by
            // another entry is left alone.
            list->addItem(element);
            // A timespan list may hold an envelope without showing it, and then it must not be
            // counted.
            if (list->getItemIndex(element) >= 0 && !kept->isRead()) data_->addUnreadCount(target, 1);
        }
    }
}

// Places an envelope whose key was found in no list. An unread one that shows up in two lists
// raises two counters by 1, one for each list.
void MessagingMediator::file(const std::shared_ptr<NotificationEnvelope>& envelope,
                             const NotificationEnvelopeProcessor& processor, bool showAlert) {
    const Value element(std::static_pointer_cast<Object>(envelope));
    for (std::string_view target : processor.listTargets()) {
        if (target == NotificationTarget::ALERT_STACK && !showAlert) continue;
        auto list = data_->list(target);
        // An activity of the ticker may stand under the same text; it keeps its place.
        if (!list || list->hasKey(envelope->key())) continue;
        list->addItem(element);
        if (list->getItemIndex(element) >= 0 && !envelope->isRead()) data_->addUnreadCount(target, 1);
    }
}

std::shared_ptr<NotificationEnvelope> MessagingMediator::retrieveNotificationEnvelope(Text key) {
    if (!data_ || key.isNull()) return nullptr;
    // The first hit is enough, because file and merge put the same object into each list.
    for (std::string_view target : NotificationTarget::allTargets)
        if (auto list = data_->list(target))
            if (auto envelope = envelopeIn(*list, key)) return envelope;
    return nullptr;
}

void MessagingMediator::removeNotificationEnvelope(Text key) {
    if (!data_ || key.isNull()) return;
    for (std::string_view target : NotificationTarget::allTargets) {
        auto list = data_->list(target);
        // Holding the envelope here keeps it alive after its removal, when its read flag is still
        // needed.
        auto envelope = list ? envelopeIn(*list, key) : nullptr;
        if (!envelope) continue;
        if (list->removeByKey(key) && !envelope->isRead()) data_->addUnreadCount(target, -1);
    }
}

void MessagingMediator::adjustCounters(const std::shared_ptr<NotificationEnvelope>& envelope, int32_t delta) {
    const Value element(std::static_pointer_cast<Object>(envelope));
    for (std::string_view target : NotificationTarget::allTargets) {
        auto list = data_->list(target);
        // The index search finds only shown entries, so an envelope that a list holds but hides
        // moves no counter.
        if (list && list->getItemIndex(element) >= 0) data_->addUnreadCount(target, delta);
    }
}

void MessagingMediator::markNotificationEnvelopeRead(Text key, bool tellServer) {
    auto envelope = retrieveNotificationEnvelope(key);
    // The flag goes up before the processor's functions are called, so if one of them comes back
    // for the same key it ends at this check and nothing is counted or reported twice.
    if (!envelope || envelope->isRead()) return;
    envelope->setIsRead(true);
    adjustCounters(envelope, -1);
    const auto object = envelope->content().asObject();
    auto found = object ? envelopeProcessors_.find(&object->classInfo()) : envelopeProcessors_.end();
    if (found == envelopeProcessors_.end()) return;
    const std::shared_ptr<NotificationEnvelopeProcessor> processor = found->second;
    // The remote function runs only on request, the local one either way.
    if (tellServer && processor->markRemoteFunction()) processor->markRemoteFunction()(envelope);
    if (processor->markLocalFunction()) processor->markLocalFunction()(envelope);
}

void MessagingMediator::markGenericUserNotificationRead(std::shared_ptr<NotificationEnvelope> envelope) {
    // The generic read rule, the one the processors of generic notices use.
    EnvelopeRules::markGenericNotificationRead(envelope);
}

std::shared_ptr<IAlertCreator> MessagingMediator::getAlertStrategy(std::shared_ptr<NotificationEnvelope> envelope) {
    if (!envelope) return nullptr;
    const auto* processor = processorOf(envelope->content());
    // Null tells the caller that this content has no alert; NotificationMediator::drawNotice then
    // tries its own fallback for message notices.
    if (!processor || !processor->alertProcessor()) return nullptr;
    return processor->alertProcessor()(envelope->content(), facade());
}

std::shared_ptr<ArrayCollection> MessagingMediator::getNotificationEnvelopeForMessageType(
    std::shared_ptr<ClassObject> contentType, bool withoutAlertStack) {
    auto found = std::make_shared<ArrayCollection>();
    if (!contentType || !data_) return found;
    const ClassInfo& type = contentType->describedClass();
    // An envelope filed in several lists is found once per list. One shown in the alert stack and
    // the event list comes back twice, or once when the stack is left out.
    for (std::string_view target : NotificationTarget::allTargets) {
        if (withoutAlertStack && target == NotificationTarget::ALERT_STACK) continue;
        auto list = data_->list(target);
        if (!list) continue;
        for (const Value& entry : list->items()) {
            Value content;
            if (auto envelope = entry.asPtr<NotificationEnvelope>())
                content = envelope->content();
            else if (auto activity = entry.asPtr<ActivityEnvelope>())
                content = activity->content();
            const auto& object = content.asObject();
            // Unlike the processor lookup, this match also takes subclasses of the asked type.
            if (object && object->classInfo().isSubclassOf(type)) found->addItem(entry);
        }
    }
    return found;
}

// --- the initial load and the blacklist

void MessagingMediator::syncMessages() {
    // Each sync is a load of its own: until it ends, envelopes count as loaded ones.
    isInitiallyLoaded_ = false;
    auto profile = std::dynamic_pointer_cast<IMyProfileInfoExtended>(ownProfile());
    if (!profile) {
        // Without an own profile there is nothing to load: the load counts as ended.
        isInitiallyLoaded_ = true;
        return;
    }
    // With a base profile the load starts at once; otherwise it waits for the change event. A
    // profile that cannot raise events would leave that wait without an end, so it loads straight
    // away.
    if (profile->baseProfileInfo()) return startInitialLoad();
    auto source = std::dynamic_pointer_cast<WireEventSource>(profile);
    if (!source) return startInitialLoad();
    profileWait_ =
        source->addEventListener(Text("baseProfileInfoChanged"), weakly(&MessagingMediator::baseProfileArrived));
}

void MessagingMediator::baseProfileArrived() {
    // One event ends the wait; left in place, a later change would start another load.
    profileWait_ = {};
    startInitialLoad();
}

void MessagingMediator::startInitialLoad() {
    // The blacklist is followed before loading begins, so an id added during the load already
    // leads to a prune.
    watchBlacklist();
    // The member keeps the loader alive past this call, and a new sync puts a fresh one in its
    // place.
    loader_ = std::make_shared<GenericNotificationLoader>(weakSelf<MessagingMediator>());
    loader_->load(remote<NotificationService>());
}

void MessagingMediator::watchBlacklist() {
    // Each load comes through here, but one subscription is enough.
    if (blacklistWatch_.active()) return;
    auto user = authUser();
    if (!user) return;
    blacklistWatch_ = user->addEventListener(Text(UserDataEventTypes::BLACKLISTED_PROFILE_IDS_CHANGED),
                                             weakly(&MessagingMediator::blacklistChanged));
    auto profile = ownProfile();
    // Taking the present ids as known first means the call below only attaches to the list.
    // Otherwise each id already there would count as new and set off a prune.
    knownBlacklist_ = idsOf(profile ? profile->blacklistedProfileIds() : nullptr);
    blacklistChanged();
}

void MessagingMediator::blacklistChanged() {
    auto profile = ownProfile();
    auto list = profile ? profile->blacklistedProfileIds() : nullptr;
    if (list != watchedBlacklist_) {
        // A new list: follow its own changes too.
        watchedBlacklist_ = list;
        blacklistListWatch_ =
            list ? collectionEvents(*list).addEventListener(Text(CollectionEvent::COLLECTION_CHANGE),
                                                            weakly(&MessagingMediator::blacklistChanged))
                 : Subscription();
    }
    const std::vector<int32_t> now = idsOf(list);
    // Only additions matter: going from 5 and 7 to 5, 7 and 9 prunes because of the 9, while going
    // from 5 and 7 to 5 alone just updates the known ids.
    const bool added = std::any_of(now.begin(), now.end(), [&](int32_t id) {
        return std::find(knownBlacklist_.begin(), knownBlacklist_.end(), id) == knownBlacklist_.end();
    });
    // Stored before pruning, so a change event raised meanwhile does not take the same ids for new
    // again.
    knownBlacklist_ = now;
    if (added) pruneBlacklisted();
}

void MessagingMediator::pruneBlacklisted() {
    if (!data_) return;
    // Every kept envelope once, gathered first: the rules remove while we go.
    std::vector<std::shared_ptr<NotificationEnvelope>> kept;
    // The held elements are walked rather than the shown ones, so envelopes outside the message
    // list's span are judged too. The search in kept drops repeats, as one envelope may stand in
    // several lists.
    for (std::string_view target : NotificationTarget::allTargets)
        if (auto list = data_->list(target))
            for (const Value& entry : list->heldElements())
                if (auto envelope = entry.as<NotificationEnvelope>();
                    envelope && std::find(kept.begin(), kept.end(), envelope) == kept.end())
                    kept.push_back(envelope);
    for (const auto& envelope : kept) {
        const auto object = envelope->content().asObject();
        auto found = object ? envelopeProcessors_.find(&object->classInfo()) : envelopeProcessors_.end();
        if (found == envelopeProcessors_.end()) continue;
        const std::shared_ptr<NotificationEnvelopeProcessor> processor = found->second;
        if (processor->blacklistChangedFunction()) processor->blacklistChangedFunction()(envelope);
    }
}

}  // namespace kalvo
