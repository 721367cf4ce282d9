/*
 * Builds the event window: a tab bar on top and, below it, one container in which a list, three
 * canvases and a form take turns. The current state decides which is visible: the empty state is
 * the list, and each named state has its own view. Events bubbling up from the views and clicks on
 * the tabs change the state, and the state change listener then calls showViews. The list shows
 * one of two pageable data sets, chosen by selectedEventType_, and its rows are rebuilt whenever
 * that data reports a change. Data, rooms and state may be set before the child views exist, so
 * the setters check for them and createChildren catches up at its end.
 */
#include "module/events/EventPanel.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/context/Contexts.h"
#include "core/events/KalvoVMEvent.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/EventInfo.gen.h"
#include "module/events/EventCommitEvent.h"
#include "module/events/EventTimes.h"
#include "module/events/FormatedDetailedEventInfo.h"
#include "module/events/NewEventCanvas.h"
#include "module/events/PageableAllEventsData.h"
#include "module/events/PageableMyEventsData.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/State.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "uikit/IconToggleButtonBar.h"
#include "uikit/PageableDataPager.h"

namespace kalvo {

namespace {

Text eventsText(const char* key) {
    return platform::ResourceManager::getInstance().getString(Text("events"), Text(key));
}

// The view starts hidden; showViews makes it visible once the current state matches.
std::shared_ptr<platform::Canvas> stateView(const char* name) {
    auto view = std::make_shared<platform::Canvas>();
    view->setName(Text(name));
    view->setPercentWidth(100);
    view->setPercentHeight(100);
    view->setVisible(false);
    return view;
}

// "5.5.2027 14:30  Title": the row of one event in the list, in local time.
Text rowText(const EventInfo& info) {
    // An event with a null name still gets a row: the date and time followed by two blanks.
    const EventTimes::Parts at = EventTimes::local(info.startTime());
    return Text(EventTimes::dateText(at) + " " + EventTimes::two(at.hour) + ":" + EventTimes::two(at.minute) + "  " +
                (info.name().isNull() ? std::string() : info.name().str()));
}

}  // namespace

// The tab bar and the main container are made here rather than in createChildren, because
// listenToViews and setTabConfigs use the tab bar before the children are created.
EventPanel::EventPanel() {
    setAutomationName(Text("EventWindow"));
    setTitle(eventsText("eventsWindowTitle"));
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setLandscapeWidth(WIDTH);
    setLandscapeHeight(HEIGHT);
    setPortraitWidth(PORTRAIT_WIDTH);
    setPortraitHeight(PORTRAIT_HEIGHT);
    setShowCloseButton(true);
    setShowMinimizeButton(false);
    setResizable(false);
    setIsModalOnPopupFocus(true);
    // The list needs no entry: it belongs to the empty state name, which showViews tests with
    // empty().
    for (const char* state : {EVENT_DESCRIPTION, EVENT_INVITATION, EVENT_CANCEL, NEW_EVENT})
        addState(platform::State{Text(state), Text(), {}});
    toggleButtonBar_ = std::make_shared<IconToggleButtonBar>();
    toggleButtonBar_->setName(Text("toggleButtonBar"));
    toggleButtonBar_->setResourceBundleName(Text("events"));
    toggleButtonBar_->setShowLabelInButton(Text(IconToggleButtonBar::SHOW_ALL));
    mainContainer_ = std::make_shared<platform::Canvas>();
    mainContainer_->setName(Text("mainContainer"));
}

// Panels are to be made through here. The listeners hold weak references to the panel, which need
// a shared_ptr that already owns it, so they cannot be attached in the constructor.
std::shared_ptr<EventPanel> EventPanel::create() {
    auto panel = std::make_shared<EventPanel>();
    panel->listenToViews();
    return panel;
}

EventPanel::~EventPanel() = default;

// The callbacks capture the panel weakly: the panel owns these subscriptions, and a strong capture
// would make it keep itself alive.
void EventPanel::listenToViews() {
    const auto weak = platform::weakOf(this);
    listening_.push_back(addEventListener(Text("currentStateChange"), [weak](platform::Event&) {
        if (auto self = weak.lock()) self->showViews();
    }));
    // What the views raise bubbles up to the window.
    for (const char* type : {EVENT_ROW_CLICKED, LEAVE_EVENT_DESCRIPTION, GOTO_EVENT_INVITATION, EVENT_CANCEL,
                             EventCommitEvent::UPDATE_EVENT, TOGGLE_TOP_EVENT, LEAVE_EVENT_CREATION,
                             LEAVE_EVENT_INVITATION, LEAVE_EVENT_CANCEL})
        listening_.push_back(addEventListener(Text(type), [weak](platform::Event& e) {
            if (auto self = weak.lock()) self->viewEvent(e);
        }));
    listening_.push_back(
        toggleButtonBar_->addEventListener(Text(platform::ToggleButtonBar::ITEM_CLICK), [weak](platform::Event& e) {
            auto* click = dynamic_cast<TabBarItemEvent*>(&e);
            if (auto self = weak.lock(); self && click) self->handleViewChange(click->index);
        }));
}

void EventPanel::viewEvent(platform::Event& event) {
    const std::string_view type = event.type().view();
    if (type == EVENT_ROW_CLICKED) {
        // The row click ends here; what leaves the panel instead is the SELECT_EVENT that
        // rowClicked dispatches with the event's id.
        event.stopPropagation();
        auto* data = dynamic_cast<KalvoVMDataEvent*>(&event);
        rowClicked(data ? data->data.asObject() : nullptr);
    } else if (type == LEAVE_EVENT_DESCRIPTION || type == LEAVE_EVENT_CREATION || type == LEAVE_EVENT_CANCEL) {
        returnToList();
    } else if (type == LEAVE_EVENT_INVITATION) {
        isNewCreated = false;
        returnToList();
    } else if (type == GOTO_EVENT_INVITATION) {
        isNewCreated = false;
        setState(Text(EVENT_INVITATION));
    } else if (type == EVENT_CANCEL) {
        // EVENT_CANCEL is both the type of the request and the name of the state it opens.
        setState(Text(EVENT_CANCEL));
    } else if (type == EventCommitEvent::UPDATE_EVENT) {
        // A form's commit goes on to the mediator; the details view's request opens the form on
        // the selected event.
        if (dynamic_cast<EventCommitEvent*>(&event)) return;
        setState(Text(NEW_EVENT));
        // The tab is selected directly. Going through handleViewChange would replace the selected
        // event with an empty one, and the form would open blank instead of on the event to be
        // changed.
        toggleButtonBar_->setSelectedIndex(NEW_EVENT_VIEW);
    } else if (type == TOGGLE_TOP_EVENT) {
        toggleTopEvent();
    }
}

void EventPanel::setTabConfigs(std::shared_ptr<ArrayCollection> tabs) {
    tabConfigs_ = std::move(tabs);
    toggleButtonBar_->setTabConfigs(tabConfigs_);
    toggleButtonBar_->setSelectedIndex(0);
}

// May be called before createChildren: bindList then subscribes to the data, and the rows follow
// once the grid exists.
void EventPanel::setPageableAllEventsData(std::shared_ptr<PageableAllEventsData> data) {
    allEvents_ = std::move(data);
    bindList();
}

void EventPanel::setPageableMyEventsData(std::shared_ptr<PageableMyEventsData> data) {
    myEvents_ = std::move(data);
    bindList();
}

// The form receives the event only while it is the view shown; in every other state it is handed
// null, so it holds no event from an earlier visit.
void EventPanel::setSelectedEvent(std::shared_ptr<FormatedDetailedEventInfo> event) {
    selectedEvent_ = std::move(event);
    if (newEventCanvas_) newEventCanvas_->setSelectedEvent(currentState() == NEW_EVENT ? selectedEvent_ : nullptr);
}

// Kept as well as passed on, since the form may not exist yet; createChildren hands over the
// stored rooms.
void EventPanel::setRooms(std::shared_ptr<ArrayCollection> rooms) {
    rooms_ = std::move(rooms);
    if (newEventCanvas_) newEventCanvas_->setRooms(rooms_);
}

void EventPanel::setSelectedEventType(uint32_t type) {
    selectedEventType_ = type;
    bindList();
}

void EventPanel::setState(const Text& state) {
    setCurrentState(state);
}

void EventPanel::handleViewChange(int32_t index) {
    if (index == LIST_VIEW_ALL_EVENTS || index == LIST_VIEW_MY_EVENTS) {
        // The tab index doubles as the list type, so the two list constants must match the tab
        // positions.
        selectedEventType_ = static_cast<uint32_t>(index);
        setSelectedEvent(nullptr);
        if (index == LIST_VIEW_ALL_EVENTS && allEvents_) allEvents_->reload();
        if (index == LIST_VIEW_MY_EVENTS && myEvents_) myEvents_->reload();
        setState(Text());
        bindList();
    } else if (index == NEW_EVENT_VIEW) {
        // The list type stays, so that leaving the form returns to the list shown before.
        setState(Text(NEW_EVENT));
        // The state comes first because setSelectedEvent passes the event to the form only in
        // NEW_EVENT. The fresh, empty event then replaces whichever one showViews handed over,
        // also when the tab is clicked while the form is already open.
        setSelectedEvent(std::make_shared<FormatedDetailedEventInfo>());
    }
    toggleButtonBar_->setSelectedIndex(index);
}

// Only the id leaves the panel, as the value of SELECT_EVENT. With null or an object that is not
// an EventInfo, the view changes but no selection is announced.
void EventPanel::rowClicked(const std::shared_ptr<Object>& event) {
    setState(Text(EVENT_DESCRIPTION));
    if (auto info = std::dynamic_pointer_cast<EventInfo>(event))
        dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(SELECT_EVENT), Value(info->id())));
}

