#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/UIComponent.h"

namespace kalvo {

class LazyImage;
namespace platform {
class Label;
}

// The paw picture with a number centred on it (bold, black, not reacting to the mouse): a pet's
// level, or the level a locked trick needs. The number shows from the first assignment on.
class PawWithNumber : public platform::UIComponent {
public:
    static constexpr double SIZE = 28;
    static constexpr const char* PAW = "com.kalvo.uikit.assets::PetProfilePaw";

    PawWithNumber();
    ~PawWithNumber() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t pawValue() const { return pawValue_; }
    void setPawValue(int32_t v);
    // The text shown on the paw: empty until a value was assigned.
    Text shownText() const;

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    int32_t pawValue_ = 12;
    bool valueChanged_ = false;
    std::shared_ptr<LazyImage> paw_;
    std::shared_ptr<platform::Label> number_;
};

}  // namespace kalvo
