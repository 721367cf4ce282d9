#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "module/userStreamBar/view/IActionBubbleOwner.h"
#include "module/userStreamBar/view/IUserStreamBarHost.h"
#include "platform/geom/Point.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class ActionBubble;
class ActionBubbleDescription;

// The member "ActionBubbleMediator" of "com.kalvo::UserStreamBar": it shows the one action bubble
// beside the row the pointer rests on, with the row's description or, for friends and matches,
// one it builds (profile, message, gift, games, room), and closes it when the bubble is done.
class ActionBubbleMediator : public ControllerMediator, public IActionBubbleOwner, public IActionBubbleHost {
public:
    ActionBubbleMediator();
    ~ActionBubbleMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }
    void initialize() override {}
    void dispose() override;

    void showActionBubble(std::shared_ptr<UserStreamBarItemWrapper> itemWrapper,
                          std::shared_ptr<platform::DisplayObject> renderer) override;
    void hideActionBubble() override;
    bool isBubbleShown() const override;
    // IActionBubbleHost: what the bubble's buttons reach.
    std::optional<IActionUtil::Stub> actionUtil() const override;
    std::optional<IAnalytics::Stub> analytics() const override;
    std::optional<IWorldController::Stub> worldBus() const override;
    std::shared_ptr<IUserData> ownUser() const override;
    std::optional<IUserInteraction::Stub> interactions() const override;
    std::optional<IBubbleManager::Stub> bubbles() const override;

    const std::shared_ptr<ActionBubble>& bubble() const { return bubble_; }
    // The description for a row that carries none: the user's name, picture and marks from the
    // profile cache and the actions on another user.
    static std::shared_ptr<ActionBubbleDescription> describe(const UserStreamBarItemWrapper& wrapper);

private:
    void place(const std::shared_ptr<platform::DisplayObject>& renderer);
    void followRow(const std::shared_ptr<platform::DisplayObject>& renderer);
    int32_t ownLevel() const;

    std::shared_ptr<ActionBubble> bubble_;
    Subscription closeListener_;
    Subscription frameListener_;
    // Where the row stood when the bubble was placed beside it.
    platform::Point placedAt_;
    platform::Point placedSize_;
};

}  // namespace kalvo
