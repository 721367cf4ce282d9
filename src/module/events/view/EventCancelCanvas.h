#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class FormatedDetailedEventInfo;
namespace platform {
class Button;
class TextControl;
}  // namespace platform

// Asks whether the event is really to be cancelled, over the window's content. The back button
// raises "leaveEventCancel"; the confirming button raises "deleteEvent" (bubbling) with the
// event's id and stays disabled until the request has failed or the view is shown again, so
// that one press sends one request.
class EventCancelCanvas : public platform::Canvas {
public:
    static constexpr const char* LEAVE_EVENT_CANCEL = "leaveEventCancel";
    static constexpr const char* DELETE_EVENT = "deleteEvent";
    static constexpr double BUTTON_GAP = 20;

    EventCancelCanvas();
    ~EventCancelCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<FormatedDetailedEventInfo>& selectedEvent() const { return selectedEvent_; }
    void setSelectedEvent(std::shared_ptr<FormatedDetailedEventInfo> event);
    // The request has failed: the user may confirm again.
    void cancelFailed();
    // Ready for a new question.
    void reset();
    void confirm();

    const std::shared_ptr<platform::TextControl>& question() const { return question_; }
    const std::shared_ptr<platform::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<platform::Button>& cancelButton() const { return cancelButton_; }

protected:
    void createChildren() override;
    // The view fills what its window gives it; its parts never ask for more.
    platform::ContentSize measureContent() override { return {}; }
    void updateDisplayList(double w, double h) override;

private:
    void applyTexts();

    std::shared_ptr<FormatedDetailedEventInfo> selectedEvent_;
    std::shared_ptr<platform::TextControl> question_;
    std::shared_ptr<platform::Button> backButton_;
    std::shared_ptr<platform::Button> cancelButton_;
    std::vector<Subscription> listening_;
    bool built_ = false;
};

}  // namespace kalvo
