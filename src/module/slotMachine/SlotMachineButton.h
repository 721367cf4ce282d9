#pragma once

#include <memory>

#include "module/slotMachine/FadeableButtonCanvas.h"
#include "platform/display/TextField.h"

namespace kalvo {

// A square slot machine button: its fixed HTML label centred in white bold, over a black copy
// set slightly right and lower as its shadow.
class SlotMachineButton : public FadeableButtonCanvas {
public:
    static constexpr double SIZE = 54;

    explicit SlotMachineButton(Text labelText = Text());
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& labelText() const { return labelText_; }
    void setLabelText(Text text);
    const Text& currentStyleName() const { return currentStyleName_; }

protected:
    void createChildren() override;
    void drawBackground(double w, double h) override;

private:
    Text labelText_;
    Text currentStyleName_{"slotMachineButtonBlue"};
    std::shared_ptr<platform::TextField> label_;
    std::shared_ptr<platform::TextField> shadow_;
};

}  // namespace kalvo
