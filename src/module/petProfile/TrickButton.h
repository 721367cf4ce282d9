#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class PawWithNumber;
namespace uikit {
class Button;
}

// One trick of the pet window's trick list: a push button with the trick's icon and name. A
// trick the pet's level does not reach yet is locked: its button is disabled (so no click passes),
// a paw shows the level it needs and the tooltip says so. Changes apply at the next commit in a
// fixed order: icon, lock state, required level, label.
class TrickButton : public platform::UIComponent {
public:
    static constexpr double WIDTH = 170;
    static constexpr double HEIGHT = 30;

    TrickButton();
    ~TrickButton() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The command number the click listener reads; nothing on screen changes with it.
    int32_t trickId = 0;
    // For the restriction tooltip.
    Text petName;

    int32_t requiredLevel() const { return requiredLevel_; }
    void setRequiredLevel(int32_t v);
    bool trickUnlocked() const { return trickUnlocked_; }
    void setTrickUnlocked(bool v);
    const Value& buttonIcon() const { return buttonIcon_; }
    void setButtonIcon(Value icon);
    const Text& resourceBundle() const { return resourceBundle_; }
    void setResourceBundle(Text bundle);
    const Text& resourceName() const { return resourceName_; }
    void setResourceName(Text key);

    const std::shared_ptr<uikit::Button>& button() const { return button_; }
    // The paw with the level, while the trick is locked; null otherwise.
    const std::shared_ptr<PawWithNumber>& paw() const { return paw_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    int32_t requiredLevel_ = 0;
    bool trickUnlocked_ = false;
    Value buttonIcon_;
    Text resourceBundle_;
    Text resourceName_;
    bool iconChanged_ = false, lockChanged_ = true, levelChanged_ = false, labelChanged_ = false;
    std::shared_ptr<uikit::Button> button_;
    std::shared_ptr<PawWithNumber> paw_;
    Subscription localeChange_;
};

}  // namespace kalvo
