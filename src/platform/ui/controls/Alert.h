#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/events/Event.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"

namespace kalvo::platform {

// What a closed alert reports: the flag of the button that closed it, or -1.
class CloseEvent : public Event {
public:
    static constexpr const char* CLOSE = "close";

    explicit CloseEvent(Text type, int detail = -1) : Event(std::move(type)), detail(detail) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    int detail;

    std::shared_ptr<Event> clone() const override { return std::make_shared<CloseEvent>(type(), detail); }
};

// A message box: a title, a text and a row of buttons, shown as a pop-up (modal unless the
// flags hold NONMODAL) over its parent's screen, centred. A press on a button closes it:
// it leaves the screen and dispatches "close" with that button's flag as the detail.
class Alert : public UIComponent {
public:
    static constexpr uint32_t YES = 1;
    static constexpr uint32_t NO = 2;
    static constexpr uint32_t OK = 4;
    static constexpr uint32_t CANCEL = 8;
    static constexpr uint32_t NONMODAL = 0x8000;
    // The widest the text grows before it wraps.
    static constexpr double kMaxTextWidth = 300;
    static constexpr double kPadding = 10;
    static constexpr double kButtonWidth = 60;

    // The button labels of the current runtime's alerts (texts of the user's language may
    // replace them).
    struct Labels {
        Text yes{"Yes"}, no{"No"}, ok{"OK"}, cancel{"Cancel"};
    };
    static Labels& labels();

    // How the current runtime's alerts go on and off the screen. By default the pop-up manager
    // shows an alert centred over its parent in the pop-up layer, a modal one over the manager's
    // veil.
    using AddPopUp = std::function<void(const std::shared_ptr<UIComponent>& popUp, DisplayObject& parent, bool modal)>;
    using RemovePopUp = std::function<void(const std::shared_ptr<UIComponent>& popUp)>;
    static void setPopUpFunctions(AddPopUp add, RemovePopUp remove);

    // Shows an alert over parent (which must be on a stage) and gives it back. flags: the
    // buttons (OK when none), NONMODAL; closeHandler hears "close"; iconClass: a picture class
    // shown left of the text (none: no icon).
    static std::shared_ptr<Alert> show(const Text& text, const Text& title = Text(), uint32_t flags = OK,
                                       DisplayObject* parent = nullptr,
                                       std::function<void(CloseEvent&)> closeHandler = nullptr,
                                       const ClassInfo* iconClass = nullptr, uint32_t defaultButtonFlag = OK);

    Alert();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& text() const { return text_; }
    const Text& title() const { return title_; }
    uint32_t buttonFlags() const { return flags_; }
    uint32_t defaultButtonFlag() const { return defaultButtonFlag_; }
    const ClassInfo* iconClass() const { return iconClass_; }
    // The icon made from iconClass, left of the text; null without one.
    const DisplayObjectPtr& icon() const { return icon_; }
    // The buttons in the row, left to right, with the flag of each.
    const std::vector<std::pair<uint32_t, std::shared_ptr<Button>>>& buttons() const { return buttons_; }
    // The pop-up manager's veil under a modal alert; null otherwise.
    SpritePtr veil() const;

    // Takes the alert off the screen and dispatches "close" with detail.
    void close(int detail);

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    static void defaultAdd(const std::shared_ptr<UIComponent>& popUp, DisplayObject& parent, bool modal);
    static void defaultRemove(const std::shared_ptr<UIComponent>& popUp);
    double titleHeight() const;
    // The icon's width and the gap after it; 0 without an icon.
    double iconSpace() const;

    Text text_;
    Text title_;
    uint32_t flags_ = OK;
    uint32_t defaultButtonFlag_ = OK;
    const ClassInfo* iconClass_ = nullptr;
    DisplayObjectPtr icon_;
    bool closed_ = false;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<TextControl> message_;
    std::vector<std::pair<uint32_t, std::shared_ptr<Button>>> buttons_;
    // The listeners on its own parts, ended with it: a part may outlive it.
    std::vector<Subscription> partListeners_;
};

using AlertPtr = std::shared_ptr<Alert>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::Alert;
using platform::AlertPtr;
using platform::CloseEvent;
}  // namespace kalvo
