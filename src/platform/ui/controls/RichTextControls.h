#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/List.h"
#include "platform/util/Subscription.h"

namespace kalvo::platform {

// A choice from a list: a face showing the chosen item and, on a press, the items as a drop-down
// list over everything else. Choosing one dispatches "change". An editable combo box also takes
// typed text (which is then its text, not an item).
class ComboBox : public UIComponent {
public:
    ComboBox();
    ~ComboBox() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ArrayCollection>& dataProvider() const { return items_; }
    void setDataProvider(std::shared_ptr<ArrayCollection> items);
    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index);
    Value selectedItem() const;
    bool editable() const { return editable_; }
    void setEditable(bool v) { editable_ = v; }
    bool isOpen() const { return dropdown_ && dropdown_->parent(); }
    void open();
    void close();
    const std::shared_ptr<Button>& face() const { return face_; }
    const std::shared_ptr<platform::List>& dropdown() const { return dropdown_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void showSelection();

    std::shared_ptr<ArrayCollection> items_;
    int selectedIndex_ = -1;
    bool editable_ = true;
    std::shared_ptr<Button> face_;
    std::shared_ptr<platform::List> dropdown_;
    // The listeners on its own parts, ended with it: a part may outlive it.
    std::vector<Subscription> partListeners_;
};

// The panel of swatches a ColorPicker opens as a pop-up: a class of its own, so that a pop-up
// manager that scales pop-ups to the screen can tell it apart from other boxes.
class SwatchPanel : public VBox {};

// A colour chooser: a swatch of the chosen colour and an arrow button that opens a panel of
// swatches over everything else; picking one sets selectedColor and dispatches "change".
class ColorPicker : public UIComponent {
public:
    static constexpr double SWATCH_SIZE = 12;

    ColorPicker();
    ~ColorPicker() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    uint32_t selectedColor() const { return selectedColor_; }
    void setSelectedColor(uint32_t rgb);
    // The colours the panel offers, in rows of 12.
    static const std::vector<uint32_t>& swatchColors();
    const std::shared_ptr<UIComponent>& swatch() const { return swatch_; }
    const std::shared_ptr<Button>& downArrowButton() const { return arrow_; }
    // The open panel of swatches, null while closed.
    const std::shared_ptr<SwatchPanel>& swatchPanel() const { return panel_; }
    void open();
    void close();

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    uint32_t selectedColor_ = 0x000000;
    std::shared_ptr<UIComponent> swatch_;
    std::shared_ptr<Button> arrow_;
    std::shared_ptr<SwatchPanel> panel_;
    // The listeners on its own parts, ended with it: a part may outlive it.
    std::vector<Subscription> partListeners_;
    // Those on the open panel's swatches, ended with the next panel or with it.
    std::vector<Subscription> swatchListeners_;
};

// A row of toggle buttons of which one is selected: the styles "buttonStyleName" and
// "buttonWidth" reach every button. A click selects its button and dispatches "itemClick".
// A subclass may give it buttons of its own making and hear each click first.
class ToggleButtonBar : public HBox {
public:
    static constexpr const char* ITEM_CLICK = "itemClick";

    explicit ToggleButtonBar(int buttons = 0);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }
    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index);
    void styleChanged(const Text& name) override;

protected:
    void createChildren() override;
    // Replaces every button (and the listeners on the old ones); the selection is kept by index.
    void setButtons(std::vector<std::shared_ptr<Button>> buttons);
    // A click on the button at index: selects it and dispatches "itemClick".
    virtual void buttonClicked(int index);

private:
    void styleButtons();

    std::vector<std::shared_ptr<Button>> buttons_;
    int selectedIndex_ = 0;
    // The listeners on its own parts, ended with it: a part may outlive it.
    std::vector<Subscription> partListeners_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::ColorPicker;
using platform::ComboBox;
using platform::SwatchPanel;
using platform::ToggleButtonBar;
}  // namespace kalvo
