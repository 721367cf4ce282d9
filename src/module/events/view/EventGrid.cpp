/*
 * Shows a list of events as a header and one row per non-null event, in a landscape or a portrait
 * layout. setGridDataProvider builds the rows: fillRow puts the cells of the present orientation
 * into a row, and listenToRow attaches the mouse listeners that suit them. What a cell holds comes
 * from content(), keyed by a column type string which the landscape handlers read back from the
 * cell. setPortrait only marks a change; commitProperties later swaps the header and refills the
 * rows, which stay the same objects. The code relies on the header being child 0 and on
 * rowListening_ having the order of rows().
 */
#include "module/events/view/EventGrid.h"

#include <string>

#include "core/features/FeatureHost.h"
#include "core/utils/TimeUtils.h"
#include "module/events/events/EventRowClickedEvent.h"
#include "module/events/view/EventAdminInfo.h"
#include "module/events/view/EventGridItem.h"
#include "module/events/view/EventPanel.h"
#include "module/events/view/EventRoomItemRenderer.h"
#include "module/events/view/EventTimes.h"
#include "module/events/view/EventsText.h"
#include "module/events/view/IEventsViewHost.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Date.h"
#include "uikit/view/controls/BaseProfileRenderer.h"

namespace kalvo {

namespace {

constexpr double kRowHeight = 30;
constexpr double kPortraitRowHeight = 60;

// The start as hours and minutes, both of two digits.
Text timeText(double ms) {
    const EventTimes::Parts at = EventTimes::local(ms);
    return Text(EventTimes::two(at.hour) + ":" + EventTimes::two(at.minute));
}

// The day and the month's name, and the year only for another year than this one.
Text dateText(double ms) {
    return TimeUtils::getDateString(std::make_shared<platform::Date>(ms), TimeUtils::currentTime());
}

// The percent width ties the label to the width of its cell, and truncation shortens a text that
// is longer. A null name, the default, leaves the label's own name alone.
std::shared_ptr<platform::Label> label(const Text& text, const Text& name = Text()) {
    auto l = std::make_shared<platform::Label>();
    l->setText(text);
    l->setTruncateToFit(true);
    l->setPercentWidth(100);
    // White on the table's dark ground, as the titles.
    l->setStyle(Text("color"), Value(static_cast<double>(0xFFFFFF)));
    if (!name.isNull()) l->setName(name);
    return l;
}

std::string idOf(const EventInfo& e) {
    return std::to_string(e.id());
}

// The content of one column type for an event.
std::shared_ptr<platform::UIComponent> content(std::string_view type, const EventInfo& e,
                                               const std::shared_ptr<IEventsViewHost>& host) {
    // The names carry the event's id, so the same column has a different name in different rows:
    // event 42 gives "EventTime_42" and "EventDate_42".
    if (type == "time") return label(timeText(e.startTime()), Text("EventTime_" + idOf(e)));
    if (type == "date") return label(dateText(e.startTime()), Text("EventDate_" + idOf(e)));
    // Used by the portrait rows alone, where time and date share one line, three spaces apart.
    if (type == "timeDate") {
        auto l = label(Text(timeText(e.startTime()).str() + "   " + dateText(e.startTime()).str()),
                       Text("EventTimeDate_" + idOf(e)));
        l->setStyle(Text("textAlign"), Value(Text("center")));
        return l;
    }
    if (type == "room") {
        auto room = std::make_shared<EventRoomItemRenderer>();
        room->setName(Text("EventRoom_" + idOf(e)));
        room->isInsideList = true;
        room->setHeight(28);
        room->setData(e.isrn());
        // This is the host known when the cell is made, and it may still be null; that is why
        // setHost refills the rows already shown.
        room->setHost(host);
        return room;
    }
    if (type == "organisator") {
        auto organiser = std::make_shared<BaseProfileRenderer>();
        organiser->setName(Text("EventOrganisator_" + idOf(e)));
        organiser->setShowVerticalSpacer(false);
        organiser->setShowRoomButton(false);
        organiser->enableOpenProfile = true;
        // The id travels as a double, which holds whole numbers exactly up to 2 to the 53rd.
        organiser->setData(Value(static_cast<double>(e.ownerProfileId())));
        return organiser;
    }
    if (type == "name") {
        auto title = std::make_shared<EventTitleItemRenderer>();
        title->setPercentWidth(100);
        title->setHeight(30);
        title->setData(Value(e.name()));
        return title;
    }
    if (type == "appointments") return label(Text(std::to_string(e.acceptCount())));
    // An unlisted type still yields an empty label, so fillRow can add the result without a null
    // check.
    return label(Text(""));
}

// Together with plainCell this splits the six landscape columns in two groups. A new column type
// belongs in one of them: in neither, its cell would keep the mouse from its content and raise no
// row click either.
bool handlesOwnClicks(std::string_view type) {
    return type == "room" || type == "organisator";
}

bool plainCell(const EventGridItem& cell) {
    return cell.hasType("name") || cell.hasType("appointments") || cell.hasType("time") || cell.hasType("date");
}

struct Column {
    const char* type;
    double width;  // NaN: the width left
    const char* alignment;
};

// The fixed widths add up to 505, so a row 805 wide leaves 300 for the name. EventHeaderRow
// repeats the same widths in the same order; a change here has to be made there too, or captions
// and columns drift apart. The first four columns are the ones rollOver colours, so their order
// matters as well.
const std::vector<Column>& landscapeColumns() {
    static const std::vector<Column> columns{{"time", 60, "left"},
                                             {"date", 80, "justify"},
                                             {"name", std::nan(""), "justify"},
                                             {"appointments", 60, "justify"},
                                             {"room", 150, "justify"},
                                             {"organisator", 155, "right"}};
    return columns;
}

}  // namespace

EventGrid::EventGrid() : header_(std::make_shared<EventHeaderRow>()) {
    header_->setName(Text("header"));
    // A gap of -1 lets a row start on the bottom line of the one above it, so rows 30 high stand
    // 29 apart and share a single border line.
    setStyle(Text("verticalGap"), Value(-1.0));
    setStyle(Text("horizontalGap"), Value(-1.0));
    setPercentWidth(100);
    // Without the mobile feature this stays null, so code that uses the portrait header has to
    // check it first.
    if (features::on(features::mobile)) headerPortrait_ = std::make_shared<EventHeaderRowPortrait>();
}

EventGrid::~EventGrid() = default;

void EventGrid::createChildren() {
    platform::Grid::createChildren();
    // The subscription is made once, however often this runs, and holds the grid weakly so that it
    // does not keep the grid alive.
    if (!texts_.active())
        texts_ = eventsui::whenTextsChange(platform::weakly(platform::weakOf(this), [](EventGrid* self) {
            self->header_->applyTexts();
            if (self->headerPortrait_) self->headerPortrait_->applyTexts();
        }));
    // A header is added only while neither has a parent, so the two never stand in the grid
    // together. The orientation may have been set before the children are created, hence the
    // choice here.
    if (!header_->parent() && !(headerPortrait_ && headerPortrait_->parent()))
        addChildAt(portrait_ && headerPortrait_ ? platform::DisplayObjectPtr(headerPortrait_)
                                                : platform::DisplayObjectPtr(header_),
                   0);
}

std::vector<std::shared_ptr<EventGridRow>> EventGrid::rows() const {
    std::vector<std::shared_ptr<EventGridRow>> out;
    // The headers are other types than EventGridRow, so the cast leaves them out and index 0 is
    // the first event.
    for (int i = 0; i < numChildren(); ++i)
        if (auto row = std::dynamic_pointer_cast<EventGridRow>(getChildAt(i))) out.push_back(row);
    return out;
}

void EventGrid::setGridDataProvider(std::vector<std::shared_ptr<EventInfo>> events) {
    events_ = std::move(events);
    // Emptied before the new rows are built because its size serves below as the index of the next
    // row.
    rowListening_.clear();
    // Everything but the header shown goes.
    while (numChildren() > 1) removeChildAt(numChildren() - 1);
    for (const auto& event : events_) {
        // Null entries get no row and no index: for the events A, null, B the rows A and B take
        // the indexes 0 and 1, as in rows(). Indexes into events_ can therefore differ from row
        // indexes.
        if (!event) continue;
        auto row = buildRow(event);
        addChild(row);
        listenToRow(*row, rowListening_.size());
    }
}

void EventGrid::setHost(std::shared_ptr<IEventsViewHost> host) {
    // Stored before the refill, since fillRow hands the member on to the new cells.
    host_ = std::move(host);
    // The rooms of the rows shown so far take it too.
    for (const auto& row : rows()) fillRow(*row);
}

std::shared_ptr<EventGridRow> EventGrid::buildRow(const std::shared_ptr<EventInfo>& event) {
    auto row = std::make_shared<EventGridRow>();
    // The event has to be set before fillRow, which dereferences it without a check.
    row->setRowData(event);
    row->setButtonMode(true);
    row->setUseHandCursor(true);
    // The colour belongs to the row and not to its cells, so it outlasts a change of orientation.
    if (event->topEvent()) row->setRowColor(EventGridRow::TOP_EVENT_COLOR);
    fillRow(*row);
    return row;
}

// Throws away the row's cells and makes those of the present orientation. Safe to repeat on a
// filled row, but it attaches no listeners to the row; listenToRow does that.
void EventGrid::fillRow(EventGridRow& row) {
    while (row.numChildren() > 0) row.removeChildAt(0);
    const EventInfo& e = *row.rowData();
    if (!portrait_) {
        row.setHeight(kRowHeight);
        for (const Column& column : landscapeColumns()) {
            auto cell = std::make_shared<EventGridItem>(Text(column.type), Text(column.alignment));
            if (std::isnan(column.width))
                cell->setPercentWidth(100);
            else
                cell->setWidth(column.width);
            // With its children closed to the mouse, a plain cell is itself the target of a click,
            // which is what landscapeClick and rollOver look for. The room and organiser cells
            // leave their children open so that these get the click.
            const bool own = handlesOwnClicks(column.type);
            cell->setMouseChildren(own);
            if (!own) cell->setStyle(Text("paddingLeft"), Value(5.0));
            auto inner = content(column.type, e, host_);
            // The string_view makes this compare characters; two plain char pointers would be
            // compared by address.
            if (column.type == std::string_view("appointments"))
                inner->setStyle(Text("textAlign"), Value(Text("center")));
            cell->addChild(inner);
            row.addChild(cell);
        }
        return;
    }
    row.setHeight(kPortraitRowHeight);
    // Each pair is the upper and the lower value of one cell. The widths 150 and 296 are those of
    // the two cells in EventHeaderRowPortrait and have to change together with them.
    const std::pair<const char*, const char*> types[] = {{"timeDate", "room"}, {"name", "organisator"}};
    const double widths[] = {150, 296};
    const char* alignments[] = {"left", "right"};
    for (std::size_t i = 0; i < 2; ++i) {
        // The joined type, such as "timeDate|room", lets hasType find either half.
        auto cell = std::make_shared<EventGridItem>(Text(std::string(types[i].first) + "|" + types[i].second),
                                                    Text(alignments[i]));
        cell->setWidth(widths[i]);
        // Both portrait cells hold a room link or an organiser, which take their own clicks.
        cell->setMouseChildren(true);
        auto canvas = std::make_shared<platform::Canvas>();
        canvas->setHorizontalScrollPolicy(ScrollPolicy::Off);
        canvas->setVerticalScrollPolicy(ScrollPolicy::Off);
        canvas->setWidth(widths[i]);
        canvas->setHeight(kPortraitRowHeight);
        auto upper = content(types[i].first, e, host_);
        auto lower = content(types[i].second, e, host_);
        upper->setWidth(widths[i]);
        // The cell draws its right border in its last pixel column, so the organiser is made one
        // pixel narrower, 295 of 296, and leaves that column free.
        lower->setWidth(types[i].second == std::string_view("organisator") ? widths[i] - 1 : widths[i]);
        lower->setY(30);
        // A one-pixel divider at the middle of the 60-pixel row, where the lower value begins. It
        // is added last so that it lies on top of both values, and it takes no mouse events
        // itself.
        auto line = std::make_shared<platform::Canvas>();
        line->setStyleName(Text("blackBackground"));
        line->setMouseEnabled(false);
        line->setWidth(widths[i]);
        line->setHeight(1);
        line->setY(30);
        canvas->addChild(upper);
        canvas->addChild(lower);
        canvas->addChild(line);
        cell->addChild(canvas);
        row.addChild(cell);
    }
}

// Replaces the listeners kept for the row at this index, growing the vector when the row is new.
// The row must already be owned by a shared_ptr, because shared_from_this is called on it.
void EventGrid::listenToRow(EventGridRow& row, std::size_t index) {
    if (rowListening_.size() <= index) rowListening_.resize(index + 1);
    auto& listening = rowListening_[index];
    // The earlier subscriptions go first, so that a row changing its orientation does not answer
    // one click through both handlers.
    listening.clear();
    const auto weak = platform::weakOf(this);
    // Held weakly, since a listener on the row that owned the row would keep it alive.
    const std::weak_ptr<EventGridRow> weakRow = std::static_pointer_cast<EventGridRow>(row.shared_from_this());
    if (!portrait_) {
        listening.push_back(row.addEventListener(Text(platform::MouseEvent::CLICK),
                                                 platform::weakly(weak, [weakRow](EventGrid* self, platform::Event& e) {
                                                     if (auto r = weakRow.lock()) self->landscapeClick(e, *r);
                                                 })));
        listening.push_back(row.addEventListener(Text(platform::MouseEvent::MOUSE_OVER),
                                                 platform::weakly(weak, [weakRow](EventGrid* self, platform::Event& e) {
                                                     if (auto r = weakRow.lock()) self->rollOver(e, *r, true);
                                                 })));
        listening.push_back(row.addEventListener(Text(platform::MouseEvent::MOUSE_OUT),
                                                 platform::weakly(weak, [weakRow](EventGrid* self, platform::Event& e) {
                                                     if (auto r = weakRow.lock()) self->rollOver(e, *r, false);
                                                 })));
        return;
    }
    listening.push_back(
        row.addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, &EventGrid::portraitClick)));
}

