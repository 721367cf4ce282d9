#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class IMyProfileInfo;
namespace platform {
class Label;
}
namespace uikit {
class ResourceBoundedButton;
}

// The event the terms popup raises when the user accepts; it carries nothing, does not bubble
// and cannot be cancelled.
struct AcceptTosEvent {
    static constexpr const char* ACCEPTED_TOS = "acceptedTos";
};

// The popup of changed terms: four policy documents and one accept button. It records nothing
// itself: it reports the acceptance ("acceptedTos") and stays disabled until its owner takes it
// away or, when the server refused, calls redo.
class AcceptTosPopup : public KalvoWindow {
public:
    static constexpr double WIDTH = 685;
    static constexpr double HEIGHT = 400;
    static constexpr std::string_view OVERLAY_PATH = "/kalvo-web/overlay/overlay.do?url=";

    struct PolicyLink {
        const char* automationName;
        const char* labelKey;
        const char* page;
    };
    static constexpr std::array<PolicyLink, 4> LINKS = {{
        {"termsAndConditionsLink", "acceptTos_tosLink", "terms"},
        {"privacyPolicyLink", "acceptTos_privacyLink", "privacy"},
        {"cookiesPolicyLink", "acceptTos_cookiesLink", "cookies"},
        {"codeOfConductLink", "acceptTos_cocLink", "code-of-conduct"},
    }};

    AcceptTosPopup();
    ~AcceptTosPopup() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<IMyProfileInfo>& profileInfo() const { return profileInfo_; }
    void setProfileInfo(std::shared_ptr<IMyProfileInfo> profile) { profileInfo_ = std::move(profile); }

    bool componentsEnabled() const { return componentsEnabled_; }
    // Enables the links and the button again after a refused acceptance.
    void redo();

    // What the controls do.
    void openPolicyPage(std::string_view page);
    void accept();

    // The protocol-relative address of a policy page on the operator's web host.
    static std::string pageAddress(std::string_view page);

    // The accept button, once created (the links go by their automation names).
    const std::shared_ptr<uikit::ResourceBoundedButton>& acceptButton() const { return acceptButton_; }

protected:
    void createChildren() override;

private:
    void setComponentsEnabled(bool enabled);

    std::shared_ptr<IMyProfileInfo> profileInfo_;
    bool componentsEnabled_ = true;
    std::array<std::shared_ptr<uikit::ResourceBoundedButton>, 4> links_;
    std::shared_ptr<uikit::ResourceBoundedButton> acceptButton_;
    std::shared_ptr<platform::Label> notice_;
    std::array<Subscription, 5> clicks_;
};

}  // namespace kalvo
