/*
 * Drives the events window: it listens to the events the window sends, calls the remote services
 * and writes the answers back into the window. Commits and invitations go through a manager object
 * made for each one, which reports back by events and is then dropped. Service answers can arrive
 * after dispose() has released the window, so the handlers test window_ before they use it. An
 * empty window state stands for the lists. Notifications about an event share one key built from
 * its id, and what the user has seen or answered decides which of them are marked read.
 */
#include "module/events/controller/EventMediator.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/external/HostingPage.h"
#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "domain/support/WireEnum.h"
#include "module/events/Events.texts.h"
#include "module/events/EventsClientClasses.gen.h"
#include "module/events/controller/EventCommitManager.h"
#include "module/events/controller/EventInvitationManager.h"
#include "module/events/controller/EventsViewHost.h"
#include "module/events/events/EventCommitEvent.h"
#include "module/events/events/InviteUsersEvent.h"
#include "module/events/events/ParticipationAnswerEvent.h"
#include "module/events/model/FormatedDetailedEventInfo.h"
#include "module/events/model/PageableAllEventsData.h"
#include "module/events/model/PageableInviteesData.h"
#include "module/events/model/PageableMyEventsData.h"
#include "module/events/view/EventInvitationCanvas.h"
#include "module/events/view/EventListItems.h"
#include "module/events/view/EventPanel.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "uikit/model/DialogTextProvider.h"
#include "uikit/model/TabConfig.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo {

namespace {

// Builds the key under which the notification envelope of an event is looked up, so 42 gives
// "EVENT_42". Removing an envelope and marking one read both depend on this exact form.
Text eventKey(int32_t eventId) {
    return Text("EVENT_" + std::to_string(eventId));
}

// Gives a null text for anything that is not a fault event with a fault inside. detailsResult
// relies on this when it passes an empty Value to detailsFault.
Text faultCode(const Value& fault) {
    if (auto event = fault.as<platform::FaultEvent>(); event && event->fault) return event->fault->faultCode;
    return Text();
}

Text faultMessage(const Value& fault) {
    if (auto event = fault.as<platform::FaultEvent>(); event && event->fault) return event->fault->faultString;
    return platform::toDisplayText(fault);
}

// Accepts a privilege either as an enum object or as something that converts to text, because the
// entries of a room's privilege list are untyped values.
Text privilegeName(const Value& privilege) {
    if (auto named = privilege.as<WireEnum>()) return named->val();
    return platform::coerceText(privilege);
}

// Removes the user's entries from the list's current page.
void removeGuest(const std::shared_ptr<PageableInviteesData>& list, int32_t profileId) {
    if (!list) return;
    const auto& shown = list->data();
    // Runs from the end because removing an entry shifts those behind it: going forward, the entry
    // after a removed one would be skipped. It does not stop at the first match, so duplicates of
    // the user go too.
    for (std::size_t i = shown->length(); i-- > 0;)
        if (auto guest = shown->getItemAt(i).as<EventInvitation>(); guest && guest->profileId() == profileId)
            shown->removeItemAt(i);
}

}  // namespace

EventMediator::EventMediator() = default;
EventMediator::~EventMediator() = default;

void EventMediator::clientClosed() {
    if (auto context = facade()) context->deleteContext();
}

// Builds the window once but does not show it; showWindow does that later. The order of the labels
// fixes the tab indices, with "allEvents" at 0 and "myEvents" at 1, and each icon name is the
// label behind a prefix, as in "EventTab_myEvents". The window has to exist before listenToWindow
// subscribes to it.
void EventMediator::initialize() {
    // Every detailed event decoded from now on is the one the window shows.
    EventsClientClasses::registerClientClasses(runtime().classes());
    clientClose_ = ClientCloseDispatcher::getInstance().addEventListener(Text(ClientCloseDispatcher::CLOSE),
                                                                         weakly(&EventMediator::clientClosed));
    window_ = EventPanel::create();
    window_->setHost(std::make_shared<EventsViewHost>());
    auto tabs = std::make_shared<ArrayCollection>();
    for (const char* label : {"allEvents", "myEvents", "newEventButton"}) {
        auto tab = std::make_shared<TabConfig>(Text(label));
        tab->tabIcon = Value(Text(std::string("EventTab_") + label));
        tabs->addItem(Value(std::static_pointer_cast<Object>(tab)));
    }
    window_->setTabConfigs(tabs);
    if (auto u = user()) window_->isAdminUser = u->hasPrivilege(Text("EDIT_EVENTS"));
    listenToWindow();
}

