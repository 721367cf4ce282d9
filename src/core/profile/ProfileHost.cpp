/*
 * Caches profiles, pets, online states, room descriptions, external ids and sell counts that
 * remote services deliver. Most lookups return the held object, or open a wait under the key, ask
 * the service and throw ItemPendingError for that wait. Requests go out at once or gather in a
 * queue until the next frame. A profile, pet, status or room that arrives resolves the wait, fills
 * an empty slot or is merged into the object already held, so pointers handed out earlier stay
 * current. A wait must be opened before its request is sent, because a failed send ends it
 * immediately.
 */
#include "core/profile/ProfileHost.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "callproxy/CallProxy.h"
#include "core/builder/PathBuilder.h"
#include "core/profile/PetProfileData.h"
#include "core/profile/UserProfileData.h"
#include "core/user/FriendsUtil.h"
#include "core/user/UserData.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/PaymentCountry.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/room/RoomDescriptionNames.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/services/IKalvoService.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "domain/services/ShopService.gen.h"
#include "domain/support/WireEventSource.h"
#include "platform/events/Event.h"
#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/ParseNumber.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/ErrorManagerText.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/proxy/ObjectUtil.h"
#include "texts/Shared.texts.h"
#include "texts/Texts.gen.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.core.profile.ProfileHost");
}
constexpr std::string_view kLoggerName = "com.kalvo.core.profile.ProfileHost";

// A key as the tables use it: a number in its decimal text, anything else as its text.
std::string keyOf(const Value& v) {
    // Both overloads have to give the same text for one id: a Value holding 42 and the integer 42
    // both become "42". Otherwise an id taken from a caller's array would miss the entry stored
    // under a record's profileId().
    if (v.isNumber()) {
        const double d = toNumber(v);
        return numberToString(d);
    }
    return coerceText(v).str();
}

std::string keyOf(int64_t id) {
    return std::to_string(id);
}

// The whole key as a signed number, when it is one.
std::optional<int64_t> numberOf(std::string_view key) {
    return parseInteger<int64_t>(key);
}

// A pet's owner: the profile id before the first "-" of its id; 0 when there is none.
int32_t ownerOf(std::string_view petId) {
    // "1234-5" gives 1234. Without a "-", find() returns npos and the whole id is parsed, so "77"
    // gives 77. Text that is no int32 number, such as "abc-1", gives 0.
    return parseInteger<int32_t>(petId.substr(0, petId.find('-'))).value_or(0);
}

std::string join(const std::vector<std::string>& keys, std::string_view separator = ",") {
    std::string out;
    for (const auto& k : keys) {
        if (!out.empty()) out += separator;
        out += k;
    }
    return out;
}

// Distinct keys, the first occurrence staying.
std::vector<std::string> distinct(const std::vector<std::string>& keys) {
    std::unordered_set<std::string> seen;
    std::vector<std::string> out;
    for (const auto& k : keys)
        if (seen.insert(k).second) out.push_back(k);
    return out;
}

std::string faultTextOf(const Value& answer) {
    auto fault = faultOf(answer);
    // An answer that carries no fault object is logged by its own text instead, so the callers
    // need not check first.
    return fault ? fault->toString().str() : coerceText(answer).str();
}

// "code string" of a fault, as the cache's log lines give it.
std::string faultCodeAndString(const Value& answer) {
    auto fault = faultOf(answer);
    return fault ? fault->faultCode.str() + " " + fault->faultString.str() : faultTextOf(answer);
}

// Takes the items of either list type, and gives an empty list for null or any other value. The
// apply methods rely on this: a reply of the wrong shape counts as one that carried nothing, and
// every id asked for is then treated as missing.
ValueList listItems(const Value& v) {
    if (auto a = v.as<Array>()) return a->items();
    if (auto c = v.as<ArrayCollection>()) return ValueList(c->items());
    return {};
}

bool isMap(const Value& v) {
    // Array and ArrayCollection are objects as well, so they are ruled out by name; otherwise a
    // list reply would be read as a map with member names for ids.
    return v.isObject() && v.asObject() && !v.as<Array>() && !v.as<ArrayCollection>();
}

Text deletedUserName() {
    return texts::toolbar::deletedUserName();
}

bool hasText(const Text& t) {
    return !t.isNull() && !t.empty();
}

// The profile ids of keys, as the profile service takes them.
std::shared_ptr<ArrayCollection> idList(const std::vector<std::string>& keys) {
    auto list = std::make_shared<ArrayCollection>();
    for (const auto& k : keys) {
        // A whole-number key goes out as a number again, so "42" is sent as 42. Any other key is
        // sent as text rather than dropped.
        if (auto n = numberOf(k))
            list->addItem(Value(static_cast<double>(*n)));
        else
            list->addItem(Value(Text(k)));
    }
    return list;
}

std::shared_ptr<ArrayCollection> textList(const std::vector<std::string>& keys) {
    auto list = std::make_shared<ArrayCollection>();
    for (const auto& k : keys) list->addItem(Value(Text(k)));
    return list;
}

std::vector<std::string> keysOf(const std::shared_ptr<Array>& values) {
    std::vector<std::string> keys;
    if (values)
        for (const Value& v : values->items()) keys.push_back(keyOf(v));
    return keys;
}

// The four numbers of a room instance's id ("1-25-0-2": base room 1-25-0, instance 2), found
// anywhere in the id: the leftmost run of four digit groups joined by "-".
std::optional<std::array<std::string_view, 4>> instanceParts(std::string_view id) {
    auto digits = [&](std::size_t at) {
        std::size_t end = at;
        while (end < id.size() && id[end] >= '0' && id[end] <= '9') ++end;
        return end;
    };
    // Each position is tried as a start. "1-25-0-2" matches at 0 and gives 1, 25, 0 and 2.
    // "1-25-0" has no "-" after its third group, fails from every start and gives nullopt, which
    // is how a base room is told from an instance.
    for (std::size_t start = 0; start < id.size(); ++start) {
        std::array<std::string_view, 4> parts;
        std::size_t at = start;
        bool whole = true;
        for (std::size_t i = 0; i < parts.size() && whole; ++i) {
            const std::size_t end = digits(at);
            if (end == at) {
                whole = false;
                break;
            }
            parts[i] = id.substr(at, end - at);
            at = end;
            // The first three groups must be followed by "-". Nothing is checked after the fourth,
            // so "1-25-0-2-7" still yields 1, 25, 0 and 2.
            if (i + 1 < parts.size()) {
                if (at >= id.size() || id[at] != '-') whole = false;
                ++at;
            }
        }
        if (whole) return parts;
    }
    return std::nullopt;
}

// A lookup's wait, or the error of a request that could not even be sent (its entry is gone).
template <class V>
[[noreturn]] void throwWait(const PendingTable<V>& table, const std::string& key, const ItemPendingError& error) {
    // Called last in a lookup, after its request was sent or queued. If send() failed, the fault
    // handler has already run and ended the wait, so the caller gets a plain Error instead of a
    // wait that nobody will end. The pending error is passed in as a copy because the table entry
    // may be gone by now.
    if (table.isPending(key)) throw error;
    throw Error(Text("the request for " + key + " could not be sent"));
}

std::string replaceFirst(std::string text, std::string_view what, std::string_view with) {
    const auto at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

}  // namespace

ProfileHost::ProfileHost(Token, const std::shared_ptr<IRPCManager>& rpc, std::shared_ptr<Stage> stage)
    : stage_(std::move(stage)) {
    // Without an rpc manager both services stay null and construction still succeeds. The first
    // request then fails in profileStub() or roomStub(), and send() turns that into a fault.
    if (rpc) {
        profileService_ = rpc->getRemoteService(Text("ProfileService"));
        roomManagementService_ = rpc->getRemoteService(Text("RoomManagementService"));
    }
}

ProfileHost::~ProfileHost() = default;

