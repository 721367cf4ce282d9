#pragma once

#include <string_view>

#include "uikit/view/controls/IconToggleButtonBar.h"

namespace kalvo {

// The tab bar of a profile window; its chat icon blinks while an unread private line waits.
class ProfileModuleTabsComponent : public IconToggleButtonBar {
public:
    static constexpr std::string_view CHAT_ICON_NORMAL = "chatIconNormal";
    static constexpr std::string_view CHAT_ICON_BLINKING = "chatIconBlinking";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text chatIconType{CHAT_ICON_NORMAL};
};

}  // namespace kalvo