void EventGrid::landscapeClick(platform::Event& e, EventGridRow& row) {
    // The target is a cell only where the cell's children are closed to the mouse or the click hit
    // bare cell ground; plainCell then rules out the room and organiser columns.
    auto* cell = e.targetAs<EventGridItem>();
    if (!cell || !plainCell(*cell)) return;
    auto* mouse = dynamic_cast<platform::MouseEvent*>(&e);
    // This comes before the normal click, so an administrator's Ctrl+Alt click opens the box and
    // raises no row event. For other users the same keys count as an ordinary click.
    if (mouse && mouse->ctrlKey && mouse->altKey && eventsui::holds(host_ ? host_->ownUser() : nullptr, "ADMIN")) {
        showAdminInfo(row.rowData());
        return;
    }
    dispatchEvent(std::make_shared<EventRowClickedEvent>(Text(EventRowClickedEvent::EVENT_ROW_CLICKED), row.rowData(),
                                                         EventRowClickedEvent::DEFAULT_COLUMN));
    e.stopPropagation();
}

// Portrait cells leave their children open to the mouse, so the target may be a label deep inside.
// This handler serves all rows and finds the row by its parents instead of being given it.
void EventGrid::portraitClick(platform::Event& e) {
    // Up from what was clicked to its cell: a room link or an organiser on the way takes the click.
    for (platform::DisplayObject* at = e.targetAs<platform::DisplayObject>(); at; at = at->parent().get()) {
        if (dynamic_cast<EventRoomItemRenderer*>(at) || dynamic_cast<BaseProfileRenderer*>(at)) return;
        // A click inside an event panel is likewise no click on the row.
        if (dynamic_cast<EventPanel*>(at)) return;
        if (dynamic_cast<EventGridItem*>(at)) {
            EventGridRow* row = nullptr;
            // The cell need not be a direct child of its row, so the search goes on upwards until
            // a row is met.
            for (platform::DisplayObject* up = at->parent().get(); up && !row; up = up->parent().get())
                row = dynamic_cast<EventGridRow*>(up);
            if (!row) return;
            dispatchEvent(std::make_shared<EventRowClickedEvent>(Text(EventRowClickedEvent::EVENT_ROW_CLICKED),
                                                                 row->rowData(), EventRowClickedEvent::DEFAULT_COLUMN));
            e.stopPropagation();
            return;
        }
    }
}

