#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class IMyProfileInfo;
class IShareHost;
class InvitationCanvas;
class ShowRoomCanvas;
class TeaserPanel;
namespace platform {
class Button;
class Label;
}  // namespace platform

// The invitation dialog: the overview offers the invitation through the connected social
// network (offered only while one is connected) and by e-mail (while the feature "inviteByEmail"
// is on), and the box with the link to the user's home. States: "" the overview,
// "emailInvitation" the form, "loading" while an e-mail goes out. Its back button raises "close".
class IncentivationPanel : public platform::Canvas {
public:
    static constexpr std::string_view EMAIL_INVITATION = "emailInvitation";
    static constexpr std::string_view LOADING = "loading";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view CANCEL_INVITATION = "cancelInvitation";
    static constexpr std::string_view INVITE_TRIGGER = "TRIGGER_INVITE_CHAT_FRIENDS";
    static constexpr double WIDTH = 420;
    static constexpr double MIN_HEIGHT = 150;

    // Made through create(): its listeners hold it weakly, which needs its owner first.
    static std::shared_ptr<IncentivationPanel> create();
    IncentivationPanel();
    ~IncentivationPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<IMyProfileInfo>& userData() const { return userData_; }
    void setUserData(std::shared_ptr<IMyProfileInfo> profile);
    int32_t userBalance = 0;
    // Decided once, when the panel is first built for the screen.
    bool connectAvailable() const { return connectAvailable_; }
    bool emailAvailable() const { return emailAvailable_; }
    void setState(const Text& state);
    // Who answers the tracking: the mediator that shows the panel.
    void setHost(std::weak_ptr<const IShareHost> host) { host_ = std::move(host); }

    // The social network's teaser: the page or the desktop web view lets the user invite.
    void socialNetworkClicked();
    void emailClicked() { setState(Text(EMAIL_INVITATION)); }
    void backToOverview() { setState(Text("")); }

    const std::shared_ptr<InvitationCanvas>& invitationCanvas() const { return invitationCanvas_; }
    const std::shared_ptr<platform::Label>& headerText() const { return headerText_; }
    const std::shared_ptr<platform::Button>& backButton() const { return backButton_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void listenToParts();
    void closeClicked();
    void showState();
    std::optional<IAnalytics::Stub> analytics() const;
    void track(const char* kind) const;

    std::shared_ptr<IMyProfileInfo> userData_;
    bool connectAvailable_ = false;
    bool emailAvailable_ = true;
    bool decided_ = false;
    std::shared_ptr<platform::Label> headerText_;
    std::shared_ptr<TeaserPanel> teaserSocialNetwork_;
    std::shared_ptr<TeaserPanel> teaserEmail_;
    std::shared_ptr<ShowRoomCanvas> showRoomCanvas_;
    std::shared_ptr<InvitationCanvas> invitationCanvas_;
    std::shared_ptr<platform::Label> emailPreloader_;
    std::shared_ptr<platform::Button> backButton_;
    std::vector<Subscription> listening_;
    std::weak_ptr<const IShareHost> host_;
};

}  // namespace kalvo
