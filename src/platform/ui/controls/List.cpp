/*
 * Shows a collection as rows of one or more cells, keeping active renderers just for the items in
 * view. User input and collection changes alter indices and the scroll position and invalidate the
 * display; updateDisplayList() then matches renderers to items, lays them out and draws the
 * indicators. Renderers no longer needed are parked, hidden, in a pool for their factory.
 * Selection, caret and highlight are item indices, while the scroll position counts rows, with
 * columnsPerRow() converting between them. selectionChanged() stores the selected items
 * themselves, by which a sort or filter finds the selection again.
 */
#include "platform/ui/controls/List.h"

#include <algorithm>
#include <cmath>

#include "platform/display/KeyboardEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/skins/ProgrammaticSkin.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"

namespace kalvo::platform {

// --- ListItemRenderer

void ListItemRenderer::setData(const Value& item) {
    data_ = item;
    // The owner is held weakly, because the list itself holds its renderers. Once it is gone, the
    // item's plain display text is used.
    auto owner = owner_.lock();
    setText(owner ? owner->itemToLabel(item) : toDisplayText(item));
}

// --- ListBase

namespace {

constexpr double kDefaultRowPadding = 2;

}  // namespace

ListBase::ListBase()
    : defaultFactory_(
          std::make_shared<const ItemRendererFactory>([] { return std::make_shared<ListItemRenderer>(); })) {
    // The list's own registrations live as long as it does. Pointer events of the renderers
    // bubble up to here.
    addEventListener(Text(MouseEvent::MOUSE_MOVE), [this](Event& e) {
        auto& m = static_cast<MouseEvent&>(e);
        // The point is taken from stage coordinates because the event may come from a renderer,
        // whose local point would be relative to that renderer.
        Point p = globalToLocal(Point{m.stageX, m.stageY});
        int row = rowAtPoint(p.x, p.y);
        if (row == highlightIndex_) return;
        highlightIndex_ = row;
        invalidateDisplayList();
    }).detach();
    addEventListener(Text(MouseEvent::ROLL_OUT), [this](Event&) {
        if (highlightIndex_ < 0) return;
        highlightIndex_ = -1;
        invalidateDisplayList();
    }).detach();
    addEventListener(Text(MouseEvent::MOUSE_DOWN), [this](Event& e) {
        if (!enabled()) return;
        auto& m = static_cast<MouseEvent&>(e);
        Point p = globalToLocal(Point{m.stageX, m.stageY});
        int row = rowAtPoint(p.x, p.y);
        // The keys go to the list after a press on any of its rows.
        if (Stage* s = stage()) s->setFocus(std::static_pointer_cast<InteractiveObject>(shared_from_this()));
        if (row >= 0) selectItem(row, m.shiftKey, m.ctrlKey);
    }).detach();
    addEventListener(Text(KeyboardEvent::KEY_DOWN), [this](Event& e) {
        // Keys aimed at a child, such as a field inside a row, bubble up here too and must not
        // move the selection.
        if (enabled() && e.target() == this) onKeyDown(static_cast<KeyboardEvent&>(e));
    }).detach();
    addEventListener(Text(MouseEvent::MOUSE_WHEEL), [this](Event& e) {
        // A positive delta moves towards the first row; the setter keeps the result in range.
        setVerticalScrollPosition(verticalScrollPosition_ - static_cast<MouseEvent&>(e).delta);
    }).detach();
}

ListBase::~ListBase() = default;

void ListBase::onKeyDown(const KeyboardEvent& e) {
    if (length() == 0) return;
    double rh = rowHeight();
    const int columns = columnsPerRow();
    // A page is the number of whole rows in view, at least one, times the columns: a view of 110
    // with rows of 20 and 3 columns gives 5 * 3 = 15 items.
    int page = std::max(1, rh > 0 ? static_cast<int>(std::floor(viewHeight() / rh)) : 1) * columns;
    // Without a caret the move starts just before the view, so that Down in a single column lands
    // on the first item in view.
    int from = caretIndex_ >= 0 ? caretIndex_ : firstInView() - 1;
    int to;
    switch (e.keyCode) {
        case 38:
            to = from - columns;
            break;  // up
        case 40:
            to = from + columns;
            break;  // down
        case 37:    // left and right move along the row where a row holds several items
        case 39:
            if (columns == 1) return;
            to = e.keyCode == 37 ? from - 1 : from + 1;
            break;
        case 33:
            to = from - page;
            break;  // page up
        case 34:
            to = from + page;
            break;  // page down
        case 36:
            to = 0;
            break;  // home
        case 35:
            to = length() - 1;
            break;  // end
        case 32:    // space: selects the caret row
            // Passing true for Ctrl makes space toggle the caret's item when several may be
            // selected, and select it otherwise.
            if (caretIndex_ >= 0) selectItem(caretIndex_, e.shiftKey, true);
            return;
        default:
            return;
    }
    to = std::max(0, std::min(to, length() - 1));
    if (e.ctrlKey) {
        // Ctrl moves the caret alone; space then picks the row.
        caretIndex_ = to;
        // The selection is the same, but the caret's item has to be stored for a later sort or
        // filter.
        selectionChanged();
    } else {
        selectItem(to, e.shiftKey, false);
    }
    scrollToIndex(to);
}

void ListBase::setDataProvider(std::shared_ptr<ArrayCollection> collection) {
    dataProvider_ = std::move(collection);
    // A new collection counts as a reset, because indices and items kept from the former one mean
    // nothing in it.
    collectionChanged(Text("reset"));
}

void ListBase::setItemRenderer(ItemRendererFactoryPtr factory) {
    itemRenderer_ = std::move(factory);
    purgeItemRenderers();
}

void ListBase::setItemRenderer(ItemRendererFactory::Make make) {
    // An empty function gives a null factory, for which updateDisplayList() takes the default one.
    setItemRenderer(make ? std::make_shared<const ItemRendererFactory>(std::move(make)) : nullptr);
}

ItemRendererFactoryPtr ListBase::getItemRendererFactory(const Value&) const {
    return itemRenderer_;
}

ItemRendererFactoryPtr ListBase::factoryOf(const UIComponent& renderer) const {
    auto it = madeBy_.find(&renderer);
    return it == madeBy_.end() ? nullptr : it->second;
}

void ListBase::setLabelField(const Text& field) {
    // The active renderers take their data again so that their labels are worked out anew; parked
    // ones get theirs when they are next used.
    labelField_ = field;
    for (const auto& r : active_)
        if (auto* ir = dynamic_cast<IListItemRenderer*>(r.get())) ir->setData(ir->data());
}

void ListBase::setLabelFunction(std::function<Text(const Value&)> fn) {
    labelFunction_ = std::move(fn);
    // Setting the same field again serves to refresh the labels in view.
    setLabelField(labelField_);
}

Text ListBase::itemToLabel(const Value& item) const {
    // The function has precedence, then the label field if the object has it, then the item's own
    // display text.
    if (labelFunction_) return labelFunction_(item);
    if (item.isObject() && item.asObject()->has(labelField_.view()))
        return toDisplayText(item.asObject()->get(labelField_.view()));
    return toDisplayText(item);
}

double ListBase::rowHeight() const {
    if (!std::isnan(explicitRowHeight_)) return explicitRowHeight_;
    // The measured height is worked out on first use and kept until measure() resets it to NaN. A
    // text line of 13.2 with the default paddings gives 14 + 2 + 2 = 18, plus the two gutters.
    if (std::isnan(measuredRowHeight_))
        measuredRowHeight_ = std::ceil(textLineHeight(textFormatFromStyles(*this))) + 2 * TextField::kGutter +
                             getStyleNumber("paddingTop", kDefaultRowPadding) +
                             getStyleNumber("paddingBottom", kDefaultRowPadding);
    return measuredRowHeight_;
}

void ListBase::setRowHeight(double h) {
    // Zero, a negative number or NaN returns to the measured height.
    explicitRowHeight_ = h > 0 ? h : NaN;
    invalidateSize();
    invalidateDisplayList();
}

void ListBase::setRowCount(int n) {
    rowCount_ = std::max(1, n);
    invalidateSize();
}

double ListBase::viewHeight() const {
    return std::max(0.0, height() - 2 * borderSkinMetrics(*this).left);
}

int ListBase::rowsInView() const {
    double rh = rowHeight();
    // Rounded up, since a row cut by the bottom edge needs renderers too: 110 over 20 gives 6.
    return rh > 0 ? static_cast<int>(std::ceil(viewHeight() / rh)) : 0;
}

int ListBase::rowTotal() const {
    const int columns = columnsPerRow();
    // Integer division that rounds up: 10 items in 3 columns give (10 + 2) / 3 = 4 rows.
    return (length() + columns - 1) / columns;
}

int ListBase::maxVerticalScrollPosition() const {
    double rh = rowHeight();
    // Only whole rows count here, so that the last row can be scrolled fully into view: 20 rows
    // with 5 whole ones in view end at position 15.
    int whole = rh > 0 ? static_cast<int>(std::floor(viewHeight() / rh)) : 0;
    return std::max(0, rowTotal() - std::max(1, whole));
}

void ListBase::setVerticalScrollPosition(int row) {
    row = std::max(0, std::min(row, maxVerticalScrollPosition()));
    // The comparison follows the clamping, so scrolling on at either end sends no event.
    if (row == verticalScrollPosition_) return;
    verticalScrollPosition_ = row;
    invalidateDisplayList();
    dispatchEvent(std::make_shared<Event>(Text(Event::SCROLL)));
}

bool ListBase::scrollToIndex(int index) {
    if (index < 0 || index >= length()) return false;
    double rh = rowHeight();
    int whole = std::max(1, rh > 0 ? static_cast<int>(std::floor(viewHeight() / rh)) : 1);
    int before = verticalScrollPosition_;
    // Scrolls no further than needed. With 5 whole rows in view from row 0, an item in row 7 moves
    // the position to 7 - 5 + 1 = 3, which makes its row the last whole one.
    const int row = index / columnsPerRow();
    if (row < verticalScrollPosition_)
        setVerticalScrollPosition(row);
    else if (row >= verticalScrollPosition_ + whole)
        setVerticalScrollPosition(row - whole + 1);
    return verticalScrollPosition_ != before;
}

Value ListBase::selectedItem() const {
    int i = selectedIndex();
    return i >= 0 && i < length() ? itemAt(i) : Value();
}

std::vector<Value> ListBase::selectedItems() const {
    std::vector<Value> out;
    for (int i : selectedIndices_)
        if (i >= 0 && i < length()) out.push_back(itemAt(i));
    return out;
}

void ListBase::setSelectedIndex(int index) {
    setSelectedIndices(index >= 0 ? std::vector<int>{index} : std::vector<int>{});
    // The caret is read back rather than taken from index, which was dropped if out of range. The
    // second selectionChanged() then stores the item of the new caret.
    caretIndex_ = selectedIndex();
    selectionChanged();
}

void ListBase::setSelectedItem(const Value& item) {
    for (int i = 0; i < length(); ++i)
        if (strictEquals(itemAt(i), item)) return setSelectedIndex(i);
    setSelectedIndex(-1);
}

void ListBase::setSelectedIndices(std::vector<int> indices) {
    // Kept in place: the valid indices, once each, only the first without multiple selection.
    std::size_t kept = 0;
    // Writing never gets ahead of reading, so no index is lost before it is looked at. With 10
    // items, {3, 3, -1, 5} becomes {3, 5}, or {3} without multiple selection.
    for (std::size_t k = 0; k < indices.size(); ++k) {
        const int i = indices[k];
        if (!allowMultipleSelection_ && kept == 1) break;
        if (i >= 0 && i < length() && std::find(indices.begin(), indices.begin() + kept, i) == indices.begin() + kept)
            indices[kept++] = i;
    }
    indices.resize(kept);
    selectedIndices_ = std::move(indices);
    selectionChanged();
}

void ListBase::setAllowMultipleSelection(bool v) {
    allowMultipleSelection_ = v;
    if (!v && selectedIndices_.size() > 1) setSelectedIndices({selectedIndices_.front()});
}

void ListBase::selectItem(int index, bool shiftKey, bool ctrlKey) {
    std::vector<int> before = selectedIndices_;
    if (allowMultipleSelection_ && ctrlKey) {
        auto it = std::find(selectedIndices_.begin(), selectedIndices_.end(), index);
        if (it != selectedIndices_.end())
            selectedIndices_.erase(it);
        else
            selectedIndices_.push_back(index);
        caretIndex_ = index;
    } else if (allowMultipleSelection_ && shiftKey && caretIndex_ >= 0 && caretIndex_ < length()) {
        // The caret stays where the range starts.
        selectedIndices_.clear();
        // The range includes both ends and is stored in walking order: from caret 5 to index 2 it
        // becomes 5, 4, 3, 2.
        int step = index >= caretIndex_ ? 1 : -1;
        for (int i = caretIndex_;; i += step) {
            selectedIndices_.push_back(i);
            if (i == index) break;
        }
    } else {
        selectedIndices_ = {index};
        caretIndex_ = index;
    }
    selectionChanged();
    // The selection setters do not pass through here, so a selection set by them dispatches no
    // CHANGE.
    if (selectedIndices_ != before) dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
}

void ListBase::selectionChanged() {
    // The selection as items too: a sort or a filter finds them again.
    selectionItems_ = selectedItems();
    caretItem_ = caretIndex_ >= 0 && caretIndex_ < length() ? itemAt(caretIndex_) : Value();
    invalidateDisplayList();
}

void ListBase::collectionChanged(const Text& kind, int location, int count) {
    std::string_view k = kind.view();
    // The collection must already hold the change, as the items are read from it afterwards.
    // Adding 3 items at 2 moves index 4 to 7; removing 3 at 2 turns indices 2 to 4 into -1 and
    // moves 5 to 2. Indices before the location stay.
    auto shift = [&](int& i) {
        if (k == "add" && i >= location) {
            i += count;
        } else if (k == "remove" && i >= location) {
            i = i < location + count ? -1 : i - count;
        }
    };
    if (k == "add" || k == "remove") {
        std::vector<int> next;
        for (int i : selectedIndices_) {
            shift(i);
            if (i >= 0) next.push_back(i);
        }
        selectedIndices_ = std::move(next);
        shift(caretIndex_);
        selectionChanged();
    } else if (k == "reset") {
        selectedIndices_.clear();
        caretIndex_ = -1;
        verticalScrollPosition_ = 0;
        selectionItems_.clear();
        caretItem_ = Value();
    } else if (k == "refresh" || k == "move") {
        // The same items in other rows (sorted or filtered): the selection goes with its items.
        std::vector<int> next;
        // selectionItems_ is left as it is: an item that was filtered out loses its index here,
        // but a later refresh that brings it back finds it again.
        for (const Value& item : selectionItems_)
            for (int i = 0; i < length(); ++i)
                if (strictEquals(itemAt(i), item)) {
                    next.push_back(i);
                    break;
                }
        selectedIndices_ = std::move(next);
        caretIndex_ = -1;
        for (int i = 0; i < length() && !caretItem_.isUndefined(); ++i)
            if (strictEquals(itemAt(i), caretItem_)) caretIndex_ = i;
    } else if (k == "replace" || k == "update") {
        // The rows stay; a replaced item is the one a later sort finds there.
        selectionChanged();
    }
    // The row under the pointer may now hold another item; the next mouse move sets the highlight
    // again.
    highlightIndex_ = -1;
    // Fewer rows can leave the position too large. It is corrected directly, without a SCROLL
    // event.
    verticalScrollPosition_ = std::min(verticalScrollPosition_, maxVerticalScrollPosition());
    invalidateDisplayList();
}

std::shared_ptr<UIComponent> ListBase::indexToItemRenderer(int index) const {
    // Slot 0 of active_ belongs to the first item in view, as updateDisplayList() fills it; an
    // index outside the filled slots gives null.
    int slot = index - firstInView();
    return slot >= 0 && slot < static_cast<int>(active_.size()) ? active_[static_cast<std::size_t>(slot)] : nullptr;
}

int ListBase::rowAtPoint(double x, double y) const {
    double border = borderSkinMetrics(*this).left;
    double rh = rowHeight();
    if (x < 0 || x >= width() || y < border || y >= height() - border || rh <= 0) return -1;
    const int columns = columnsPerRow();
    int column = 0;
    if (columns > 1) {
        const double cw = cellWidth(std::max(0.0, width() - 2 * border));
        if (x < border || cw <= 0) return -1;
        column = static_cast<int>(std::floor((x - border) / cw));
        if (column >= columns) return -1;
    }
    // The result is an item index, not a row. With a border of 1, rows of 20, cells 50 wide, 3
    // columns and scroll position 3, the point 60, 45 lies in column 1 of row 3 + 2, which is item
    // 16.
    int index = (verticalScrollPosition_ + static_cast<int>(std::floor((y - border) / rh))) * columns + column;
    return index < length() ? index : -1;
}

std::shared_ptr<UIComponent> ListBase::takeRenderer(const ItemRendererFactoryPtr& factory) {
    // Pools are keyed by the factory's address. madeBy_ shares ownership of the factory, so that
    // address cannot pass to another factory while the entries for its renderers exist.
    auto& pool = free_[factory.get()];
    if (!pool.empty()) {
        auto r = std::move(pool.back());
        pool.pop_back();
        r->setVisible(true);
        return r;
    }
    auto r = factory->newInstance();
    // Checked here because updateDisplayList() casts each renderer to this interface by reference
    // and relies on it.
    if (!r || !dynamic_cast<IListItemRenderer*>(r.get()))
        throw Error(Text("The item renderer factory made no item renderer."));
    // The owner has to be set before the first setData(), which asks it for the label.
    if (auto* d = dynamic_cast<ListItemRenderer*>(r.get()))
        d->setOwner(std::static_pointer_cast<ListBase>(shared_from_this()));
    madeBy_[r.get()] = factory;
    addChild(r);
    return r;
}

void ListBase::park(std::shared_ptr<UIComponent> renderer) {
    renderer->setVisible(false);
    // The factory is looked up before the pointer moves into the pool. The renderer stays a child,
    // only hidden, and keeps its madeBy_ entry for the next time.
    const ItemRendererFactory* f = factoryOf(*renderer).get();
    free_[f].push_back(std::move(renderer));
}

void ListBase::purgeItemRenderers() {
    for (const auto& r : active_)
        if (r->parentRaw() == this) removeChild(r);
    for (const auto& [factory, pool] : free_)
        for (const auto& r : pool)
            if (r->parentRaw() == this) removeChild(r);
    active_.clear();
    free_.clear();
    madeBy_.clear();
    invalidateDisplayList();
}

void ListBase::createChildren() {}

void ListBase::measure() {
    // Dropped so that rowHeight() below works it out from the current styles.
    measuredRowHeight_ = NaN;
    double border = borderSkinMetrics(*this).left;
    setMeasuredWidth(kDefaultWidth);
    setMeasuredHeight(rowCount_ * rowHeight() + 2 * border);
    setMeasuredMinWidth(2 * border);
    setMeasuredMinHeight(rowHeight() + 2 * border);
}

void ListBase::updateDisplayList(double w, double h) {
    double border = borderSkinMetrics(*this).left;
    double rh = rowHeight();
    double rowW = std::max(0.0, w - 2 * border);
    const int columns = columnsPerRow();
    const double cw = cellWidth(rowW);
    verticalScrollPosition_ = std::max(0, std::min(verticalScrollPosition_, maxVerticalScrollPosition()));
    const int first = firstInView();
    // With 10 items, 3 columns, 3 rows in view and first at 6, this is min(9, 4) = 4 renderers.
    int n = std::max(0, std::min(rowsInView() * columns, length() - first));

    // A row keeps its renderer while its item wants the same factory; renderers past the rows
    // in view wait, hidden, for rows that want their factory later.
    while (static_cast<int>(active_.size()) > n) {
        park(std::move(active_.back()));
        active_.pop_back();
    }
    for (int i = 0; i < n; ++i) {
        Value item = itemAt(first + i);
        ItemRendererFactoryPtr factory = getItemRendererFactory(item);
        if (!factory) factory = defaultFactory_;
        auto slot = static_cast<std::size_t>(i);
        if (slot < active_.size() && factoryOf(*active_[slot]) != factory) {
            park(std::move(active_[slot]));
            active_[slot] = takeRenderer(factory);
        } else if (slot >= active_.size()) {
            active_.push_back(takeRenderer(factory));
        }
        const auto& r = active_[slot];
        dynamic_cast<IListItemRenderer&>(*r).setData(item);
        // The renderer takes its new item in this pass, not the next: a row never shows a stale
        // item for a frame. Its layout follows in this pass, as its size is set below.
        r->validateProperties();
        r->validateSize();
        // Cells fill row by row: slot 5 in 3 columns goes to column 2 of row 1, both counted from
        // 0.
        r->move(border + (i % columns) * cw, border + (i / columns) * rh);
        r->setActualSize(cw, rh);
    }

    Graphics& g = graphics();
    g.clear();
    drawBorderSkin(g, *this, w, h);
    auto cellLeft = [&](int index) { return border + ((index - first) % columns) * cw; };
    auto cellTop = [&](int index) { return border + ((index - first) / columns) * rh; };
    auto inView = [&](int index) { return index >= first && index < first + n; };
    // The order decides what covers what: a selected item under the pointer shows the selection
    // over the highlight, and the caret comes last.
    if (inView(highlightIndex_)) drawHighlightIndicator(g, cellLeft(highlightIndex_), cellTop(highlightIndex_), cw, rh);
    for (int i : selectedIndices_)
        if (inView(i)) drawSelectionIndicator(g, cellLeft(i), cellTop(i), cw, rh);
    if (inView(caretIndex_)) drawCaretIndicator(g, cellLeft(caretIndex_), cellTop(caretIndex_), cw, rh);
    // Rows cut by the bottom edge show only their part inside the border.
    setScrollRect(Rectangle{0, 0, w, h});
}

void ListBase::drawHighlightIndicator(Graphics& g, double x, double y, double w, double h) {
    g.beginFill(styleColor(*this, "rollOverColor", 0xEEEEEE));
    g.drawRect(x, y, w, h);
    g.endFill();
}

void ListBase::drawSelectionIndicator(Graphics& g, double x, double y, double w, double h) {
    g.beginFill(styleColor(*this, "selectionColor", 0x7FCEFF));
    g.drawRect(x, y, w, h);
    g.endFill();
}

void ListBase::drawCaretIndicator(Graphics& g, double x, double y, double w, double h) {
    // A one-pixel frame.
    g.beginFill(styleColor(*this, "selectionColor", 0x7FCEFF));
    // The frame has the colour of the selection, so it stands out on an item that is not selected,
    // as after a move with Ctrl.
    g.drawRect(x, y, w, 1);
    g.drawRect(x, y + h - 1, w, 1);
    g.drawRect(x, y, 1, h);
    g.drawRect(x + w - 1, y, 1, h);
    g.endFill();
}

}  // namespace kalvo::platform
