#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "callproxy/Contexts.gen.h"
#include "module/world2/avatar/AppearanceEffectType.h"
#include "module/world2/avatar/controller/BaseAvatarMediator.h"
#include "platform/display/MovieClip.h"
#include "platform/util/Subscription.h"
#include "platform/value/Value.h"

namespace kalvo {

class AppearanceEffectLoader;
class CallProxy;
class World2AvatarImpl;

// The view member of a user avatar's context in a room: the user's clip fed with the user's
// profile, the appearance effect (the user's effect product, else the standard beam-in) when the
// avatar enters or changes its look, and the local chat posts that announce the room's most
// famous, richest-home and most social user.
class World2AvatarMediator : public BaseAvatarMediator {
public:
    static constexpr std::string_view CLASS_NAME = "com.kalvo.world2::World2AvatarMediator";
    static constexpr std::string_view WORLD_BUS = contexts::WorldBus;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void setContainer(const std::shared_ptr<platform::DisplayObjectContainer>& layer) override;
    void dispose() override;

    // Starts an appearance effect: the product's effect by sku, the standard beam-in without one
    // (or with the feature "appearanceEffects" off). onFinish runs when the effect has played.
    virtual void showAppearanceEffect(Text sku, AppearanceEffectType type, std::function<void()> onFinish = nullptr);
    // Ends the running effect; each step is guarded on its own and logs its failure.
    void stopAppearanceEffect();

    const std::shared_ptr<World2AvatarImpl>& avatarImpl() const { return avatarImpl_; }
    const std::shared_ptr<CallProxy>& worldBus() const { return worldBus_; }
    const std::shared_ptr<AppearanceEffectLoader>& appearanceEffectLoader() const { return appearanceEffectLoader_; }
    const MovieClipPtr& foreground() const { return foreground_; }
    const MovieClipPtr& background() const { return background_; }
    bool sendMostFamousPost() const { return sendMostFamousPost_; }
    bool sendHighestHomeValuePost() const { return sendHighestHomeValuePost_; }
    bool sendMostSocialPost() const { return sendMostSocialPost_; }

    // The variant of a highest-user post, 1 to 5: (profile id + weekday, 0 Sunday) mod 5 + 1.
    static int32_t postVariant(int32_t profileId, int weekday);

protected:
    // Makes the user's clip on the context's loading queue.
    void createMC() override;
    // The finish callback of the mediator's own effects: stops the effect.
    virtual void onAppearanceFinish();
    // Posts a highest-user kind ("mostFamous", "highestHomeValue", "mostSocial") to the local chat,
    // or lets it wait for the profile.
    void post(std::string_view kind);

private:
    void applyProfile();
    void onNewAvatarDirOrAppearance();
    void onBeamInFinish();
    void onLoaderComplete();
    void onLoaderCancel();
    void addAppearance(const std::shared_ptr<Object>& content, const std::function<void()>& onFinish);
    // The effect instances, for addAppearance.
    void makeEffectLayers(const std::shared_ptr<Object>& content);
    void markChanged(std::string_view kind, bool set);
    void followFlag(std::string_view kind, bool (World2AvatarImpl::*flag)() const);

    std::shared_ptr<World2AvatarImpl> avatarImpl_;
    std::shared_ptr<CallProxy> worldBus_;
    bool sendMostFamousPost_ = false;
    bool sendHighestHomeValuePost_ = false;
    bool sendMostSocialPost_ = false;
    std::shared_ptr<AppearanceEffectLoader> appearanceEffectLoader_;
    MovieClipPtr foreground_;
    MovieClipPtr background_;
    Subscription onClipAppearance_;
    Subscription onProfile_;
    Subscription onModelProfile_;
    Subscription onMostFamous_;
    Subscription onHighestHomeValue_;
    Subscription onMostSocial_;
    Subscription onLoaderComplete_;
    Subscription onLoaderCancel_;
};

}  // namespace kalvo
