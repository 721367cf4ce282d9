/*
 * Keeps a short list of suggested profiles topped up from a larger pool. load asks the search
 * service with the token of the previous answer, matchesArrived filters the ids into the pool, and
 * fill moves them to the top of the shown list, asking for more when the pool runs low.
 * Refreshing, deleting a row, entering a room and a change of friends lead back to fill. Pool,
 * shown list and loading flag live behind the MatchesDataProxy, so setData has to come before
 * initialize.
 */
#include "module/userStreamBar/controller/MatchesController.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/userStreamBar/model/MatchesData.h"
#include "module/userStreamBar/model/MatchesDataProxy.h"
#include "module/userStreamBar/model/UserStreamBarSubViewDescriptor.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Pending.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

int32_t idOf(const Value& v) {
    return static_cast<int32_t>(platform::toInt32(v));
}

std::shared_ptr<MatchesItemWrapper> wrapperOf(const Value& v) {
    return v.as<MatchesItemWrapper>();
}

}  // namespace

MatchesController::MatchesController() = default;
MatchesController::~MatchesController() = default;

void MatchesController::initialize() {
    searchService_ = remote<SearchService>();
    if (auto host = available<IUserHost>(contexts::User))
        if (auto user = host->authUser())
            if (auto profile = user->profile()) friends_ = profile->socialNetworkFriendInfos();
    if (friends_)
        friendsListener_ = platform::collectionEvents(*friends_).addEventListener(
            Text(platform::CollectionEvent::COLLECTION_CHANGE), weakly(&MatchesController::friendsChanged));
    registerBusInterests(true);
    deletedProfileIds_.clear();
    // friends_ is read before this first load because isFriend filters the answer with it. Passing
    // false lets the first answer ask for one more batch if the pool is left short.
    load(false);
}

void MatchesController::dispose() {
    registerBusInterests(false);
    retryTimer_.reset();
    friendsListener_.reset();
    friends_.reset();
    searchService_.reset();
    data_.reset();
    deletedProfileIds_.clear();
}

void MatchesController::registerBusInterests(bool on) {
    // The flag keeps registering and unregistering in pairs. It changes only after facade and bus
    // were both found, so a call that missed one of them can be made again.
    if (busInterests_ == on) return;
    auto f = facade();
    auto bus = available<IBus>(contexts::WorldBus);
    if (!f || !bus) return;
    for (const char* operation : {"onlineStatusUpdated", "enterRoom"}) {
        if (on)
            bus->registerInterest(Text(operation), f->getContext());
        else
            bus->unregisterInterest(Text(operation), f->getContext());
    }
    busInterests_ = on;
}

// --- loading

void MatchesController::load(bool noReload) {
    if (!data_ || !data_->description()) return;
    auto& description = *data_->description();
    // One request at a time: a load asked for meanwhile is dropped.
    if (description.isLoading()) return;
    if (!searchService_) return;
    description.setIsLoading(true);
    searchService_->getProfileMatches(
        responder(&MatchesController::matchesArrived, &MatchesController::matchesFailed, noReload), token_, POOL_SIZE);
}

void MatchesController::matchesArrived(bool noReload, const Value& answer) {
    if (!data_ || !data_->data()) return;
    retries_ = 0;
    retryTimer_.reset();
    auto result = platform::resultOf(answer).as<Object>();
    const auto& pool = data_->data()->matchesCollection();
    const auto& shown = data_->data()->shownMatchesCollection();
    // New wrappers are gathered first and join the pool after the loop, so seen has to catch an id
    // that one answer lists twice. For ids 5, 5, 0 and 8, with 8 already shown and 5 no friend,
    // one wrapper for 5 is left.
    std::vector<std::shared_ptr<MatchesItemWrapper>> fresh;
    std::set<int32_t> seen;
    if (result) {
        const Value next = result->get("nextToken");
        token_ = next.isText() ? next.asText() : Text("");
        ValueList ids;
        if (auto list = result->get("profileIds").as<ArrayCollection>())
            ids = list->items();
        else if (auto array = result->get("profileIds").as<Array>())
            ids = array->items();
        for (const Value& v : ids) {
            const int32_t id = idOf(v);
            const Value key(id);
            if (id <= 0 || pool->hasKey(key) || shown->hasKey(key) || !seen.insert(id).second) continue;
            if (isFriend(id)) continue;
            fresh.push_back(std::make_shared<MatchesItemWrapper>(static_cast<uint32_t>(id)));
        }
    }
    for (const auto& wrapper : fresh) pool->addItem(Value(std::static_pointer_cast<Object>(wrapper)));
    // Lowered before fill, because fill may call load, which drops the request while the flag is
    // up.
    data_->description()->setIsLoading(false);
    fill(noReload);
}

void MatchesController::matchesFailed(const Value&) {
    if (!data_ || !data_->description()) return;
    data_->description()->setIsLoading(false);
    // Asked again with a growing pause rather than at once for ever: a server that keeps failing
    // is not flooded.
    if (retries_ >= MAX_RETRIES) return;
    // The shift doubles the pause: retries_ from 0 to 4 gives 5, 10, 20, 40 and 80 seconds.
    const int64_t wait = std::min(LONGEST_RETRY_MS, FIRST_RETRY_MS << retries_);
    ++retries_;
    retryTimer_ = loop().setTimeout(wait, weakly(&MatchesController::retry));
}

void MatchesController::retry() {
    retryTimer_.reset();
    // With true the answer fills the list but does not ask for a further batch.
    load(true);
}

