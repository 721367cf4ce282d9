/*
 * Runs the navigation of the events window. What its views raise arrives in viewEvent, which
 * checks rights where needed and sets a state; the state change then calls showViews, which shows
 * the matching view. Data takes the other way: the setters store it and hand it to the views, and
 * the two paged lists go through bindList and rebuildRows into the grid, the pager and the top
 * event banner. The views are made late, in createChildren, so the setters also keep their values
 * for that moment. Which list is bound depends on the selected event type, which survives a visit
 * to the form.
 */
#include "module/events/view/EventPanel.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/EventInfo.gen.h"
#include "module/events/Events.texts.h"
#include "module/events/events/EventCommitEvent.h"
#include "module/events/events/EventRowClickedEvent.h"
#include "module/events/model/FormatedDetailedEventInfo.h"
#include "module/events/model/PageableAllEventsData.h"
#include "module/events/model/PageableMyEventsData.h"
#include "module/events/view/EventCancelCanvas.h"
#include "module/events/view/EventDescriptionCanvas.h"
#include "module/events/view/EventGrid.h"
#include "module/events/view/EventInvitationCanvas.h"
#include "module/events/view/EventTimes.h"
#include "module/events/view/EventsText.h"
#include "module/events/view/IEventsViewHost.h"
#include "module/events/view/NewEventCanvas.h"
#include "module/events/view/TopEventCanvas.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/State.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/controls/PageableDataPager.h"

