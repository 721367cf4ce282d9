#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class AskFriendsWindow;
class BaseAskController;
namespace platform {
class Event;
}

// The member "AskFriendsMediator": a request for Helps opens the ask-friends window and makes a
// new AskForHelpController member for it (replacing the last one); the window's list and
// selection count follow the controller's list and the user's clicks; the request's answer, or
// the window's close button, ends the controller and closes the window.
class AskFriendsMediator : public Mediator, public IAskFriends {
public:
    static constexpr std::string_view NAME = "AskFriendsMediator";
    static constexpr std::string_view HELP_PREFIX = "hloHelp";

    AskFriendsMediator();
    ~AskFriendsMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IAskFriends::desc}; }
    // The window is shown through the GUI manager, not as the context's view.
    Value getViewComponent() const override { return Value(); }
    void initialize() override;
    void dispose() override;

    void askForHelps(int32_t number, std::shared_ptr<BaseRoomDescription> room, Text text) override;

    const std::shared_ptr<AskFriendsWindow>& window() const { return window_; }
    const std::shared_ptr<BaseAskController>& askController() const { return controller_; }
    int32_t selectionCount() const { return selectionCount_; }

private:
    void friendsLoaded(platform::Event& e);
    void friendSelected(platform::Event& e);
    void askFriends(platform::Event& e);
    void friendsAsked(platform::Event& e);
    void closed(platform::Event& e);
    void disposeController();
    void closeWindow();

    std::shared_ptr<AskFriendsWindow> window_;
    std::shared_ptr<BaseAskController> controller_;
    int32_t selectionCount_ = 0;
    std::vector<Subscription> windowListeners_;
    std::vector<Subscription> controllerListeners_;
};

}  // namespace kalvo
