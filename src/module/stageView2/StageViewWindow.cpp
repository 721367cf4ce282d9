/*
 * Draws a home as a strip of room tiles, one page at a time, and turns clicks into events for
 * whoever listens to the window. The data object is the source: refresh() collects its rooms,
 * sorts them by layout and rebuilds the tiles of the current page. It runs when the data reports a
 * change, after the window's own actions, and when a per-frame comparison of signature() with the
 * last drawn one finds a difference. A state text decides which of three boxes is visible:
 * loading, naming or the house. Data and state may be set before the children exist, because
 * createChildren() ends with a refresh.
 */
#include "module/stageView2/StageViewWindow.h"

#include <algorithm>

#include "domain/room/RoomDescriptions.gen.h"
#include "module/stageView2/StageView.texts.h"
#include "module/stageView2/StageViewData.h"
#include "module/stageView2/StageViewEvents.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

// The returned layout is the item's own object, not a copy, so moveRoomLeft() changes the room by
// writing to it. An item of another kind gives nullptr, which callers have to handle.
std::shared_ptr<StageViewLayout> layoutOfItem(const Value& item) {
    if (auto own = item.as<LayoutedPlainRoomDescription>()) return own->layout();
    if (auto waiting = item.as<BuildRoomDescription>()) return waiting->layout();
    if (auto upcoming = item.as<UpcomingRoomDescription>()) return upcoming->layout();
    return nullptr;
}

// Tests for BaseRoomDescription where layoutOfItem() tests for LayoutedPlainRoomDescription, so an
// item can have a name and still no layout.
Text nameOfItem(const Value& item) {
    if (auto own = item.as<BaseRoomDescription>()) return own->name();
    if (auto waiting = item.as<BuildRoomDescription>()) return waiting->name();
    if (auto upcoming = item.as<UpcomingRoomDescription>()) return upcoming->name();
    return Text();
}

}  // namespace

// Collects the isrn of the real rooms on the current page. Waiting and upcoming items take up
// places on the page but are skipped, so the result can be shorter than the page or empty.
std::shared_ptr<ArrayCollection> StageViewRoomStrip::getCurrentlyDisplayedRooms() const {
    auto ids = std::make_shared<ArrayCollection>();
    const std::size_t first = page_ * PAGE_SIZE;
    for (std::size_t i = first; i < ordered_.size() && i < first + PAGE_SIZE; ++i)
        if (auto room = ordered_[i].as<PlainRoomDescription>()) ids->addItem(Value(room->isrn()));
    return ids;
}

// Rounds up: if PAGE_SIZE were 4, 9 items would give (9 + 3) / 4 = 3 pages. An empty strip still
// counts as one page, which keeps the unsigned pageCount() - 1 used elsewhere from wrapping
// around.
std::size_t StageViewRoomStrip::pageCount() const {
    return std::max<std::size_t>(1, (ordered_.size() + PAGE_SIZE - 1) / PAGE_SIZE);
}

StageViewWindow::StageViewWindow() {
    setAutomationName(Text("stageViewWindow"));
    setTitle(texts::stageView::defaultTitle);
    setShowCloseButton(true);
    setMinWidth(560);
    setWidth(560);
    setHeight(300);
}

// The click subscription goes into the list the caller passes, and that list decides how long the
// button reacts. Lasting buttons use clicks_; buttons on tiles use roomClicks_, which refresh()
// empties.
std::shared_ptr<platform::Button> StageViewWindow::button(const Text& label, const char* name,
                                                          std::function<void()> onClick,
                                                          std::vector<Subscription>& clicks) {
    auto b = std::make_shared<platform::Button>();
    b->setLabel(label);
    b->setName(Text(name));
    clicks.push_back(
        b->addEventListener(Text(platform::MouseEvent::CLICK), [fn = std::move(onClick)](Event&) { fn(); }));
    return b;
}

