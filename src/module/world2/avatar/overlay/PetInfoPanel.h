#pragma once

#include <memory>
#include <string>
#include <vector>

#include "module/world2/avatar/overlay/BasicOverlayContainer.h"
#include "platform/util/Subscription.h"

namespace kalvo {

namespace platform {
class Button;
class Label;
}  // namespace platform

// The panel over a pet while the pointer is on it: the pet's name (and, for a pet that follows
// its owner, the owner's) over a row of trick buttons. A button raises World2PetActionEvent
// DO_ACTION with its trick and keeps its click to itself, so a trick never also opens the pet's
// profile. The panel reports the pointer leaving it as the framework's roll-out.
class PetInfoPanel : public BasicOverlayContainer {
public:
    static constexpr double HEIGHT = 44;
    static constexpr double BUTTON_WIDTH = 22;
    static constexpr double BUTTON_HEIGHT = 18;
    // The tricks, in the order of their buttons.
    static const std::vector<std::string>& tricks();

    PetInfoPanel();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setText(const Text& text) override;
    void dispose() override;

    const std::shared_ptr<platform::Label>& label() const { return label_; }
    // The button of a trick, once the children exist.
    std::shared_ptr<platform::Button> trickButton(const std::string& trick) const;

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    // A trick's button keeps its click to itself.
    void trickClicked(const std::string& trick, Event& e);

    std::shared_ptr<platform::Label> label_;
    std::vector<std::pair<std::string, std::shared_ptr<platform::Button>>> buttons_;
    std::vector<Subscription> subscriptions_;
};

}  // namespace kalvo
