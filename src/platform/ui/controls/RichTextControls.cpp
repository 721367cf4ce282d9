/*
 * Builds three composite controls out of buttons, boxes and lists: a drop-down chooser, a colour
 * chooser and a bar of toggle buttons. Each stores its choice itself and pushes it to its child
 * parts, which may not exist yet, so setters work before createChildren and the parts catch up
 * there. The two choosers share showBelow and takeDown to put their part on the pop-up layer and
 * remove it. The setters dispatch nothing here; only the click and list listeners do, after the
 * new state is in place.
 */
#include "platform/ui/controls/RichTextControls.h"

#include <algorithm>

#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/value/Coerce.h"

namespace kalvo::platform {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("kalvo.ui.controls.RichTextControls");
}

// Shows a drop-down part over everything, just below its owner; without a pop-up layer it is
// not shown.
bool showBelow(const DisplayObjectPtr& popUp, UIComponent& owner) {
    // The pop-up is added before it is placed, because its parent, whose coordinate space x and y
    // are in, is known only then.
    try {
        PopUpManager::addPopUp(popUp, owner.shared_from_this()
                                          ? std::static_pointer_cast<DisplayObject>(owner.shared_from_this())
                                          : nullptr);
    } catch (const std::exception& e) {
        logger().warn("no drop-down: {0}", {Value(Text(e.what()))});
        return false;
    }
    // The owner's lower left corner, converted from global space to the parent's and rounded to
    // whole units: a corner at (10.4, 42) in the parent gives (10, 42).
    Point below = owner.localToGlobal(Point{0, owner.height()});
    if (auto* parent = popUp->parentRaw()) below = parent->globalToLocal(below);
    popUp->setX(std::round(below.x));
    popUp->setY(std::round(below.y));
    return true;
}

// Does nothing for a null or undisplayed part, so both close methods may be called at any time.
void takeDown(const DisplayObjectPtr& popUp) {
    if (popUp && popUp->parent()) PopUpManager::removePopUp(popUp);
}

// A square of one colour; a press on it picks the colour.
class Swatch : public UIComponent {
public:
    explicit Swatch(uint32_t rgb) : rgb_(rgb) {}
    uint32_t rgb() const { return rgb_; }

protected:
    void updateDisplayList(double w, double h) override {
        graphics().clear();
        graphics().beginFill(rgb_);
        graphics().drawRect(0, 0, w, h);
        graphics().endFill();
    }

private:
    uint32_t rgb_;
};

}  // namespace

// --- ComboBox

ComboBox::ComboBox() = default;

ComboBox::~ComboBox() {
    // An open drop-down hangs under another parent, not under this control, so it has to be taken
    // off the display here.
    if (dropdown_ && dropdown_->parent()) dropdown_->parent()->removeChild(dropdown_);
}

void ComboBox::createChildren() {
    face_ = std::make_shared<Button>();
    partListeners_.push_back(
        face_->addEventListener(Text(MouseEvent::CLICK), [this](Event&) { isOpen() ? close() : open(); }));
    addChild(face_);
    // A provider or index set before the face existed left it without a label; this applies it.
    showSelection();
}

void ComboBox::setDataProvider(std::shared_ptr<ArrayCollection> items) {
    items_ = std::move(items);
    // The first item becomes the choice; a null or empty collection gives -1, which selectedItem
    // and showSelection take as no choice.
    selectedIndex_ = items_ && items_->length() > 0 ? 0 : -1;
    if (dropdown_) dropdown_->setDataProvider(items_);
    showSelection();
}

void ComboBox::setSelectedIndex(int index) {
    const int count = items_ ? static_cast<int>(items_->length()) : 0;
    // An index out of range clears the choice rather than being clamped: with 3 items, 3 and -2
    // both give -1.
    selectedIndex_ = index >= 0 && index < count ? index : -1;
    showSelection();
}

Value ComboBox::selectedItem() const {
    return selectedIndex_ >= 0 ? items_->getItemAt(static_cast<std::size_t>(selectedIndex_)) : Value();
}

void ComboBox::showSelection() {
    if (face_) face_->setLabel(selectedIndex_ >= 0 ? toDisplayText(selectedItem()) : Text(""));
    invalidateDisplayList();
}