// Builds the lasting controls once. Until this has run, the child pointers are null, which is why
// the setters and refresh() test them first.
void StageViewWindow::createChildren() {
    KalvoWindow::createChildren();
    auto column = std::make_shared<platform::VBox>();
    column->setPercentWidth(100);

    loading_ = std::make_shared<platform::Label>();
    loading_->setText(texts::stageView::loadingText());
    column->addChild(loading_);

    naming_ = std::make_shared<platform::VBox>();
    auto prompt = std::make_shared<platform::Label>();
    prompt->setText(texts::stageView::npc_HouseName);
    naming_->addChild(prompt);
    fieldName_ = std::make_shared<KalvoTextInputMX>();
    fieldName_->setName(Text("field_name"));
    fieldName_->setWidth(300);
    naming_->addChild(fieldName_);
    naming_->addChild(button(texts::stageView::editModeSave(), "saveNameButton",
                             weakly(this, &StageViewWindow::saveNameClicked), clicks_));
    column->addChild(naming_);

    house_ = std::make_shared<platform::VBox>();
    house_->setPercentWidth(100);
    strip_ = std::make_shared<StageViewRoomStrip>();
    strip_->setName(Text("stageView"));
    house_->addChild(strip_);
    auto paging = std::make_shared<platform::HBox>();
    paging->addChild(button(Text("<"), "previousPage", weakly(this, &StageViewWindow::previousPage), clicks_));
    pageLabel_ = std::make_shared<platform::Label>();
    paging->addChild(pageLabel_);
    paging->addChild(button(Text(">"), "nextPage", weakly(this, &StageViewWindow::nextPage), clicks_));
    house_->addChild(paging);
    upcoming_ = std::make_shared<platform::Label>();
    house_->addChild(upcoming_);
    ownButtons_ = std::make_shared<platform::HBox>();
    addButton_ = button(texts::stageView::addRoomButton(), "addRoomButton",
                        weakly(this, &StageViewWindow::raise, StageViewEvent::ADD_ROOM), clicks_);
    inventoryButton_ = button(texts::stageView::inventoryButton(), "inventoryButton",
                              weakly(this, &StageViewWindow::raise, StageViewEvent::INVENTORY), clicks_);
    ownButtons_->addChild(addButton_);
    ownButtons_->addChild(inventoryButton_);
    house_->addChild(ownButtons_);
    house_->addChild(button(texts::stageView::roomChooserButton(), "roomChooserButton",
                            weakly(this, &StageViewWindow::raise, StageViewEvent::OPEN_ROOM_CHOOSER), clicks_));
    column->addChild(house_);
    addChild(column);

    // Compares on every frame, so changes to names or positions are picked up even if no property
    // change event announces them.
    frames_ = addEventListener(Text(Event::ENTER_FRAME), weakly(this, &StageViewWindow::refreshIfChanged));
    // Brings in the data and state that were set before the controls existed.
    refresh();
}

void StageViewWindow::saveNameClicked() {
    confirmHouseName(fieldName_->text());
}

// The page number is unsigned, so it must be tested before one is subtracted.
void StageViewWindow::previousPage() {
    if (strip_->page_ > 0) showPage(strip_->page_ - 1);
}

void StageViewWindow::nextPage() {
    if (strip_->page_ + 1 < strip_->pageCount()) showPage(strip_->page_ + 1);
}

void StageViewWindow::refreshIfChanged() {
    if (signature() != shown_) refresh();
}

// Tests the flag itself, because the button's enabled state dates from the last rebuild and may
// lag behind setIsAddButtonDisabled().
void StageViewWindow::acceptClicked() {
    if (!addDisabled_) raise(StageViewEvent::ACCEPT_WAITING_ROOM);
}

void StageViewWindow::setStageViewData(std::shared_ptr<IOtherStageViewData> data) {
    // Dropped before the new data is stored, so the former data object can no longer trigger a
    // refresh here. Null data is accepted and leaves the strip empty.
    dataChanges_.reset();
    data_ = std::move(data);
    if (data_) {
        dataChanges_ = data_->dispatcher()->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE),
                                                             weakly(this, &StageViewWindow::refresh));
    }
    refresh();
}

void StageViewWindow::setCurrentWindowState(Text state) {
    state_ = std::move(state);
    applyState();
}

void StageViewWindow::setIsCloseButtonDisabled(bool disabled) {
    closeDisabled_ = disabled;
    setShowCloseButton(!disabled);
}

void StageViewWindow::setPortrait(bool portrait) {
    portrait_ = portrait;
    setWidth(portrait ? 400 : 560);
}

void StageViewWindow::setIsAddButtonDisabled(bool disabled) {
    addDisabled_ = disabled;
    // A signature always contains at least one "|", so the emptied value cannot match and the next
    // frame rebuilds the tiles.
    shown_.clear();  // the build button follows
    if (addButton_) addButton_->setEnabled(!disabled);
}

bool StageViewWindow::ownHouse() const {
    return data_ && data_->isOwnStageView();
}

// Visibility and layout are switched together, since a box that is merely invisible would still
// take up space. A state that matches none of the three hides them all.
void StageViewWindow::applyState() {
    if (!loading_) return;
    const std::string_view s = state_.view();
    loading_->setVisible(s == STATE_INIT);
    loading_->setIncludeInLayout(s == STATE_INIT);
    naming_->setVisible(s == STATE_NAMING);
    naming_->setIncludeInLayout(s == STATE_NAMING);
    house_->setVisible(s == STATE_BASE);
    house_->setIncludeInLayout(s == STATE_BASE);
}