void EventGrid::rollOver(platform::Event& e, EventGridRow& row, bool over) {
    auto* cell = e.targetAs<EventGridItem>();
    if (!cell || !plainCell(*cell)) return;
    const auto cells = row.cells();
    // Landscape cells 0 to 3 are time, date, name and appointments, the plain ones. They light up
    // together whichever of them the mouse is on, while room and organiser keep their look.
    for (std::size_t i = 0; i < cells.size() && i < 4; ++i) {
        // Leaving sets the opacity to 0, so the colour of a top event's row shows through again.
        if (over)
            cells[i]->setBackground(ROLL_OVER_COLOR, 1);
        else
            cells[i]->setBackground(0xFFFFFF, 0);
    }
}

void EventGrid::showAdminInfo(const std::shared_ptr<EventInfo>& event) {
    adminInfo_ = std::make_shared<EventAdminInfo>();
    adminInfo_->setHost(host_);
    adminInfo_->setEventData(event);
    if (host_) host_->showBox(adminInfo_);
    // Validated before the sizes are read, because the box is placed by its measured width and
    // height. On a stage 1000 wide a box of 300 goes to x = 500 - 150 = 350.
    adminInfo_->validateNow();
    platform::Stage* s = stage();
    const double sw = s ? s->stageWidth() : 0, sh = s ? s->stageHeight() : 0;
    adminInfo_->move(sw / 2 - adminInfo_->getExplicitOrMeasuredWidth() / 2,
                     sh / 2 - adminInfo_->getExplicitOrMeasuredHeight() / 2);
}