// Reloads just the list being shown; its rows are rebuilt when the data raises CHANGE.
void EventPanel::refresh() {
    if (selectedEventType_ == LIST_VIEW_MY_EVENTS && myEvents_) myEvents_->reload();
    if (selectedEventType_ == LIST_VIEW_ALL_EVENTS && allEvents_) allEvents_->reload();
}

void EventPanel::toggleTopEvent() {
    // The right is asked again at the moment of the click: it may have been taken away.
    auto users = Contexts::available(contexts::User);
    auto user = users ? users->as<IUserHost>().authUser() : nullptr;
    if (!user || !user->hasPrivilege(Text("EDIT_EVENTS")) || !selectedEvent_) return;
    auto form = std::make_shared<EventUpdateForm>();
    form->initForm(selectedEvent_->getAsEventInfo(), nullptr, nullptr, nullptr);
    // Only the form carries the inverted flag: a top event gives false, an ordinary one true. The
    // selected event itself is not changed here.
    form->setTopEvent(!selectedEvent_->topEvent());
    // The panel listens for this type on itself, so the event also reaches viewEvent, which
    // recognises the EventCommitEvent and returns without opening the form.
    dispatchEvent(std::make_shared<EventCommitEvent>(Text(EventCommitEvent::UPDATE_EVENT), form, nullptr));
}

