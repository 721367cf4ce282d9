/*
 * Runs the import as a chain in which each step starts the next: receiveFriendInfos builds the
 * friends from the answer, withProfileIds matches them to profiles, and withLevels merges them
 * into the own profile's list. friends_ carries the working set between the steps and is replaced
 * by a smaller one when friends without a usable profile id drop out. Answers may come late, so
 * each of these steps first checks facade() and does nothing once the context is gone. Success and
 * failure both end in finish.
 */
#include "core/external/SocialNetworkFriendsLoader.h"

#include <string>
#include <unordered_set>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "core/external/FirebaseBridge.h"
#include "core/external/HostingPage.h"
#include "core/external/SocialNetworkUtils.h"
#include "core/mapping/Mapping.h"
#include "core/rpc/ContextAwareResponder.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

auto logger() {
    return LogUtil::getLogger(SocialNetworkFriendsLoader::classInfoStatic());
}

// Anything that is not an object yields an empty value instead of an error, so a malformed answer
// reads like one with missing members.
Value memberOf(const Value& map, std::string_view name) {
    return map.isObject() ? map.asObject()->get(name) : Value();
}

// Names are texts; anything else counts as no name.
Text textOf(const Value& v) {
    return v.isText() ? v.asText() : Text();
}

// A network id is taken as text, whatever kind the page sent.
Text idOf(const Value& v) {
    return v.isNullish() ? Text() : coerceText(v);
}

std::shared_ptr<SocialNetworkInfo> networkInfoOf(const Value& entry) {
    auto info = std::make_shared<SocialNetworkInfo>();
    info->setSocialNetworkId(idOf(memberOf(entry, "uid")));
    info->setSocialNetworkFirstname(textOf(memberOf(entry, "first_name")));
    info->setSocialNetworkLastname(textOf(memberOf(entry, "last_name")));
    return info;
}

// The pointer reaches into the collection and does not keep it alive. receiveFriendInfos can use
// it because answer still holds the list while the loop runs. Null means the value is neither kind
// of list, which counts there as no friends.
const ValueList* itemsOf(const Value& list) {
    if (auto* collection = list.asPtr<ArrayCollection>()) return &collection->items();
    if (auto* array = list.asPtr<Array>()) return &array->items();
    return nullptr;
}

}  // namespace

void SocialNetworkFriendsLoader::initialize() {
    user_ = IUserHost::Stub(Contexts::get(contexts::User)).authUser();
    rpcManager_ = std::make_shared<IRPCManager::Stub>(Contexts::get(contexts::RPCManager));
}

void SocialNetworkFriendsLoader::dispose() {
    pageCallback_.reset();
    user_.reset();
    rpcManager_.reset();
    friends_.clear();
}

void SocialNetworkFriendsLoader::loadFriendProfiles() {
    auto deliver = weakly(&SocialNetworkFriendsLoader::receiveFriendInfos);
    if (auto page = HostingPage::current()) {
        pageCallback_ = page->addCallback(Text(PAGE_CALLBACK), [deliver](Args args) {
            // The callback is withdrawn while it runs: nothing of it is touched after deliver.
            const Value answer = args.empty() ? Value() : args[0];
            // receiveFriendInfos resets pageCallback_ first, which can destroy this lambda along
            // with its captured deliver. Running a local copy keeps the called object alive until
            // the call returns.
            auto handOn = deliver;
            handOn(answer);
            return Value();
        });
        // The callback has to be registered before this call, because the page may answer while
        // the call is still running.
        HostingPage::callQuietly(PAGE_FUNCTION, {});
    } else if (auto bridge = FirebaseBridge::instance()) {
        bridge->getVirality(Text(VIRALITY_PAGE), deliver);
    }
}

std::shared_ptr<IMyProfileInfo> SocialNetworkFriendsLoader::ownProfile() const {
    return user_ ? user_->profile() : nullptr;
}

void SocialNetworkFriendsLoader::receiveFriendInfos(const Value& answer) {
    // One answer is enough: withdrawing the callback before anything else keeps a second answer
    // from the page from starting the chain again. When the answer came through the bridge there
    // is no callback to withdraw.
    pageCallback_.reset();
    if (!facade()) return;  // an answer after the import ended
    auto profile = ownProfile();
    const Value me = memberOf(answer, "user");
    if (me.isObject() && profile) {
        if (const auto& own = profile->mySocialNetworkFriendInfo())
            own->setSocialNetworkInfo(networkInfoOf(me));
        else
            logger()->warn(Text("the own network identity has no entry to go to"));
    }
    friends_.clear();
    if (const ValueList* entries = itemsOf(memberOf(answer, "friends"))) {
        for (const Value& entry : *entries) {
            if (!entry.isObject()) continue;
            auto info = std::make_shared<SocialNetworkFriendInfo>();
            info->setSocialNetworkInfo(networkInfoOf(entry));
            info->setIsSocialNetworkFriend(true);
            friends_.push_back(std::move(info));
        }
    }
    // Having no friends is a successful import, so the flag is set without asking for ids or
    // levels.
    if (friends_.empty()) return finish(true);

    auto ids = makeArray();
    for (const auto& f : friends_) ids->push(Value(f->socialNetworkInfo()->socialNetworkId()));
    const Text network = SocialNetworkUtils::socialNetworkInternalIdentifier();
    auto weak = weakSelf<SocialNetworkFriendsLoader>();
    auto self = [weak] { return weak.lock(); };
    // The cache either returns the map at once or throws ItemPendingError while the answer is
    // still on its way. Both routes lead to withProfileIds, the second through the responder,
    // which holds the loader weakly so that a pending request does not prolong its life.
    try {
        auto cache = Contexts::get(contexts::ProfileManager)->as<IProfileHost>();
        const auto map = cache.getUserIdsByExternalUserIds(network, ids);
        withProfileIds(Value(map));
    } catch (const ItemPendingError& pending) {
        ItemPendingError(pending).addResponder(makeResponder(
            [self](const Value& v) {
                if (auto loader = self()) loader->withProfileIds(resultOf(v));
            },
            [self](const Value&) {
                if (auto loader = self()) {
                    logger()->warn(Text("the profile ids of the network friends could not be fetched"));
                    loader->finish(false);
                }
            }));
    } catch (const std::exception& e) {
        logger()->warn(Text(std::string("the profile ids of the network friends could not be asked for: ") + e.what()));
        finish(false);
    }
}

