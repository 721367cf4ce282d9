#pragma once

#include <memory>

#include "platform/ui/controls/RichTextControls.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

// A row of toggle buttons made from plain items: an item's "label" field (or the item itself
// when it is a text) is its button's text. A click on a button selects it, also when it was
// selected already (it is never switched off), and dispatches "itemClick" (a TabBarItemEvent
// with the item and its index). The selection is remembered across a new list of items: the
// item selected before is selected again where it is in the new list, else the index stays
// as far as the new list reaches.
class ToggleButtonBarRemindingSelection : public platform::ToggleButtonBar {
public:
    ToggleButtonBarRemindingSelection() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ArrayCollection>& dataProvider() const { return items_; }
    void setDataProvider(std::shared_ptr<ArrayCollection> items);
    // The item of the selected button; undefined when none is selected.
    Value selectedItem() const;

    // The text of an item's button.
    static Text labelOf(const Value& item);

protected:
    void buttonClicked(int index) override;

private:
    std::shared_ptr<ArrayCollection> items_;
};

}  // namespace kalvo