// Work that needs weak pointers to the host, such as the poll timer, cannot run in the
// constructor, where no shared_ptr owns the object yet. So the host is made first, then claimed
// under both types and handed to the runtime to own, and only then is polling started. The
// property lists prepared here decide which fields a later merge copies into a held object.
std::shared_ptr<ProfileHost> ProfileHost::create(std::shared_ptr<IRPCManager> rpc, std::shared_ptr<Stage> stage) {
    auto made = std::make_shared<ProfileHost>(Token{}, rpc, std::move(stage));
    runtime().claim<ProfileHost>(made.get(), "trying to recreate ProfileHost");
    // The domain layer's own profile reaches the cache through its interface.
    runtime().claim<IProfileHost>(made.get(), "trying to recreate ProfileHost");
    runtime().own(made);
    made->startPolling();
    made->baseProfileInfoProperties_ = RecordMerge::allOf(BaseProfileInfo::classInfoStatic());
    // The full profile's own fields and what it shares with every profile (its client-only
    // slots, such as the loaded avatar description, stay as they are).
    made->profileInfoProperties_ = RecordMerge::allOf(ExternalProfileInfo::classInfoStatic(), {}, false);
    made->onlineStatusProperties_ = RecordMerge::allOf(OnlineStatus::classInfoStatic());
    // "owner" is left out because it is worked out here from the pet's id when a wait is resolved.
    // A merge that copied it would replace that value with whatever the incoming record carries.
    made->basePetProfileProperties_ = RecordMerge::allOf(BasePetProfile::classInfoStatic(), {"owner"});
    made->petProfileProperties_ = RecordMerge::allOf(PetProfile::classInfoStatic());
    made->roomDescriptionProperties_ = RecordMerge::allOf(BaseRoomDescription::classInfoStatic());
    return made;
}

std::shared_ptr<ProfileHost> ProfileHost::getInstance() {
    // The runtime registry gives a raw pointer. shared_from_this() turns it into a shared one that
    // joins the existing ownership; a new shared_ptr built from the raw pointer would delete the
    // host a second time.
    ProfileHost* p = runtime().instance<ProfileHost>();
    if (!p) throw Error(Text("ProfileHost has not been properly initialized"));
    return std::static_pointer_cast<ProfileHost>(p->shared_from_this());
}

void ProfileHost::notifyPoll() {
    dispatchEvent(std::make_shared<Event>(Text(POLL_NOTIFICATION)));
}

void ProfileHost::startPolling() {
    EventLoop& loop = EventLoop::current();
    pollTimer_ = loop.setInterval(pollingInterval, weakly(&ProfileHost::notifyPoll));
}

std::shared_ptr<IUserData> ProfileHost::authUser() {
    // The user is kept by a weak pointer, so this cache does not prolong its life. Once it has
    // expired, or before it was first fetched, it is asked for again through the user context. The
    // result is null while that context is not available.
    if (auto kept = authUser_.lock()) return kept;
    auto proxy = Contexts::available(USER_CONTEXT);
    if (!proxy) return nullptr;
    auto user = IUserHost::Stub(proxy).authUser();
    authUser_ = user;
    return user;
}

int32_t ProfileHost::ownProfileId() {
    auto user = authUser();
    // 0 stands for "no user yet". Callers that compare ids with it check for 0 first, so that
    // profile id 0 is not taken for the own one.
    return user ? user->profileId() : 0;
}

std::shared_ptr<IMyProfileInfo> ProfileHost::ownProfile() {
    auto user = authUser();
    // Null both without a user and while the user has no profile data yet, so a single null check
    // covers both cases for the callers.
    return user && user->hasProfileData() ? user->profile() : nullptr;
}

std::shared_ptr<ProfileService> ProfileHost::profileStub() const {
    // Called inside the lambdas given to send(), so a missing or wrongly typed service ends as a
    // fault on the waiting ids and not as an exception in the caller. A call outside send() would
    // leave an opened wait hanging.
    auto stub = std::dynamic_pointer_cast<ProfileService>(profileService_);
    if (!stub) throw Error(Text("ProfileHost has no ProfileService"));
    return stub;
}

std::shared_ptr<RoomManagementService> ProfileHost::roomStub() const {
    // Works under the same condition as profileStub(): the throw is meant to be caught by send().
    auto stub = std::dynamic_pointer_cast<RoomManagementService>(roomManagementService_);
    if (!stub) throw Error(Text("ProfileHost has no RoomManagementService"));
    return stub;
}

std::shared_ptr<IResponder> ProfileHost::responder(std::function<void(ProfileHost&, const Value&)> onResult,
                                                   std::function<void(ProfileHost&, const Value&)> onFault) {
    // Both callbacks hold the host weakly, so a request still under way does not keep it alive.
    // They get the host as an argument for that reason; a lambda passed in here should use that
    // argument and not capture this.
    auto weak = weakSelf<ProfileHost>();
    return makeResponder(platform::weakly(weak, [onResult = std::move(onResult)](
                                                    ProfileHost* self, const Value& v) { onResult(*self, v); }),
                         platform::weakly(weak, [onFault = std::move(onFault)](ProfileHost* self, const Value& v) {
                             onFault(*self, v);
                         }));
}

// The fault handler runs before send() returns when the call throws. A lookup must therefore have
// opened its wait beforehand, and must not use pointers or iterators into its table afterwards,
// since the handler may have changed the table.
void ProfileHost::send(const std::shared_ptr<IResponder>& answer, const std::function<void()>& call) {
    try {
        call();
    } catch (...) {
        // A request that cannot go out ends its waits as a failed one does.
        const Text message = platform::errorMessage(std::current_exception());
        logger().error("a request could not be sent: {0}", {Value(message)});
        answer->fault(pending::faultEvent(Text("Client.Error.MessageSend"), message));
    }
}

// Does nothing when the world bus is not available. The arguments are taken by value so that the
// list stays alive for the whole call, as Args is built from a bare pointer and a count.
void ProfileHost::callWorldBus(std::string_view name, ValueList arguments) {
    auto bus = Contexts::available(WORLD_BUS_CONTEXT);
    if (!bus) return;
    try {
        bus->call(name, Args(arguments.data(), arguments.size()));
    } catch (...) {
        // A listener's failure must not stop the cache from taking in the rest of an answer.
        logger().error("{0} on the world bus failed: {1}",
                       {Value(Text(std::string(name))), Value(platform::errorMessage(std::current_exception()))});
    }
}

Text ProfileHost::getUserDir(int32_t profileId) {
    return PathBuilder::buildUserDir(profileId) + "/";
}

void ProfileHost::setRoomUserProfileIds(std::shared_ptr<ArrayCollection> ids) {
    // Compares the pointers and not the contents: setting the same collection again raises no
    // event, even if its items were changed in between, while an equal but separate collection
    // does raise one.
    if (ids == roomUserProfileIds_) return;
    roomUserProfileIds_ = std::move(ids);
    dispatchEvent(std::make_shared<Event>(Text(ROOM_USER_PROFILE_IDS_CHANGED)));
}

// --- frame batching

void ProfileHost::armFlush(FrameQueue& queue, Flush flush) {
    // At most one frame listener exists per queue, so a second call before the flush changes
    // nothing. Without a stage there are no frames to listen to, and no listener is added.
    if (queue.frame.active() || !stage_) return;
    queue.frame = stage_->addEventListener(Text(Event::ENTER_FRAME), weakly(flush));
}

void ProfileHost::enqueue(FrameQueue& queue, const std::string& key, Flush flush) {
    // Only the first key of a batch arms the flush; the later ones join the batch that is already
    // scheduled. Duplicates are accepted here and removed in drain().
    if (queue.keys.empty()) armFlush(queue, flush);
    queue.keys.push_back(key);
}

