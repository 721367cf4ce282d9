#pragma once

#include <memory>
#include <vector>

#include "platform/events/Event.h"
#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

namespace platform {
class Label;
}
namespace uikit {
class Button;
}

// The choice of a template in the first-session avatar set-up.
class AvatarSetupEvent : public Event {
public:
    static constexpr const char* SETUP_FINISHED = "setupFinished";

    explicit AvatarSetupEvent(Text templateName) : Event(Text(SETUP_FINISHED)), templateName(std::move(templateName)) {}
    std::shared_ptr<Event> clone() const override { return std::make_shared<AvatarSetupEvent>(templateName); }

    const Text templateName;
};

// The window in which a new user picks the avatar template to start with: one button per
// template of the user's sex. It stays open after a choice; the set-up removes it.
class AvatarSetupView : public KalvoWindow {
public:
    static constexpr double WIDTH = 520;

    AvatarSetupView();
    ~AvatarSetupView() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The own profile's sex value: "MALE", "FEMALE" or "UNKNOWN".
    const Text& sexValue() const { return sexValue_; }
    void setSexValue(Text value) { sexValue_ = std::move(value); }
    // portrait / setPortrait (the window's): the portrait layout of a mobile device.
    // The templates offered, in order.
    const std::vector<Text>& templateNames() const { return templateNames_; }
    void setTemplateNames(std::vector<Text> names);

    void displayError(const Text& text);
    const Text& errorText() const { return errorText_; }

    // The user picks a template: SETUP_FINISHED with its name.
    void choose(const Text& templateName);
    const std::vector<std::shared_ptr<uikit::Button>>& templateButtons() const { return buttons_; }

protected:
    void createChildren() override;

private:
    void buildButtons();

    Text sexValue_{"UNKNOWN"};
    std::vector<Text> templateNames_;
    Text errorText_;
    std::shared_ptr<platform::UIComponent> column_;
    std::shared_ptr<platform::Label> error_;
    std::vector<std::shared_ptr<uikit::Button>> buttons_;
    std::vector<Subscription> clicks_;
};

}  // namespace kalvo
