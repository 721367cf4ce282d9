#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// The stream settings of the own stream: who may see it (the own profile's privacy setting,
// EVERYBODY, FRIENDS or NOBODY), the current one marked. A click on another choice marks it and
// dispatches "privacySettingChosen" (a KalvoVMDataEvent with the choice); its mediator saves it.
// Its close button dispatches "close"; its mediator takes it off the screen.
class ActivitySettings : public platform::VBox {
public:
    static constexpr const char* CLOSE = "close";
    static constexpr const char* PRIVACY_SETTING_CHOSEN = "privacySettingChosen";
    static constexpr const char* CHOICES[] = {"EVERYBODY", "FRIENDS", "NOBODY"};

    ActivitySettings();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& privacySetting() const { return privacySetting_; }
    // Marks without an event.
    void setPrivacySetting(Text setting);
    // As a click on the choice does.
    void choose(const Text& setting);
    // Null before the children exist; one per choice, in CHOICES order.
    const std::vector<std::shared_ptr<platform::Button>>& choiceButtons() const { return choices_; }
    const std::shared_ptr<platform::Button>& closeButton() const { return close_; }

protected:
    void createChildren() override;

private:
    void markChoice();
    void closed();

    Text privacySetting_;
    std::vector<std::shared_ptr<platform::Button>> choices_;
    std::shared_ptr<platform::Button> close_;
    Subscription closeClick_;
    std::vector<Subscription> choiceClicks_;
};

}  // namespace kalvo