// The answer goes straight to the responder that the search event brings along, so the mediator
// keeps no state for a search and has no result handler for it.
void EventMediator::searchProfiles(platform::Event& e) {
    auto* search = dynamic_cast<ProfileSearchEvent*>(&e);
    if (!search) return;
    if (auto service = remote<SearchService>())
        service->searchProfilesSortedByNick(search->answer(), search->request(), 0, search->count());
}

// Subscribes through weak handlers and keeps the subscriptions in windowListening_, which
// dispose() clears. Creating and updating share one handler, and commit tells them apart by the
// event's type.
void EventMediator::listenToWindow() {
    auto on = [this](const char* type, auto method) {
        windowListening_.push_back(window_->addEventListener(Text(type), weakly(method)));
    };
    on(EventPanel::SELECT_EVENT, &EventMediator::requestDetailsFor);
    on(ParticipationAnswerEvent::ANSWER, &EventMediator::answer);
    on(EventPanel::LOAD_ROOMS, &EventMediator::loadRooms);
    on("close", &EventMediator::closeRequested);
    on(InviteUsersEvent::INVITE_USERS_TO_EVENT, &EventMediator::invite);
    on(ProfileSearchEvent::SEARCH, &EventMediator::searchProfiles);
    on(EventCommitEvent::CREATE_NEW_EVENT, &EventMediator::commit);
    on(EventCommitEvent::UPDATE_EVENT, &EventMediator::commit);
    on("deleteEvent", &EventMediator::deleteEvent);
}

// Lets go of the managers and subscriptions before the window, so nothing the window dispatches
// while it is being disposed comes back into these handlers. Afterwards window_ is null, which is
// what late service answers check.
void EventMediator::dispose() {
    dropCommitManager();
    invitationListening_ = {};
    invitationManager_.reset();
    windowListening_.clear();
    overlayListening_ = {};
    clientClose_ = {};
    if (window_) window_->dispose();
    window_.reset();
    overlay_.reset();
}

std::shared_ptr<IUserData> EventMediator::user() const {
    auto users = available<IUserHost>(contexts::User);
    return users ? users->authUser() : nullptr;
}

// Gives 0 when nobody is logged in, so callers that send the id must be ready for that value.
int32_t EventMediator::ownProfileId() const {
    auto u = user();
    return u ? u->profileId() : 0;
}

void EventMediator::showError(int32_t level, const Text& text) {
    if (auto errors = available<IErrorManager>(contexts::ErrorManager)) errors->showErrorText(level, text);
}

// --- showing the window

bool EventMediator::windowShown() const {
    return window_ && window_->parent() != nullptr;
}

// Brings the window to the front if it is already on screen, and otherwise prepares and adds it.
// The two paged lists are made on the first showing only and are kept when the window is closed,
// so a later showing finds them again.
void EventMediator::showWindow() {
    if (!window_) return;
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (windowShown()) {
        if (gui) gui->bringWindowToFront(window_);
        return;
    }
    removeOverlay();
    // The texts of "events" come with the context, after its members were made.
    window_->setTitle(texts::events::eventsWindowTitle);
    if (!window_->pageableAllEventsData())
        window_->setPageableAllEventsData(std::make_shared<PageableAllEventsData>(remote<EventService>()));
    if (!window_->pageableMyEventsData())
        window_->setPageableMyEventsData(std::make_shared<PageableMyEventsData>(remote<EventService>()));
    if (!gui) return;
    gui->addWindow(window_);
    gui->moveWindowIfCloseButtonHidden(window_);
    // The list shown first is loaded when the window first shows it.
    const bool mine = window_->selectedEventType() == EventPanel::LIST_VIEW_MY_EVENTS;
    if (window_->currentState().empty()) {
        if (mine)
            window_->pageableMyEventsData()->reload();
        else
            window_->pageableAllEventsData()->reload();
    }
}

