/*
 * Joins a text field, an arrow button and a lazily made pop-up list into one control. A choice is
 * stored as an index and a flag, and the next layout pass writes the matching label into the
 * field; typing goes the other way and clears the index. The list is created at the first opening
 * and then reused, while its items and row count are handed over again each time it opens. Whether
 * it is open is read from its parent, not from a flag.
 */
#include "uikit/view/controls/ComboBoxEditable.h"

#include <algorithm>
#include <cmath>

#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.uikit.ComboBoxEditable");
}

}  // namespace

ComboBoxEditable::ComboBoxEditable()
    : input_(std::make_shared<platform::TextInput>()), arrow_(std::make_shared<platform::Button>()) {}

ComboBoxEditable::~ComboBoxEditable() {
    // The drop-down is shown through the pop-up manager and is not a child of the box, so it would
    // stay up without this.
    close();
}

void ComboBoxEditable::createChildren() {
    UIComponent::createChildren();
    addChild(input_);
    arrow_->setLabel(Text("\u25BE"));
    addChild(arrow_);
    // Registered on its own parts: they live and die with it.
    partListeners_.push_back(input_->addEventListener(Text(platform::Event::CHANGE), [this](platform::Event& e) {
        // The field's own change stops here: the box dispatches its own.
        e.stopPropagation();
        typed();
    }));
    // Goes through the virtual handler, so a subclass can change what a press does.
    partListeners_.push_back(arrow_->addEventListener(
        Text(platform::MouseEvent::MOUSE_DOWN), [this](platform::Event& e) { downArrowButton_buttonDownHandler(e); }));
}

void ComboBoxEditable::setDataProvider(std::shared_ptr<ArrayCollection> items) {
    items_ = std::move(items);
    // An empty list without a prompt chooses nothing, and the field then keeps the text it has.
    selectedIndex_ = items_ && items_->length() > 0 && prompt_.empty() ? 0 : -1;
    selectionChanged_ = true;
    if (dropdown_) {
        dropdown_->setDataProvider(items_);
        // Three items with a row count of 5 give 3 rows, twelve give 5, and an empty or null list
        // still gives 1.
        dropdown_->setRowCount(std::max(1, std::min<int>(items_ ? static_cast<int>(items_->length()) : 1, rowCount_)));
    }
    invalidateDisplayList();
}

void ComboBoxEditable::setRowCount(int n) {
    // A drop-down already made takes the new count when it next opens or gets a new list.
    rowCount_ = std::max(1, n);
}

void ComboBoxEditable::setDropdownFactory(DropdownFactory factory) {
    // Close before letting go of the list: isOpen reads dropdown_, so after the reset the pop-up
    // could no longer be found and removed.
    close();
    dropdownChange_.reset();
    dropdown_.reset();
    dropdownFactory_ = std::move(factory);
}

void ComboBoxEditable::setItemRenderer(ItemRendererFactoryPtr factory) {
    itemRenderer_ = std::move(factory);
    if (!dropdown_) return;
    dropdown_->setItemRenderer(itemRenderer_);
    fitRowHeight();
}

// The drop-down's rows are as tall as the box's renderer: a row of one text line would cut a
// taller renderer, showing part of it and taking no press on the rest.
void ComboBoxEditable::fitRowHeight() {
    // Measures a throwaway instance of the renderer. Callers must have set dropdown_ first.
    auto probe = itemRenderer_ ? itemRenderer_->newInstance() : nullptr;
    if (!probe) return;
    probe->validateSize();
    const double h = probe->getExplicitOrMeasuredHeight();
    // Rows grow but do not shrink: with rows of 20 a renderer of 48 makes them 48, and one of 16
    // leaves them at 20.
    if (std::isfinite(h) && h > dropdown_->rowHeight()) dropdown_->setRowHeight(h);
}

Text ComboBoxEditable::itemToLabel(const Value& item) const {
    // The label function comes before the null check, so it must cope with null and undefined
    // items itself.
    if (labelFunction_) return labelFunction_(item);
    if (item.isNull() || item.isUndefined() || item.isObject()) return Text("");
    return toDisplayText(item);
}

Text ComboBoxEditable::text() const {
    return input_->text();
}

void ComboBoxEditable::setText(const Text& t) {
    input_->setText(t);
}

void ComboBoxEditable::setPrompt(const Text& p) {
    prompt_ = p.isNull() ? Text("") : p;
    selectionChanged_ = true;
    invalidateDisplayList();
}

void ComboBoxEditable::setSelectedIndex(int index) {
    const int count = items_ ? static_cast<int>(items_->length()) : 0;
    selectedIndex_ = index >= 0 && index < count ? index : -1;
    selectionChanged_ = true;
    invalidateDisplayList();
}

