#pragma once

#include <memory>
#include <optional>

#include "platform/ui/containers/Canvas.h"

namespace kalvo {

namespace platform {
class Label;
}

// An event's start and end as one text, in local time: "5.5.2027 14:30 - 15:45", the end's
// date added when it is another day. Nothing without a start.
class DateAndTimeCanvas : public platform::Canvas {
public:
    DateAndTimeCanvas();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::optional<double>& eventStartDate() const { return start_; }
    void setEventStartDate(std::optional<double> ms);
    const std::optional<double>& eventEndDate() const { return end_; }
    void setEventEndDate(std::optional<double> ms);
    bool portrait() const { return portrait_; }
    void setPortrait(bool v);
    const Text& text() const { return text_; }
    static Text timeText(std::optional<double> start, std::optional<double> end);

protected:
    void createChildren() override;

private:
    void update();

    std::optional<double> start_;
    std::optional<double> end_;
    bool portrait_ = false;
    Text text_{""};
    std::shared_ptr<platform::Label> label_;
};

}  // namespace kalvo
