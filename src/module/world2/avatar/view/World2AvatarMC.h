#pragma once

#include <cstdint>
#include <memory>

#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "platform/display/Shape.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class BaseProfileInfo;
class Queue;

class World2AvatarImpl;

// The clip of a user's avatar in a room. It takes the avatar directory and the appearance effect
// from the user's compact profile and follows changes of both.
//
// Shadow mode: from its making, and again with every new directory, until a file of that
// directory shows. Meanwhile a call held by doAfterShadow wait (an appearance effect starts over
// the avatar's real look, not over what stood there before), and while no animation is shown
// at all a drawn placeholder figure stands in for it.
class World2AvatarMC : public BaseAvatarMC {
public:
    // Below the room's tiles, above the item shadows: avatars come before decoration.
    static constexpr int32_t kQueuePriority = 1000;
    // The placeholder figure's size: the overlays sit at its head until the animation shows.
    static constexpr double kShadowWidth = 40;
    static constexpr double kShadowHeight = 90;

    World2AvatarMC(std::shared_ptr<World2AvatarImpl> avatar, std::shared_ptr<Queue> loadingQueue);
    ~World2AvatarMC() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<World2AvatarImpl>& avatar() const { return avatar_; }

    // The user's compact profile, or null. Its directory and effect product become the clip's,
    // now and whenever the profile announces a change of either.
    const std::shared_ptr<BaseProfileInfo>& baseProfileInfo() const { return baseProfileInfo_; }
    void setBaseProfileInfo(std::shared_ptr<BaseProfileInfo> info);

    bool isShadow() const override { return shadow_; }
    // Ends shadow mode: the placeholder goes and the held call runs once.
    void stopShadow() override;

    // Showing an animation of the present directory ends shadow mode.
    void setMc(MovieClipPtr value) override;

    // The placeholder figure while it stands in the clip (drawn once the clip has a parent), else null.
    std::shared_ptr<Shape> shadowFigure() const;

    void dispose();

protected:
    void applyActionDisplayData(bool fileChanged = false) override;
    // A look that cannot be fetched ends the wait for it: the placeholder (or the former look)
    // stays and what waited for the shadow runs.
    void swfIOError(const std::string& url) override;

private:
    void applyProfile();
    void startShadow();
    void showShadowFigure();
    void removeShadowFigure();

    std::shared_ptr<World2AvatarImpl> avatar_;
    std::shared_ptr<BaseProfileInfo> baseProfileInfo_;
    Subscription dirListener_;
    Subscription skuListener_;
    Subscription placed_;
    bool shadow_ = true;
    bool lookShown_ = false;
    std::shared_ptr<Shape> shadowFigure_;
};

}  // namespace kalvo