namespace kalvo {

EventPanel::EventPanel() {
    setAutomationName(Text("EventWindow"));
    setTitle(texts::events::eventsWindowTitle);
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
    // The list has no entry here: it is the empty state, which showViews tests with empty().
    for (const char* state : {EVENT_DESCRIPTION, EVENT_INVITATION, EVENT_CANCEL, NEW_EVENT})
        addState(platform::State{Text(state), Text(), {}});
    // The bar and the container are made here and not in createChildren, because listenToViews
    // subscribes to the bar right after construction and setTabConfigs uses it without a null
    // check.
    toggleButtonBar_ = std::make_shared<IconToggleButtonBar>();
    toggleButtonBar_->setName(Text("toggleButtonBar"));
    toggleButtonBar_->setResourceBundleName(Text(texts::events::BUNDLE));
    toggleButtonBar_->setShowLabelInButton(Text(IconToggleButtonBar::SHOW_ALL));
    mainContainer_ = std::make_shared<platform::Canvas>();
    mainContainer_->setName(Text("mainContainer"));
    // The window has no scroll bars: each view fills the content area, none scrolls out of it.
    mainContainer_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    mainContainer_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
}

// A panel made by the constructor alone has no listeners: setState would change the state, but
// showViews would not follow it, and clicks on the tabs would do nothing.
std::shared_ptr<EventPanel> EventPanel::create() {
    auto panel = std::make_shared<EventPanel>();
    panel->listenToViews();
    return panel;
}

EventPanel::~EventPanel() = default;

void EventPanel::listenToViews() {
    // The subscriptions are stored in the panel itself, so their handlers hold it weakly; a strong
    // pointer would make the panel keep itself alive.
    const auto weak = platform::weakOf(this);
    listening_.push_back(addEventListener(Text("currentStateChange"), weakly(weak, &EventPanel::showViews)));
    // A closed window keeps its page, but not what was typed and ticked on it: one press on a
    // reopened invitation page would send the old invitations.
    listening_.push_back(
        addEventListener(Text(platform::Event::REMOVED_FROM_STAGE), weakly(weak, &EventPanel::removedFromStage)));
    // What the views raise bubbles up to the window.
    for (const char* type : {EVENT_ROW_CLICKED, LEAVE_EVENT_DESCRIPTION, GOTO_EVENT_INVITATION, EVENT_CANCEL,
                             EventCommitEvent::UPDATE_EVENT, TOGGLE_TOP_EVENT, LEAVE_EVENT_CREATION,
                             LEAVE_EVENT_INVITATION, LEAVE_EVENT_CANCEL})
        listening_.push_back(addEventListener(Text(type), weakly(weak, &EventPanel::viewEvent)));
    // The bar reports the clicked tab by its index, and those indexes are the view constants
    // handleViewChange takes: 0 all events, 1 own events, 2 the form.
    listening_.push_back(toggleButtonBar_->addEventListener(
        Text(platform::ToggleButtonBar::ITEM_CLICK), platform::weakly(weak, [](EventPanel* self, platform::Event& e) {
            if (auto* click = dynamic_cast<TabBarItemEvent*>(&e)) self->handleViewChange(click->index);
        })));
}

// Takes the events of the views, both those that bubble to the window and those createChildren
// subscribes to on the views directly. The window also hears what it dispatches itself, such as
// the commit from toggleTopEvent.
void EventPanel::viewEvent(platform::Event& event) {
    const std::string_view type = event.type().view();
    if (type == EVENT_ROW_CLICKED) {
        // Row clicks are listened to on the grid and the banner as well as on the window; stopping
        // the event at its source keeps a bubbling click from being handled a second time here.
        event.stopPropagation();
        auto* row = dynamic_cast<EventRowClickedEvent*>(&event);
        // A click in another column opens no details; it ends here all the same, as the event is
        // already stopped.
        if (row && row->clickedColumn() == EventRowClickedEvent::DEFAULT_COLUMN) rowClicked(row->eventDataObject());
    } else if (type == LEAVE_EVENT_DESCRIPTION || type == LEAVE_EVENT_CREATION || type == LEAVE_EVENT_CANCEL) {
        returnToList();
    } else if (type == LEAVE_EVENT_INVITATION) {
        // Leaving the invitation page ends the follow-up to a newly created event, so the mark is
        // cleared before the list comes back.
        isNewCreated = false;
        returnToList();
    } else if (type == GOTO_EVENT_INVITATION) {
        // Inviting, editing and cancelling are the organiser's, whatever the buttons showed.
        if (!ownSelectedEvent()) return;
        isNewCreated = false;
        setState(Text(EVENT_INVITATION));
    } else if (type == EVENT_CANCEL) {
        if (!ownSelectedEvent()) return;
        // The cancel view is reset before it is shown, so it does not open with what an earlier
        // visit left. The constant EVENT_CANCEL is both the type of this event and the name of the
        // state.
        if (eventCancelCanvas_) eventCancelCanvas_->reset();
        setState(Text(EVENT_CANCEL));
    } else if (type == EventCommitEvent::UPDATE_EVENT) {
        // A form's commit goes on to the mediator; the details view's request opens the form on
        // the selected event.
        if (dynamic_cast<EventCommitEvent*>(&event)) return;
        if (!ownSelectedEvent()) return;
        // Sets the state directly and does not go through handleViewChange, which would replace
        // the selected event by a blank one; the form is to open on the event being edited.
        setState(Text(NEW_EVENT));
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

// Null is allowed and empties the grid if this list is the bound one. bindList picks by the
// selected type, so setting the list that is not on show leaves the other one in the grid.
void EventPanel::setPageableAllEventsData(std::shared_ptr<PageableAllEventsData> data) {
    allEvents_ = std::move(data);
    bindList();
}

void EventPanel::setPageableMyEventsData(std::shared_ptr<PageableMyEventsData> data) {
    myEvents_ = std::move(data);
    bindList();
}

void EventPanel::setSelectedEvent(std::shared_ptr<FormatedDetailedEventInfo> event) {
    selectedEvent_ = std::move(event);
    if (eventDescriptionCanvas_) {
        // isAdminUser is a plain field without a setter, so a change to it reaches the details
        // view here or in createChildren. Set it before the event.
        eventDescriptionCanvas_->setIsAdminUser(isAdminUser);
        eventDescriptionCanvas_->setDetailedEventInfo(selectedEvent_);
    }
    if (eventCancelCanvas_) eventCancelCanvas_->setSelectedEvent(selectedEvent_);
    if (eventInvitationCanvas_) eventInvitationCanvas_->setSelectedEvent(selectedEvent_);
    // The form holds an event only while it is on show; otherwise it gets null. showViews follows
    // the same rule when the state changes.
    if (newEventCanvas_) newEventCanvas_->setSelectedEvent(currentState() == NEW_EVENT ? selectedEvent_ : nullptr);
}

// The value is kept as well as passed on, because createChildren hands it to a details view made
// later.
void EventPanel::setDetailsLoading(bool v) {
    detailsLoading_ = v;
    if (eventDescriptionCanvas_) eventDescriptionCanvas_->setDetailsLoading(v);
}

// Null rooms mean not loaded yet and make showViews ask for them; an empty collection counts as
// loaded.
void EventPanel::setRooms(std::shared_ptr<ArrayCollection> rooms) {
    rooms_ = std::move(rooms);
    if (newEventCanvas_) newEventCanvas_->setRooms(rooms_);
}

void EventPanel::setSelectedEventType(uint32_t type) {
    selectedEventType_ = type;
    bindList();
}

// Changes the state and nothing else. The views follow through the currentStateChange listener,
// and the tab bar is not touched, so callers that need another tab select it themselves.
void EventPanel::setState(const Text& state) {
    setCurrentState(state);
}

void EventPanel::handleViewChange(int32_t index) {
    if (index == LIST_VIEW_ALL_EVENTS || index == LIST_VIEW_MY_EVENTS) {
        // The type must be set before bindList below, which chooses the list by it.
        selectedEventType_ = static_cast<uint32_t>(index);
        // Clears the former event from the views, so the details view does not still hold it when
        // the next row is clicked. Without a selected event ownSelectedEvent is false too.
        setSelectedEvent(nullptr);
        if (index == LIST_VIEW_ALL_EVENTS && allEvents_) allEvents_->reload();
        if (index == LIST_VIEW_MY_EVENTS && myEvents_) myEvents_->reload();
        setState(Text());
        bindList();
    } else if (index == NEW_EVENT_VIEW) {
        // The list type stays, so that leaving the form returns to the list shown before.
        setState(Text(NEW_EVENT));
        // Comes after the state change, since setSelectedEvent passes the event to the form only
        // in the newEvent state. It also blanks the form when the tab is clicked while an event is
        // being edited there.
        setSelectedEvent(std::make_shared<FormatedDetailedEventInfo>());
    }
    // An index outside 0 to 2 changes no view and no data; it is only passed to the bar.
    toggleButtonBar_->setSelectedIndex(index);
}

void EventPanel::rowClicked(const std::shared_ptr<Object>& event) {
    // The view changes at once, before there are details to show. Only the event's id goes out
    // with SELECT_EVENT; the details are expected back through setSelectedEvent.
    setState(Text(EVENT_DESCRIPTION));
    if (auto info = std::dynamic_pointer_cast<EventInfo>(event))
        dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(SELECT_EVENT), Value(info->id())));
}

// The progress is kept in the invitation view, not here. Until that view exists this answers false
// and the setter does nothing.
bool EventPanel::isInInvitingProgress() const {
    return eventInvitationCanvas_ && eventInvitationCanvas_->isInInvitingProgress();
}

void EventPanel::setIsInInvitingProgress(bool v) {
    if (eventInvitationCanvas_) eventInvitationCanvas_->setIsInInvitingProgress(v);
}

void EventPanel::cancelFailed() {
    if (eventCancelCanvas_) eventCancelCanvas_->cancelFailed();
}

bool EventPanel::ownSelectedEvent() const {
    // An event with id 0 is never the user's own, even if the owner ids match. The user is read
    // from the host on each call, so a change of user counts at the next click.
    return selectedEvent_ && selectedEvent_->id() != 0 &&
           selectedEvent_->ownerProfileId() == eventsui::profileIdOf(host_ ? host_->ownUser() : nullptr);
}

void EventPanel::setPortrait(bool v) {
    KalvoWindowFullScreen::setPortrait(v);
    if (eventGrid_) eventGrid_->setPortrait(v);
    if (topEventCanvas_) topEventCanvas_->setPortrait(v);
    if (eventDescriptionCanvas_) eventDescriptionCanvas_->setPortrait(v);
}

// Reloads the list of the selected type. The rows are not rebuilt here; that follows when the list
// announces its change to the listener set in bindList.
void EventPanel::refresh() {
    if (selectedEventType_ == LIST_VIEW_MY_EVENTS && myEvents_) myEvents_->reload();
    if (selectedEventType_ == LIST_VIEW_ALL_EVENTS && allEvents_) allEvents_->reload();
}

void EventPanel::toggleTopEvent() {
    // The right is asked again at the moment of the click: it may have been taken away.
    auto user = host_ ? host_->ownUser() : nullptr;
    // Without a host there is no user, and then, as without the privilege or a selected event, the
    // click does nothing.
    if (!user || !user->hasPrivilege(Text("EDIT_EVENTS")) || !selectedEvent_) return;
    auto form = std::make_shared<EventUpdateForm>();
    // The form starts from the event as it stands, and the top mark alone is turned round: an
    // event with topEvent true is sent with false. The other arguments stay null.
    form->initForm(selectedEvent_->getAsEventInfo(), nullptr, nullptr, nullptr);
    form->setTopEvent(!selectedEvent_->topEvent());
    // Sent as an EventCommitEvent, like the commit of the form. The window's own listener receives
    // it too, and the cast in viewEvent lets it pass instead of opening the form.
    dispatchEvent(std::make_shared<EventCommitEvent>(Text(EventCommitEvent::UPDATE_EVENT), form, nullptr));
}

void EventPanel::dispose() {
    // Lets go of the list first, so a late change no longer rebuilds the rows of a window that is
    // being put away.
    listChanges_ = {};
    if (newEventCanvas_) newEventCanvas_->dispose();
    if (eventInvitationCanvas_) eventInvitationCanvas_->dispose();
}

// --- the views

void EventPanel::createChildren() {
    KalvoWindowFullScreen::createChildren();
    // listView_ doubles as the mark that the parts exist: a second call adds nothing, and handHost
    // reads it too.
    if (listView_) return;
    const auto weak = platform::weakOf(this);
    addChild(toggleButtonBar_);
    addChild(mainContainer_);

    listView_ = std::make_shared<platform::VBox>();
    listView_->setName(Text("listView"));
    listView_->setPercentWidth(100);
    listView_->setPercentHeight(100);
    // The banner of the top event stands above the list and takes no room while there is none.
    topEventCanvas_ = std::make_shared<TopEventCanvas>();
    topEventCanvas_->setVisible(false);
    topEventCanvas_->setIncludeInLayout(false);
    listView_->addChild(topEventCanvas_);
    eventGrid_ = std::make_shared<EventGrid>();
    eventGrid_->setName(Text("eventGrid"));
    eventGrid_->setPercentHeight(100);
    // The table is dark, as the top event's banner above it: its titles and room links are white.
    eventGrid_->setStyle(Text("backgroundColor"), Value(static_cast<double>(TABLE_COLOR)));
    listView_->addChild(eventGrid_);
    // The cast to a common base is needed because the two sources have different types and share
    // one loop.
    for (const auto& source : {std::static_pointer_cast<platform::UIComponent>(eventGrid_),
                               std::static_pointer_cast<platform::UIComponent>(topEventCanvas_)})
        listening_.push_back(source->addEventListener(Text(EVENT_ROW_CLICKED), weakly(weak, &EventPanel::viewEvent)));
    emptyNote_ = std::make_shared<platform::Label>();
    emptyNote_->setName(Text("pleaseCreateEvent"));
    emptyNote_->setText(texts::events::pleaseCreateEvent);
    emptyNote_->setVisible(false);
    listView_->addChild(emptyNote_);
    auto footer = std::make_shared<platform::HBox>();
    footer->setName(Text("footer"));
    footer->setPercentWidth(100);
    footer->setHeight(FOOTER_HEIGHT);
    pageBar_ = std::make_shared<PageableDataPager>();
    pageBar_->setName(Text("pageBar"));
    // The pager gets its list in bindList, not here.
    pageBar_->setHasNumbersToPage(true);
    pageBar_->setHasFirstAndLastPageLink(true);
    pageBar_->setPercentWidth(100);
    footer->addChild(pageBar_);
    refreshButton_ = std::make_shared<platform::Button>();
    refreshButton_->setName(Text("refreshButton"));
    refreshButton_->setLabel(texts::events::refreshButton);
    listening_.push_back(
        refreshButton_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, &EventPanel::refresh)));
    footer->addChild(refreshButton_);
    listView_->addChild(footer);
    mainContainer_->addChild(listView_);

    eventDescriptionCanvas_ = std::make_shared<EventDescriptionCanvas>();
    eventDescriptionCanvas_->setName(Text("eventDescriptionCanvas"));
    eventDescriptionCanvas_->setPercentWidth(100);
    eventDescriptionCanvas_->setPercentHeight(100);
    eventDescriptionCanvas_->setVisible(false);
    eventDescriptionCanvas_->setIsAdminUser(isAdminUser);
    // Hands over what the setters stored before the view existed; the rooms, the selected event
    // and the loading mark would otherwise be missing until they were set again.
    eventDescriptionCanvas_->setDetailedEventInfo(selectedEvent_);
    eventDescriptionCanvas_->setDetailsLoading(detailsLoading_);
    eventInvitationCanvas_ = std::make_shared<EventInvitationCanvas>();
    eventInvitationCanvas_->setName(Text("eventInvitationCanvas"));
    eventInvitationCanvas_->setPercentWidth(100);
    eventInvitationCanvas_->setPercentHeight(100);
    eventInvitationCanvas_->setVisible(false);
    eventInvitationCanvas_->setSelectedEvent(selectedEvent_);
    listening_.push_back(
        eventInvitationCanvas_->addEventListener(Text(LEAVE_EVENT_INVITATION), weakly(weak, &EventPanel::viewEvent)));
    eventCancelCanvas_ = std::make_shared<EventCancelCanvas>();
    eventCancelCanvas_->setName(Text("eventCancelCanvas"));
    eventCancelCanvas_->setVisible(false);
    eventCancelCanvas_->setSelectedEvent(selectedEvent_);
    // The views raise plain events that reach the window only here.
    for (const char* type : {LEAVE_EVENT_DESCRIPTION, GOTO_EVENT_INVITATION, EVENT_CANCEL,
                             EventCommitEvent::UPDATE_EVENT, TOGGLE_TOP_EVENT})
        listening_.push_back(
            eventDescriptionCanvas_->addEventListener(Text(type), weakly(weak, &EventPanel::viewEvent)));
    listening_.push_back(
        eventCancelCanvas_->addEventListener(Text(LEAVE_EVENT_CANCEL), weakly(weak, &EventPanel::viewEvent)));
    newEventCanvas_ = NewEventCanvas::create();
    newEventCanvas_->setName(Text("newEventCanvas"));
    newEventCanvas_->setPercentWidth(100);
    newEventCanvas_->setPercentHeight(100);
    newEventCanvas_->setVisible(false);
    newEventCanvas_->setRooms(rooms_);
    mainContainer_->addChild(eventDescriptionCanvas_);
    mainContainer_->addChild(eventInvitationCanvas_);
    mainContainer_->addChild(newEventCanvas_);
    // The question lies over the window's content.
    mainContainer_->addChild(eventCancelCanvas_);
    // The host goes to the parts before bindList fills them with rows. showViews comes last and
    // applies a state that was set before there were views, since they are all made hidden except
    // the list.
    handHost();
    bindList();
    showViews();
}