void SocialNetworkFriendsLoader::withProfileIds(const Value& idsByNetworkId) {
    if (!facade()) return;
    // Without a user this is 0, a value the loop rejects anyway, so no further friend is lost.
    const uint32_t ownId = user_ ? static_cast<uint32_t>(user_->profileId()) : 0;
    std::unordered_set<uint32_t> taken;
    Friends kept;
    for (auto& f : friends_) {
        const uint32_t id = toUint32(memberOf(idsByNetworkId, f->socialNetworkInfo()->socialNetworkId().view()));
        // With own id 7 and friends mapped to 0, 7, 12 and 12, just the first 12 stays. The insert
        // comes last, so taken records kept ids alone, and its false result marks a repeat.
        if (id == 0 || id == ownId || !taken.insert(id).second) continue;
        f->setProfileId(static_cast<int32_t>(id));
        kept.push_back(std::move(f));
    }
    // The loop moved the kept entries out and left null pointers behind, so friends_ must be
    // replaced before anything reads it again.
    friends_ = std::move(kept);
    if (friends_.empty()) return finish(true);

    auto ids = std::make_shared<ArrayCollection>();
    // Profile ids are unsigned but stored as int32. Going back through uint32 restores the large
    // ones: 3000000000 is stored as -1294967296 and sent as 3000000000. The lookups in withLevels
    // convert the same way, otherwise such ids would not match their keys.
    for (const auto& f : friends_) ids->addItem(Value(static_cast<double>(static_cast<uint32_t>(f->profileId()))));
    auto responder = std::make_shared<ContextAwareResponder>(facade()->callProxy(),
                                                             weakly(&SocialNetworkFriendsLoader::levelsArrived),
                                                             weakly(&SocialNetworkFriendsLoader::levelsFailed));
    try {
        auto service = std::dynamic_pointer_cast<ProfileService>(rpcManager_->getRemoteService(Text("ProfileService")));
        // Throwing here sends a stub of the wrong type down the same path as a failed call: one
        // warning, then finish(false).
        if (!service) throw Error(Text("no ProfileService stub"));
        service->getLevels(responder, ids);
    } catch (const std::exception& e) {
        logger()->warn(Text(std::string("the levels of the network friends could not be asked for: ") + e.what()));
        finish(false);
    }
}

void SocialNetworkFriendsLoader::levelsArrived(const Value& answer) {
    withLevels(resultOf(answer));
}

void SocialNetworkFriendsLoader::levelsFailed() {
    logger()->warn(Text("the levels of the network friends could not be fetched"));
    finish(false);
}

void SocialNetworkFriendsLoader::withLevels(const Value& levelsByProfileId) {
    if (!facade()) return;
    auto profile = ownProfile();
    auto list = profile ? profile->socialNetworkFriendInfos() : nullptr;
    if (!list) {
        logger()->warn(Text("the own profile has no friend list for the network friends"));
        return finish(false);
    }
    auto keyed = std::dynamic_pointer_cast<DictionaryCollection>(list);
    // A keyed list is asked directly by profile id; other lists are searched from the front. Null
    // means the friend is not listed yet.
    auto listed = [&](int32_t profileId) -> std::shared_ptr<SocialNetworkFriendInfo> {
        const Value key(static_cast<double>(static_cast<uint32_t>(profileId)));
        if (keyed) return keyed->itemByKey(key).as<SocialNetworkFriendInfo>();
        for (const Value& v : list->items())
            if (auto entry = v.as<SocialNetworkFriendInfo>(); entry && entry->profileId() == profileId) return entry;
        return nullptr;
    };
    Friends added;
    for (const auto& f : friends_) {
        // A level the answer lacks counts as 0, so one missing entry costs no friend.
        const Value level = memberOf(levelsByProfileId, std::to_string(static_cast<uint32_t>(f->profileId())));
        const int32_t value = level.isNullish() ? 0 : toInt32(level);
        // A listed friend is updated in place, so whoever already holds that entry sees the new
        // level and network identity, and the list gets no second entry for the same profile.
        if (auto existing = listed(f->profileId())) {
            existing->setIsSocialNetworkFriend(f->isSocialNetworkFriend());
            existing->setSocialNetworkInfo(f->socialNetworkInfo());
            existing->setLevel(value);
        } else {
            f->setLevel(value);
            added.push_back(f);
        }
    }
    // New friends join after the loop, with id and level already set, so the lookups above run
    // over an unchanged list. They need not find each other, since withProfileIds left distinct
    // ids.
    for (const auto& f : added) list->addItem(Value(f));
    finish(true);
}

void SocialNetworkFriendsLoader::finish(bool withResult) {
    auto context = facade();
    if (!context) return;
    // The context's deletion disposes this member; it stays alive until the call returns.
    auto keep = shared_from_this();
    // Set before the context is deleted, so code that reacts to the deletion already finds the
    // flag. After a failure the flag is left as it was.
    if (withResult) Mapping::getInstance().setSocialNetworkFriendInfosLoaded(true);
    context->deleteContext();
}

}  // namespace kalvo
