#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/TextField.h"
#include "uikit/view/toolbar/ToolbarItem.h"

namespace kalvo {

// The toolbar's entry of the jackpot wheels: the free wheel's remaining cool-down
// ("h:mm:ss", empty once it can be spun); a click reopens the wheels.
class DailyBonusToolbarItem : public ToolbarItem {
public:
    DailyBonusToolbarItem();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The text the entry shows for a cool-down.
    static std::string countdownText(uint32_t seconds);

    uint32_t seconds() const { return seconds_; }
    void setSeconds(uint32_t seconds);

protected:
    void createChildren() override;

private:
    uint32_t seconds_ = 0;
    std::shared_ptr<platform::TextField> countdown_;
};

}  // namespace kalvo