// May come before or after the children are made: handHost does nothing in the first case, and
// createChildren calls it again.
void EventPanel::setHost(std::shared_ptr<IEventsViewHost> host) {
    host_ = std::move(host);
    handHost();
}

void EventPanel::handHost() {
    // The parts are made when the window is first shown; they take the host then.
    if (!listView_) return;
    topEventCanvas_->setHost(host_);
    eventGrid_->setHost(host_);
    eventDescriptionCanvas_->setHost(host_);
    newEventCanvas_->setHost(host_);
}

void EventPanel::updateDisplayList(double w, double h) {
    KalvoWindowFullScreen::updateDisplayList(w, h);
    // The window lays its children out below its title bar already.
    const double top = 0;
    const double barHeight = toggleButtonBar_->getExplicitOrMeasuredHeight();
    // The bar keeps its explicit or measured width and is not stretched to the window.
    toggleButtonBar_->setActualSize(toggleButtonBar_->getExplicitOrMeasuredWidth(), barHeight);
    toggleButtonBar_->move(0, top);
    // The content area is the window's size less its title bar and borders.
    const platform::EdgeMetrics vm = viewMetrics();
    // For a window of 740 by 400 with, say, metrics of 5 left, right and bottom and 30 at the top,
    // and a bar 25 high, the container gets 730 by 340. The maximum keeps the size from going
    // negative in a very small window.
    mainContainer_->setActualSize(std::max(0.0, w - vm.left - vm.right),
                                  std::max(0.0, h - vm.top - vm.bottom - top - barHeight));
    mainContainer_->move(0, top + barHeight);
}

