#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/TextField.h"
#include "platform/ui/UIComponent.h"

namespace kalvo {

// A circular count badge: a red dot with the count and a suffix after it ("99+"), centred; the
// dot fills the size it is given. It takes no pointer input.
class CounterDot : public platform::UIComponent {
public:
    static constexpr double DEFAULT_SIZE = 18;
    static constexpr uint32_t DOT_COLOR = 0xD8261F;
    static constexpr uint32_t TEXT_COLOR = 0xFFFFFF;

    CounterDot();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t count() const { return count_; }
    void setCount(int32_t count);
    const Text& countSuffix() const { return countSuffix_; }
    void setCountSuffix(Text suffix);
    void setSize(double width, double height);
    // What the dot shows: the count and the suffix.
    Text label() const;
    const std::shared_ptr<platform::TextField>& textField() const { return textField_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    int32_t count_ = 0;
    Text countSuffix_;
    double sizeWidth_ = DEFAULT_SIZE;
    double sizeHeight_ = DEFAULT_SIZE;
    std::shared_ptr<platform::TextField> textField_;
};

}  // namespace kalvo
