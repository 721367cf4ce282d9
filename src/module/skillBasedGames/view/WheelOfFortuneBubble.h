#pragma once

#include <memory>

#include "platform/ui/UIComponent.h"

namespace kalvo {
namespace platform {
class Label;
}

// A speech bubble of the wheel panel: one centred line of text, 190 wide, 2 below the top, on a
// border picture kept clear of the text by its insets. The text is applied at the next update
// pass, and only when it differs.
class WheelOfFortuneBubble : public platform::UIComponent {
public:
    static constexpr double TEXT_WIDTH = 190;
    static constexpr double TEXT_TOP = 2;
    struct Insets {
        double left, top, right, bottom;
    };

    WheelOfFortuneBubble(uint32_t fill, bool tail, Insets insets);
    ~WheelOfFortuneBubble() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& text() const { return text_; }
    void setText(const Text& text);
    // The text shown now.
    Text shownText() const;
    const Insets& insets() const { return insets_; }
    bool hasTail() const { return tail_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    uint32_t fill_;
    bool tail_;
    Insets insets_;
    Text text_;
    std::shared_ptr<platform::Label> line_;
};

// Blue with a yellow border and a tail.
class WheelOfFortuneBubbleBlue : public WheelOfFortuneBubble {
public:
    WheelOfFortuneBubbleBlue() : WheelOfFortuneBubble(0x1F6FC5, true, {10, 10, 10, 72}) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// Red with a yellow border and a tail.
class WheelOfFortuneBubbleRed : public WheelOfFortuneBubble {
public:
    WheelOfFortuneBubbleRed() : WheelOfFortuneBubble(0xC0282D, true, {10, 10, 10, 72}) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// Blue without a tail.
class WheelOfFortuneBubbleBlueNoTail : public WheelOfFortuneBubble {
public:
    WheelOfFortuneBubbleBlueNoTail() : WheelOfFortuneBubble(0x1F6FC5, false, {10, 10, 10, 10}) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