// Writes what the tiles depend on into one string. With state S, adding enabled, nothing being
// built, a home named "Home" and one room "Attic" at x 2, another user's home gives
// "S|e-|Home|Attic@2,". The frame check notices only what is written here, so anything else that
// should redraw the strip needs a direct refresh().
std::string StageViewWindow::signature() const {
    std::string out = state_.str() + "|" + (addDisabled_ ? "d" : "e") + (building_ ? "b" : "-");
    if (!data_) return out;
    out += "|" + data_->name().str();
    auto add = [&out](const std::shared_ptr<ArrayCollection>& list) {
        out += "|";
        if (!list) return;
        for (const Value& item : list->items()) {
            auto layout = layoutOfItem(item);
            out += nameOfItem(item).str() + "@" + (layout ? std::to_string(layout->x()) : "-") + ",";
        }
    };
    add(data_->rooms());
    if (auto own = std::dynamic_pointer_cast<IOwnStageViewData>(data_)) {
        add(own->upcomingRooms());
        if (auto waiting = own->waitingRoomDescription()) out += "|w" + waiting->name().str();
    }
    return out;
}

void StageViewWindow::refresh() {
    // Stored on each refresh, whatever caused it, so the frame check does not draw the same
    // content again.
    shown_ = signature();
    const Text name = data_ ? data_->name() : Text();
    setTitle(name.isNull() || name.view().empty() ? texts::stageView::defaultTitle() : name);
    applyState();
    if (!strip_) return;
    auto own = std::dynamic_pointer_cast<IOwnStageViewData>(data_);
    // A local copy, so the sorting below leaves the order of the model's own collection alone.
    ValueList items;
    if (data_ && data_->rooms()) items = data_->rooms()->items();
    if (own && own->waitingRoomDescription()) items.push_back(Value(own->waitingRoomDescription()));
    if (own && own->upcomingRooms())
        for (const Value& v : own->upcomingRooms()->items()) items.push_back(v);
    // Orders by z, then by x; a missing layout counts as 0 for both. Items at (x 3, z 0), (x 1, z
    // 1) and (x 2, z 0) come out as x 2, x 3, x 1. The sort is stable, so on a tie rooms stay
    // ahead of the waiting room, and that ahead of upcoming ones.
    std::stable_sort(items.begin(), items.end(), [](const Value& a, const Value& b) {
        auto la = layoutOfItem(a), lb = layoutOfItem(b);
        const int32_t za = la ? la->z() : 0, zb = lb ? lb->z() : 0;
        if (za != zb) return za < zb;
        return (la ? la->x() : 0) < (lb ? lb->x() : 0);
    });
    strip_->ordered_ = std::move(items);
    // Pulls the page back when the strip has shrunk. With four tiles a page, going from 9 items to
    // 8 turns page index 2 into 1.
    strip_->page_ = std::min(strip_->page_, strip_->pageCount() - 1);

    strip_->removeAllChildren();
    roomClicks_.clear();
    const std::size_t first = strip_->page_ * StageViewRoomStrip::PAGE_SIZE;
    for (std::size_t i = first; i < strip_->ordered_.size() && i < first + StageViewRoomStrip::PAGE_SIZE; ++i) {
        // The handlers below keep the item rather than its index, so a click still means the same
        // room after the order changes.
        const Value item = strip_->ordered_[i];
        auto tile = std::make_shared<platform::VBox>();
        tile->setWidth(100);
        if (auto room = item.as<PlainRoomDescription>()) {
            const Text isrn = room->isrn();
            tile->addChild(
                button(room->name(), "roomButton", weakly(this, &StageViewWindow::openRoom, isrn), roomClicks_));
            if (own) {
                auto edits = std::make_shared<platform::HBox>();
                edits->addChild(button(Text("<"), "moveLeftButton", weakly(this, &StageViewWindow::moveRoomLeft, item),
                                       roomClicks_));
                edits->addChild(
                    button(Text("x"), "deleteButton", weakly(this, &StageViewWindow::deleteRoom, item), roomClicks_));
                tile->addChild(edits);
            }
        } else if (auto waiting = item.as<BuildRoomDescription>()) {
            auto build =
                button(building_ ? texts::stageView::unlinkedTextBefore() : texts::stageView::acceptRoomButton(),
                       "acceptRoomButton", weakly(this, &StageViewWindow::acceptClicked), roomClicks_);
            build->setEnabled(!addDisabled_);
            tile->addChild(build);
            auto label = std::make_shared<platform::Label>();
            label->setText(waiting->name());
            tile->addChild(label);
        } else {
            auto label = std::make_shared<platform::Label>();
            label->setText(nameOfItem(item));
            tile->addChild(label);
        }
        strip_->addChild(tile);
    }
    // Counts the data's rooms only: 7 rooms with a waiting and two upcoming ones fill 10 tiles,
    // but the label receives 7.
    const std::size_t rooms = data_ && data_->rooms() ? data_->rooms()->length() : 0;
    pageLabel_->setText(texts::stageView::roomNumber(static_cast<int32_t>(rooms)));
    upcoming_->setText(own && own->upcomingRooms() && own->upcomingRooms()->length() > 0
                           ? texts::stageView::upcomingLink()
                           : Text(""));
    // Goes by the isOwnStageView() flag, while the move and delete buttons on the tiles depend on
    // the data being an IOwnStageViewData.
    ownButtons_->setVisible(ownHouse());
    ownButtons_->setIncludeInLayout(ownHouse());
}