// The new value counts at once for rows built from now on, while the header and the rows already
// shown follow in commitProperties. Two changes before that lead to a single switch.
void EventGrid::setPortrait(bool v) {
    if (v == portrait_) return;
    portrait_ = v;
    portraitChanged_ = true;
    invalidateProperties();
}

void EventGrid::commitProperties() {
    platform::Grid::commitProperties();
    if (!portraitChanged_) return;
    // Cleared before the switch, so that a change requested during it is not lost.
    portraitChanged_ = false;
    switchOrientation();
}

void EventGrid::switchOrientation() {
    if (header_ && headerPortrait_) {
        // The parent checks below make this harmless when the right header is already in place, as
        // when the header was chosen in createChildren or the orientation was changed and changed
        // back.
        const platform::DisplayObjectPtr leaving =
            portrait_ ? platform::DisplayObjectPtr(header_) : platform::DisplayObjectPtr(headerPortrait_);
        const platform::DisplayObjectPtr coming =
            portrait_ ? platform::DisplayObjectPtr(headerPortrait_) : platform::DisplayObjectPtr(header_);
        if (leaving->parent()) removeChild(leaving);
        if (!coming->parent()) addChildAt(coming, 0);
    }
    // The rows stay; their cells are made anew for the new orientation.
    const auto shown = rows();
    // New cells need the other set of listeners too. The index from rows() is the one
    // setGridDataProvider used, so each row replaces its own entry.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        fillRow(*shown[i]);
        listenToRow(*shown[i], i);
    }
}

// Measured by the same stacking rules as layoutContent uses, so that the measured size and the
// layout agree.
platform::ContentSize EventGrid::measureContent() {
    return platform::VBox::measureContent();
}

void EventGrid::layoutContent(double w, double h) {
    // Rows size their own cells (fixed widths and the rest for the title), so the grid lays its
    // rows out as a plain stack.
    platform::VBox::layoutContent(w, h);
}

}  // namespace kalvo