void ComboBox::open() {
    if (!items_) return;
    // The list is made on the first opening and kept for later ones; setDataProvider hands it each
    // new collection.
    if (!dropdown_) {
        dropdown_ = std::make_shared<platform::List>();
        dropdown_->setDataProvider(items_);
        partListeners_.push_back(dropdown_->addEventListener(Text(Event::CHANGE), [this](Event&) {
            // The index is stored and the list closed before "change" goes out, so a listener
            // reads the new selectedIndex and finds the box closed.
            setSelectedIndex(dropdown_->selectedIndex());
            close();
            dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
        }));
    }
    dropdown_->setWidth(std::max(width(), 40.0));
    // One row for each item up to 8: 3 items show 3 rows, while 20 show 8 and scroll.
    dropdown_->setRowCount(std::min<int>(static_cast<int>(items_->length()), 8));
    showBelow(dropdown_, *this);
}

void ComboBox::close() {
    takeDown(dropdown_);
}

void ComboBox::measure() {
    // The face must be measured first, since both sizes below are read from it.
    face_->validateSize();
    setMeasuredWidth(std::max(40.0, face_->getExplicitOrMeasuredWidth()));
    setMeasuredHeight(face_->getExplicitOrMeasuredHeight());
}

void ComboBox::updateDisplayList(double w, double h) {
    face_->move(0, 0);
    face_->setActualSize(w, h);
}

// --- ColorPicker

const std::vector<uint32_t>& ColorPicker::swatchColors() {
    static const std::vector<uint32_t> colors = [] {
        std::vector<uint32_t> out;
        const uint32_t levels[] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
        // Gives 6 * 6 * 4 = 144 colours, blue changing fastest, so 12 rows of 12 with two rows to
        // each red level. Index 30 is 1 * 24 + 1 * 4 + 2: red 0x33, green 0x33, blue 0xCC, or
        // 0x3333CC.
        for (uint32_t r : levels)
            for (uint32_t g : levels)
                for (uint32_t b : {0x00u, 0x66u, 0xCCu, 0xFFu}) out.push_back(r << 16 | g << 8 | b);
        return out;
    }();
    return colors;
}

ColorPicker::ColorPicker() = default;

ColorPicker::~ColorPicker() {
    if (panel_ && panel_->parent()) panel_->parent()->removeChild(panel_);
}

void ColorPicker::createChildren() {
    swatch_ = std::make_shared<Swatch>(selectedColor_);
    addChild(swatch_);
    arrow_ = std::make_shared<Button>();
    arrow_->setLabel(Text("v"));
    partListeners_.push_back(
        arrow_->addEventListener(Text(MouseEvent::CLICK), [this](Event&) { panel_ ? close() : open(); }));
    addChild(arrow_);
}

void ColorPicker::setSelectedColor(uint32_t rgb) {
    // Keeps the low 24 bits: 0xFF336699 becomes 0x336699.
    selectedColor_ = rgb & 0xFFFFFF;
    if (swatch_) {
        // A Swatch has no way to change its colour, so a new one takes its place, with the old
        // one's visibility and at index 0, before the arrow.
        removeChild(swatch_);
        const bool shown = swatch_->visible();
        swatch_ = std::make_shared<Swatch>(selectedColor_);
        swatch_->setVisible(shown);
        addChildAt(swatch_, 0);
    }
    invalidateDisplayList();
}

void ColorPicker::open() {
    if (panel_) return;
    swatchListeners_.clear();  // those of the swatches of the last panel
    auto panel = std::make_shared<SwatchPanel>();
    panel->setStyle(Text("verticalGap"), Value(1));
    panel->setStyle(Text("backgroundColor"), Value(0x333333));
    std::shared_ptr<HBox> row;
    const auto& colors = swatchColors();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (i % 12 == 0) {
            row = std::make_shared<HBox>();
            row->setStyle(Text("horizontalGap"), Value(1));
            panel->addChild(row);
        }
        auto swatch = std::make_shared<Swatch>(colors[i]);
        swatch->setWidth(SWATCH_SIZE);
        swatch->setHeight(SWATCH_SIZE);
        const uint32_t rgb = colors[i];
        // The colour is captured by value, and is set and the panel closed before "change" is
        // dispatched. These subscriptions are kept past close(), which runs inside one of them.
        swatchListeners_.push_back(swatch->addEventListener(Text(MouseEvent::CLICK), [this, rgb](Event&) {
            setSelectedColor(rgb);
            close();
            dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
        }));
        row->addChild(swatch);
    }
    panel_ = panel;
    // A non-null panel_ means open, so it is dropped when the panel could not be shown; the next
    // click on the arrow then tries again.
    if (!showBelow(panel_, *this)) panel_.reset();
}

