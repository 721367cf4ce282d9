#include "core/profile/ProfileHost.h"

#include "core/builder/PathBuilder.h"
#include "domain/services/IKalvoService.h"
#include "platform/events/Event.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo {

const ClassInfo& ProfileHost::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.core.profile::ProfileHost", .base = &Object::classInfoStatic()});
    return info;
}

ProfileHost::ProfileHost(Token, const std::shared_ptr<IRPCManager>& rpc, std::shared_ptr<Stage> stage)
    : stage_(std::move(stage)) {
    if (rpc) {
        profileService_ = rpc->getRemoteService(Text("ProfileService"));
        roomManagementService_ = rpc->getRemoteService(Text("RoomManagementService"));
    }
}

std::shared_ptr<ProfileHost> ProfileHost::create(std::shared_ptr<IRPCManager> rpc, std::shared_ptr<Stage> stage) {
    Runtime& runtime = Runtime::current();
    auto made = std::make_shared<ProfileHost>(Token{}, rpc, std::move(stage));
    runtime.claim<ProfileHost>(made.get(), "trying to recreate ProfileHost");
    // The domain layer's own profile reaches the cache through its interface.
    runtime.claim<IProfileHost>(made.get(), "trying to recreate ProfileHost");
    runtime.own(made);
    made->startPolling();
    return made;
}

std::shared_ptr<ProfileHost> ProfileHost::getInstance() {
    ProfileHost* p = Runtime::current().instance<ProfileHost>();
    if (!p) throw Error(Text("ProfileHost has not been properly initialized"));
    return std::static_pointer_cast<ProfileHost>(p->shared_from_this());
}

void ProfileHost::startPolling() {
    EventLoop& loop = EventLoop::of(Runtime::current());
    std::weak_ptr<Object> weak = weak_from_this();
    const TimerHandle timer = loop.setInterval(pollingInterval, [weak] {
        if (auto self = std::static_pointer_cast<ProfileHost>(weak.lock()))
            self->dispatchEvent(std::make_shared<Event>(Text(POLL_NOTIFICATION)));
    });
    pollTimer_ = loop.subscribe(timer);
}

Text ProfileHost::getUserDir(int32_t profileId) {
    return PathBuilder::buildUserDir(profileId) + "/";
}

void ProfileHost::setRoomUserProfileIds(std::shared_ptr<ArrayCollection> ids) {
    if (ids == roomUserProfileIds_) return;
    roomUserProfileIds_ = std::move(ids);
    dispatchEvent(std::make_shared<Event>(Text(ROOM_USER_PROFILE_IDS_CHANGED)));
}

ProfileHost::~ProfileHost() = default;

bool ProfileHost::hasBaseProfileInfo(int32_t) {
    throw Error(Text("not built yet"));
}

std::shared_ptr<IBaseProfileInfo> ProfileHost::getBaseProfileInfo(int32_t, bool, bool) {
    throw Error(Text("not built yet"));
}

void ProfileHost::updateBaseProfileInfo(std::shared_ptr<IBaseProfileInfo>, bool) {
    throw Error(Text("not built yet"));
}

void ProfileHost::invalidateBaseProfileInfos(std::shared_ptr<Array>, bool) {
    throw Error(Text("not built yet"));
}

bool ProfileHost::hasExternalProfileInfo(int32_t) {
    throw Error(Text("not built yet"));
}

std::shared_ptr<IExternalProfileInfo> ProfileHost::getExternalProfileInfo(int32_t, bool, bool) {
    throw Error(Text("not built yet"));
}

void ProfileHost::updateExternalProfileInfo(std::shared_ptr<IExternalProfileInfo>) {
    throw Error(Text("not built yet"));
}

bool ProfileHost::hasOnlineStatus(int32_t) {
    throw Error(Text("not built yet"));
}

std::shared_ptr<IOnlineStatus> ProfileHost::getOnlineStatus(int32_t, bool, bool) {
    throw Error(Text("not built yet"));
}

void ProfileHost::updateOnlineStatus(std::shared_ptr<IOnlineStatus>, bool) {
    throw Error(Text("not built yet"));
}

void ProfileHost::invalidateOnlineStates(std::shared_ptr<Array>, bool) {
    throw Error(Text("not built yet"));
}

std::shared_ptr<UserProfileData> ProfileHost::getUserProfileData(int32_t, std::shared_ptr<IContextFacade>) {
    throw Error(Text("not built yet"));
}

std::shared_ptr<PetProfileData> ProfileHost::getPetProfileData(Text) {
    throw Error(Text("not built yet"));
}

bool ProfileHost::hasBasePetProfile(Text) {
    throw Error(Text("not built yet"));
}

std::shared_ptr<BasePetProfile> ProfileHost::getBasePetProfile(Text, bool, bool) {
    throw Error(Text("not built yet"));
}

void ProfileHost::updateBasePetProfile(std::shared_ptr<BasePetProfile>) {
    throw Error(Text("not built yet"));
}

void ProfileHost::invalidateBasePetProfiles(std::shared_ptr<Array>, bool) {
    throw Error(Text("not built yet"));
}

bool ProfileHost::hasPetProfile(Text) {
    throw Error(Text("not built yet"));
}

std::shared_ptr<PetProfile> ProfileHost::getPetProfile(Text, bool, bool) {
    throw Error(Text("not built yet"));
}

void ProfileHost::updatePetProfile(std::shared_ptr<PetProfile>) {
    throw Error(Text("not built yet"));
}

bool ProfileHost::hasBaseRoomDescription(Text) {
    throw Error(Text("not built yet"));
}

std::shared_ptr<BaseRoomDescription> ProfileHost::getBaseRoomDescription(Text, bool) {
    throw Error(Text("not built yet"));
}

std::shared_ptr<Object> ProfileHost::getUserIdsByExternalUserIds(Text, std::shared_ptr<Array>, bool, bool) {
    throw Error(Text("not built yet"));
}

Text ProfileHost::getExternalUserIdByProfileId(Text, uint32_t) {
    throw Error(Text("not built yet"));
}

void ProfileHost::getProductBoughtCount(Text, std::shared_ptr<IResponder>) {
    throw Error(Text("not built yet"));
}

void ProfileHost::getProductsBoughtCount(std::shared_ptr<Array>, std::shared_ptr<IResponder>) {
    throw Error(Text("not built yet"));
}

void ProfileHost::productsBought(std::shared_ptr<Array>) {
    throw Error(Text("not built yet"));
}

void ProfileHost::productBought(Text) {
    throw Error(Text("not built yet"));
}

Text ProfileHost::getPaymentCountryVal() {
    throw Error(Text("not built yet"));
}

std::shared_ptr<IUserData> ProfileHost::authUser() {
    throw Error(Text("not built yet"));
}

}  // namespace kalvo
