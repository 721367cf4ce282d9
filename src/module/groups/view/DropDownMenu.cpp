/*
 * Builds a menu from a collection of entries, one row component per entry. A click travels from
 * the row, which raises an event with its entry, to the handler that rebuild() put on that row,
 * which stops the event and calls the entry's callback. Setting the collection remakes the rows,
 * and the frame, mask and pointer are then drawn again to fit their number.
 */
#include "module/groups/view/DropDownMenu.h"

#include <utility>

#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo::groups {

GroupDropDownMenuItem::GroupDropDownMenuItem(Text label, Callback callback)
    : labelResource_(std::move(label)), callback_(std::move(callback)) {}

void GroupDropDownMenuItem::setLabelResource(Text label) {
    if (label == labelResource_) return;
    labelResource_ = std::move(label);
    dispatchEvent(std::make_shared<platform::Event>(Text(LABEL_CHANGED)));
}

// std::function values cannot be compared with each other, so this raises its event on every call,
// unlike setLabelResource().
void GroupDropDownMenuItem::setCallbackFunction(Callback callback) {
    callback_ = std::move(callback);
    dispatchEvent(std::make_shared<platform::Event>(Text("propertyChange")));
}

// A height of 0 selects the usual 20.
GroupDropDownMenuItemRenderer::GroupDropDownMenuItemRenderer(double rowHeight)
    : rowHeight_(rowHeight == 0 ? 20 : rowHeight), label_(std::make_shared<platform::Label>()) {
    setWidth(WIDTH);
    setHeight(rowHeight_);
    setButtonMode(true);
    setUseHandCursor(true);
    // Makes the row itself the target of mouse events, not the label inside it.
    setMouseChildren(false);
    label_->setStyleName(Text("whiteFont14"));
    label_->setText(Text("---"));
}

void GroupDropDownMenuItemRenderer::listenToParts() {
    // Bound weakly to the component, which exists as a shared object only once made.
    const auto weak = platform::weakOf(this);
    // A row without an entry sends null, which the menu's handler ignores.
    listening_.push_back(
        addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, [](GroupDropDownMenuItemRenderer* self) {
                             self->dispatchEvent(std::make_shared<KalvoVMDataEvent>(
                                 Text(ITEM_CLICKED), self->data_ ? Value(self->data_) : Value::null(), true));
                         })));
    listening_.push_back(addEventListener(Text(platform::MouseEvent::ROLL_OVER),
                                          weakly(weak, &GroupDropDownMenuItemRenderer::setOver, true)));
    listening_.push_back(addEventListener(Text(platform::MouseEvent::ROLL_OUT),
                                          weakly(weak, &GroupDropDownMenuItemRenderer::setOver, false)));
}

void GroupDropDownMenuItemRenderer::createChildren() {
    UIComponent::createChildren();
    // The two guards keep a repeated call from adding the listeners or the label twice.
    if (listening_.empty()) listenToParts();
    if (!label_->parent()) addChild(label_);
}

void GroupDropDownMenuItemRenderer::setData(std::shared_ptr<GroupDropDownMenuItem> item) {
    data_ = std::move(item);
    label_->setText(shownLabel());
    invalidateDisplayList();
}

Text GroupDropDownMenuItemRenderer::shownLabel() const {
    return data_ ? data_->labelResource() : Text("---");
}

void GroupDropDownMenuItemRenderer::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    g.clear();
    g.beginFill(over_ ? OVER_COLOR : COLOR);
    g.drawRect(0, 0, w, h);
    g.endFill();
    // Rows of 20 put the 18-high label at 1, rows of 22 at 3.
    label_->setActualSize(w, 18);
    // Labels sit one pixel lower in the taller first and last rows.
    label_->move(0, (h - 18) / 2 + (h > 20 ? 1 : 0));
}

DropDownMenu::DropDownMenu() {
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
}

DropDownMenu::~DropDownMenu() = default;

void DropDownMenu::setMenuData(std::shared_ptr<platform::ArrayCollection> entries) {
    menuData_ = std::move(entries);
    rebuild();
}

std::vector<std::string> DropDownMenu::labels() const {
    std::vector<std::string> out;
    for (const auto& row : rows_) out.push_back(row->shownLabel().str());
    return out;
}

