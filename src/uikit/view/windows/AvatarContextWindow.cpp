/*
 * Keeps a copy of an avatar's screen position current and computes where a window fits beside an
 * avatar. A new dispatcher replaces the old subscription and is read once straight away, since its
 * event reports only later changes. The placement uses nothing but its arguments.
 */
#include "uikit/view/windows/AvatarContextWindow.h"

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/profile/IAvatarPositionDispatcher.h"
#include "core/user/ViewPort.h"
#include "domain/room/Geometry.gen.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

AvatarContextWindow::AvatarContextWindow() = default;
AvatarContextWindow::~AvatarContextWindow() = default;

void AvatarContextWindow::setAvatarPositionDispatcher(std::shared_ptr<IAvatarPositionDispatcher> dispatcher) {
    if (dispatcher == dispatcher_) return;
    following_.reset();
    dispatcher_ = std::move(dispatcher);
    if (!dispatcher_) return;
    const auto weak = platform::weakOf(this);
    following_ = dispatcher_->addEventListener(Text(IAvatarPositionDispatcher::AVATAR_SCREEN_POSITION_CHANGED),
                                               weakly(weak, &AvatarContextWindow::positionChanged));
    positionChanged();
}

void AvatarContextWindow::positionChanged() {
    const auto& at = dispatcher_ ? dispatcher_->avatarScreenPosition() : nullptr;
    // Cloned so that later changes to the dispatcher's point do not alter the stored one.
    avatarPos_ = at ? at->clone() : nullptr;
}

AvatarContextWindow::Placement AvatarContextWindow::fitPerfect2Screen(const P2D& avatar, const ViewPort& viewPort,
                                                                      double stageHeight, double windowHeight,
                                                                      double screenWidth) {
    double x = avatar.x() * viewPort.scaleX() + viewPort.x() + 50;
    double y = avatar.y() * viewPort.scaleY() + viewPort.y() - 350;
    // On a stage 600 high, a window 400 high at y 200 would end at 600, beyond 550, so y becomes
    // 600 - 70 - 400 = 130. A window too tall for this gets a negative y, which the next line
    // raises to 5.
    if (y + windowHeight > stageHeight - 50) y = stageHeight - 70 - windowHeight;
    if (y < 0) y = 5;
    if (x > screenWidth - 600) x = screenWidth - 600;
    if (x < 5) x = 5;
    return {x, y};
}

}  // namespace kalvo
