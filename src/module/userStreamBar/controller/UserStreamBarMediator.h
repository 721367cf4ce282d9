#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "module/userStreamBar/view/IUserStreamBarHost.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

namespace platform {
class DisplayObject;
class Event;
}  // namespace platform
class IActionBubbleOwner;
class IGuiManager;
class IUserData;
class UserStreamBar;
class UserStreamBarSubViewCanvas;

// The member "UserStreamBarMediator" of "com.kalvo::UserStreamBar": the social side bar beside
// the room. It stacks the sub-views, widens while the pointer rests on it, has the bubble of
// the row under the pointer shown and every 180 s the online states of the shown non-friends
// refreshed.
class UserStreamBarMediator : public ControllerMediator, public IUserStreamBar, public IUserStreamRowHost {
public:
    static constexpr std::string_view NAME = "UserStreamBarMediator";
    static constexpr int64_t ONLINE_STATE_REFRESH_SECONDS = 180;
    static constexpr int64_t HOVER_DELAY_MS = 400;

    UserStreamBarMediator();
    ~UserStreamBarMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IUserStreamBar::desc}; }
    void initialize() override;
    void dispose() override;

    // IUserStreamRowHost: the profile cache that names the rows' users.
    std::optional<IProfileHost::Stub> profiles() const override;
    void addUserStreamView(std::shared_ptr<IUserStreamViewMediator> view) override;
    void removeUserStreamView(std::shared_ptr<IUserStreamViewMediator> view) override;
    void showStreamBar(std::shared_ptr<platform::Event> event = nullptr) override;
    void hideStreamBar() override;
    // Shows the bar once the user's current room changes (the user has no room yet).
    void showStreamBarOnRoomChange();

    const std::shared_ptr<UserStreamBar>& view() const { return view_; }
    const std::string& step() const { return step_; }
    // The online-state refresh, as each tick of the timer runs it.
    void refreshOnlineStates();

private:
    void sizeSubView(UserStreamBarSubViewCanvas& view) const;
    void applyOrientation();
    void onItemStayingOver(platform::Event& event);
    void onRollOver();
    void onRollOut();
    void extendNow();
    void bringInNow();
    void resetTickerNewMarks();
    std::shared_ptr<IActionBubbleOwner> bubbleOwner() const;

    std::map<platform::DisplayObject*, std::shared_ptr<IUserStreamViewMediator>> subviews_;
    // Views in the order they were added, so the refresh asks in the bar's order.
    std::vector<std::shared_ptr<IUserStreamViewMediator>> order_;
    std::shared_ptr<IUserData> authUser_;
    std::shared_ptr<IGuiManager> guiManager_;
    std::shared_ptr<UserStreamBar> view_;
    platform::PendingTimer onlineStateTimer_;
    platform::PendingTimer timeoutToExtendUSB_;
    platform::PendingTimer timeoutToBringInUSB_;
    bool extendPending_ = false;
    bool bringInPending_ = false;
    std::string step_ = "showStreamBar start";
    std::vector<Subscription> viewListeners_;
    Subscription landscapeListener_;
    Subscription roomChangeListener_;
};

}  // namespace kalvo
