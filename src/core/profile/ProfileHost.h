#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/profile/PendingTable.h"
#include "core/profile/RecordMerge.h"
#include "platform/display/Stage.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IKalvoService;
class ProfileService;
class RoomManagementService;
class ShopService;
class UserData;

// The profile cache: the member "ProfileHost" of "com.kalvo::ProfileManager", one instance
// per runtime. Core code reaches it through getInstance, modules also through the context.
//
// Each table maps a key (a profile id as decimal text, a pet id "owner-lineItem", a room id) to
// nothing, a pending-data error from the runtime's pool, or the record itself. Every reader of a
// pending key gets the same error; the record is in place before the error's responders run, in
// the order they were added, and the error goes back to the pool after the last one. A held
// record keeps its identity: fresh data is copied into it through its setters.
//
// Lookups of compact profiles, compact pet profiles, online states and room descriptions asked
// for batched go out as one request per kind at the next frame of the stage. Called on the
// instance those lookups are batched by default; through the context, the interface's defaults
// (immediate) apply.
//
// Every wait ends: an id that a reply leaves out and a failed request end the wait of that key's
// readers with a fault and leave the key absent, so the next lookup asks again.
//
// It raises "pollNotification" every 30 s from its construction on, and
// "roomUserProfileIdsChanged" when a new list of the current room's users is set.
class ProfileHost : public Mediator, public IProfileHost {
    struct Token {};

public:
    static constexpr std::string_view POLL_NOTIFICATION = "pollNotification";
    static constexpr std::string_view ROOM_USER_PROFILE_IDS_CHANGED = "roomUserProfileIdsChanged";
    // Raised on a held compact profile after its level changed, so that level-gated features
    // (the user's toolbar entries among them) can follow a level-up without polling.
    static constexpr std::string_view HAS_LEVEL_CHANGED = "hasLevelChanged";
    static constexpr int64_t pollingInterval = 30000;
    // Fault code and text of the readers of a compact profile or compact pet profile that a
    // reply left out or whose request failed.
    static constexpr std::string_view BASE_PROFILE_NOT_LOADED = "BaseProfileNotLoaded";
    static constexpr std::string_view BASE_PET_PROFILE_NOT_LOADED = "BasePetProfileNotLoaded";
    // The same for the other kinds, whose readers the server's reply left without an answer.
    static constexpr std::string_view ONLINE_STATUS_NOT_LOADED = "OnlineStatusNotLoaded";
    static constexpr std::string_view ROOM_DESCRIPTION_NOT_LOADED = "BaseRoomDescriptionNotLoaded";
    // The context of the own user's profile window: this prefix and the own profile id.
    static constexpr std::string_view OWN_PROFILE_WINDOW_CONTEXT = contexts::OwnProfileWindow;
    static constexpr std::string_view USER_CONTEXT = contexts::User;
    static constexpr std::string_view WORLD_BUS_CONTEXT = contexts::WorldBus;
    static constexpr std::string_view RPC_CONTEXT = contexts::RPCManager;

    // Fetches the "ProfileService" and "RoomManagementService" stubs, becomes the instance
    // and starts the poll timer. Error "trying to recreate ProfileHost" when one exists.
    static std::shared_ptr<ProfileHost> create(std::shared_ptr<IRPCManager> rpc, std::shared_ptr<Stage> stage);
    // Error "ProfileHost has not been properly initialized" before create.
    static std::shared_ptr<ProfileHost> getInstance();