std::vector<std::string> ProfileHost::drain(FrameQueue& queue) {
    // Dropping the listener handle lets the next key arm a new flush, since armFlush() returns
    // early while it is active. The keys are moved out and the queue is emptied before the request
    // is made, so ids asked for during the send start a fresh batch.
    queue.frame = {};
    std::vector<std::string> keys = distinct(queue.keys);
    queue.keys.clear();
    return keys;
}

void ProfileHost::delayedProfileCacheRequest() {
    const auto keys = drain(baseProfileQueue_);
    // The list can be empty here: invalidateBaseProfileInfos() arms the flush before it filters
    // its ids, and the filter may remove them all. The check keeps an empty request from going
    // out; the pet queue works the same way.
    if (!keys.empty()) requestBaseProfiles(keys);
}

void ProfileHost::delayedPetProfileCacheRequest() {
    const auto keys = drain(basePetProfileQueue_);
    if (!keys.empty()) requestBasePetProfiles(keys);
}

void ProfileHost::delayedOnlineStatusCacheRequest() {
    // Needs no check for an empty list. This queue is armed only when at least one key follows,
    // because invalidateOnlineStates() queues each id it is given without filtering.
    requestOnlineStates(drain(onlineStatusQueue_));
}

void ProfileHost::delayedRoomCacheRequest() {
    requestRoomDescriptions(drain(baseRoomDescriptionQueue_));
}

// --- compact profiles

bool ProfileHost::hasBaseProfileInfo(int32_t profileId) {
    return baseProfileCache_.holds(keyOf(profileId));
}

// A held record is returned at once even with refresh set; the newer data is merged into that same
// object when the answer arrives. Without a held record the method does not return: it throws the
// wait, either the one already open or a new one. A second lookup for a waiting id thus sends no
// second request.
std::shared_ptr<IBaseProfileInfo> ProfileHost::getBaseProfileInfo(int32_t profileId, bool batched, bool refresh) {
    const std::string key = keyOf(profileId);
    if (const auto* e = baseProfileCache_.find(key)) {
        if (e->pending) throw *e->pending;
        // Copied before the refresh, because that may send at once and, on failure, change the
        // table e points into.
        auto held = e->held;
        if (refresh) invalidateBaseProfileInfos(makeArray({Value(profileId)}), batched);
        return held;
    }
    const ItemPendingError error = baseProfileCache_.startWait(key, Text("baseprofile " + key + " pending"));
    // 1 and below are no users the server knows.
    if (profileId > 1) {
        if (batched)
            enqueue(baseProfileQueue_, key, &ProfileHost::delayedProfileCacheRequest);
        else
            requestBaseProfiles({key});
    }
    throwWait(baseProfileCache_, key, error);
}

void ProfileHost::requestBaseProfiles(const std::vector<std::string>& ids) {
    // The ids travel with both callbacks, since an answer carries only the records the server
    // found and a fault carries none. They are what allows the missing ids to be worked out.
    auto sent = responder([ids](ProfileHost& self, const Value& v) { self.applyBaseProfiles(ids, v); },
                          [ids](ProfileHost& self, const Value& v) { self.failBaseProfiles(ids, v); });
    send(sent, [&] { profileStub()->getBaseProfileInfos(sent, idList(ids)); });
}

void ProfileHost::applyBaseProfiles(const std::vector<std::string>& asked, const Value& answer) {
    // An id counts as carried before its record is applied. If applying throws, the error is
    // logged, the remaining records are still taken in, and the id is not reported as missing from
    // the reply as well.
    std::unordered_set<std::string> carried;
    for (const Value& item : listItems(resultOf(answer))) {
        auto record = std::dynamic_pointer_cast<IBaseProfileInfo>(item.asObject());
        if (!record) continue;
        carried.insert(keyOf(record->profileId()));
        try {
            updateBaseProfileInfo(record, true);
        } catch (...) {
            logger().error("applying the compact profile {0} failed: {1}",
                           {Value(static_cast<double>(record->profileId())),
                            Value(platform::errorMessage(std::current_exception()))});
        }
    }
    // Sent once per answer, after its records are in the cache, so a listener that looks a profile
    // up finds the new state and is not called for each record.
    callWorldBus("baseProfileUpdated", {});
    std::vector<std::string> missing;
    for (const auto& key : distinct(asked))
        if (!carried.count(key)) missing.push_back(key);
    // Asked for 5, 7, 7 and 9 with only 5 and 9 in the reply, 7 is missing and fails once. Without
    // this step its callers would wait for a record that no answer will bring.
    const Value fault = pending::faultEvent(Text(BASE_PROFILE_NOT_LOADED), Text(BASE_PROFILE_NOT_LOADED));
    for (const auto& key : missing) baseProfileCache_.fail(key, fault);
    if (!missing.empty())
        logger().warn("Result of ProfileService.getBaseProfileInfos() for ProfileId " + std::to_string(ownProfileId()) +
                      " is missing IDs: " + join(missing));
}

void ProfileHost::failBaseProfiles(const std::vector<std::string>& asked, const Value& fault) {
    logger().error("Fault at ProfileService.getBaseProfileInfos(): ProfileId: " + std::to_string(ownProfileId()) +
                   " Error: " + faultCodeAndString(fault) + " IDs: " + join(asked));
    // Waiting callers get the same fault as for an id missing from a reply, so they need to handle
    // just one code. The service's own code and text go to the log line only.
    const Value notLoaded = pending::faultEvent(Text(BASE_PROFILE_NOT_LOADED), Text(BASE_PROFILE_NOT_LOADED));
    for (const auto& key : distinct(asked)) baseProfileCache_.fail(key, notLoaded);
}

// The one place where a compact profile enters the cache. It first normalises the record, then
// brings the full profile into line, and finally merges, resolves or holds. With keepBlocking, a
// held "blocking me" flag survives an incoming record that does not have it.
void ProfileHost::updateBaseProfileInfo(std::shared_ptr<IBaseProfileInfo> record, bool keepBlocking) {
    if (!record) return;
    const uint32_t id = record->profileId();
    const std::string key = keyOf(id);
    // A record without a name is taken as a deleted user. This has to come before the block below,
    // which gives such a record its substitute name and resets its picture version.
    if (!hasText(record->name())) record->setIsDeleted(true);
    if (record->isDeleted() || record->isBlockingMe()) {
        if (record->isDeleted()) record->setName(deletedUserName());
        record->setPictureVersion(0);
        // The two update methods call each other, and setting the flags before the call is what
        // ends the recursion. Say a deleted record comes in while held base B and full F are not
        // deleted. F is marked and updated; that finds B different, marks it and updates it; B and
        // F now agree, so the chain stops and the incoming record is merged into B.
        auto full = externalProfileCache_.heldOf(key);
        if (full && (full->isDeleted() != record->isDeleted() || full->isBlockingMe() != record->isBlockingMe())) {
            full->setIsDeleted(record->isDeleted());
            full->setIsBlockingMe(record->isBlockingMe());
            updateExternalProfileInfo(full);
        }
    }
    if (auto held = baseProfileCache_.heldOf(key)) {
        if (held != record) {
            // Only a true flag is protected, and only against being cleared: held true and
            // incoming false leaves the field out of the copy. In the other combinations the field
            // is copied like the rest.
            const bool keepBlock = keepBlocking && held->isBlockingMe() && !record->isBlockingMe();
            const int32_t levelBefore = held->level();
            baseProfileInfoProperties_.copy(dynamic_cast<const Object&>(*record), dynamic_cast<Object&>(*held),
                                            keepBlock ? "isBlockingMe" : "");
            // Raised only for a record already held, and after the merge, so a listener reads the
            // new level. A record that is stored for the first time has no earlier level to
            // compare with and raises nothing.
            if (held->level() != levelBefore)
                if (auto* events = dynamic_cast<WireEventSource*>(held.get()))
                    events->dispatchEvent(std::make_shared<Event>(Text(HAS_LEVEL_CHANGED)));
        }
    } else if (baseProfileCache_.isPending(key)) {
        baseProfileCache_.resolve(key, record, pending::resultEvent(Value(std::dynamic_pointer_cast<Object>(record))));
    } else {
        baseProfileCache_.hold(key, record);
    }
    // The friend list keeps its own entry for the user, which the merge does not reach, so the
    // level is passed on separately. This happens on each path, including first-time storing.
    if (auto friendEntry = FriendsUtil::getKalvoOrSocialNetworkFriend(id)) friendEntry->setLevel(record->level());
}

