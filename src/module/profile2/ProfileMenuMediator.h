#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/mvc/ControllerMediator.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class ProfileProxy2;

namespace platform {
class Container;
class HBox;
class Label;
class UIComponent;
}  // namespace platform

// The menu of a profile window: the actions on the shown user as buttons, each raising its event
// on the window (report, blacklist, the user's room), and the group entries the window hands over
// once it knows the memberships. Friendship and game requests are asked of it by the window's
// opening options; it shows what was asked in the sub-menu target until the tabs that serve them
// take over.
class ProfileMenuMediator final : public ControllerMediator {
public:
    static constexpr std::string_view NAME = "ProfileMenuMediator";

    explicit ProfileMenuMediator(std::shared_ptr<ProfileProxy2> model);
    ~ProfileMenuMediator() override;

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    std::shared_ptr<platform::UIComponent> getViewComponent();
    void setSubMenuTarget(std::shared_ptr<platform::Container> target);
    void handleFriendship();
    void handleProductGame(const Value& product, const Text& gameId);
    void handleGameByType(const Text& gameId);
    // The group entries: the viewer's own membership and, on another user's profile, that user's.
    void addGroupMenuItem(const Value& own, const Value& other);
    // The menu without group entries.
    void addMenuData();

    // What the group line reads (empty without groups), and what was last asked of the sub-menu.
    Text groupLine() const;
    const Text& pendingRequest() const { return pendingRequest_; }

private:
    void addAction(const char* label, const char* eventType);
    void showRequest(Text request);

    std::shared_ptr<ProfileProxy2> model_;
    std::shared_ptr<platform::HBox> view_;
    std::shared_ptr<platform::Label> group_;
    std::shared_ptr<platform::Container> subMenuTarget_;
    std::shared_ptr<platform::Label> request_;
    Text pendingRequest_;
    std::vector<Subscription> clicks_;
};

}  // namespace kalvo