void EventPanel::removedFromStage() {
    // Closing does not change the state, so showViews does not run and the input has to be cleared
    // here. invitationShown_ stays set, as a reopened window is still on that page.
    if (invitationShown_ && eventInvitationCanvas_) eventInvitationCanvas_->resetInput();
}

// Shows the view of the current state and hides the others. It runs on each state change and once
// at the end of createChildren; the null checks cover state changes before that.
void EventPanel::showViews() {
    const Text& state = currentState();
    if (listView_) listView_->setVisible(state.empty());
    if (eventDescriptionCanvas_) eventDescriptionCanvas_->setVisible(state == EVENT_DESCRIPTION);
    if (eventInvitationCanvas_) {
        eventInvitationCanvas_->setVisible(state == EVENT_INVITATION);
        // The page keeps nothing from one visit to the next.
        if (invitationShown_ && state != EVENT_INVITATION) eventInvitationCanvas_->resetInput();
        // Stored after the test above, which needs the previous value. Going from the invitation
        // to the list finds true and another state, resets the input and then stores false; the
        // next change finds false and resets nothing.
        invitationShown_ = state == EVENT_INVITATION;
    }
    if (eventCancelCanvas_) eventCancelCanvas_->setVisible(state == EVENT_CANCEL);
    if (newEventCanvas_) {
        newEventCanvas_->setVisible(state == NEW_EVENT);
        // Entering the form hands it the selected event, and leaving takes it away again.
        newEventCanvas_->setSelectedEvent(state == NEW_EVENT ? selectedEvent_ : nullptr);
    }
    // The request repeats on each entry until setRooms has stored a collection.
    if (state == NEW_EVENT && !rooms_) dispatchEvent(std::make_shared<platform::Event>(Text(LOAD_ROOMS), true, true));
}

