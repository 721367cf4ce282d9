#pragma once

#include <memory>

#include "platform/display/TextField.h"
#include "platform/ui/UIComponent.h"

namespace kalvo {

// One digit cell of a slot machine display: shows the picture of its one-character value.
class DigitalNumberCanvas : public platform::UIComponent {
public:
    static constexpr double CELL_WIDTH = 14;
    static constexpr double CELL_HEIGHT = 22;

    DigitalNumberCanvas();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& currentValue() const { return currentValue_; }
    void setCurrentValue(Text value);

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    Text currentValue_{"0"};
    std::shared_ptr<platform::TextField> digit_;
};

}  // namespace kalvo