void EventMediator::openEvents() {
    showWindow();
}

// Switches to the description view before the details are there; the loading mark set by
// requestDetails covers the wait. If the details can't be had, detailsFault leads back to the
// lists.
void EventMediator::openEventDetails(int32_t eventId) {
    showWindow();
    if (!window_) return;
    window_->toggleButtonBar()->setSelectedIndex(0);
    window_->setState(Text(EventPanel::EVENT_DESCRIPTION));
    requestDetails(eventId);
}

// --- details

void EventMediator::requestDetailsFor(platform::Event& event) {
    if (auto* data = dynamic_cast<KalvoVMDataEvent*>(&event)) requestDetails(platform::toInt32(data->data));
}

// The loading mark is set only once the service is known to exist, because it is the answer, good
// or bad, that clears it. Without a service no answer would come and the mark would stay.
void EventMediator::requestDetails(int32_t eventId) {
    auto service = remote<EventService>();
    if (!service) return;
    if (window_) window_->setDetailsLoading(true);
    service->getDetailedEventInfo(responder(&EventMediator::detailsResult, &EventMediator::detailsFault, eventId),
                                  eventId);
}

// An answer that holds no detailed event is treated as a fault without a code, which ends in the
// general server error. Otherwise both guest lists are attached and loaded before the event is
// given to the window, so the window never receives an event whose lists are still null.
void EventMediator::detailsResult(int32_t eventId, const Value& answer) {
    if (!window_) return;
    window_->setDetailsLoading(false);
    auto event = resultOf(answer).as<FormatedDetailedEventInfo>();
    if (!event) {
        detailsFault(eventId, Value());
        return;
    }
    removeOverlay();
    auto service = remote<EventService>();
    // Each list gets its total from the event itself, the accepted count for one and the maybe
    // count for the other, along with the page size and the guest status it is to fetch.
    event->attendedInvitees = std::make_shared<PageableInviteesData>(
        service, INVITEES_PER_PAGE, Text(EventGuestStatus::YES_VALUE), event->id(), event->acceptCount());
    event->undecidedInvitees = std::make_shared<PageableInviteesData>(
        service, INVITEES_PER_PAGE, Text(EventGuestStatus::MAYBE_VALUE), event->id(), event->maybeCount());
    // Each guest list shows its first page once it is chosen.
    event->attendedInvitees->pageTo(0);
    event->undecidedInvitees->pageTo(0);
    event->chooseInviteeList(0);
    window_->setSelectedEvent(event);
    markUpdateRead(eventId);
}

