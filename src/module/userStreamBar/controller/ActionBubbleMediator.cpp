/*
 * Shows one reusable action bubble beside a user row and keeps it there while the row moves.
 * showActionBubble creates the bubble on first use, fills it, adds it as a pop-up and starts a
 * check on each frame. That check, followRow, compares the row's corner and the bubble's size with
 * what place last recorded and places it again when they differ. hideActionBubble stops the check
 * and removes the pop-up but keeps the bubble for the next row.
 */
#include "module/userStreamBar/controller/ActionBubbleMediator.h"

#include <algorithm>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/IMyProfileInfoExtended.h"
#include "module/userStreamBar/model/ActionBubbleActionDescription.h"
#include "module/userStreamBar/model/ActionBubbleDescription.h"
#include "module/userStreamBar/view/ActionBubble.h"
#include "module/userStreamBar/view/GamesTray.h"
#include "module/userStreamBar/view/UserStreamBarItemWrapper.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"
#include "uikit/controller/ScaledPopUpManager.h"

namespace kalvo {

namespace {

// A user counts as online when the state carries a non-empty isrn, the same value the join action
// is built from.
bool isOnline(const std::shared_ptr<IOnlineStatus>& state) {
    return state && !state->isrn().isNull() && !state->isrn().view().empty();
}

}  // namespace

ActionBubbleMediator::ActionBubbleMediator() = default;
ActionBubbleMediator::~ActionBubbleMediator() = default;

// Hiding comes first, since taking the bubble off the pop-up layer still needs the pointer.
void ActionBubbleMediator::dispose() {
    hideActionBubble();
    bubble_.reset();
}

// Gives 0 whenever a link in the chain is missing: no host, no user, no extended profile or no
// base profile that can be read.
int32_t ActionBubbleMediator::ownLevel() const {
    auto host = available<IUserHost>(contexts::User);
    auto user = host ? host->authUser() : nullptr;
    auto extended = user ? std::dynamic_pointer_cast<IMyProfileInfoExtended>(user->profile()) : nullptr;
    auto base = extended ? platform::readOr([&] { return extended->baseProfileInfo(); }, nullptr) : nullptr;
    return base ? base->level() : 0;
}

// Builds a new description on each call and does not store it in the wrapper. Name, level,
// prestige, VIP status and picture are filled in only if the profile can be read; the actions are
// set either way, as they need just the id and the online state.
std::shared_ptr<ActionBubbleDescription> ActionBubbleMediator::describe(const UserStreamBarItemWrapper& wrapper) {
    auto description = std::make_shared<ActionBubbleDescription>();
    const std::string id = std::to_string(wrapper.profileId());
    description->setProfileId(static_cast<int32_t>(wrapper.profileId()));
    if (auto proxy = Contexts::available(contexts::ProfileManager)) {
        IProfileHost::Stub profiles(proxy);
        const auto key = static_cast<int32_t>(wrapper.profileId());
        if (auto base = platform::readOr([&] { return profiles.getBaseProfileInfo(key, true); }, nullptr)) {
            description->setName(base->name());
            description->setLevel(base->level());
            description->setPrestige(base->prestige());
            description->setVipStatus(base->vipStatus());
            description->setImageParams({Value(key), Value(base->pictureVersion()), Value(Text("M"))});
        }
    }
    using Action = ActionBubbleActionDescription;
    auto message = std::make_shared<Action>(Text("action://message/" + id));
    ActionBubbleDescription::Actions actions{
        std::make_shared<Action>(Text("action://profile/" + id)),
        std::make_shared<Action>(Text("action://chat/" + id), nullptr, Text(), true, false, message,
                                 Text("action_chat_offLine")),
        std::make_shared<Action>(Text("action://gift/" + id)),
        std::make_shared<Action>(Text("action://requestGame"), nullptr, Text(), true, false, nullptr, Text(),
                                 // A wrapper of its own: the row holds this description, so a tray holding the row
                                 // would keep both alive for ever.
                                 std::make_shared<GamesTray>(std::make_shared<UserStreamBarItemWrapper>(
                                     wrapper.profileId(), wrapper.onlineState()))),
    };
    const auto& state = wrapper.onlineState();
    // Joining is offered only for a user who is online, and comes last, after the four actions
    // above.
    if (isOnline(state)) actions.push_back(std::make_shared<Action>(Text("action://joinroom/" + state->isrn().str())));
    // Set once the list is complete, because setActions announces a change to the description's
    // listeners.
    description->setActions(std::move(actions));
    return description;
}

// Looked up on each call and not kept, like the getters below, so a context that appears later is
// found. The result is empty while there is none.
std::optional<IActionUtil::Stub> ActionBubbleMediator::actionUtil() const {
    return available<IActionUtil>(contexts::ActionUtil);
}

std::optional<IAnalytics::Stub> ActionBubbleMediator::analytics() const {
    return available<IAnalytics>(contexts::Analytics);
}

std::optional<IWorldController::Stub> ActionBubbleMediator::worldBus() const {
    return available<IWorldController>(contexts::WorldBus);
}

std::shared_ptr<IUserData> ActionBubbleMediator::ownUser() const {
    auto users = available<IUserHost>(contexts::User);
    return users ? users->authUser() : nullptr;
}

std::optional<IUserInteraction::Stub> ActionBubbleMediator::interactions() const {
    return available<IUserInteraction>(contexts::UserInteraction);
}

std::optional<IBubbleManager::Stub> ActionBubbleMediator::bubbles() const {
    return available<IBubbleManager>(contexts::BubbleManager);
}

void ActionBubbleMediator::showActionBubble(std::shared_ptr<UserStreamBarItemWrapper> itemWrapper,
                                            std::shared_ptr<platform::DisplayObject> renderer) {
    if (!itemWrapper) return;
    if (!bubble_) {
        // Where pop-ups are scaled to the screen, the action bubble has a magnification of its own.
        if (auto* scaled = ScaledPopUpManagerImpl::getInstance())
            scaled->setPopUpKind(ActionBubble::classInfoStatic(), ScaledPopUpManagerImpl::PopUpKind::ActionBubble);
        bubble_ = std::make_shared<ActionBubble>();
        bubble_->setHost(weakSelf<ActionBubbleMediator>());
        closeListener_ =
            bubble_->addEventListener(Text(ActionBubble::CLOSE), weakly(&ActionBubbleMediator::hideActionBubble));
    }
    // A description already on the wrapper wins over a built one, so what was prepared for that
    // row is what the bubble shows.
    auto description = itemWrapper->actionBubbleDescription();
    if (!description) description = describe(*itemWrapper);
    // The buttons are built when the description is set: what they read comes first.
    bubble_->setFriendIsOnline(isOnline(itemWrapper->onlineState()));
    bubble_->setUserLevel(ownLevel());
    bubble_->setActionBubbleOwner(renderer);
    // The bubble is reused, and a tray still open belongs to the former row; it is closed before
    // the description changes.
    bubble_->closeTray();
    bubble_->setBubbleDescription(description);
    // A bubble that is already up is only refilled and moved. Without a renderer there is nothing
    // to attach it to, so it is not added.
    if (!bubble_->parentRaw() && renderer) platform::PopUpManager::addPopUp(bubble_, renderer);
    place(renderer);
    // The row moves when the bar widens or comes in under the bubble: the bubble follows it.
    frameListener_.reset();
    // The row is held weakly, as its list may drop it while the bubble is open; the callback then
    // does nothing and the bubble stays where it is.
    if (renderer)
        frameListener_ = loop().onFrame([self = weakly(&ActionBubbleMediator::followRow),
                                         row = std::weak_ptr<platform::DisplayObject>(renderer)]() mutable {
            if (auto r = row.lock()) self(r);
        });
}

void ActionBubbleMediator::followRow(const std::shared_ptr<platform::DisplayObject>& renderer) {
    if (!isBubbleShown()) return;
    const auto corner = renderer->localToGlobal({0, 0});
    // Also once the bubble has its measured size, which it lacks when it is first shown.
    if (corner.x == placedAt_.x && corner.y == placedAt_.y && bubble_->width() == placedSize_.x &&
        bubble_->height() == placedSize_.y)
        return;
    place(renderer);
}

void ActionBubbleMediator::place(const std::shared_ptr<platform::DisplayObject>& renderer) {
    if (!renderer || !bubble_) return;
    // Left of the row, top edges level, kept on the stage.
    const auto corner = renderer->localToGlobal({0, 0});
    // The row's corner is recorded, not the bubble's final position. followRow compares against
    // the corner, and a position shifted to fit the stage would differ on every frame.
    placedAt_ = corner;
    // Kept unscaled, since followRow compares it with the plain width and height.
    placedSize_ = {bubble_->width(), bubble_->height()};
    // Its size as it shows: the pop-up layer may scale it.
    const double shownWidth = bubble_->width() * bubble_->scaleX();
    const double shownHeight = bubble_->height() * bubble_->scaleY();
    // With the row's corner at (900, 700), a bubble of 200 by 150 at scale 1.5 shows as 300 by
    // 225, so x is 600. On a stage 800 high, y drops from 700 to 575.
    double x = corner.x - shownWidth;
    double y = corner.y;
    if (const auto* stage = renderer->stage()) {
        y = std::min(y, stage->stageHeight() - shownHeight);
    }
    // The lower bound is applied last and wins: a bubble taller than the stage starts at the top
    // and runs over the bottom. A row at x 100 with a bubble 300 wide would give -200, so the
    // bubble moves to 0 and overlaps the row.
    bubble_->move(std::max(0.0, x), std::max(0.0, y));
}

void ActionBubbleMediator::hideActionBubble() {
    // Stopped even if the bubble is not on show, so no frame callback outlives this call.
    frameListener_.reset();
    // A second call ends here, which lets the close event and dispose both use this method in
    // either order.
    if (!bubble_ || !bubble_->parentRaw()) return;
    bubble_->closeTray();
    platform::PopUpManager::removePopUp(bubble_);
}

// The parent decides, not the pointer alone, because the bubble object outlives being hidden.
bool ActionBubbleMediator::isBubbleShown() const {
    return bubble_ && bubble_->parentRaw() != nullptr;
}

}  // namespace kalvo
