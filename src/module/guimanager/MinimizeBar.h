#pragma once

#include <memory>

#include "platform/ui/containers/Box.h"
#include "uikit/MinimizedItem.h"

namespace kalvo {

// The minimise bar: the entries of minimised windows in a row, ordered by their slot hint
// (equal hints in the order they came).
class MinimizeBar : public platform::HBox {
public:
    static constexpr double GAP = 2;

    MinimizeBar();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // An entry already in the bar stays where it is.
    void addMinimizedItem(const MinimizedItemPtr& item);
    // Nothing for an entry that is not in the bar.
    void removeMinimizedItem(const MinimizedItemPtr& item);
    bool hasMinimizedItem(const MinimizedItemPtr& item) const { return item && getChildIndex(item) >= 0; }
};

using MinimizeBarPtr = std::shared_ptr<MinimizeBar>;

}  // namespace kalvo