    ProfileHost(Token, const std::shared_ptr<IRPCManager>& rpc, std::shared_ptr<Stage> stage);
    ~ProfileHost() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text("ProfileHost"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IProfileHost::desc}; }
    void initialize() override {}
    void dispose() override {}

    // The signed-on user: authUser of "com.kalvo::User", looked up on first use and kept.
    // Null while that context has no member.
    std::shared_ptr<IUserData> authUser();

    // "/User/", the id in three groups of three digits and a closing "/".
    Text getUserDir(int32_t profileId) override;

    // --- compact profiles
    bool hasBaseProfileInfo(int32_t profileId) override;
    // Ids 1 and below stay pending and are never asked for. A refresh of a held record asks
    // again and returns the held record, into which the answer is copied.
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t profileId, bool batched = true,
                                                         bool refresh = false) override;
    // A nameless record is a deleted user: "deletedUserName", picture version 0. The deleted
    // and blocking flags go over to a held full profile. With keepBlocking, a held
    // isBlockingMe that is true stays true.
    void updateBaseProfileInfo(std::shared_ptr<IBaseProfileInfo> profile, bool keepBlocking = true) override;
    // Asks again for the held ones of the ids; batched, ids not held are taken out of the list
    // given. Immediate: every id, and one the answer lacks leaves the cache.
    void invalidateBaseProfileInfos(std::shared_ptr<Array> profileIds, bool batched = true) override;

    // --- full profiles of other users (never batched)
    bool hasExternalProfileInfo(int32_t profileId) override;
    std::shared_ptr<IExternalProfileInfo> getExternalProfileInfo(int32_t profileId, bool flag = false,
                                                                 bool refresh = false) override;
    // Sets the friendship status from the own friend data; the deleted and blocking flags go over
    // to a held compact profile.
    void updateExternalProfileInfo(std::shared_ptr<IExternalProfileInfo> profile) override;

    // --- online states
    bool hasOnlineStatus(int32_t profileId) override;
    std::shared_ptr<IOnlineStatus> getOnlineStatus(int32_t profileId, bool batched = true,
                                                   bool refresh = false) override;
    // A held state changed here is announced on the world bus ("onlineStatusUpdated" with the
    // one id) unless silent; a pending or absent one never is.
    void updateOnlineStatus(std::shared_ptr<IOnlineStatus> status, bool silent = false) override;
    void invalidateOnlineStates(std::shared_ptr<Array> profileIds, bool batched = true) override;

    // --- bundles, one per id for the whole run
    // From the own user's profile window (its facade given), the own changeable bundle over the
    // writable own profile, which follows the ordinary own bundle's avatar position.
    std::shared_ptr<UserProfileData> getUserProfileData(
        int32_t profileId, std::shared_ptr<IContextFacade> askingContext = nullptr) override;
    std::shared_ptr<PetProfileData> getPetProfileData(Text petId) override;

    // --- the users of the current room
    std::shared_ptr<ArrayCollection> roomUserProfileIds() override { return roomUserProfileIds_; }
    void setRoomUserProfileIds(std::shared_ptr<ArrayCollection> ids) override;

    // --- pets
    bool hasBasePetProfile(Text petId) override;
    // Pet ids "-1" and "0" stay pending and are never asked for.
    std::shared_ptr<BasePetProfile> getBasePetProfile(Text petId, bool batched = true, bool refresh = false) override;
    // A nameless pet reads "deletedUserName"; a record that resolves a wait gets the owner of its id.
    void updateBasePetProfile(std::shared_ptr<BasePetProfile> profile) override;
    void invalidateBasePetProfiles(std::shared_ptr<Array> petIds, bool batched = true) override;
    bool hasPetProfile(Text petId) override;
    std::shared_ptr<PetProfile> getPetProfile(Text petId, bool flag = false, bool flag2 = false) override;
    void updatePetProfile(std::shared_ptr<PetProfile> profile) override;

    // --- room descriptions
    bool hasBaseRoomDescription(Text roomId) override;
    // An instance of a cloned room ("1-25-0-2") is a copy of its base room's description
    // with its own id and, from the base's template, a name with the region and number 3.
    std::shared_ptr<BaseRoomDescription> getBaseRoomDescription(Text roomId, bool batched = true) override;

    // --- external ids
    // The held map of the network when it holds exactly the ids asked for (in any order) and
    // refresh is not set; otherwise a new request whose wait is thrown.
    std::shared_ptr<Object> getUserIdsByExternalUserIds(Text networkId, std::shared_ptr<Array> externalUserIds,
                                                        bool flag = false, bool refresh = false) override;
    Text getExternalUserIdByProfileId(Text networkId, uint32_t profileId) override;

    // --- sell counts, answered through the responder (a bare count, or a map by sku)
    void getProductBoughtCount(Text sku, std::shared_ptr<IResponder> responder) override;
    void getProductsBoughtCount(std::shared_ptr<Array> skus, std::shared_ptr<IResponder> responder) override;
    void productsBought(std::shared_ptr<Array> skus) override;
    void productBought(Text sku) override;

    // The own profile's present country, else its country, else "US".
    Text getPaymentCountryVal() override;

    // The cache's own events. A listener stays registered until its subscription is dropped.
    [[nodiscard]] Subscription addEventListener(Text type, EventHandler handler, bool useCapture = false,
                                                int priority = 0) {
        return events_.addEventListener(std::move(type), std::move(handler), useCapture, priority);
    }
    bool dispatchEvent(const EventPtr& event) { return events_.dispatchEvent(event); }
    bool hasEventListener(std::string_view type) const { return events_.hasEventListener(type); }
    bool willTrigger(std::string_view type) const { return events_.willTrigger(type); }

    const std::shared_ptr<IKalvoService>& profileService() const { return profileService_; }
    const std::shared_ptr<IKalvoService>& roomManagementService() const { return roomManagementService_; }
    const std::shared_ptr<Stage>& stage() const { return stage_; }