// Tells a cancelled event from every other failure by the fault code. For a cancelled one the
// notification is removed as well, since it would lead to an event that can no longer be opened.
// Both branches put up an overlay and return to the lists.
void EventMediator::detailsFault(int32_t eventId, const Value& fault) {
    if (!window_) return;
    window_->setDetailsLoading(false);
    if (faultCode(fault) == EVENT_NOT_FOUND) {
        // The callback holds a copy of the key and not this mediator, so it still works if the
        // mediator is gone by the time the alert context is resolved.
        Contexts::resolve({Text(contexts::Alert)}, [key = eventKey(eventId)](const std::vector<Value>& proxies) {
            if (auto alert = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                alert->as<IMessagingPostOffice>().removeNotificationEnvelope(key);
        });
        showOverlay(Text(), texts::events::eventAlreadyCanceled());
        window_->setState(Text());
        markUpdateRead(eventId);
        return;
    }
    // Any other fault: the event may well exist, so it is not reported as cancelled, and what
    // the user has not seen stays unread.
    showOverlay(Text(), texts::events::errorFromServer());
    window_->setState(Text());
}

// Marks the envelope read only if it carries an update message. An invitation can lie under the
// same key, and looking at the details does not answer it, so it stays unread until answerResult
// deals with it.
void EventMediator::markUpdateRead(int32_t eventId) {
    Contexts::resolve({Text(contexts::Alert)}, [key = eventKey(eventId)](const std::vector<Value>& proxies) {
        auto alert = proxies.empty() ? nullptr : proxies.front().as<CallProxy>();
        if (!alert) return;
        auto office = alert->as<IMessagingPostOffice>();
        auto envelope = office.retrieveNotificationEnvelope(key);
        if (envelope && envelope->content().as<EventUpdateMessage>()) office.markNotificationEnvelopeRead(key, true);
    });
}

// --- the overlay

void EventMediator::showOverlay(const Text& headline, const Text& text) {
    // Any earlier overlay goes first, so at most one is up and overlay_ refers to the one on
    // screen. This happens even without a window, where no new overlay is made.
    removeOverlay();
    if (!window_) return;
    overlay_ = std::make_shared<StandardDialog>();
    overlay_->setName(Text("eventsOverlay"));
    // Only a null headline is left out; an empty text that is not null would still be set.
    // detailsFault passes null because its overlays have no headline.
    if (!headline.isNull()) overlay_->setHeadline(DialogTextProvider::fixed(headline));
    overlay_->setCopyText(DialogTextProvider::fixed(text));
    overlayListening_ =
        overlay_->addEventListener(Text(StandardDialog::DIALOG_BUTTON_CLICKED), weakly(&EventMediator::removeOverlay));
    window_->mainContainer()->addChild(overlay_);
}

// Does nothing when there is no overlay, so callers need not check first. The listener is dropped
// before the dialog is detached, and the parent is tested because the dialog may already have been
// taken out of the window.
void EventMediator::removeOverlay() {
    if (!overlay_) return;
    overlayListening_ = {};
    if (auto parent = overlay_->parent()) parent->removeChild(overlay_.get());
    overlay_->setCopyText(nullptr);
    overlay_.reset();
}

// --- rooms of the form

void EventMediator::loadRooms(platform::Event& event) {
    event.stopPropagation();
    if (!window_ || window_->rooms()) return;
    auto service = remote<RoomManagementService>();
    if (!service) return;
    service->getPublicRoomDescriptionsForCurrentDomain(
        responder(&EventMediator::publicRooms, &EventMediator::publicRoomsFailed));
}

// Keeps the public rooms the user may enter. A limit of 0 means none, and both limits are
// inclusive: with 18 to 30, ages 18 and 30 pass while 17 and 31 do not. Without a profile the age
// counts as 0, so a room with a minimum age drops out. The override privilege lifts the age limits
// only.
void EventMediator::publicRooms(const Value& answer) {
    auto u = user();
    auto profile = u ? u->profile() : nullptr;
    const uint32_t age = profile ? profile->age() : 0;
    const bool ageless = u && u->hasPrivilege(Text("OVERRIDE_AGE_RESTRICTIONS"));
    auto filtered = std::make_shared<ArrayCollection>();
    for (const auto& item : eventItems(resultOf(answer))) {
        auto room = item.as<RoomDescription>();
        if (!room) continue;
        if (room->minAge() != 0 && age < room->minAge() && !ageless) continue;
        if (room->maxAge() != 0 && age > room->maxAge() && !ageless) continue;
        // Every required privilege must be held, so a single one lacking rules the room out. With
        // no user, a room that asks for any privilege is left out, and one that asks for none
        // stays.
        bool allowed = true;
        for (const auto& privilege : eventItems(Value(room->requiredPrivileges())))
            if (!u || !u->hasPrivilege(privilegeName(privilege))) allowed = false;
        if (allowed) filtered->addItem(item);
    }
    afterPublicRooms(std::move(filtered));
}

void EventMediator::publicRoomsFailed(const Value&) {
    auto u = user();
    auto profile = u ? u->profile() : nullptr;
    // Without an own room there is nothing to offer: the next entry into the form asks again.
    if (!profile || profile->isrn().isNull() || profile->isrn().empty()) return;
    // A failed public list does not hide the user's own rooms: an empty list goes on in its place
    // and the own rooms are added to it.
    afterPublicRooms(std::make_shared<ArrayCollection>());
}

// Asks for the user's own rooms only if the profile names one, and otherwise hands over the public
// rooms as they are. The filtered list travels inside the responder, so both outcomes of the
// second call still have it and no member has to hold it in between.
void EventMediator::afterPublicRooms(std::shared_ptr<ArrayCollection> filtered) {
    if (!window_) return;
    auto u = user();
    auto profile = u ? u->profile() : nullptr;
    auto service = remote<RoomManagementService>();
    if (!profile || profile->isrn().isNull() || profile->isrn().empty() || !service) {
        window_->setRooms(std::move(filtered));
        return;
    }
    service->listUserRooms(responder(&EventMediator::ownRooms, &EventMediator::ownRoomsFailed, filtered),
                           ownProfileId());
}

// Puts the user's own rooms ahead of the public ones: own A with public B and C gives A, B, C. The
// age and privilege checks of publicRooms are not applied to the own rooms.
void EventMediator::ownRooms(const std::shared_ptr<ArrayCollection>& filtered, const Value& answer) {
    if (!window_) return;
    ValueList rooms = eventItems(resultOf(answer));
    for (const auto& room : filtered->items()) rooms.push_back(room);
    window_->setRooms(std::make_shared<ArrayCollection>(std::move(rooms)));
}

// Falls back to the public rooms alone, so the form still gets a list to choose from.
void EventMediator::ownRoomsFailed(const std::shared_ptr<ArrayCollection>& filtered, const Value&) {
    if (window_) window_->setRooms(filtered);
}

// --- commits

void EventMediator::commit(platform::Event& event) {
    auto* commitEvent = dynamic_cast<EventCommitEvent*>(&event);
    // The details view's own "updateEvent" only opens the form: the window handles it.
    if (!commitEvent) return;
    // Letting go of an earlier manager also drops its listeners, so the outcome of an older commit
    // can't move the window while a new one is running.
    dropCommitManager();
    commitManager_ = std::make_shared<EventCommitManager>(ownProfileId());
    // An invalid form and a refused commit only release the manager. The window's state is left
    // alone, so the user stays in the form with what was entered and can send it again, which
    // makes a new manager.
    commitListening_.push_back(commitManager_->addEventListener(Text(EventCommitManager::FORM_INVALID),
                                                                weakly(&EventMediator::dropCommitManager)));
    commitListening_.push_back(commitManager_->addEventListener(Text(EventCommitManager::FORM_COMMIT_ERROR),
                                                                weakly(&EventMediator::dropCommitManager)));
    if (commitEvent->type() == EventCommitEvent::CREATE_NEW_EVENT)
        commitListening_.push_back(commitManager_->addEventListener(Text(EventCommitManager::EVENT_CREATION_COMPLETE),
                                                                    weakly(&EventMediator::creationComplete)));
    else
        commitListening_.push_back(commitManager_->addEventListener(Text(EventCommitManager::EVENT_UPDATE_COMPLETE),
                                                                    weakly(&EventMediator::updateComplete)));
    // The listeners are in place before this call because the manager may report while it is still
    // running, for instance that the form is invalid. That report resets commitManager_, so the
    // local pointer keeps the manager alive until its method returns.
    auto manager = commitManager_;
    manager->handleCommitEvent(*commitEvent);
}

void EventMediator::dropCommitManager() {
    commitListening_.clear();
    commitManager_.reset();
}

// Reads the new id from the event before the manager is released. With inviting switched on, the
// window goes to the invitation view while the details of the new event load; otherwise it returns
// to the user's own events.
void EventMediator::creationComplete(platform::Event& event) {
    auto* data = dynamic_cast<KalvoVMDataEvent*>(&event);
    const int32_t eventId = data ? platform::toInt32(data->data) : 0;
    dropCommitManager();
    if (!window_) return;
    window_->setSelectedEvent(nullptr);
    if (features::on(features::featureInviteToEvent)) {
        requestDetails(eventId);
        // Marks the coming invitation as the first one for a new event. invite() clears the mark
        // again, so what depends on it happens once.
        window_->isNewCreated = true;
        window_->setState(Text(EventPanel::EVENT_INVITATION));
        return;
    }
    window_->setState(Text());
    window_->setSelectedEventType(EventPanel::LIST_VIEW_MY_EVENTS);
}

// Reloads the user's own events, since the copy in the list still has the values from before the
// update.
void EventMediator::updateComplete() {
    dropCommitManager();
    if (!window_) return;
    window_->setState(Text());
    if (auto mine = window_->pageableMyEventsData()) mine->reload();
    window_->setSelectedEventType(EventPanel::LIST_VIEW_MY_EVENTS);
}

// --- cancelling

void EventMediator::deleteEvent(platform::Event& event) {
    event.stopPropagation();
    auto* data = dynamic_cast<KalvoVMDataEvent*>(&event);
    if (!data) return;
    const int32_t eventId = platform::toInt32(data->data);
    auto service = remote<EventService>();
    if (!service) return;
    service->cancelEvent(responder(&EventMediator::cancelResult, &EventMediator::cancelFault, eventId), eventId);
}

// Takes the event out of the lists held by the window instead of loading them again. The user's
// own list is touched only if its items have been loaded. The view change to the type already
// selected then makes the window show its current list.
void EventMediator::cancelResult(int32_t eventId, const Value&) {
    if (!window_) return;
    if (auto mine = window_->pageableMyEventsData(); mine && mine->allItems()) mine->removeEventImmediately(eventId);
    if (auto all = window_->pageableAllEventsData()) all->removeEventImmediately(eventId);
    window_->handleViewChange(static_cast<int32_t>(window_->selectedEventType()));
}

// The window is told as well, because it began the cancelling and would otherwise not learn that
// the event still exists.
void EventMediator::cancelFault(int32_t, const Value& fault) {
    showError(ErrorLevel::DEBUG, faultMessage(fault));
    if (window_) window_->cancelFailed();
}

// --- answering

void EventMediator::answer(platform::Event& event) {
    auto* answerEvent = dynamic_cast<ParticipationAnswerEvent*>(&event);
    if (!answerEvent || !answerEvent->newGuestStatus) return;
    auto service = remote<EventService>();
    if (!service) return;
    const int32_t eventId = platform::toInt32(Value(answerEvent->eventId));
    service->participate(responder(&EventMediator::answerResult, &EventMediator::answerFault, eventId,
                                   answerEvent->newGuestStatus->val(), answerEvent->oldGuestStatus),
                         eventId, ownProfileId(), answerEvent->newGuestStatus, Text(""));
}

// Updates the guest lists in place, but only if the window still shows the answered event; the
// user may have opened another one meanwhile. Going from maybe to yes takes the user out of the
// undecided list and adds one entry to the attending list. A no takes the user out of both,
// whatever the old status was, and adds nothing.
void EventMediator::answerResult(int32_t eventId, const Text& newStatus, const Text& oldStatus, const Value&) {
    if (!window_) return;
    showOverlay(texts::events::participateResponseHeader(), texts::events::participateResponseBody());
    if (auto event = window_->selectedEvent(); event && event->id() == eventId) {
        const int32_t own = ownProfileId();
        const bool no = newStatus == EventGuestStatus::NO_VALUE;
        if (oldStatus == EventGuestStatus::MAYBE_VALUE || no) removeGuest(event->undecidedInvitees, own);
        if (oldStatus == EventGuestStatus::YES_VALUE || no) removeGuest(event->attendedInvitees, own);
        const bool yes = newStatus == EventGuestStatus::YES_VALUE;
        // Listed once, also when the same answer is given again.
        if (yes || newStatus == EventGuestStatus::MAYBE_VALUE) {
            const auto& list = yes ? event->attendedInvitees : event->undecidedInvitees;
            if (list) {
                removeGuest(list, own);
                auto guest = std::make_shared<EventInvitation>();
                guest->setEventId(eventId);
                guest->setProfileId(own);
                auto u = user();
                guest->setName(u ? u->name() : Text());
                guest->setStatus(std::make_shared<EventGuestStatus>(newStatus));
                list->data()->addItem(Value(std::static_pointer_cast<Object>(guest)));
            }
        }
        // Chooses the same list again, so the view takes up the changed entries while the user
        // stays on the list that was open.
        event->chooseInviteeList(event->choosenDataProviderIndex());
    }
    Contexts::resolve({Text(contexts::Alert)}, [key = eventKey(eventId)](const std::vector<Value>& proxies) {
        auto alert = proxies.empty() ? nullptr : proxies.front().as<CallProxy>();
        if (!alert) return;
        auto office = alert->as<IMessagingPostOffice>();
        auto envelope = office.retrieveNotificationEnvelope(key);
        // Here only an invitation is marked read, since the answer settles it. An update message
        // under the same key is left to markUpdateRead.
        if (envelope && envelope->content().as<EventInvitationMessage>())
            office.markNotificationEnvelopeRead(key, false);
    });
}

// If the event is gone, the list on screen is out of date and is loaded again; the other one is
// not. Any other fault shows the server's text. In both cases the window goes back to the lists.
void EventMediator::answerFault(int32_t, const Text&, const Text&, const Value& fault) {
    if (!window_) return;
    if (faultCode(fault) == EVENT_NOT_FOUND) {
        showError(ErrorLevel::WARNING, texts::events::eventAlreadyCanceled());
        if (window_->selectedEventType() == EventPanel::LIST_VIEW_MY_EVENTS && window_->pageableMyEventsData())
            window_->pageableMyEventsData()->reload();
        else if (auto all = window_->pageableAllEventsData())
            all->reload();
    } else {
        // A refused answer concerns every user, not only those who see debug texts.
        showError(ErrorLevel::WARNING, faultMessage(fault));
    }
    window_->setState(Text());
}

// --- inviting

void EventMediator::invite(platform::Event& event) {
    auto* inviteEvent = dynamic_cast<InviteUsersEvent*>(&event);
    if (!inviteEvent || !window_) return;
    // An earlier manager is let go together with its listener, so its results no longer reach this
    // mediator. Invitations it has already sent are not taken back.
    invitationListening_ = {};
    // The service may be null here. The manager then reports every requested part as failed, so
    // invitationResults still runs and ends the progress display.
    invitationManager_ = std::make_shared<EventInvitationManager>(remote<EventService>());
    invitationListening_ = invitationManager_->addEventListener(Text(EventInvitationManager::INVITATION_RESULTS),
                                                                weakly(&EventMediator::invitationResults));
    if (window_->isNewCreated) {
        window_->isNewCreated = false;
        if (features::on(features::facebookIntegration)) (void)HostingPage::callQuietly("fb_connectStatus", {});
    }
    // With nothing to send or no service, the result arrives before invite() returns, and
    // invitationResults resets invitationManager_. The local pointer keeps the manager alive until
    // then.
    auto manager = invitationManager_;
    manager->invite(inviteEvent->eventId, inviteEvent->inviteAllFriends, inviteEvent->kalvoUsers,
                    inviteEvent->externUsers);
}

// Ends the progress display whatever the outcome. One failed part is enough for the error, and the
// window then stays in the invitation view, even if the other parts went through. Only a run
// without failures reloads the user's own events and leads there.
void EventMediator::invitationResults(platform::Event& event) {
    auto* data = dynamic_cast<KalvoVMDataEvent*>(&event);
    invitationListening_ = {};
    invitationManager_.reset();
    if (!window_) return;
    auto failed = data ? data->data.as<ArrayCollection>() : nullptr;
    window_->setIsInInvitingProgress(false);
    if (failed && failed->length() > 0) {
        showError(ErrorLevel::WARNING, texts::events::errorFromServer());
        return;
    }
    if (auto mine = window_->pageableMyEventsData()) mine->reload();
    window_->setSelectedEventType(EventPanel::LIST_VIEW_MY_EVENTS);
    window_->toggleButtonBar()->setSelectedIndex(EventPanel::LIST_VIEW_MY_EVENTS);
    window_->setState(Text());
}

// --- closing

void EventMediator::closeRequested() {
    if (!window_) return;
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeWindow(window_);
    window_->dispatchEvent(std::make_shared<platform::Event>(Text(EventPanel::EVENTS_CLOSED)));
    removeOverlay();
}

}  // namespace kalvo