// Cuts the ties to the list data and the rows. The subscriptions in listening_ last as long as the
// panel, and the form is missing if createChildren never ran.
void EventPanel::dispose() {
    rowClicks_.clear();
    listChanges_ = {};
    if (newEventCanvas_) newEventCanvas_->dispose();
}

// --- the views

void EventPanel::createChildren() {
    KalvoWindowFullScreen::createChildren();
    // A second call must not add the views again.
    if (listView_) return;
    const auto weak = platform::weakOf(this);
    addChild(toggleButtonBar_);
    addChild(mainContainer_);

    listView_ = std::make_shared<platform::VBox>();
    listView_->setName(Text("listView"));
    listView_->setPercentWidth(100);
    listView_->setPercentHeight(100);
    eventGrid_ = std::make_shared<platform::VBox>();
    eventGrid_->setName(Text("eventGrid"));
    eventGrid_->setPercentWidth(100);
    eventGrid_->setPercentHeight(100);
    listView_->addChild(eventGrid_);
    emptyNote_ = std::make_shared<platform::Label>();
    emptyNote_->setName(Text("pleaseCreateEvent"));
    emptyNote_->setText(eventsText("pleaseCreateEvent"));
    emptyNote_->setVisible(false);
    listView_->addChild(emptyNote_);
    auto footer = std::make_shared<platform::HBox>();
    footer->setName(Text("footer"));
    footer->setPercentWidth(100);
    footer->setHeight(FOOTER_HEIGHT);
    pageBar_ = std::make_shared<PageableDataPager>();
    pageBar_->setName(Text("pageBar"));
    pageBar_->setHasNumbersToPage(true);
    pageBar_->setHasFirstAndLastPageLink(true);
    pageBar_->setPercentWidth(100);
    footer->addChild(pageBar_);
    refreshButton_ = std::make_shared<platform::Button>();
    refreshButton_->setName(Text("refreshButton"));
    refreshButton_->setLabel(eventsText("refreshButton"));
    listening_.push_back(refreshButton_->addEventListener(Text(platform::MouseEvent::CLICK), [weak](platform::Event&) {
        if (auto self = weak.lock()) self->refresh();
    }));
    footer->addChild(refreshButton_);
    listView_->addChild(footer);
    mainContainer_->addChild(listView_);

    eventDescriptionCanvas_ = stateView("eventDescriptionCanvas");
    eventInvitationCanvas_ = stateView("eventInvitationCanvas");
    eventCancelCanvas_ = stateView("eventCancelCanvas");
    newEventCanvas_ = NewEventCanvas::create();
    newEventCanvas_->setName(Text("newEventCanvas"));
    newEventCanvas_->setPercentWidth(100);
    newEventCanvas_->setPercentHeight(100);
    newEventCanvas_->setVisible(false);
    newEventCanvas_->setRooms(rooms_);
    for (const auto& view : {eventDescriptionCanvas_, eventInvitationCanvas_, eventCancelCanvas_})
        mainContainer_->addChild(view);
    mainContainer_->addChild(newEventCanvas_);
    // Brings in whatever was set before the views existed: the list data first, then the
    // visibility that fits the current state.
    bindList();
    showViews();
}

