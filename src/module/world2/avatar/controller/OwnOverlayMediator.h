#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "module/world2/avatar/controller/OverlayMediator.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/PendingTimers.h"

namespace kalvo {

class FirstTimeYouAreHere;
namespace platform {
class Tween;
}

// The overlay member "OverlayMediator" of the signed-in user's own avatar: all that every
// avatar's overlay shows, a shadow with the own-avatar marker, and, shortly after the avatar is
// placed in a room that is not the user's own, a you-are-here panel with a flashing of the
// avatar. The panel goes with the user's first move of their own (after 2000 ms in the
// account's first session) or a click on the own avatar. It hears the own moves as a member
// answering IOwnAvatarController.
class OwnOverlayMediator : public OverlayMediator, public IOwnAvatarController {
public:
    static constexpr std::string_view CLASS_NAME = "com.kalvo.world2::OwnOverlayMediator";
    static constexpr int YOU_ARE_HERE_DELAY_MS = 1500;
    static constexpr int FIRST_SESSION_STAY_MS = 2000;
    static constexpr double FLASH_SECONDS = 0.5;
    static constexpr int FLASH_PASSES = 7;
    static constexpr double FLASH_RED = 255;
    static constexpr double FLASH_GREEN = 255 * 0.7;

    OwnOverlayMediator() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::vector<const InterfaceDesc*> listNotificationInterests() const override;
    void setContainer(const std::shared_ptr<platform::DisplayObjectContainer>& layer) override;
    void dispose() override;

    // Only the user's own moves count: the walk-in after entering (initialMove) never removes
    // the panel.
    void makeAvatarMove(std::shared_ptr<P2D> destination,
                        std::shared_ptr<IWorld2AvatarContainerPart> avatarContainerPart = nullptr,
                        bool initialMove = false, bool lieDown = false) override;

    // The panel from its addition until its removal, else null.
    const std::shared_ptr<FirstTimeYouAreHere>& youAreHere() const { return youAreHere_; }

protected:
    void initShadow() override;
    void onAvatarClick(Event* event = nullptr) override;

private:
    bool inOwnRoom() const;
    void showYouAreHere();
    void flashAvatar();
    void removeYouAreHere();

    std::shared_ptr<FirstTimeYouAreHere> youAreHere_;
    platform::PendingTimers timers_;
    std::shared_ptr<platform::Tween> flash_;
    bool disposed_ = false;
};

}  // namespace kalvo