// --- the shown list

void MatchesController::fill(bool noReload) {
    if (!data_ || !data_->data()) return;
    const auto& pool = data_->data()->matchesCollection();
    const auto& shown = data_->data()->shownMatchesCollection();
    // With eight rows shown and A, B, C waiting in the pool, A and B are taken, taken becomes B,
    // A, and the list then starts with B, A above the old rows; C stays in the pool.
    std::vector<Value> taken;
    auto ids = std::make_shared<Array>();
    while (pool->length() > 0 && shown->length() + taken.size() < static_cast<std::size_t>(SHOWN_MATCHES)) {
        Value wrapper = pool->removeItemAt(0);
        auto match = wrapperOf(wrapper);
        // Deleted profiles are sorted out here and not when an answer arrives, so a deletion also
        // covers suggestions already waiting. The skipped wrapper has left the pool and is
        // dropped.
        if (!match || deletedProfileIds_.count(static_cast<int32_t>(match->profileId()))) continue;
        // The last one taken ends on the top row.
        taken.insert(taken.begin(), wrapper);
        ids->push(Value(static_cast<int32_t>(match->profileId())));
    }
    for (std::size_t i = 0; i < taken.size(); ++i) shown->addItemAt(taken[i], i);
    if (ids->length() > 0)
        if (auto profiles = available<IProfileHost>(contexts::ProfileManager)) profiles->invalidateOnlineStates(ids);
    // The load passes true so that its answer ends in fill(true) and stops there; otherwise
    // answers with few new ids would set off one request after another. A first answer of 100
    // usable ids leaves 90 in the pool, and the next batch is asked for at 19 or fewer.
    if (!noReload && pool->length() < RELOAD_AT_POOL_SIZE) load(true);
}

void MatchesController::refreshMatches() {
    if (!data_ || !data_->data()) return;
    data_->data()->shownMatchesCollection()->removeAll();
    fill(false);
}

void MatchesController::removeItemWrapperFromList(const std::shared_ptr<UserStreamBarItemWrapper>& wrapper) {
    if (!data_ || !data_->data() || !wrapper) return;
    const auto& shown = data_->data()->shownMatchesCollection();
    const auto& items = shown->items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].asObject() != std::static_pointer_cast<Object>(wrapper)) continue;
        shown->removeItemAt(i);
        // Noted before fill runs, so another wrapper of this profile in the pool cannot take the
        // freed row. fill(true) then replaces the row without starting a load.
        deletedProfileIds_.insert(static_cast<int32_t>(wrapper->profileId()));
        fill(true);
        return;
    }
}

void MatchesController::enterRoom(Text) {
    // A new room is a fresh start for a request that kept failing; one that gave up asks again,
    // or the empty list would wait for "More".
    const bool gaveUp = retries_ >= MAX_RETRIES && !retryTimer_.pending();
    // Reset after gaveUp has been read, since that test needs the old count. While a retry is
    // pending the count stays, so room changes do not shorten the pauses.
    if (!retryTimer_.pending()) retries_ = 0;
    if (!data_ || !data_->data()) return;
    const auto& shown = data_->data()->shownMatchesCollection();
    if (shown->length() == 0) {
        if (gaveUp) load(true);
        return;
    }
    // fill adds at the top, so the bottom row belongs to the longest shown. With an empty pool the
    // list is simply one row shorter until more arrive.
    shown->removeItemAt(shown->length() - 1);
    fill(false);
}

void MatchesController::onlineStatusUpdated(std::shared_ptr<Array> profileIds) {
    if (!data_ || !data_->data() || !profileIds) return;
    auto profiles = available<IProfileHost>(contexts::ProfileManager);
    if (!profiles) return;
    const auto& shown = data_->data()->shownMatchesCollection();
    for (const Value& v : profileIds->items()) {
        const int32_t id = idOf(v);
        // Ids without a shown row are skipped, and a state that cannot be read yet leaves the
        // row's present one.
        auto match = wrapperOf(shown->itemByKey(Value(id)));
        if (!match) continue;
        auto state = platform::readOr([&] { return profiles->getOnlineStatus(id); }, nullptr);
        if (state) match->setOnlineState(std::move(state));
    }
}

// --- friends

bool MatchesController::isFriend(int32_t id) const {
    if (!friends_) return false;
    for (const Value& v : friends_->items())
        if (auto info = v.as<SocialNetworkFriendInfo>(); info && info->profileId() == id) return true;
    return false;
}

void MatchesController::friendsChanged(platform::Event& event) {
    if (!data_ || !data_->data()) return;
    auto* change = dynamic_cast<platform::CollectionEvent*>(&event);
    if (change && change->kind() == platform::CollectionChangeKind::Add) {
        std::set<int32_t> added;
        for (const Value& v : change->items())
            if (auto info = v.as<SocialNetworkFriendInfo>()) added.insert(info->profileId());
        for (const auto& list : {data_->data()->matchesCollection(), data_->data()->shownMatchesCollection()}) {
            // Walks from the end so that a removal does not shift the indexes still to be visited.
            for (std::size_t i = list->length(); i-- > 0;) {
                auto match = wrapperOf(list->getItemAt(i));
                if (match && added.count(static_cast<int32_t>(match->profileId()))) list->removeItemAt(i);
            }
        }
    }
    // Refills the rows just freed; it also runs for changes other than additions.
    fill(false);
}

}  // namespace kalvo
