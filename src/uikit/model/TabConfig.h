#pragma once

#include <cmath>
#include <limits>
#include <memory>

#include "platform/events/EventDispatcher.h"

namespace kalvo {

// One tab of an icon tab bar: the locale key of its label (empty for an icon-only tab), its
// tool tip, its icon (a display object, a class or a class name) with an optional size, whether
// the user may choose it, the shop view it opens, and the owner's own id and data.
class TabConfig : public EventDispatcher {
public:
    static constexpr const char* USE_SHOP_VIEW = "useShopView";
    static constexpr const char* USE_GRANT_VIEW = "useGrantView";

    explicit TabConfig(Text label = Text(""));
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text label;
    Text toolTip;
    Value tabIcon;
    // NaN keeps the icon's own size.
    double tabIconWidth = std::numeric_limits<double>::quiet_NaN();
    double tabIconHeight = std::numeric_limits<double>::quiet_NaN();
    bool tabEnabled = true;
    Text shopViewType;
    int32_t id = 0;
    Value data;
};

using TabConfigPtr = std::shared_ptr<TabConfig>;

}  // namespace kalvo