void ProfileHost::invalidateBaseProfileInfos(std::shared_ptr<Array> profileIds, bool batched) {
    if (!profileIds) return;
    // Unbatched, the ids are sent as given, held or not, and the caller's array is left unchanged.
    // The filtering below applies to the batched path only.
    if (!batched) {
        requestBaseProfiles(keysOf(profileIds));
        return;
    }
    // Has to look at the queue before any key is added, since a non-empty queue means that its
    // flush was armed by an earlier call.
    if (baseProfileQueue_.keys.empty() && profileIds->length() > 0)
        armFlush(baseProfileQueue_, &ProfileHost::delayedProfileCacheRequest);
    // Only held records are asked for again; the caller's list keeps just those.
    std::erase_if(profileIds->items(), [this](const Value& v) { return !baseProfileCache_.holds(keyOf(v)); });
    for (const Value& v : profileIds->items()) baseProfileQueue_.keys.push_back(keyOf(v));
}

// --- full profiles

bool ProfileHost::hasExternalProfileInfo(int32_t profileId) {
    return externalProfileCache_.holds(keyOf(profileId));
}

// The batched argument is ignored: full profiles are asked for one by one, each with its own
// request. Refreshing follows the compact profile's rule, returning the held object and merging
// the answer into it later.
std::shared_ptr<IExternalProfileInfo> ProfileHost::getExternalProfileInfo(int32_t profileId, bool, bool refresh) {
    const std::string key = keyOf(profileId);
    if (const auto* e = externalProfileCache_.find(key)) {
        if (e->pending) throw *e->pending;
        auto held = e->held;
        if (refresh) requestProfileInfo(profileId);
        return held;
    }
    const ItemPendingError error = externalProfileCache_.startWait(key, Text("externalprofile " + key + " pending"));
    requestProfileInfo(profileId);
    throwWait(externalProfileCache_, key, error);
}

void ProfileHost::requestProfileInfo(int32_t profileId) {
    auto sent = responder(
        [profileId](ProfileHost& self, const Value& v) {
            // A reply without a usable profile is turned into a fault here. Otherwise the wait
            // would stay open, because updateExternalProfileInfo() simply returns on null.
            auto record = std::dynamic_pointer_cast<IExternalProfileInfo>(resultOf(v).asObject());
            if (record)
                self.updateExternalProfileInfo(record);
            else
                self.failProfileInfo(profileId,
                                     pending::faultEvent(Text("ProfileInfoFault"), Text("no profile in the reply")));
        },
        [profileId](ProfileHost& self, const Value& v) { self.failProfileInfo(profileId, v); });
    send(sent, [&] { profileStub()->getProfileInfo(sent, profileId); });
}

void ProfileHost::failProfileInfo(int32_t profileId, const Value& fault) {
    const std::string key = keyOf(profileId);
    // Access denied is treated as a sign that the user is gone: a held compact profile is marked
    // deleted and no debug text is shown. The wait still fails with the service's fault in both
    // cases, after the flag is set, so its responders already see the mark.
    const bool denied = faultCodeOf(fault) == "IllegalState.AccessDenied";
    if (denied)
        if (auto base = baseProfileCache_.heldOf(key)) base->setIsDeleted(true);
    externalProfileCache_.fail(key, fault);
    if (!denied) showDebugText("ProfileInfoFault" + faultTextOf(fault));
}

void ProfileHost::showDebugText(const std::string& text) {
    // Runs inside fault handlers, where an exception from the display would travel back into the
    // code that delivers the answer. It is logged instead.
    try {
        ErrorManagerText::show(ErrorLevel::DEBUG, text, kLoggerName);
    } catch (...) {
        logger().error("{0} could not be shown: {1}",
                       {Value(Text(text)), Value(platform::errorMessage(std::current_exception()))});
    }
}

void ProfileHost::updateExternalProfileInfo(std::shared_ptr<IExternalProfileInfo> record) {
    if (!record) return;
    const uint32_t id = record->profileId();
    const std::string key = keyOf(id);
    // An existing friendship takes precedence over an open offer, so the offers are only searched
    // for someone who is not a friend yet. Without an own profile, or without a list of offers,
    // the status stays NONE. It is set on each pass, also when the record is the held object
    // itself.
    std::shared_ptr<FriendshipStatus> status = FriendshipStatus::NONE;
    if (FriendsUtil::isKalvoFriend(id)) {
        status = FriendshipStatus::FRIENDS;
    } else if (auto own = ownProfile(); own && own->friendshipOfferProfileIds()) {
        for (const Value& v : own->friendshipOfferProfileIds()->items())
            if (keyOf(v) == key) status = FriendshipStatus::APPLIED_BY_OTHER;
    }
    record->setFriendshipStatus(status);
    if (record->isDeleted() || record->isBlockingMe()) {
        if (record->isDeleted()) record->setName(deletedUserName());
        auto base = baseProfileCache_.heldOf(key);
        // The counterpart of the step in updateBaseProfileInfo(). The flags are compared first and
        // set before the call; dropping either would let the two methods call each other without
        // end. It runs only for a deleted or blocking profile, so a plain one does not clear the
        // compact record's flags.
        if (base && (base->isDeleted() != record->isDeleted() || base->isBlockingMe() != record->isBlockingMe())) {
            base->setIsDeleted(record->isDeleted());
            base->setIsBlockingMe(record->isBlockingMe());
            updateBaseProfileInfo(base, true);
        }
    }
    if (auto held = externalProfileCache_.heldOf(key)) {
        if (held != record)
            profileInfoProperties_.copy(dynamic_cast<const Object&>(*record), dynamic_cast<Object&>(*held));
    } else if (externalProfileCache_.isPending(key)) {
        externalProfileCache_.resolve(key, record,
                                      pending::resultEvent(Value(std::dynamic_pointer_cast<Object>(record))));
    } else {
        externalProfileCache_.hold(key, record);
    }
}

// --- online states

bool ProfileHost::hasOnlineStatus(int32_t profileId) {
    return onlineStatusCache_.holds(keyOf(profileId));
}

std::shared_ptr<IOnlineStatus> ProfileHost::getOnlineStatus(int32_t profileId, bool batched, bool refresh) {
    const std::string key = keyOf(profileId);
    if (const auto* e = onlineStatusCache_.find(key)) {
        if (e->pending) throw *e->pending;
        auto held = e->held;
        if (refresh) invalidateOnlineStates(makeArray({Value(profileId)}), batched);
        return held;
    }
    const ItemPendingError error = onlineStatusCache_.startWait(key, Text("onlineStatus " + key + " pending"));
    if (batched)
        enqueue(onlineStatusQueue_, key, &ProfileHost::delayedOnlineStatusCacheRequest);
    else
        requestOnlineStates({key});
    throwWait(onlineStatusCache_, key, error);
}

void ProfileHost::requestOnlineStates(const std::vector<std::string>& ids) {
    auto sent = responder([ids](ProfileHost& self, const Value& v) { self.applyOnlineStates(ids, v); },
                          [ids](ProfileHost& self, const Value& v) { self.failOnlineStates(ids, v); });
    send(sent, [&] { profileStub()->getOnlineStates(sent, idList(ids)); });
}