private:
    // Ids waiting for the next frame, with the flush registered on the stage while any wait.
    struct FrameQueue {
        std::vector<std::string> keys;
        Subscription frame;
    };
    using Flush = void (ProfileHost::*)();

    void startPolling();
    // One tick of the poll timer: the profiles' listeners poll.
    void notifyPoll();
    void enqueue(FrameQueue& queue, const std::string& key, Flush flush);
    void armFlush(FrameQueue& queue, Flush flush);
    static std::vector<std::string> drain(FrameQueue& queue);

    void delayedProfileCacheRequest();
    void delayedPetProfileCacheRequest();
    void delayedOnlineStatusCacheRequest();
    void delayedRoomCacheRequest();

    void requestBaseProfiles(const std::vector<std::string>& ids);
    void requestBasePetProfiles(const std::vector<std::string>& ids);
    void requestOnlineStates(const std::vector<std::string>& ids);
    void requestProfileInfo(int32_t profileId);
    void requestPetProfile(const std::string& petId);
    void requestRoomDescriptions(const std::vector<std::string>& ids);

    void applyBaseProfiles(const std::vector<std::string>& asked, const Value& answer);
    void failBaseProfiles(const std::vector<std::string>& asked, const Value& fault);
    void applyBasePetProfiles(const std::vector<std::string>& asked, const Value& answer);
    void failBasePetProfiles(const std::vector<std::string>& asked, const Value& fault);
    void applyOnlineStates(const std::vector<std::string>& asked, const Value& answer);
    void failOnlineStates(const std::vector<std::string>& asked, const Value& fault);
    void failProfileInfo(int32_t profileId, const Value& fault);
    void failPetProfile(const std::string& petId, const Value& fault);
    void applyRoomDescriptions(const std::vector<std::string>& asked, const Value& answer);
    void failRoomDescriptions(const std::vector<std::string>& asked, const Value& fault);
    void updateBaseRoomDescription(const std::shared_ptr<BaseRoomDescription>& description);
    std::shared_ptr<BaseRoomDescription> instanceOf(const std::shared_ptr<BaseRoomDescription>& base,
                                                    const std::string& roomId, int64_t instance);
    void baseRoomResult(const std::string& roomId, const std::string& baseId, int64_t instance);
    void baseRoomFault(const std::string& roomId, const Value& fault);
    void failExternalIds(const std::string& affiliate, const Value& fault);

    // A diagnostic for users who may see debug texts, through the error manager.
    void showDebugText(const std::string& text);
    void applyFriendOnline(uint32_t profileId, const Text& isrn);
    // Sends a request; one that fails to go out is answered at once with a fault.
    void send(const std::shared_ptr<IResponder>& answer, const std::function<void()>& call);
    void callWorldBus(std::string_view name, ValueList arguments);
    void updateMyScreenPosition();
    int32_t ownProfileId();
    // The own profile as every module reads it; null before sign-on.
    std::shared_ptr<IMyProfileInfo> ownProfile();
    // Taken at each call from the remote-call manager of "com.kalvo::RPCManager".
    std::shared_ptr<ShopService> shopStub();
    std::shared_ptr<ProfileService> profileStub() const;
    std::shared_ptr<RoomManagementService> roomStub() const;
    // A responder whose callbacks reach this cache only while it lives.
    std::shared_ptr<IResponder> responder(std::function<void(ProfileHost&, const Value&)> onResult,
                                          std::function<void(ProfileHost&, const Value&)> onFault);

    std::shared_ptr<IKalvoService> profileService_;
    std::shared_ptr<IKalvoService> roomManagementService_;
    std::shared_ptr<Stage> stage_;
    EventDispatcher events_{this};
    Subscription pollTimer_;
    std::shared_ptr<ArrayCollection> roomUserProfileIds_;
    std::weak_ptr<IUserData> authUser_;

    // The merge property lists, one per kind of record.
    RecordMerge baseProfileInfoProperties_;
    RecordMerge profileInfoProperties_;
    RecordMerge onlineStatusProperties_;
    RecordMerge basePetProfileProperties_;
    RecordMerge petProfileProperties_;
    RecordMerge roomDescriptionProperties_;

    PendingTable<std::shared_ptr<IBaseProfileInfo>> baseProfileCache_;
    PendingTable<std::shared_ptr<BasePetProfile>> basePetProfileCache_;
    PendingTable<std::shared_ptr<IExternalProfileInfo>> externalProfileCache_;
    PendingTable<std::shared_ptr<PetProfile>> petProfileCache_;
    PendingTable<std::shared_ptr<IOnlineStatus>> onlineStatusCache_;
    PendingTable<std::shared_ptr<BaseRoomDescription>> baseRoomDescriptionCache_;
    PendingTable<std::shared_ptr<Object>> userIdsByExternalAffiliateCache_;
    std::unordered_map<std::string, PendingTable<Text>> externalUserIdsByProfileIdsAffiliateCache_;
    std::unordered_map<std::string, Value> boughtProductCount_;
    std::unordered_map<std::string, std::shared_ptr<UserProfileData>> userProfileCache_;
    std::unordered_map<std::string, std::shared_ptr<PetProfileData>> petProfileDataCache_;
    std::shared_ptr<UserProfileData> myCachedChangableProfile_;
    std::shared_ptr<UserProfileData> myProtectedProfileData_;
    Subscription myPositionFollow_;

    FrameQueue baseProfileQueue_;
    FrameQueue basePetProfileQueue_;
    FrameQueue onlineStatusQueue_;
    FrameQueue baseRoomDescriptionQueue_;
};

}  // namespace kalvo