Value ComboBoxEditable::selectedItem() const {
    // The collection can shrink after the choice was made, so the index is checked again here.
    if (!items_ || selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(items_->length())) return Value();
    return items_->getItemAt(static_cast<std::size_t>(selectedIndex_));
}

bool ComboBoxEditable::isOpen() const {
    return dropdown_ && dropdown_->parent();
}

void ComboBoxEditable::makeDropdown() {
    if (dropdown_) return;
    // The factory may be unset or return null; a plain list stands in for either.
    dropdown_ = dropdownFactory_ ? dropdownFactory_() : nullptr;
    if (!dropdown_) dropdown_ = std::make_shared<platform::List>();
    dropdown_->setItemRenderer(itemRenderer_);
    fitRowHeight();
    // Holds the box weakly: the list is shared through dropdown() and can outlive the box, and a
    // strong reference would form a cycle.
    dropdown_->setLabelFunction([weak = weakOf(this)](const Value& item) {
        auto self = weak.lock();
        return self ? self->itemToLabel(item) : Text("");
    });
    auto weak = weakOf(this);
    dropdownChange_ =
        dropdown_->addEventListener(Text(platform::Event::CHANGE), weakly(weak, &ComboBoxEditable::dropdownChosen));
}

void ComboBoxEditable::open() {
    if (!items_) return;
    makeDropdown();
    // The collection may have gained or lost items since the last opening, so the list and its row
    // count are set anew.
    dropdown_->setDataProvider(items_);
    dropdown_->setRowCount(std::max(1, std::min<int>(static_cast<int>(items_->length()), rowCount_)));
    dropdown_->setWidth(std::max(width(), 40.0));
    try {
        platform::PopUpManager::addPopUp(dropdown_,
                                         std::static_pointer_cast<platform::DisplayObject>(shared_from_this()));
    } catch (const std::exception& e) {
        // When the pop-up cannot be added the box stays closed and "open" is not dispatched.
        logger().warn("no drop-down: {0}", {Value(Text(e.what()))});
        return;
    }
    // The box's lower left corner goes to global coordinates and then into those of the pop-up's
    // parent, which is known only after addPopUp.
    platform::Point below = localToGlobal(platform::Point{0, height()});
    if (auto* parent = dropdown_->parentRaw()) below = parent->globalToLocal(below);
    dropdown_->setX(std::round(below.x));
    dropdown_->setY(std::round(below.y));
    dispatchEvent(std::make_shared<platform::Event>(Text("open")));
}

void ComboBoxEditable::close() {
    if (!isOpen()) return;
    platform::PopUpManager::removePopUp(dropdown_);
}

void ComboBoxEditable::dispose() {
    close();
    dropdownChange_.reset();
    partListeners_.clear();
}

void ComboBoxEditable::downArrowButton_buttonDownHandler(platform::Event&) {
    if (isOpen()) {
        close();
        return;
    }
    open();
}

void ComboBoxEditable::dropdownChosen() {
    // The index is stored and the list closed before "change" goes out, so listeners find the new
    // selectedItem and a closed box. The field's text follows at the next layout pass.
    setSelectedIndex(dropdown_->selectedIndex());
    close();
    dispatchEvent(std::make_shared<platform::Event>(Text(platform::Event::CHANGE)));
}

// Sets the index directly, because setSelectedIndex would raise selectionChanged_ and the next
// pass would write the prompt over the typed text.
void ComboBoxEditable::typed() {
    // Typed text is the box's text, not an item.
    selectedIndex_ = -1;
    dispatchEvent(std::make_shared<platform::Event>(Text(platform::Event::CHANGE)));
}

void ComboBoxEditable::measure() {
    UIComponent::measure();
    // Brings the field's measured height up to date before it is read below.
    input_->validateSize();
    setMeasuredWidth(kDefaultWidth);
    setMeasuredHeight(std::max(input_->getExplicitOrMeasuredHeight(), 20.0));
}

void ComboBoxEditable::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    if (selectionChanged_) {
        // Cleared on use, so a later pass, such as one after a resize, leaves typed text alone.
        selectionChanged_ = false;
        if (selectedIndex_ >= 0)
            input_->setText(itemToLabel(selectedItem()));
        else if (!prompt_.empty())
            input_->setText(prompt_);
    }
    // At a width of 160 the field gets 142 and the arrow 18; below 18 the arrow takes everything
    // and the field 0.
    const double arrowWidth = std::min(kArrowWidth, w);
    input_->move(0, 0);
    input_->setActualSize(std::max(0.0, w - arrowWidth), h);
    arrow_->move(w - arrowWidth, 0);
    arrow_->setActualSize(arrowWidth, h);
}

}  // namespace kalvo