void ProfileHost::applyOnlineStates(const std::vector<std::string>& asked, const Value& answer) {
    const Value map = resultOf(answer);
    auto ids = makeArray();
    std::unordered_set<std::string> carried;
    if (isMap(map)) {
        // The reply maps profile ids to room ids. With "42" mapped to "1-25-0-2" and "43" mapped
        // to null, both get a status, but the isrn of 43 stays null, which applyFriendOnline()
        // reads as offline. Names that are no number, or that do not fit an unsigned 32-bit id,
        // are logged and skipped.
        for (const auto& [name, room] : map.asObject()->members().entries()) {
            const auto id = numberOf(name.view());
            if (!id || *id < 0 || *id > UINT32_MAX) {
                logger().warn("online state of a key that is no profile id: {0}", {Value(name)});
                continue;
            }
            auto status = std::make_shared<OnlineStatus>();
            status->setProfileId(static_cast<uint32_t>(*id));
            status->setIsrn(room.isText() ? room.asText() : Text());
            carried.insert(name.str());
            ids->push(Value(static_cast<double>(*id)));
            try {
                // Silent, because the bus gets one call with all ids after the loop; otherwise a
                // reply with fifty held statuses would cause fifty calls.
                updateOnlineStatus(status, true);
            } catch (...) {
                logger().error("applying the online state of {0} failed: {1}",
                               {Value(name), Value(platform::errorMessage(std::current_exception()))});
            }
        }
    }
    callWorldBus("onlineStatusUpdated", {Value(std::static_pointer_cast<Object>(ids))});
    // Waits the answer leaves out end here; the next lookup asks again.
    const Value fault = pending::faultEvent(Text(ONLINE_STATUS_NOT_LOADED), Text(ONLINE_STATUS_NOT_LOADED));
    for (const auto& key : distinct(asked))
        if (!carried.count(key) && onlineStatusCache_.isPending(key)) onlineStatusCache_.fail(key, fault);
}

void ProfileHost::failOnlineStates(const std::vector<std::string>& asked, const Value& fault) {
    logger().debug("onOnlineStatusFault" + faultTextOf(fault));
    // Only ids still waiting get the fault. A status that was merely being refreshed remains held
    // with its last known value.
    for (const auto& key : distinct(asked))
        if (onlineStatusCache_.isPending(key)) onlineStatusCache_.fail(key, fault);
}

void ProfileHost::applyFriendOnline(uint32_t profileId, const Text& isrn) {
    // The online flag depends on whether the isrn is null, not on whether it has text: an empty
    // but non-null isrn still counts as online.
    if (auto friendEntry = FriendsUtil::getKalvoOrSocialNetworkFriend(profileId))
        friendEntry->setIsOnline(!isrn.isNull());
}

void ProfileHost::updateOnlineStatus(std::shared_ptr<IOnlineStatus> status, bool silent) {
    if (!status) return;
    const uint32_t id = status->profileId();
    const std::string key = keyOf(id);
    // An already held object keeps its identity and only takes over the fields. The bus call with
    // the single id belongs to this branch; a status stored for the first time is announced
    // through its resolved wait, if there was one.
    if (auto held = onlineStatusCache_.heldOf(key)) {
        applyFriendOnline(id, status->isrn());
        if (held != status)
            onlineStatusProperties_.copy(dynamic_cast<const Object&>(*status), dynamic_cast<Object&>(*held));
        if (!silent)
            callWorldBus("onlineStatusUpdated",
                         {Value(std::static_pointer_cast<Object>(makeArray({Value(static_cast<double>(id))})))});
        return;
    }
    if (onlineStatusCache_.isPending(key))
        onlineStatusCache_.resolve(key, status, pending::resultEvent(Value(std::dynamic_pointer_cast<Object>(status))));
    else
        onlineStatusCache_.hold(key, status);
    applyFriendOnline(id, status->isrn());
}

void ProfileHost::invalidateOnlineStates(std::shared_ptr<Array> profileIds, bool batched) {
    if (!profileIds) return;
    if (!batched) {
        requestOnlineStates(keysOf(profileIds));
        return;
    }
    // Unlike the profile and pet versions, nothing is filtered out here: ids without a held status
    // are requested too, and the caller's array stays as it is.
    if (onlineStatusQueue_.keys.empty() && profileIds->length() > 0)
        armFlush(onlineStatusQueue_, &ProfileHost::delayedOnlineStatusCacheRequest);
    for (const Value& v : profileIds->items()) onlineStatusQueue_.keys.push_back(keyOf(v));
}

// --- bundles

std::shared_ptr<UserProfileData> ProfileHost::getUserProfileData(int32_t profileId,
                                                                 std::shared_ptr<IContextFacade> askingContext) {
    const int32_t own = ownProfileId();
    // The own profile window is recognised by its context name, which is the constant followed by
    // the own id. Requiring a non-zero id keeps a name ending in "0" from matching before a user
    // is signed on.
    const bool fromOwnWindow =
        askingContext && own != 0 &&
        askingContext->getContext().str() == std::string(OWN_PROFILE_WINDOW_CONTEXT) + std::to_string(own);
    if (fromOwnWindow) {
        // The writable bundle is kept apart from userProfileCache_ and is built once. Other
        // callers asking for the same id get the shared bundle, so the write access does not
        // spread beyond the window.
        if (myCachedChangableProfile_) return myCachedChangableProfile_;
        // The own profile window edits the writable own profile, reached through the write key.
        auto userData = std::dynamic_pointer_cast<UserData>(authUser());
        if (!userData) throw Error(Text("the own profile window needs the signed-on user"));
        auto writable = userData->getRestrictedNamespace(UserDataAccess{})->profile();
        auto changeable = std::make_shared<UserProfileData>(profileId);
        UserProfileData::kalvo_internal::setMyProfileInfo(*changeable,
                                                          std::dynamic_pointer_cast<IProfileInfo>(writable));
        myCachedChangableProfile_ = changeable;
        // Calls itself without a context, which takes the shared path below and yields the
        // ordinary bundle of the same user. Position changes arrive on that bundle and are copied
        // to the writable one by updateMyScreenPosition().
        myProtectedProfileData_ = getUserProfileData(profileId);
        myPositionFollow_ =
            myProtectedProfileData_->addEventListener(Text(IAvatarPositionDispatcher::AVATAR_SCREEN_POSITION_CHANGED),
                                                      weakly(&ProfileHost::updateMyScreenPosition));
        // The listener only hears of later changes, so the current position is copied over once by
        // hand.
        updateMyScreenPosition();
        return changeable;
    }
    const std::string key = keyOf(profileId);
    // One bundle exists per id, so all callers share the same object and its listeners. For the
    // signed-on user, the own profile is put in when the bundle is first made, provided it is
    // available by then.
    if (auto it = userProfileCache_.find(key); it != userProfileCache_.end()) return it->second;
    auto bundle = std::make_shared<UserProfileData>(profileId);
    if (profileId == own && own != 0)
        if (auto view = ownProfile())
            UserProfileData::kalvo_internal::setMyProfileInfo(*bundle, std::dynamic_pointer_cast<IProfileInfo>(view));
    userProfileCache_.emplace(key, bundle);
    return bundle;
}

std::shared_ptr<PetProfileData> ProfileHost::getPetProfileData(Text petId) {
    const std::string key = petId.str();
    if (auto it = petProfileDataCache_.find(key); it != petProfileDataCache_.end()) return it->second;
    auto bundle = std::make_shared<PetProfileData>(petId);
    petProfileDataCache_.emplace(key, bundle);
    return bundle;
}

void ProfileHost::updateMyScreenPosition() {
    // Both bundles are needed, the ordinary one as source and the writable one as target; the call
    // does nothing while either is absent.
    if (myCachedChangableProfile_ && myProtectedProfileData_)
        myCachedChangableProfile_->setAvatarScreenPosition(myProtectedProfileData_->avatarScreenPosition());
}

// --- pets

bool ProfileHost::hasBasePetProfile(Text petId) {
    return basePetProfileCache_.holds(petId.str());
}

