/*
 * Makes one button per item, in the collection's order, so a button's index is also its item's
 * index. A new collection replaces all the buttons, and the selection is carried over by item
 * first and by index second. A click uses the same index to find the item it reports.
 */
#include "uikit/view/controls/ToggleButtonBarRemindingSelection.h"

#include <utility>
#include <vector>

#include "platform/ui/controls/Button.h"
#include "platform/value/Coerce.h"
#include "uikit/view/controls/IconToggleButtonBar.h"

namespace kalvo {

Text ToggleButtonBarRemindingSelection::labelOf(const Value& item) {
    if (item.isText()) return item.asText();
    if (auto object = item.as<Object>()) {
        const Value label = object->get("label");
        if (!label.isUndefined() && !label.isNull()) return platform::toDisplayText(label);
    }
    return Text("");
}

Value ToggleButtonBarRemindingSelection::selectedItem() const {
    const int index = selectedIndex();
    if (!items_ || index < 0 || static_cast<std::size_t>(index) >= items_->length()) return Value();
    return items_->getItemAt(static_cast<std::size_t>(index));
}

void ToggleButtonBarRemindingSelection::setDataProvider(std::shared_ptr<ArrayCollection> items) {
    // Read before items_ is replaced, since selectedItem() looks the index up in the collection
    // held now.
    const Value selected = selectedItem();
    int index = selectedIndex();
    items_ = std::move(items);
    std::vector<std::shared_ptr<platform::Button>> buttons;
    const std::size_t count = items_ ? items_->length() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The loop runs to the end, so of several equal items the last one is selected.
        const Value item = items_->getItemAt(i);
        // The item chosen before is chosen again wherever it stands now.
        if (!selected.isUndefined() && strictEquals(item, selected)) index = static_cast<int>(i);
        auto button = std::make_shared<platform::Button>();
        button->setLabel(labelOf(item));
        buttons.push_back(std::move(button));
    }
    // Index 4 with a new list of three becomes 2; an empty or null list gives -1, no selection.
    if (index >= static_cast<int>(count)) index = static_cast<int>(count) - 1;
    setButtons(std::move(buttons));
    setSelectedIndex(index);
}

void ToggleButtonBarRemindingSelection::buttonClicked(int index) {
    if (!items_ || index < 0 || static_cast<std::size_t>(index) >= items_->length()) return;
    // A click on the selected button keeps it selected.
    setSelectedIndex(index);
    dispatchEvent(
        std::make_shared<TabBarItemEvent>(Text(ITEM_CLICK), items_->getItemAt(static_cast<std::size_t>(index)), index));
}

}  // namespace kalvo