void ColorPicker::close() {
    // panel_ is emptied before the removal, so the picker already counts as closed while that
    // runs; the local pointer keeps the panel alive until it ends.
    auto panel = std::move(panel_);
    panel_.reset();
    takeDown(panel);
}

void ColorPicker::measure() {
    setMeasuredWidth(SWATCH_SIZE * 2 + 4);
    setMeasuredHeight(SWATCH_SIZE + 10);
}

void ColorPicker::updateDisplayList(double w, double h) {
    const bool swatchShown = swatch_->visible();
    // A square as tall as the picker, but at most half its width: 100 by 22 gives the swatch 22
    // and the arrow 78, 28 by 22 gives each 14. A hidden swatch leaves the arrow the full width.
    const double swatchW = swatchShown ? std::min(w / 2, h) : 0;
    swatch_->move(0, 0);
    swatch_->setActualSize(swatchW, h);
    arrow_->move(swatchW, 0);
    arrow_->setActualSize(std::max(0.0, w - swatchW), h);
    // Transparent face: the whole picker takes the pointer.
    graphics().clear();
    graphics().beginFill(0x000000, 0);
    graphics().drawRect(0, 0, w, h);
    graphics().endFill();
}

// --- ToggleButtonBar

ToggleButtonBar::ToggleButtonBar(int buttons) {
    setStyle(Text("horizontalGap"), Value(0));
    std::vector<std::shared_ptr<Button>> made;
    for (int i = 0; i < buttons; ++i) made.push_back(std::make_shared<Button>());
    // Before initialization this only stores and wires the buttons; createChildren adds them.
    setButtons(std::move(made));
}

void ToggleButtonBar::createChildren() {
    HBox::createChildren();
    for (const auto& b : buttons_) addChild(b);
}

void ToggleButtonBar::setButtons(std::vector<std::shared_ptr<Button>> buttons) {
    // The old listeners carry positions in the old row, so they end before the buttons change.
    partListeners_.clear();
    // The buttons live in the content pane, so ask the container, not the display parent.
    for (const auto& b : buttons_)
        if (getChildIndex(b) >= 0) removeChild(b);
    buttons_ = std::move(buttons);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const auto& b = buttons_[i];
        b->setToggle(true);
        partListeners_.push_back(
            b->addEventListener(Text(MouseEvent::CLICK), [this, i](Event&) { buttonClicked(static_cast<int>(i)); }));
        if (initialized()) addChild(b);
    }
    setSelectedIndex(selectedIndex_);
    if (initialized()) styleButtons();
}

void ToggleButtonBar::buttonClicked(int index) {
    setSelectedIndex(index);
    dispatchEvent(std::make_shared<Event>(Text(ITEM_CLICK)));
}

void ToggleButtonBar::setSelectedIndex(int index) {
    selectedIndex_ = index;
    // An index without a button selects none but is kept: 3 with two buttons shows no selection,
    // and a later setButtons with five selects the fourth.
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setSelected(static_cast<int>(i) == index);
}

void ToggleButtonBar::styleChanged(const Text& name) {
    HBox::styleChanged(name);
    // A null or empty name is treated as a change of all styles.
    if (name.isNull() || name.empty() || name == "buttonStyleName" || name == "buttonWidth") styleButtons();
}

void ToggleButtonBar::styleButtons() {
    const Value style = getStyle("buttonStyleName");
    const double width = getStyleNumber("buttonWidth", NaN);
    for (const auto& b : buttons_) {
        // An unset style leaves the button's own value alone; for the width, NaN stands for unset.
        if (style.isText()) b->setStyleName(style.asText());
        if (!std::isnan(width)) b->setWidth(width);
    }
}

}  // namespace kalvo::platform