std::shared_ptr<BasePetProfile> ProfileHost::getBasePetProfile(Text petId, bool batched, bool refresh) {
    const std::string key = petId.str();
    if (const auto* e = basePetProfileCache_.find(key)) {
        if (e->pending) throw *e->pending;
        auto held = e->held;
        if (refresh) invalidateBasePetProfiles(makeArray({Value(petId)}), batched);
        return held;
    }
    const ItemPendingError error = basePetProfileCache_.startWait(key, Text("petBaseprofile " + key + " pending"));
    // For the ids "-1" and "0" a wait is opened and thrown, but no request is sent.
    if (key != "-1" && key != "0") {
        if (batched)
            enqueue(basePetProfileQueue_, key, &ProfileHost::delayedPetProfileCacheRequest);
        else
            requestBasePetProfiles({key});
    }
    throwWait(basePetProfileCache_, key, error);
}

void ProfileHost::requestBasePetProfiles(const std::vector<std::string>& ids) {
    auto sent = responder([ids](ProfileHost& self, const Value& v) { self.applyBasePetProfiles(ids, v); },
                          [ids](ProfileHost& self, const Value& v) { self.failBasePetProfiles(ids, v); });
    send(sent, [&] { profileStub()->getBasePetProfiles(sent, textList(ids)); });
}

void ProfileHost::applyBasePetProfiles(const std::vector<std::string>& asked, const Value& answer) {
    std::unordered_set<std::string> carried;
    for (const Value& item : listItems(resultOf(answer))) {
        auto record = item.as<BasePetProfile>();
        if (!record) continue;
        // As with user profiles, the id is noted before the update, so a record that could not be
        // applied is logged once and not listed as missing too.
        carried.insert(record->profileId().str());
        try {
            updateBasePetProfile(record);
        } catch (...) {
            logger().error("applying the compact pet profile {0} failed: {1}",
                           {Value(record->profileId()), Value(platform::errorMessage(std::current_exception()))});
        }
    }
    std::vector<std::string> missing;
    for (const auto& key : distinct(asked))
        if (!carried.count(key)) missing.push_back(key);
    const Value fault = pending::faultEvent(Text(BASE_PET_PROFILE_NOT_LOADED), Text(BASE_PET_PROFILE_NOT_LOADED));
    for (const auto& key : missing) basePetProfileCache_.fail(key, fault);
    if (!missing.empty())
        logger().error("Result of ProfileService.getBasePetProfiles() for ProfileId " + std::to_string(ownProfileId()) +
                       " is missing IDs: " + join(missing));
}

void ProfileHost::failBasePetProfiles(const std::vector<std::string>& asked, const Value& fault) {
    const Value notLoaded = pending::faultEvent(Text(BASE_PET_PROFILE_NOT_LOADED), Text(BASE_PET_PROFILE_NOT_LOADED));
    for (const auto& key : distinct(asked)) basePetProfileCache_.fail(key, notLoaded);
    logger().error("Fault at ProfileService.getBasePetProfileInfos(): ProfileId: " + std::to_string(ownProfileId()) +
                   " Error: " + faultCodeAndString(fault) + " IDs: " + join(asked));
}

void ProfileHost::updateBasePetProfile(std::shared_ptr<BasePetProfile> record) {
    if (!record) return;
    const std::string key = record->profileId().str();
    // A pet without a name gets the same substitute text as a deleted user, on refreshes as well,
    // since this precedes the merge.
    if (!hasText(record->name())) record->setName(deletedUserName());
    if (auto held = basePetProfileCache_.heldOf(key)) {
        if (held != record) basePetProfileProperties_.copy(*record, *held);
    } else if (basePetProfileCache_.isPending(key)) {
        // The owner has to be set before the wait is resolved, because resolving hands the record
        // to the waiting responders. For a pet with the id "1234-5" they then read 1234.
        record->setOwner(ownerOf(key));
        basePetProfileCache_.resolve(key, record, pending::resultEvent(Value(record)));
    } else {
        basePetProfileCache_.hold(key, record);
    }
}

void ProfileHost::invalidateBasePetProfiles(std::shared_ptr<Array> petIds, bool batched) {
    if (!petIds) return;
    if (!batched) {
        requestBasePetProfiles(keysOf(petIds));
        return;
    }
    // Arming comes before the filter, so the flush may find an empty queue;
    // delayedPetProfileCacheRequest() allows for that. The filter also shortens the caller's own
    // array to the pets that are held.
    if (basePetProfileQueue_.keys.empty() && petIds->length() > 0)
        armFlush(basePetProfileQueue_, &ProfileHost::delayedPetProfileCacheRequest);
    std::erase_if(petIds->items(), [this](const Value& v) { return !basePetProfileCache_.holds(keyOf(v)); });
    for (const Value& v : petIds->items()) basePetProfileQueue_.keys.push_back(keyOf(v));
}

bool ProfileHost::hasPetProfile(Text petId) {
    return petProfileCache_.holds(petId.str());
}

// Both flags are ignored: a held full pet profile is returned as it is, and a request goes out
// only when there is no entry. Newer data comes in through updatePetProfile(), which merges it
// into the held object.
std::shared_ptr<PetProfile> ProfileHost::getPetProfile(Text petId, bool, bool) {
    const std::string key = petId.str();
    if (const auto* e = petProfileCache_.find(key)) {
        if (e->pending) throw *e->pending;
        return e->held;
    }
    const ItemPendingError error = petProfileCache_.startWait(key, Text("pet profile " + key + " pending"));
    requestPetProfile(key);
    throwWait(petProfileCache_, key, error);
}

void ProfileHost::requestPetProfile(const std::string& petId) {
    auto sent = responder(
        [petId](ProfileHost& self, const Value& v) {
            if (auto record = resultOf(v).as<PetProfile>())
                self.updatePetProfile(record);
            else
                self.failPetProfile(
                    petId, pending::faultEvent(Text("PetProfileInfoFault"), Text("no pet profile in the reply")));
        },
        [petId](ProfileHost& self, const Value& v) { self.failPetProfile(petId, v); });
    send(sent, [&] { profileStub()->getPetProfile(sent, Text(petId)); });
}

void ProfileHost::failPetProfile(const std::string& petId, const Value& fault) {
    petProfileCache_.fail(petId, fault);
    showDebugText("PetProfileInfoFault" + faultTextOf(fault));
}

void ProfileHost::updatePetProfile(std::shared_ptr<PetProfile> record) {
    if (!record) return;
    const std::string key = record->profileId().str();
    if (auto held = petProfileCache_.heldOf(key)) {
        if (held != record) petProfileProperties_.copy(*record, *held);
    } else if (petProfileCache_.isPending(key)) {
        record->setOwner(ownerOf(key));
        petProfileCache_.resolve(key, record, pending::resultEvent(Value(record)));
    } else {
        petProfileCache_.hold(key, record);
    }
}

// --- room descriptions

bool ProfileHost::hasBaseRoomDescription(Text roomId) {
    return baseRoomDescriptionCache_.holds(roomId.str());
}

