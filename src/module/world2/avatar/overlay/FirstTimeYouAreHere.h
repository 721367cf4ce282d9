#pragma once

#include <memory>

#include "module/world2/objects/RoomDisplayInterfaces.h"
#include "platform/ui/UIComponent.h"

namespace kalvo {

namespace platform {
class Label;
}

// The panel over the own avatar on arrival in someone else's room: a yellow speech box whose
// tip points down at the head, with the world text "youAreHere". Its measured size is the text's
// plus a margin and the tip; the overlay places it centred above its origin.
class FirstTimeYouAreHere : public platform::UIComponent, public IDisposable {
public:
    static constexpr double PADDING = 6;
    static constexpr double TIP = 8;
    static constexpr uint32_t FILL = 0xFFE45C;
    static constexpr uint32_t BORDER = 0x8A6D00;

    FirstTimeYouAreHere();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<platform::Label>& label() const { return label_; }
    // Takes the panel off the display: it is never shown again.
    void dispose() override;

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<platform::Label> label_;
};

}  // namespace kalvo
