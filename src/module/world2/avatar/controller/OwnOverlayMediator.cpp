/*
 * Shows a you-are-here panel above the user's own avatar and flashes the figure for attention.
 * setContainer only starts a timer; showYouAreHere does the work when it fires and asks inOwnRoom
 * first. A move or a click leads to removeYouAreHere, which does nothing once disposed_ is set, so
 * the order of steps in dispose matters.
 */
#include "module/world2/avatar/controller/OwnOverlayMediator.h"

#include <string>

#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "module/world2/avatar/controller/BaseAvatarMediator.h"
#include "module/world2/avatar/overlay/FirstTimeYouAreHere.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "module/world2/avatar/view/OverlayUI.h"
#include "platform/ui/tweens/Easing.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/images/AvatarShadow.h"

namespace kalvo {

// Class info written by hand: it is named by its CLASS_NAME constant, which its code uses too.
const ClassInfo& OwnOverlayMediator::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = CLASS_NAME, .base = &OverlayMediator::classInfoStatic(), .factory = [] {
             return std::static_pointer_cast<Object>(std::make_shared<OwnOverlayMediator>());
         }});
    return info;
}

std::vector<const InterfaceDesc*> OwnOverlayMediator::listNotificationInterests() const {
    auto interests = OverlayMediator::listNotificationInterests();
    // Added to the base class's list, not put in its place, so the notifications that every
    // overlay hears still arrive.
    interests.push_back(&IOwnAvatarController::desc);
    return interests;
}

void OwnOverlayMediator::initShadow() {
    // Always a new shadow, with the marker that tells the user which avatar is theirs.
    if (avatarShadow_) {
        // The old shadow leaves its parent before it is disposed, so the layer does not go on
        // holding a disposed child.
        if (auto parent = avatarShadow_->parent()) parent->removeChild(avatarShadow_);
        avatarShadow_->dispose();
    }
    avatarShadow_ = std::make_shared<AvatarShadow>(true, SHADOW_WIDTH, SHADOW_HEIGHT);
    if (roomBackground_) roomBackground_->addChild(avatarShadow_);
}

void OwnOverlayMediator::setContainer(const std::shared_ptr<platform::DisplayObjectContainer>& layer) {
    OverlayMediator::setContainer(layer);
    if (disposed_) return;
    timers_.add(loop().setTimeout(YOU_ARE_HERE_DELAY_MS, weakly(&OwnOverlayMediator::showYouAreHere)));
}

// Without a signed-in user or a current room the answer is false, so a room that is not known
// counts as not the user's own.
bool OwnOverlayMediator::inOwnRoom() const {
    const auto& user = signedInUser();
    if (!user) return false;
    const Text room = user->currentRoom();
    if (room.isNull() || room.empty()) return false;
    // A user's own rooms are "0-<profile id>-<slot>".
    const std::string id = room.str();
    // For "0-123-4" the dashes are at 1 and 5, so three characters from index 2 give "123". With
    // no second dash the rest of the string is taken.
    const auto first = id.find('-');
    if (first == std::string::npos) return false;
    const auto second = id.find('-', first + 1);
    const std::string owner =
        id.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    return owner == std::to_string(user->profileId());
}

void OwnOverlayMediator::showYouAreHere() {
    if (disposed_ || !overlayUI_ || !facade() || inOwnRoom()) return;
    youAreHere_ = std::make_shared<FirstTimeYouAreHere>();
    overlayUI_->addYouAreHere(youAreHere_);
    if (facade()->retrieveMediator(Text("World2AvatarMediator"))) flashAvatar();
}

void OwnOverlayMediator::flashAvatar() {
    auto clip = avatarClip();
    if (!clip) return;
    clip->setColorTransform({});
    const std::weak_ptr<platform::DisplayObject> weakClip = clip;
    platform::TweenOptions options;
    options.ease = platform::Easing::cubicInOut;
    // Six repeats after the first run make seven passes of 0.5 s, 3.5 s in all. With yoyo the odd
    // passes run towards the tint and the even ones back, so the last ends tinted and onComplete
    // has to clear the colour.
    options.repeat = FLASH_PASSES - 1;
    options.yoyo = true;
    options.onComplete = platform::weakly(weakClip, [](platform::DisplayObject* c) { c->setColorTransform({}); });
    flash_ = platform::Tweens::current().to(
        clip, FLASH_SECONDS, {{Text("redOffset"), FLASH_RED}, {Text("greenOffset"), FLASH_GREEN}}, std::move(options));
}

void OwnOverlayMediator::removeYouAreHere() {
    if (!overlayUI_ || !facade() || disposed_) return;
    overlayUI_->removeYouAreHere();
    youAreHere_.reset();
}

void OwnOverlayMediator::makeAvatarMove(std::shared_ptr<P2D>, std::shared_ptr<IWorld2AvatarContainerPart>,
                                        bool initialMove, bool) {
    if (initialMove || disposed_) return;
    const auto& user = signedInUser();
    const auto profile = user ? user->profile() : nullptr;
    if (profile && profile->sessionCount() == 1) {
        // On the account's first visit the panel stays a little longer.
        timers_.add(loop().setTimeout(FIRST_SESSION_STAY_MS, weakly(&OwnOverlayMediator::removeYouAreHere)));
        return;
    }
    removeYouAreHere();
}

void OwnOverlayMediator::onAvatarClick(Event* event) {
    OverlayMediator::onAvatarClick(event);
    removeYouAreHere();
}

void OwnOverlayMediator::dispose() {
    if (disposed_) return;
    // Must come before disposed_ is set, since removeYouAreHere returns early after that and the
    // panel would stay in the overlay.
    if (youAreHere_) removeYouAreHere();
    disposed_ = true;
    timers_.clear();
    if (flash_) {
        // The flash can outlast the avatar's stay in the room, so it is stopped here and not left
        // to run on the clip.
        flash_->kill();
        flash_.reset();
    }
    OverlayMediator::dispose();
}

}  // namespace kalvo