// Connects the list of the selected type to the pager and the grid. It runs whenever a list or the
// type changes, and before createChildren it only subscribes.
void EventPanel::bindList() {
    IPageableDataPtr list;
    // A type other than 1 counts as all events here.
    if (selectedEventType_ == LIST_VIEW_MY_EVENTS)
        list = myEvents_;
    else
        list = allEvents_;
    // The pager is left alone when it already has this list, as bindList also runs on changes that
    // do not concern it.
    if (pageBar_ && pageBar_->pageableData() != list) pageBar_->setPageableData(list);
    // The former subscription goes first, so none is left over when the new list is null.
    listChanges_ = {};
    if (list) {
        const auto weak = platform::weakOf(this);
        listChanges_ = list->addEventListener(Text(IPageableData::CHANGE), weakly(weak, &EventPanel::rebuildRows));
    }
    // The list may already hold items and need not announce a change, so the rows are built at
    // once.
    rebuildRows();
}

// Reads the list afresh on each change and hands the grid a complete new set of rows.
void EventPanel::rebuildRows() {
    if (!eventGrid_) return;
    IPageableDataPtr list = selectedEventType_ == LIST_VIEW_MY_EVENTS ? IPageableDataPtr(myEvents_) : allEvents_;
    const auto items = list ? list->data()->items() : ValueList{};
    std::vector<std::shared_ptr<EventInfo>> events;
    // Items that are not an EventInfo are left out, so the grid can have fewer rows than the list
    // has items.
    for (const auto& item : items)
        if (auto info = item.as<EventInfo>()) events.push_back(std::move(info));
    // The banner follows the list of all events alone; while the own events are on show it keeps
    // what it last got. The null test matters, because a missing list would otherwise equal a
    // missing allEvents_.
    if (list && list == IPageableDataPtr(allEvents_)) showTopEvent(events);
    eventGrid_->setGridDataProvider(events);
    // The note waits until the own events are there and looks at the items, not at the rows: a
    // list whose items are not EventInfo objects gives no rows but does not count as empty.
    if (emptyNote_) emptyNote_->setVisible(selectedEventType_ == LIST_VIEW_MY_EVENTS && myEvents_ && items.empty());
}

void EventPanel::showTopEvent(const std::vector<std::shared_ptr<EventInfo>>& events) {
    if (!topEventCanvas_) return;
    std::shared_ptr<EventInfo> top;
    // The first marked event wins: with the marks false, true, true the second event is taken. The
    // search covers just the items the list holds now.
    for (const auto& e : events)
        if (e->topEvent()) {
            top = e;
            break;
        }
    topEventCanvas_->setFormatedEventData(top);
    topEventCanvas_->setVisible(top != nullptr);
    // Leaving the layout as well as hiding gives the banner's room back to the grid.
    topEventCanvas_->setIncludeInLayout(top != nullptr);
}

}  // namespace kalvo
