/*
 * Checks membership before each change to the child list, so adding a null or present item, or
 * removing an absent one, does nothing.
 */
#include "module/guimanager/view/MinimizeBar.h"

#include "platform/ui/containers/ClassInfoFor.h"
#include "uikit/view/controls/MinimizedItem.h"

namespace kalvo {

void MinimizeBar::addMinimizedItem(const std::shared_ptr<MinimizedItem>& item) {
    if (!item || getChildIndex(item) >= 0) return;
    addChild(item);
}

void MinimizeBar::removeMinimizedItem(const std::shared_ptr<MinimizedItem>& item) {
    if (item && getChildIndex(item) >= 0) removeChild(item);
}

}  // namespace kalvo
