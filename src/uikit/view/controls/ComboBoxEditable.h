#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/List.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

// The kit's editable combo box: a text input the user types into and an arrow button that opens
// a drop-down list of the items (`dataProvider`) over everything else, at most `rowCount` rows
// tall (longer lists scroll). The drop-down is made by `dropdownFactory` (a plain list without
// one) and its rows by `itemRenderer`.
//
// The text is what the user typed or the label of the chosen item: choosing an item (from the
// drop-down, or by `selectedIndex`) shows its label at the next layout pass; typing leaves
// nothing chosen. When the choice, the list or the prompt changed and nothing is chosen, the
// layout pass shows the `prompt` (as the field's text, over what was typed). A new list chooses
// its first item unless there is a prompt.
//
// Typing dispatches "change" from the box, a choice from the drop-down too (and closes it); key
// presses in the field bubble through the box. The owning view calls dispose() when it goes.
class ComboBoxEditable : public platform::UIComponent {
public:
    static constexpr int kDefaultRowCount = 5;
    static constexpr double kArrowWidth = 18;
    static constexpr double kDefaultWidth = 160;

    using DropdownFactory = std::function<std::shared_ptr<platform::ListBase>()>;
    using LabelFunction = std::function<Text(const Value&)>;

    ComboBoxEditable();
    ~ComboBoxEditable() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ArrayCollection>& dataProvider() const { return items_; }
    void setDataProvider(std::shared_ptr<ArrayCollection> items);
    int rowCount() const { return rowCount_; }
    void setRowCount(int n);
    void setDropdownFactory(DropdownFactory factory);
    const ItemRendererFactoryPtr& itemRenderer() const { return itemRenderer_; }
    void setItemRenderer(ItemRendererFactoryPtr factory);
    void setLabelFunction(LabelFunction fn) { labelFunction_ = std::move(fn); }
    // The text the box shows for an item: the label function's, else the item as text (objects
    // without a label function show nothing).
    Text itemToLabel(const Value& item) const;

    Text text() const;
    void setText(const Text& t);
    const Text& prompt() const { return prompt_; }
    void setPrompt(const Text& p);

    int selectedIndex() const { return selectedIndex_; }
    // An index outside the list chooses nothing.
    virtual void setSelectedIndex(int index);
    Value selectedItem() const;

    bool isOpen() const;
    // Shows the drop-down below the box; nothing without a list.
    virtual void open();
    void close();
    // Closes the drop-down and ends every listener; the box shows nothing chosen afterwards.
    virtual void dispose();

    const TextInputPtr& textInput() const { return input_; }
    const std::shared_ptr<platform::Button>& downArrowButton() const { return arrow_; }
    // The drop-down, made on first opening; null before.
    const std::shared_ptr<platform::ListBase>& dropdown() const { return dropdown_; }

protected:
    void createChildren() override;
    void measure() override;
    // Shows the chosen item's label (or the prompt) when the choice or the list changed, then
    // lays out the field and the arrow. Subclasses extend it.
    void updateDisplayList(double w, double h) override;
    // A press on the arrow button: opens or closes the drop-down.
    virtual void downArrowButton_buttonDownHandler(platform::Event& e);

private:
    void makeDropdown();
    void fitRowHeight();
    void dropdownChosen();
    void typed();

    std::shared_ptr<ArrayCollection> items_;
    int rowCount_ = kDefaultRowCount;
    DropdownFactory dropdownFactory_;
    ItemRendererFactoryPtr itemRenderer_;
    LabelFunction labelFunction_;
    Text prompt_{""};
    int selectedIndex_ = -1;
    // The choice or the list changed since the last layout pass: the text follows it then.
    bool selectionChanged_ = false;
    TextInputPtr input_;
    std::shared_ptr<platform::Button> arrow_;
    std::shared_ptr<platform::ListBase> dropdown_;
    // The listeners on its own parts, ended with it or by dispose: a part may outlive it.
    std::vector<Subscription> partListeners_;
    Subscription dropdownChange_;
};

}  // namespace kalvo
