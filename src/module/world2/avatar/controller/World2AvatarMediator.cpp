/*
 * Builds the figure of a user's avatar and keeps it in step with the user's profile and
 * distinctions. initialize fetches the model, createMC makes the clip from it, and setContainer
 * subscribes to the profile record and the model. Every profile change ends in applyProfile, which
 * also sends the posts that were waiting for one. Changes of the three distinctions go through
 * followFlag to markChanged.
 */
#include "module/world2/avatar/controller/World2AvatarMediator.h"

#include "callproxy/CallProxy.h"
#include "core/profile/UserProfileData.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/view/World2AvatarMC.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

// Class info written by hand: it is named by its CLASS_NAME constant, which its code uses too.
const ClassInfo& World2AvatarMediator::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = CLASS_NAME, .base = &Object::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<World2AvatarMediator>());
                                 }});
    return info;
}

void World2AvatarMediator::initialize() {
    auto context = facade();
    avatarImpl_ =
        context ? std::dynamic_pointer_cast<World2AvatarImpl>(context->retrieveProxy(Text("Model"))) : nullptr;
    // The base class gets the same model; avatarImpl_ keeps the concrete type, whose flags and
    // profile record are needed here.
    setAvatar(avatarImpl_);
}

void World2AvatarMediator::createMC() {
    auto context = facade();
    auto clip = std::make_shared<World2AvatarMC>(avatarImpl_, context ? context->loadingQueue() : nullptr);
    // The figure's automation name: tools and tours find a user's figure on the stage by it.
    if (avatarImpl_ && !avatarImpl_->profileId().isNull())
        clip->setName(Text("avatar_" + avatarImpl_->profileId().str()));
    onClipAppearance_ = clip->addEventListener(Text(BaseAvatarMC::NEW_AVATAR_DIR_OR_APPEARANCE),
                                               weakly(&World2AvatarMediator::onNewAvatarDirOrAppearance));
    // The move leaves clip empty, so its name and listener have to be set before this.
    setAvatarMC(std::move(clip));
}

void World2AvatarMediator::followFlag(std::string_view kind, bool (World2AvatarImpl::*flag)() const) {
    // The value is read from the model when the event arrives, so the event itself need not carry
    // it.
    if (avatarImpl_) markChanged(kind, ((*avatarImpl_).*flag)());
}

void World2AvatarMediator::setContainer(const std::shared_ptr<platform::DisplayObjectContainer>& layer) {
    BaseAvatarMediator::setContainer(layer);
    if (!avatarImpl_) return;
    if (const auto& record = avatarImpl_->userProfileData()) {
        onProfile_ = record->addEventListener(Text(UserProfileData::BASE_PROFILE_INFO_CHANGED),
                                              weakly(&World2AvatarMediator::applyProfile));
    }
    // The model copies the record's profile; a profile given to the model directly counts too.
    onModelProfile_ =
        avatarImpl_->addEventListener(Text("baseProfileInfoChanged"), weakly(&World2AvatarMediator::applyProfile));
    // The listeners report only later changes, so a profile that is already there is applied at
    // once.
    applyProfile();
    auto follow = [&](const char* type, std::string_view kind, bool (World2AvatarImpl::*flag)() const) {
        return avatarImpl_->addEventListener(Text(type), weakly(&World2AvatarMediator::followFlag, kind, flag));
    };
    onMostFamous_ = follow("mostFamousUserChanged", "mostFamous", &World2AvatarImpl::isMostFamousUser);
    onHighestHomeValue_ =
        follow("highestHomeValueUserChanged", "highestHomeValue", &World2AvatarImpl::hasHighestHomeValueUser);
    onMostSocial_ = follow("mostSocialUserChanged", "mostSocial", &World2AvatarImpl::isMostSocialUser);
    worldBus_ = Contexts::available(WORLD_BUS);
}

void World2AvatarMediator::applyProfile() {
    if (!avatarImpl_) return;
    std::shared_ptr<IBaseProfileInfo> info;
    if (const auto& record = avatarImpl_->userProfileData()) info = record->baseProfileInfo();
    // The record's profile comes first; the model's own serves when there is no record or the
    // record has none yet.
    if (!info) info = avatarImpl_->baseProfileInfo();
    if (auto clip = std::dynamic_pointer_cast<World2AvatarMC>(avatarMC()))
        clip->setBaseProfileInfo(std::dynamic_pointer_cast<BaseProfileInfo>(info));
    // The exchange reads and clears the flag in one step, so a waiting post goes out once although
    // this method runs on every profile change.
    if (std::exchange(sendMostFamousPost_, false)) post("mostFamous");
    if (std::exchange(sendHighestHomeValuePost_, false)) post("highestHomeValue");
    if (std::exchange(sendMostSocialPost_, false)) post("mostSocial");
}

int32_t World2AvatarMediator::postVariant(int32_t profileId, int weekday) {
    // Gives 1 to 5: profile 12 on weekday 3 has the sum 15, remainder 0 and variant 1. A negative
    // sum such as -3 leaves -3, which the added 5 turns into 2, so variant 3. The 64-bit sum
    // cannot overflow for a large id.
    const int64_t sum = int64_t{profileId} + weekday;
    return static_cast<int32_t>(((sum % 5) + 5) % 5) + 1;
}

void World2AvatarMediator::dispose() {
    BaseAvatarMediator::dispose();
    disposeStrategy();
    onMostFamous_.reset();
    onHighestHomeValue_.reset();
    onMostSocial_.reset();
    onProfile_.reset();
    onModelProfile_.reset();
    onClipAppearance_.reset();
    // The local copy keeps the clip alive through its removal and disposal, until setAvatarMC has
    // dropped the base class's hold.
    if (const auto clip = avatarMC()) {
        if (auto parent = clip->parent()) parent->removeChild(clip);
        clip->dispose();
        setAvatarMC(nullptr);
    }
    avatarImpl_.reset();
    setAvatar(nullptr);
    worldBus_.reset();
}

}  // namespace kalvo
