#pragma once

#include <cstdint>
#include <memory>

#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "platform/display/Shape.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class AbstractAvatarOrPetAction;
class BasePetProfile;
class Queue;
class World2PetAvatarImplImpl;

// The clip of a pet in a room. It takes the look directory from the pet's compact profile and
// follows its changes ("avatarDirChanged"); until a file of the directory shows it is in shadow
// mode (a pet without a profile, or with a template directory that holds no files, stays a shadow).
// Pets load below avatars and check the size of each animation file as avatars do.
class PetAvatarMc : public BaseAvatarMC {
public:
    // Below the avatars' priority: pets come after their owners.
    static constexpr int32_t kQueuePriority = 900;
    static constexpr double kShadowWidth = 36;
    static constexpr double kShadowHeight = 30;

    PetAvatarMc(std::shared_ptr<World2PetAvatarImplImpl> pet, std::shared_ptr<Queue> loadingQueue);
    ~PetAvatarMc() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<World2PetAvatarImplImpl>& pet() const { return pet_; }

    // The pet's compact profile, or null; its directory becomes the clip's, now and on each change.
    const std::shared_ptr<BasePetProfile>& baseProfileInfo() const { return baseProfileInfo_; }
    void setBaseProfileInfo(std::shared_ptr<BasePetProfile> info);

    // The strategy of the pet's current action, kept for the pet's overlays; held weakly.
    std::shared_ptr<AbstractAvatarOrPetAction> currentActionStrategy() const { return currentActionStrategy_.lock(); }
    void setCurrentActionStrategy(const std::shared_ptr<AbstractAvatarOrPetAction>& strategy) {
        currentActionStrategy_ = strategy;
    }

    bool isShadow() const override { return shadow_; }
    void stopShadow() override;
    void setMc(MovieClipPtr value) override;

    void dispose();

    // The placeholder while no animation shows (drawn once the clip has a parent), else null.
    std::shared_ptr<Shape> shadowFigure() const { return shadowFigure_; }

protected:
    void applyActionDisplayData(bool fileChanged = false) override;
    void swfIOError(const std::string& url) override;
    // A pet's directory is its look's folder; the renderer stores the animations in its "swf"
    // folder.
    std::string filesFolder() const override;

private:
    void applyDirectory();
    void startShadow();
    void showShadowFigure();
    void removeShadowFigure();

    std::shared_ptr<World2PetAvatarImplImpl> pet_;
    std::shared_ptr<BasePetProfile> baseProfileInfo_;
    std::weak_ptr<AbstractAvatarOrPetAction> currentActionStrategy_;
    Subscription dirListener_;
    Subscription placed_;
    bool shadow_ = true;
    bool lookShown_ = false;
    std::shared_ptr<Shape> shadowFigure_;
};

}  // namespace kalvo
