#pragma once

#include <memory>

#include "platform/ui/containers/Box.h"

namespace kalvo {

class MinimizedItem;

// The bar of minimised windows: one entry per window, in the order they came.
class MinimizeBar : public platform::HBox {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // An entry already in the bar stays where it is.
    void addMinimizedItem(const std::shared_ptr<MinimizedItem>& item);
    // An entry that is not in the bar is ignored.
    void removeMinimizedItem(const std::shared_ptr<MinimizedItem>& item);
};

using MinimizeBarPtr = std::shared_ptr<MinimizeBar>;

}  // namespace kalvo
