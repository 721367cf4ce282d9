/*
 * Provides the building blocks of the event list: bordered cells, data rows, the two header rows
 * and the title renderer. Setters store a value and ask for a later pass, and the drawing or text
 * change happens in updateDisplayList or commitProperties. A row paints its colour behind its
 * cells, whose own background starts fully transparent. The header rows make their cells and
 * captions in the constructor but add the cells only in createChildren; the labels stay on record
 * so that applyTexts can fill them again.
 */
#include "module/events/view/EventGridItem.h"

#include "module/events/view/EventsText.h"
#include "platform/ui/containers/Container.h"
#include "platform/ui/controls/Label.h"
#include "platform/value/Coerce.h"

namespace kalvo {

namespace {

// A header cell of a fixed width (NaN: the width left) holding one caption.
std::shared_ptr<EventGridItem> headerCell(const char* type, const char* alignment, const char* style, double width,
                                          const std::shared_ptr<platform::Label>& label, bool centred) {
    auto cell = std::make_shared<EventGridItem>(Text(type), Text(alignment));
    cell->setStyleName(Text(style));
    if (std::isnan(width))
        cell->setPercentWidth(100);
    else
        cell->setWidth(width);
    label->setTruncateToFit(true);
    label->setPercentWidth(100);
    // On the table's dark ground, as the rows' white titles.
    label->setStyle(Text("color"), Value(static_cast<double>(0xFFFFFF)));
    if (centred) label->setStyle(Text("textAlign"), Value(Text("center")));
    cell->addChild(label);
    return cell;
}

}  // namespace

EventGridItem::EventGridItem(Text type, Text horizontalAlignment)
    : type_(std::move(type)), horizontalAlignment_(std::move(horizontalAlignment)) {
    setHorizontalScrollPolicy(ScrollPolicy::Off);
    setVerticalScrollPolicy(ScrollPolicy::Off);
    setClipContent(true);
    setPercentHeight(100);
}

// For "timeDate|room" this is true for "timeDate" and for "room", but not for "time" or for the
// whole joined string. Without a bar the whole type has to match.
bool EventGridItem::hasType(std::string_view t) const {
    const std::string_view all = type_.view();
    const auto bar = all.find('|');
    if (bar == std::string_view::npos) return all == t;
    return all.substr(0, bar) == t || all.substr(bar + 1) == t;
}

// Only stores the values; the cell is repainted in the next updateDisplayList.
void EventGridItem::setBackground(uint32_t color, double alpha) {
    color_ = color;
    alpha_ = alpha;
    invalidateDisplayList();
}

void EventGridItem::updateDisplayList(double w, double h) {
    platform::GridItem::updateDisplayList(w, h);
    auto& g = graphics();
    // Redrawing starts from empty graphics, otherwise the fills and lines of earlier passes would
    // pile up.
    g.clear();
    g.beginFill(color_, alpha_);
    g.drawRect(0, 0, w, h);
    g.endFill();
    // The outer edges of the first and the last column close the table; neighbours share one.
    g.lineStyle(1, BORDER_COLOR, 1);
    // A one-pixel line centred half a pixel inside fills exactly the last pixel row: for h = 30 it
    // runs at 29.5 and covers 29 to 30. No top line is drawn here.
    g.moveTo(0, h - 0.5);
    g.lineTo(w, h - 0.5);
    if (horizontalAlignment_ == "left") {
        g.moveTo(0.5, 0);
        g.lineTo(0.5, h);
    }
    g.moveTo(w - 0.5, 0);
    g.lineTo(w - 0.5, h);
}

EventGridRow::EventGridRow() {
    setPercentWidth(100);
    // Without a gap the column widths add up exactly, and the cells line up with those of the
    // header, which sets the same.
    setStyle(Text("horizontalGap"), Value(0.0));
    // A row keeps its height: an organiser taller than it is cut by its cell, never scrolled.
    setHorizontalScrollPolicy(ScrollPolicy::Off);
    setVerticalScrollPolicy(ScrollPolicy::Off);
}

// An empty value takes the colour away again.
void EventGridRow::setRowColor(std::optional<uint32_t> c) {
    rowColor_ = c;
    invalidateDisplayList();
}

std::vector<std::shared_ptr<EventGridItem>> EventGridRow::cells() const {
    std::vector<std::shared_ptr<EventGridItem>> out;
    for (int i = 0; i < numChildren(); ++i)
        if (auto cell = std::dynamic_pointer_cast<EventGridItem>(getChildAt(i))) out.push_back(cell);
    return out;
}

void EventGridRow::updateDisplayList(double w, double h) {
    platform::GridRow::updateDisplayList(w, h);
    auto& g = graphics();
    g.clear();
    // The graphics are already cleared at this point, so a row that lost its colour shows none.
    if (!rowColor_) return;
    g.beginFill(*rowColor_, 1);
    g.drawRect(0, 0, w, h);
    g.endFill();
}

EventHeaderRow::EventHeaderRow() {
    setPercentWidth(100);
    setStyle(Text("horizontalGap"), Value(0.0));
    // NaN marks the name column, which headerCell then gives a percent width instead of a fixed
    // one. The other widths match landscapeColumns in the grid.
    const double rest = std::nan("");
    cells_.push_back(
        headerCell("header", "left", "EventTableHeader", 60, caption({texts::events::timeColumnHeader}), false));
    cells_.push_back(
        headerCell("default", "justify", "EventTableHeader", 80, caption({texts::events::dateColumnHeader}), false));
    cells_.push_back(
        headerCell("default", "justify", "EventTableHeader", rest, caption({texts::events::nameColumnHeader}), false));
    cells_.push_back(headerCell("default", "justify", "EventTableHeader", 60,
                                caption({texts::events::appointmentsColumnHeader}), false));
    cells_.push_back(
        headerCell("default", "justify", "EventTableHeader", 150, caption({texts::events::roomColumnHeader}), false));
    cells_.push_back(headerCell("default", "right", "EventTableHeaderRight", 155,
                                caption({texts::events::organisatorColumnHeader}), false));
    // The labels are still without text here; this fills them from the functions that caption()
    // recorded.
    applyTexts();
}

std::shared_ptr<platform::Label> HeaderRowCells::caption(std::vector<eventsui::Caption> texts) {
    auto label = std::make_shared<platform::Label>();
    // Keeps the functions and not their results, so that applyTexts can ask for the texts anew
    // after a change of language.
    captions_.emplace_back(label, std::move(texts));
    return label;
}

void HeaderRowCells::applyTexts() {
    for (const auto& [label, texts] : captions_) {
        std::string text;
        // Joins several captions with a slash: "Time" and "Room" become "Time / Room". The
        // separator is left out while nothing has been written yet.
        for (auto caption : texts) text += (text.empty() ? "" : " / ") + caption().str();
        label->setText(Text(text));
    }
}

// The list is emptied once the row holds the cells, so a second call adds nothing. The captions
// stay in captions_, and applyTexts still reaches their labels afterwards.
void HeaderRowCells::addTo(platform::GridRow& row) {
    for (const auto& cell : cells_) row.addChild(cell);
    cells_.clear();
}

void EventHeaderRow::createChildren() {
    platform::GridRow::createChildren();
    addTo(*this);
}

void EventHeaderRowPortrait::createChildren() {
    platform::GridRow::createChildren();
    addTo(*this);
}

EventHeaderRowPortrait::EventHeaderRowPortrait() {
    setPercentWidth(100);
    setStyle(Text("horizontalGap"), Value(0.0));
    // Upper and lower value share one caption, in the order in which the portrait cells stack
    // them. The widths are those of the portrait cells in the grid.
    cells_.push_back(headerCell("header", "left", "EventTableHeader", 150,
                                caption({texts::events::timeColumnHeader, texts::events::roomColumnHeader}), true));
    cells_.push_back(headerCell("default", "right", "EventTableHeaderRight", 296,
                                caption({texts::events::nameColumnHeader, texts::events::organisatorColumnHeader}),
                                true));
    applyTexts();
}

EventTitleItemRenderer::EventTitleItemRenderer() : label_(std::make_shared<platform::Label>()) {
    setButtonMode(true);
    setUseHandCursor(true);
    // The label never becomes the target itself, so the hand cursor and the click belong to the
    // whole renderer.
    setMouseChildren(false);
    setHorizontalScrollPolicy(ScrollPolicy::Off);
    setVerticalScrollPolicy(ScrollPolicy::Off);
    label_->setName(Text("title"));
    label_->setTruncateToFit(true);
    label_->setText(Text(""));
    label_->setStyle(Text("color"), Value(static_cast<double>(0xFFFFFF)));
}

void EventTitleItemRenderer::createChildren() {
    platform::Canvas::createChildren();
    if (!label_->parent()) addChild(label_);
}

// The text is set in commitProperties, so several calls before it change the label once, with the
// last value.
void EventTitleItemRenderer::setData(const Value& v) {
    data_ = v;
    dataChanged_ = true;
    invalidateProperties();
}

void EventTitleItemRenderer::commitProperties() {
    platform::Canvas::commitProperties();
    if (!dataChanged_) return;
    dataChanged_ = false;
    // Null and undefined show as an empty title and are not turned into text.
    label_->setText(data_.isNull() || data_.isUndefined() ? Text("") : platform::toDisplayText(data_));
}

void EventTitleItemRenderer::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    // Keeps 5 pixels free at the left, right and top, and centres the label in the height that
    // remains. With h = 30 and a label 18 high, y is 5 + (30 - 5 - 18) / 2 = 8.5; a label too tall
    // for that stays at 5.
    const double top = 5;
    const double lh = label_->getExplicitOrMeasuredHeight();
    label_->setActualSize(std::max(0.0, w - 10), lh);
    label_->move(5, top + std::max(0.0, (h - top - lh) / 2));
}

}  // namespace kalvo