std::shared_ptr<BaseRoomDescription> ProfileHost::getBaseRoomDescription(Text roomId, bool batched) {
    const std::string key = roomId.str();
    if (const auto* e = baseRoomDescriptionCache_.find(key)) {
        if (e->pending) throw *e->pending;
        return e->held;
    }
    const std::string message = "baseRoomDescription " + key + " pending";
    // An instance such as "1-25-0-2" is not requested from the server. Its description is derived
    // from base room "1-25-0", so many instances of a room cost one request. The base id has only
    // three groups and does not match here again, which limits the recursion to one level.
    if (const auto m = instanceParts(key)) {
        const std::string baseId = std::string((*m)[0]) + "-" + std::string((*m)[1]) + "-" + std::string((*m)[2]);
        const auto instanceNumber = numberOf((*m)[3]);
        // The fourth group consists of digits, but may be too long for 64 bits; the instance
        // number then falls back to 0.
        const int64_t instance = instanceNumber ? *instanceNumber : 0;
        try {
            // Returns directly if the base room is held. If not, the nested call opens or finds
            // the base room's wait and throws it, and the catch below ties the instance to it. The
            // base is looked up batched, whatever the caller asked for.
            auto base = getBaseRoomDescription(Text(baseId), true);
            auto copy = instanceOf(base, key, instance);
            baseRoomDescriptionCache_.hold(key, copy);
            return copy;
        } catch (const ItemPendingError& baseWait) {
            // The instance gets a wait of its own, opened before the responder is added so that
            // baseRoomResult() finds it pending. The caller is thrown this wait and not the base
            // room's, as it must end with the instance's description.
            const ItemPendingError error = baseRoomDescriptionCache_.startWait(key, Text(message));
            ItemPendingError(baseWait.state())
                .addResponder(
                    responder([key, baseId, instance](ProfileHost& host,
                                                      const Value&) { host.baseRoomResult(key, baseId, instance); },
                              [key](ProfileHost& host, const Value& fault) { host.baseRoomFault(key, fault); }));
            throwWait(baseRoomDescriptionCache_, key, error);
        }
    }
    const ItemPendingError error = baseRoomDescriptionCache_.startWait(key, Text(message));
    if (batched)
        enqueue(baseRoomDescriptionQueue_, key, &ProfileHost::delayedRoomCacheRequest);
    else
        requestRoomDescriptions({key});
    throwWait(baseRoomDescriptionCache_, key, error);
}

std::shared_ptr<BaseRoomDescription> ProfileHost::instanceOf(const std::shared_ptr<BaseRoomDescription>& base,
                                                             const std::string& roomId, int64_t instance) {
    if (!base) throw Error(Text("no base room description for " + roomId));
    // Works on a copy, since the id and name set below would otherwise overwrite the held base
    // room that other instances are derived from.
    auto copy = ObjectUtil::getInstance().copyObject(Value(base)).as<BaseRoomDescription>();
    if (!copy) throw Error(Text("the room description of " + roomId + " could not be copied"));
    copy->setIsrn(Text(roomId));
    // Each placeholder is replaced once, at its first occurrence: "%1$s" by the room region text
    // and "%2$s" by the shown form of the instance number. Without a template the name copied from
    // the base room stays.
    if (hasText(copy->templateName())) {
        std::string name = replaceFirst(copy->templateName().str(), "%1$s", texts::toolbar::roomRegion().str());
        name =
            replaceFirst(std::move(name), "%2$s", RoomDescriptionNames::shownInstanceNumber(std::to_string(instance)));
        copy->setName(Text(name));
    }
    return copy;
}

void ProfileHost::baseRoomResult(const std::string& roomId, const std::string& baseId, int64_t instance) {
    // The base is read from the cache and not from the result event, so the instance is built from
    // the object that is actually held. If the instance is no longer waiting, for example because
    // its description arrived in the meantime, nothing is done, and that description is not
    // overwritten.
    auto base = baseRoomDescriptionCache_.heldOf(baseId);
    if (!base || !baseRoomDescriptionCache_.isPending(roomId)) return;
    auto copy = instanceOf(base, roomId, instance);
    baseRoomDescriptionCache_.resolve(roomId, copy, pending::resultEvent(Value(copy)));
}

void ProfileHost::baseRoomFault(const std::string& roomId, const Value& fault) {
    // A failed base room fails each instance that waits for it with the same fault. An instance
    // that already got its description by another way is left alone.
    if (baseRoomDescriptionCache_.isPending(roomId)) baseRoomDescriptionCache_.fail(roomId, fault);
}

void ProfileHost::requestRoomDescriptions(const std::vector<std::string>& ids) {
    auto sent = responder([ids](ProfileHost& self, const Value& v) { self.applyRoomDescriptions(ids, v); },
                          [ids](ProfileHost& self, const Value& v) { self.failRoomDescriptions(ids, v); });
    send(sent, [&] { roomStub()->getBaseRoomDescriptions(sent, textList(ids)); });
}

void ProfileHost::applyRoomDescriptions(const std::vector<std::string>& asked, const Value& answer) {
    std::unordered_set<std::string> carried;
    for (const Value& item : listItems(resultOf(answer))) {
        auto description = item.as<BaseRoomDescription>();
        // A description without an isrn has no key to store it under. updateBaseRoomDescription()
        // reads the isrn unchecked, so null has to be sorted out here.
        if (!description || description->isrn().isNull()) continue;
        carried.insert(description->isrn().str());
        try {
            updateBaseRoomDescription(description);
        } catch (...) {
            logger().error("applying the room description {0} failed: {1}",
                           {Value(description->isrn()), Value(platform::errorMessage(std::current_exception()))});
        }
    }
    const Value fault = pending::faultEvent(Text(ROOM_DESCRIPTION_NOT_LOADED), Text(ROOM_DESCRIPTION_NOT_LOADED));
    // Failing a base room's wait also runs baseRoomFault() for the instances attached to it, so
    // they do not have to be listed here.
    for (const auto& key : distinct(asked))
        if (!carried.count(key) && baseRoomDescriptionCache_.isPending(key)) baseRoomDescriptionCache_.fail(key, fault);
}

void ProfileHost::failRoomDescriptions(const std::vector<std::string>& asked, const Value& fault) {
    logger().debug("baseRoomDescriptionsFault" + faultTextOf(fault));
    for (const auto& key : distinct(asked))
        if (baseRoomDescriptionCache_.isPending(key)) baseRoomDescriptionCache_.fail(key, fault);
}

void ProfileHost::updateBaseRoomDescription(const std::shared_ptr<BaseRoomDescription>& description) {
    const std::string key = description->isrn().str();
    if (auto held = baseRoomDescriptionCache_.heldOf(key)) {
        // Merging affects the base room's own object only. Instances derived from it earlier are
        // separate copies and keep the id and name they were given.
        if (held != description) roomDescriptionProperties_.copy(*description, *held);
    } else if (baseRoomDescriptionCache_.isPending(key)) {
        baseRoomDescriptionCache_.resolve(key, description, pending::resultEvent(Value(description)));
    } else {
        baseRoomDescriptionCache_.hold(key, description);
    }
}

// --- external ids

std::shared_ptr<Object> ProfileHost::getUserIdsByExternalUserIds(Text networkId, std::shared_ptr<Array> externalUserIds,
                                                                 bool, bool refresh) {
    const std::string affiliate = networkId.str();
    const std::vector<std::string> ids = keysOf(externalUserIds);
    // There is one entry per network, not per user id, so while any request for a network is under
    // way each lookup for it throws that same wait, even when it asks for other ids.
    if (const auto* e = userIdsByExternalAffiliateCache_.find(affiliate)) {
        if (e->pending) throw *e->pending;
        if (!refresh && e->held) {
            const auto& entries = e->held->members().entries();
            const std::unordered_set<std::string> asked(ids.begin(), ids.end());
            // The held map serves only a request for the same ids. Holding a and b, a request for
            // b and a is answered from it, since order does not matter, while one for a, b and c
            // has a different count and goes to the server.
            const bool same = entries.size() == ids.size() &&
                              std::all_of(entries.begin(), entries.end(),
                                          [&](const auto& kv) { return asked.count(kv.first.str()) > 0; });
            if (same) return e->held;
        }
    } else if (!refresh && ids.empty()) {
        return nullptr;
    }
    // Replaces a held map by a wait. In contrast to a profile refresh, lookups for this network
    // therefore throw until the answer is in, instead of getting the old data.
    const ItemPendingError error = userIdsByExternalAffiliateCache_.startWait(
        affiliate, Text("getUserIdsByExternalUserIds pending: " + join(ids)));
    auto sent = responder(
        [affiliate](ProfileHost& self, const Value& v) {
            const Value map = resultOf(v);
            // Checked before resolving, since a list or null stored as the map would later be read
            // as user ids by the comparison above.
            if (!isMap(map)) {
                self.failExternalIds(
                    affiliate, pending::faultEvent(Text("userIdsByExternalUserIdsFault"), Text("no map in the reply")));
                return;
            }
            self.userIdsByExternalAffiliateCache_.resolve(affiliate, map.asObject(), pending::resultEvent(map));
        },
        [affiliate](ProfileHost& self, const Value& v) { self.failExternalIds(affiliate, v); });
    send(sent, [&] { profileStub()->getUserIdsByExternalUserId(sent, networkId, textList(ids)); });
    throwWait(userIdsByExternalAffiliateCache_, affiliate, error);
}

