/*
 * Keeps minimised entries in a row sorted by slot: each insertion finds its place among the
 * children already there, so no later sort is needed.
 */
#include "module/guimanager/MinimizeBar.h"

#include "platform/ui/containers/ClassInfoFor.h"

namespace kalvo {

const ClassInfo& MinimizeBar::classInfoStatic() {
    static const ClassInfo info(platform::componentClassInit<MinimizeBar>("com.kalvo.module.guimanager::MinimizeBar",
                                                                          platform::HBox::classInfoStatic()));
    return info;
}

MinimizeBar::MinimizeBar() {
    setStyle(Text("horizontalGap"), Value(GAP));
}

void MinimizeBar::addMinimizedItem(const MinimizedItemPtr& item) {
    if (!item || hasMinimizedItem(item)) return;
    // Walks back from the end past larger slots. With slots 1, 3, 3 a new 2 lands at index 1,
    // while a new 3 goes last.
    int at = numChildren();
    while (at > 0) {
        auto* before = dynamic_cast<const MinimizedItem*>(getChildAt(at - 1).get());
        if (!before || before->slot <= item->slot) break;
        --at;
    }
    addChildAt(item, at);
}

void MinimizeBar::removeMinimizedItem(const MinimizedItemPtr& item) {
    if (item && hasMinimizedItem(item)) removeChild(item);
}

}  // namespace kalvo
