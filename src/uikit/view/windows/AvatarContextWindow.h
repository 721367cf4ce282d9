#pragma once

#include <memory>

#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class IAvatarPositionDispatcher;
class IUserData;
class P2D;
class ViewPort;

// A window that belongs to an avatar in the room (a user's or a pet's): it knows the signed-on
// user and follows the avatar's screen position through its bundle, so it can be placed beside it.
class AvatarContextWindow : public KalvoWindow {
public:
    AvatarContextWindow();
    ~AvatarContextWindow() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<IUserData>& userData() const { return userData_; }
    void setUserData(std::shared_ptr<IUserData> user) { userData_ = std::move(user); }
    const std::shared_ptr<IAvatarPositionDispatcher>& avatarPositionDispatcher() const { return dispatcher_; }
    // Takes the avatar's current position and follows its changes; null stops following.
    void setAvatarPositionDispatcher(std::shared_ptr<IAvatarPositionDispatcher> dispatcher);
    // A copy of where the avatar was last seen on screen; null while it is in no room.
    const std::shared_ptr<P2D>& avatarPos() const { return avatarPos_; }
    void setAvatarPos(std::shared_ptr<P2D> at) { avatarPos_ = std::move(at); }

    // Where a window of that height goes beside an avatar standing at the room point `avatar`
    // seen through `viewPort`: 50 right of and 350 above it, moved up to end 70 above the stage's
    // bottom when it would come within 50 of it, down to 5 when above the screen, and kept
    // between x 5 and the screen width less 600 (the minimum wins on a narrow screen, so the
    // window never leaves the screen's left edge).
    struct Placement {
        double x;
        double y;
    };
    static Placement fitPerfect2Screen(const P2D& avatar, const ViewPort& viewPort, double stageHeight,
                                       double windowHeight, double screenWidth);

private:
    void positionChanged();

    std::shared_ptr<IUserData> userData_;
    std::shared_ptr<IAvatarPositionDispatcher> dispatcher_;
    std::shared_ptr<P2D> avatarPos_;
    Subscription following_;
};

}  // namespace kalvo