void ProfileHost::failExternalIds(const std::string& affiliate, const Value& fault) {
    logger().debug("userIdsByExternalUserIdsFault" + faultTextOf(fault));
    if (userIdsByExternalAffiliateCache_.isPending(affiliate)) userIdsByExternalAffiliateCache_.fail(affiliate, fault);
}

Text ProfileHost::getExternalUserIdByProfileId(Text networkId, uint32_t profileId) {
    const std::string affiliate = networkId.str();
    const std::string key = keyOf(profileId);
    // Creates the network's table on first use. The callbacks below look it up again by name
    // instead of holding this reference, because they run after the method has been left.
    auto& table = externalUserIdsByProfileIdsAffiliateCache_[affiliate];
    if (const auto* e = table.find(key)) {
        if (e->pending) throw *e->pending;
        // An empty id is not treated as a lasting answer: it falls through to a new request, so a
        // user who links an account later is found.
        if (hasText(e->held)) return e->held;
    }
    const ItemPendingError error =
        table.startWait(key, Text("getExternalUserIdByProfileId pending: " + affiliate + "_" + key));
    auto done = [affiliate, key](ProfileHost& self, const Value& v) {
        const Value answer = resultOf(v);
        // Null and undefined become an empty text, so a user without an external id resolves the
        // wait normally and does not look like a failure.
        const Text id = answer.isNull() || answer.isUndefined() ? Text("") : coerceText(answer);
        self.externalUserIdsByProfileIdsAffiliateCache_[affiliate].resolve(key, id, pending::resultEvent(Value(id)));
    };
    auto failed = [affiliate, key](ProfileHost& self, const Value& v) {
        logger().debug("externalUserIdByProfileIdFault" + faultTextOf(v));
        auto& t = self.externalUserIdsByProfileIdsAffiliateCache_[affiliate];
        if (t.isPending(key)) t.fail(key, v);
    };
    auto sent = responder(done, failed);
    send(sent, [&] { profileStub()->getExternalUserId(sent, static_cast<int32_t>(profileId), networkId); });
    throwWait(table, key, error);
}

// --- sell counts

std::shared_ptr<ShopService> ProfileHost::shopStub() {
    auto proxy = Contexts::available(RPC_CONTEXT);
    // Null is returned instead of thrown here, because both callers check for it and fault their
    // responder directly. They have no wait in a table that send() would need to end.
    if (!proxy) return nullptr;
    return std::dynamic_pointer_cast<ShopService>(IRPCManager::Stub(proxy).getRemoteService(Text("ShopService")));
}

// Unlike the lookups above, this one reports through the responder and throws no wait. With a held
// count, or without a shop service, the responder is called before the method returns, so the
// caller must be ready for it by then.
void ProfileHost::getProductBoughtCount(Text sku, std::shared_ptr<IResponder> answer) {
    if (!answer) return;
    const std::string key = sku.str();
    if (auto held = boughtProductCount_.find(key); held != boughtProductCount_.end()) {
        answer->result(held->second);
        return;
    }
    auto shop = shopStub();
    if (!shop) {
        answer->fault(pending::faultEvent(Text("Client.Error.NoShopService"), Text("no ShopService")));
        return;
    }
    auto sent = responder(
        [key, answer](ProfileHost& self, const Value& v) {
            const ValueList counts = listItems(resultOf(v));
            // An empty reply is a fault and is not stored, so the next call asks again. Storing a
            // 0 instead would make the count look known.
            if (counts.empty()) {
                answer->fault(pending::faultEvent(Text("SellCountNotLoaded"), Text("no sell count for " + key)));
                return;
            }
            self.boughtProductCount_[key] = counts.front();
            answer->result(counts.front());
        },
        [answer](ProfileHost&, const Value& fault) { answer->fault(fault); });
    send(sent, [&] { shop->getSellCountsForSkus(sent, makeArray({Value(sku)})); });
}

void ProfileHost::getProductsBoughtCount(std::shared_ptr<Array> skus, std::shared_ptr<IResponder> answer) {
    if (!answer) return;
    const std::vector<std::string> asked = keysOf(skus);
    auto result = makeObject();
    std::vector<std::string> missing;
    // Only the SKUs without a held count are requested. If none are missing, the responder is
    // answered immediately and no service is needed.
    for (const auto& sku : asked) {
        if (auto held = boughtProductCount_.find(sku); held != boughtProductCount_.end())
            result->set(Text(sku), held->second);
        else
            missing.push_back(sku);
    }
    if (missing.empty()) {
        answer->result(Value(result));
        return;
    }
    auto shop = shopStub();
    if (!shop) {
        answer->fault(pending::faultEvent(Text("Client.Error.NoShopService"), Text("no ShopService")));
        return;
    }
    auto list = makeArray();
    for (const auto& sku : missing) list->push(Value(Text(sku)));
    auto sent = responder(
        [asked, missing, answer](ProfileHost& self, const Value& v) {
            const ValueList counts = listItems(resultOf(v));
            // Counts are matched to SKUs by position, so the request must keep the order of
            // missing. If b and c were requested and the reply is just 4, then b becomes 4 and c
            // stays unknown. The double bound also guards against a reply longer than the request.
            for (std::size_t i = 0; i < counts.size() && i < missing.size(); ++i)
                self.boughtProductCount_[missing[i]] = counts[i];
            auto all = makeObject();
            // The result is built afresh from the table and not from the counts found before
            // sending, so a purchase counted while the request was under way is included. A SKU
            // that still has no count is set to null, which gives the caller an entry for each one
            // it asked about.
            for (const auto& sku : asked) {
                auto held = self.boughtProductCount_.find(sku);
                all->set(Text(sku), held == self.boughtProductCount_.end() ? Value::null() : held->second);
            }
            answer->result(Value(all));
        },
        [answer](ProfileHost&, const Value& fault) { answer->fault(fault); });
    send(sent, [&] { shop->getSellCountsForSkus(sent, list); });
}

void ProfileHost::productBought(Text sku) {
    auto held = boughtProductCount_.find(sku.str());
    // An unknown count is not started at 1, as that would pass for the full number. It stays
    // absent, and the next lookup fetches it from the server.
    if (held == boughtProductCount_.end()) return;
    const Value& count = held->second;
    // Keeps an integer count an integer, and computes any other as a floating-point number. count
    // refers to the slot being written, so the new value is built completely before it is
    // assigned.
    held->second = count.isInt() ? Value(count.asInt() + 1) : Value(toNumber(count) + 1);
}

void ProfileHost::productsBought(std::shared_ptr<Array> skus) {
    if (!skus) return;
    // Iterates over a copy of the items, so a change to the caller's array during the loop cannot
    // invalidate the iteration. A SKU listed twice is counted twice.
    for (const Value& sku : ValueList(skus->items())) productBought(coerceText(sku));
}

Text ProfileHost::getPaymentCountryVal() {
    auto profile = ownProfile();
    // Before a profile is loaded there is no country to choose from, so the fixed fallback is
    // given and callers get a value without having to wait.
    if (!profile) return Text(PaymentCountry::kFallback);
    return PaymentCountry::choose(profile->currentCountry(), profile->country());
}

}  // namespace kalvo