// The room stays marked as being built until endWaitingRoomAnimation() is called; nothing here
// ends it by itself.
void StageViewWindow::startWaitingRoomAnimation(const std::shared_ptr<BuildRoomDescription>& room) {
    building_ = room;
    refresh();
}

// Does nothing when no animation was started or one is already ending, so repeated calls lead to a
// single end event.
void StageViewWindow::endWaitingRoomAnimation() {
    if (!building_ || ending_) return;
    ending_ = true;
    // The frame listener is registered once and kept; later animations reuse it and only set
    // ending_ again.
    if (animationListening_) return;
    animationListening_ = true;
    // The animation ends with the next frame.
    animationFrames_ = EventLoop::current().onFrame(weakly(this, &StageViewWindow::waitingRoomAnimationEnded));
}

// Called on each frame once registered, and returns at once unless an end is pending. The marks
// are cleared and the tiles redrawn before the event goes out, so a listener sees the finished
// state and can start another animation.
void StageViewWindow::waitingRoomAnimationEnded() {
    if (!ending_) return;
    ending_ = false;
    building_.reset();
    refresh();
    raise(StageViewEvent::WAITING_ROOM_ANIMATION_END);
}

void StageViewWindow::openRoom(const Text& isrn) {
    dispatchEvent(std::make_shared<StageViewOpenRoomEvent>(isrn));
}

void StageViewWindow::deleteRoom(const Value& item) {
    dispatchEvent(std::make_shared<StageViewDeleteRoomEvent>(item));
}

// Neighbours are taken from the whole strip, not the page, so the first tile of page two trades
// places with the last one of page one. With x 2 before x 3, the clicked room gets 2 and the other
// 3.
void StageViewWindow::moveRoomLeft(const Value& item) {
    // Swaps the layout x with the room before it in the strip.
    auto& ordered = strip_->ordered_;
    auto at = std::find_if(ordered.begin(), ordered.end(), [&](const Value& v) { return strictEquals(v, item); });
    if (at == ordered.end() || at == ordered.begin()) return;
    auto mine = layoutOfItem(*at), before = layoutOfItem(*(at - 1));
    // Only a real room can give up its place; behind a waiting or upcoming item the click has no
    // effect.
    if (!mine || !before || !(at - 1)->as<PlainRoomDescription>()) return;
    const int32_t x = mine->x();
    mine->setX(before->x());
    before->setX(x);
    // Sorts again before the event is raised, so the room list it carries already shows the new
    // order.
    refresh();
    raise(StageViewEvent::ROOM_MOVED);
}

// Limits the page to the last one and refreshes first, because the event reports the rooms now on
// display.
void StageViewWindow::showPage(std::size_t page) {
    strip_->page_ = std::min(page, strip_->pageCount() - 1);
    refresh();
    dispatchEvent(
        std::make_shared<StageViewEvent>(Text(StageViewEvent::PAGE_CHANGE), strip_->getCurrentlyDisplayedRooms()));
}

// Passes the name on as typed, even when empty, and changes neither title nor state itself.
void StageViewWindow::confirmHouseName(const Text& name) {
    dispatchEvent(std::make_shared<StageViewHouseNamingEvent>(name));
}

// The event carries the rooms on display, or null when it is raised before the strip exists.
void StageViewWindow::raise(const char* type) {
    dispatchEvent(
        std::make_shared<StageViewEvent>(Text(type), strip_ ? strip_->getCurrentlyDisplayedRooms() : nullptr));
}

}  // namespace kalvo
