#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UIComponent.h"

namespace kalvo {

namespace platform {
class Label;
}

// A caption and the time left to the contest's next phase on one line, "Voting ends in 12 : 05 : 09";
// more than 48 hours show whole days. It only formats what it is given: the controller's countdown
// writes the value, the window picks the caption.
class CountdownLabel : public platform::UIComponent {
public:
    static constexpr const char* STANDARD = "standard";

    CountdownLabel();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& countDownName() const { return countDownName_; }
    void setCountDownName(Text v);
    // Hours, minutes, seconds; an empty value leaves the text shown as it was.
    const std::vector<Text>& countDownValue() const { return countDownValue_; }
    void setCountDownValue(std::vector<Text> v);
    const Text& formateType() const { return formateType_; }
    void setFormateType(Text v);

    Text getFormatedCountdown(const std::vector<Text>& value) const;

    void styleChanged(const Text& name) override;

    // What tests look at.
    const std::shared_ptr<platform::Label>& valueLabel() const { return value_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void applyValueStyle();

    Text countDownName_;
    std::vector<Text> countDownValue_;
    Text formateType_ = Text(STANDARD);
    bool nameChanged_ = false;
    bool valueChanged_ = false;
    std::shared_ptr<platform::Label> caption_;
    std::shared_ptr<platform::Label> value_;
};

}  // namespace kalvo