void DropDownMenu::rebuild() {
    // Drops the listeners on the old rows before the rows themselves go.
    listening_.clear();
    // The box and its mask are made on the first call and reused, so later calls just exchange the
    // rows.
    if (!rowsBox_) {
        rowsBox_ = std::make_shared<platform::Canvas>();
        rowsBox_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
        rowsBox_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
        addChild(rowsBox_);
        frameMask_ = std::make_shared<platform::Shape>();
        addChild(frameMask_);
        rowsBox_->setMask(frameMask_);
    }
    for (const auto& row : rows_) rowsBox_->removeChild(row);
    rows_.clear();
    if (!menuData_) {
        invalidateDisplayList();
        return;
    }
    const std::size_t n = menuData_->length();
    double y = 2;
    for (std::size_t i = 0; i < n; ++i) {
        auto entry = menuData_->getItemAt(i).as<GroupDropDownMenuItem>();
        // The first and last rows take 22, the others 20. Three entries stand at 0, 22 and 42 and
        // end at 64, which is the 3 * 20 + 4 used for the height below and for the frame.
        const bool edge = i == 0 || i + 1 == n;
        auto row = std::make_shared<GroupDropDownMenuItemRenderer>(edge ? 22 : 20);
        row->setData(entry);
        row->move(POINTER_WIDTH, i == 0 ? 0 : y);
        y = (i == 0 ? 0 : y) + row->rowHeight();
        rowsBox_->addChild(row);
        rows_.push_back(row);
        listening_.push_back(
            row->addEventListener(Text(GroupDropDownMenuItemRenderer::ITEM_CLICKED), [](platform::Event& e) {
                auto* event = dynamic_cast<KalvoVMDataEvent*>(&e);
                // This pointer shares ownership of the entry, so the entry outlives a menu cleared
                // by its callback.
                auto item = event ? event->data.as<GroupDropDownMenuItem>() : nullptr;
                // The containers above the row do not receive the event.
                e.stopPropagation();
                if (item && item->callbackFunction()) {
                    // The callback may clear the menu: it runs on its own copy.
                    auto callback = item->callbackFunction();
                    callback(*item);
                }
            }));
    }
    setWidth(POINTER_WIDTH + GroupDropDownMenuItemRenderer::WIDTH);
    setHeight(static_cast<double>(n) * 20 + 4);
    invalidateDisplayList();
}

void DropDownMenu::updateDisplayList(double w, double h) {
    Canvas::updateDisplayList(w, h);
    auto& g = graphics();
    g.clear();
    if (frameMask_) frameMask_->graphics().clear();
    // Without rows nothing is drawn, pointer included. With rows, rebuild() has already made the
    // box and the mask, so they are used unchecked from here.
    if (rows_.empty()) return;
    const double frameHeight = static_cast<double>(rows_.size()) * 20 + 4;
    rowsBox_->setActualSize(POINTER_WIDTH + GroupDropDownMenuItemRenderer::WIDTH, frameHeight);
    auto& mask = frameMask_->graphics();
    mask.beginFill(0xFFFFFF);
    mask.drawRoundRect(POINTER_WIDTH, 0, GroupDropDownMenuItemRenderer::WIDTH, frameHeight, 10, 10);
    mask.endFill();
    // The white outline of the rounded frame and the pointer that fills the gap at the left.
    g.lineStyle(1.3, 0xFFFFFF);
    g.drawRoundRect(POINTER_WIDTH, 0, GroupDropDownMenuItemRenderer::WIDTH, frameHeight, 10, 10);
    // Ends the outline, so the pointer is a plain filled triangle: (6, 7), (0, 12), (6, 17).
    g.lineStyle();
    g.beginFill(0xFFFFFF);
    g.moveTo(POINTER_WIDTH, POINTER_TIP_Y - 5);
    g.lineTo(0, POINTER_TIP_Y);
    g.lineTo(POINTER_WIDTH, POINTER_TIP_Y + 5);
    g.endFill();
}

// Serves both the roll-over and the roll-out listener, which pass true and false.
void GroupDropDownMenuItemRenderer::setOver(bool over) {
    over_ = over;
    invalidateDisplayList();
}

}  // namespace kalvo::groups