void EventPanel::updateDisplayList(double w, double h) {
    KalvoWindowFullScreen::updateDisplayList(w, h);
    // The window lays its children out below its title bar already.
    const double top = 0;
    const double barHeight = toggleButtonBar_->getExplicitOrMeasuredHeight();
    toggleButtonBar_->setActualSize(toggleButtonBar_->getExplicitOrMeasuredWidth(), barHeight);
    toggleButtonBar_->move(0, top);
    // The container takes the height left under the bar: with h = 600 and a bar of 40 it is 560
    // high and starts at 40. With h = 30 the difference would be -10, so it is held at 0.
    mainContainer_->setActualSize(w, std::max(0.0, h - top - barHeight));
    mainContainer_->move(0, top + barHeight);
}

void EventPanel::showViews() {
    const Text& state = currentState();
    if (listView_) listView_->setVisible(state.empty());
    if (eventDescriptionCanvas_) eventDescriptionCanvas_->setVisible(state == EVENT_DESCRIPTION);
    if (eventInvitationCanvas_) eventInvitationCanvas_->setVisible(state == EVENT_INVITATION);
    if (eventCancelCanvas_) eventCancelCanvas_->setVisible(state == EVENT_CANCEL);
    if (newEventCanvas_) {
        newEventCanvas_->setVisible(state == NEW_EVENT);
        newEventCanvas_->setSelectedEvent(state == NEW_EVENT ? selectedEvent_ : nullptr);
    }
    // The rooms are requested when the form is shown and none have been set, so the request is
    // repeated on later visits until setRooms has supplied a collection.
    if (state == NEW_EVENT && !rooms_) dispatchEvent(std::make_shared<platform::Event>(Text(LOAD_ROOMS), true, true));
}

// Points the pager, the change listener and the rows at the list chosen by selectedEventType_.
// Call it after changing that type or either data set, or the rows keep following the previous
// list.
void EventPanel::bindList() {
    IPageableDataPtr list;
    if (selectedEventType_ == LIST_VIEW_MY_EVENTS)
        list = myEvents_;
    else
        list = allEvents_;
    if (pageBar_ && pageBar_->pageableData() != list) pageBar_->setPageableData(list);
    // The old subscription is released even when there is no new list, so a list no longer shown
    // cannot trigger a rebuild.
    listChanges_ = {};
    if (list) {
        const auto weak = platform::weakOf(this);
        listChanges_ = list->addEventListener(Text(IPageableData::CHANGE), [weak](platform::Event&) {
            if (auto self = weak.lock()) self->rebuildRows();
        });
    }
    rebuildRows();
}

void EventPanel::rebuildRows() {
    if (!eventGrid_) return;
    // The click subscriptions belong to the rows about to be removed and are renewed with them,
    // one for each row.
    rowClicks_.clear();
    for (const auto& row : rows_) eventGrid_->removeChild(row);
    rows_.clear();
    // The two data sets have different pointer types; converting one explicitly gives both
    // branches the common interface type.
    IPageableDataPtr list = selectedEventType_ == LIST_VIEW_MY_EVENTS ? IPageableDataPtr(myEvents_) : allEvents_;
    const auto items = list ? list->data()->items() : ValueList{};
    const auto weak = platform::weakOf(this);
    for (const auto& item : items) {
        auto info = item.as<EventInfo>();
        // Items that are not an EventInfo get no row, so there can be fewer rows than items.
        if (!info) continue;
        auto row = std::make_shared<platform::Label>();
        row->setName(Text("EventRow_" + std::to_string(info->id())));
        row->setText(rowText(*info));
        row->setPercentWidth(100);
        // A row does not keep its event alive. If the event is gone by the time of the click,
        // rowClicked receives null.
        std::weak_ptr<EventInfo> event = info;
        rowClicks_.push_back(row->addEventListener(Text(platform::MouseEvent::CLICK), [weak, event](platform::Event&) {
            if (auto self = weak.lock()) self->rowClicked(event.lock());
        }));
        eventGrid_->addChild(row);
        rows_.push_back(std::move(row));
    }
    // The note appears only for the user's own list, once its data has been set and holds no
    // items. It counts items rather than rows, so an item skipped above still keeps it hidden.
    if (emptyNote_) emptyNote_->setVisible(selectedEventType_ == LIST_VIEW_MY_EVENTS && myEvents_ && items.empty());
}

}  // namespace kalvo
