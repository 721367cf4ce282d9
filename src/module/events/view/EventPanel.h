#pragma once

#include <memory>
#include <vector>

#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/view/windows/KalvoWindowFullScreen.h"

namespace kalvo {

class IEventsViewHost;
class EventCancelCanvas;
class EventDescriptionCanvas;
class EventGrid;
class EventInvitationCanvas;
class EventInfo;
class FormatedDetailedEventInfo;
class IconToggleButtonBar;
class TopEventCanvas;
class NewEventCanvas;
class PageableAllEventsData;
class PageableDataPager;
class PageableMyEventsData;
namespace platform {
class Button;
class Canvas;
class Event;
class Label;
class VBox;
}  // namespace platform

// The events window: a tab bar (all events, own events, create event), the list of the
// selected kind with its pager and refresh link, and four states that show the details, the new
// and edit form, the invitation view or the cancel view in place of the list. It only navigates:
// every remote call is the mediator's, which listens to the window's events and sets its data.
class EventPanel : public KalvoWindowFullScreen {
public:
    static constexpr const char* EVENT_DESCRIPTION = "eventDescription";
    static constexpr const char* EVENT_INVITATION = "eventInvitation";
    static constexpr const char* EVENT_CANCEL = "cancelEvent";
    static constexpr const char* NEW_EVENT = "newEvent";
    static constexpr int32_t LIST_VIEW_ALL_EVENTS = 0;
    static constexpr int32_t LIST_VIEW_MY_EVENTS = 1;
    static constexpr int32_t NEW_EVENT_VIEW = 2;
    static constexpr double WIDTH = 740;
    static constexpr double HEIGHT = 400;
    static constexpr double PORTRAIT_WIDTH = 475;
    // The ground of the event table, the top event banner's blue.
    static constexpr uint32_t TABLE_COLOR = 0x2A4A6A;
    static constexpr double PORTRAIT_HEIGHT = 520;
    static constexpr double FOOTER_HEIGHT = 40;
    static constexpr double TOP_EVENT_HEIGHT = 100;
    // What the window raises for the mediator.
    static constexpr const char* SELECT_EVENT = "selectEvent";
    static constexpr const char* LOAD_ROOMS = "loadRooms";
    static constexpr const char* EVENTS_CLOSED = "eventsClosed";
    // What its views raise.
    static constexpr const char* EVENT_ROW_CLICKED = "eventRowClicked";
    static constexpr const char* LEAVE_EVENT_DESCRIPTION = "leaveEventDescription";
    static constexpr const char* GOTO_EVENT_INVITATION = "gotoEventInvitation";
    static constexpr const char* TOGGLE_TOP_EVENT = "toggleTopEvent";
    static constexpr const char* LEAVE_EVENT_CREATION = "leaveEventCreation";
    static constexpr const char* LEAVE_EVENT_INVITATION = "leaveEventInvitation";
    static constexpr const char* LEAVE_EVENT_CANCEL = "leaveEventCancel";

    // Made through create(): its listeners hold it weakly, which needs its owner first.
    static std::shared_ptr<EventPanel> create();
    EventPanel();
    ~EventPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view and its parts (see IEventsViewHost).
    void setHost(std::shared_ptr<IEventsViewHost> host);

    // --- data the mediator sets
    const std::shared_ptr<ArrayCollection>& tabConfigs() const { return tabConfigs_; }
    void setTabConfigs(std::shared_ptr<ArrayCollection> tabs);
    bool isAdminUser = false;
    const std::shared_ptr<PageableAllEventsData>& pageableAllEventsData() const { return allEvents_; }
    void setPageableAllEventsData(std::shared_ptr<PageableAllEventsData> data);
    const std::shared_ptr<PageableMyEventsData>& pageableMyEventsData() const { return myEvents_; }
    void setPageableMyEventsData(std::shared_ptr<PageableMyEventsData> data);
    const std::shared_ptr<FormatedDetailedEventInfo>& selectedEvent() const { return selectedEvent_; }
    void setSelectedEvent(std::shared_ptr<FormatedDetailedEventInfo> event);
    // The details view shows that an event's details are on their way.
    bool detailsLoading() const { return detailsLoading_; }
    void setDetailsLoading(bool v);
    // The rooms the form offers (room descriptions); null until loaded.
    const std::shared_ptr<ArrayCollection>& rooms() const { return rooms_; }
    void setRooms(std::shared_ptr<ArrayCollection> rooms);
    uint32_t selectedEventType() const { return selectedEventType_; }
    void setSelectedEventType(uint32_t type);
    bool isNewCreated = false;
    // The invitation view shows its progress while this is set.
    bool isInInvitingProgress() const;
    void setIsInInvitingProgress(bool v);
    // The state is none for the list; entering "newEvent" without rooms asks for them.
    void setState(const Text& state);

    // --- navigation
    // 0 all events, 1 own events (each reloaded), 2 a new event; then selects that tab.
    void handleViewChange(int32_t index);
    // A row of a list was clicked: its event's details.
    void rowClicked(const std::shared_ptr<Object>& event);
    // The cancelling request failed: the cancel view may send again.
    void cancelFailed();
    void setPortrait(bool v) override;
    void refresh();
    void dispose();

    // --- parts, null until the children exist (mainContainer and the tab bar always exist)
    const std::shared_ptr<IconToggleButtonBar>& toggleButtonBar() const { return toggleButtonBar_; }
    const std::shared_ptr<platform::Canvas>& mainContainer() const { return mainContainer_; }
    const std::shared_ptr<platform::VBox>& listView() const { return listView_; }
    const std::shared_ptr<EventDescriptionCanvas>& eventDescriptionCanvas() const { return eventDescriptionCanvas_; }
    const std::shared_ptr<NewEventCanvas>& newEventCanvas() const { return newEventCanvas_; }
    const std::shared_ptr<EventInvitationCanvas>& eventInvitationCanvas() const { return eventInvitationCanvas_; }
    const std::shared_ptr<EventCancelCanvas>& eventCancelCanvas() const { return eventCancelCanvas_; }
    const std::shared_ptr<EventGrid>& eventGrid() const { return eventGrid_; }
    const std::shared_ptr<TopEventCanvas>& topEventCanvas() const { return topEventCanvas_; }
    const std::shared_ptr<platform::Button>& refreshButton() const { return refreshButton_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void listenToViews();
    void viewEvent(platform::Event& event);
    void showViews();
    void removedFromStage();
    void bindList();
    void rebuildRows();
    void toggleTopEvent();
    // Whether the event shown in the details is the user's own, asked at the moment of use.
    bool ownSelectedEvent() const;
    void showTopEvent(const std::vector<std::shared_ptr<EventInfo>>& events);
    void returnToList() { handleViewChange(static_cast<int32_t>(selectedEventType_)); }

    std::shared_ptr<ArrayCollection> tabConfigs_;
    std::shared_ptr<PageableAllEventsData> allEvents_;
    std::shared_ptr<PageableMyEventsData> myEvents_;
    std::shared_ptr<FormatedDetailedEventInfo> selectedEvent_;
    bool detailsLoading_ = false;
    std::shared_ptr<ArrayCollection> rooms_;
    uint32_t selectedEventType_ = 0;

    std::shared_ptr<IconToggleButtonBar> toggleButtonBar_;
    std::shared_ptr<platform::Canvas> mainContainer_;
    std::shared_ptr<platform::VBox> listView_;
    std::shared_ptr<EventDescriptionCanvas> eventDescriptionCanvas_;
    std::shared_ptr<TopEventCanvas> topEventCanvas_;
    std::shared_ptr<NewEventCanvas> newEventCanvas_;
    std::shared_ptr<EventInvitationCanvas> eventInvitationCanvas_;
    bool invitationShown_ = false;
    std::shared_ptr<EventCancelCanvas> eventCancelCanvas_;
    std::shared_ptr<EventGrid> eventGrid_;
    std::shared_ptr<platform::Label> emptyNote_;
    std::shared_ptr<PageableDataPager> pageBar_;
    std::shared_ptr<platform::Button> refreshButton_;
    std::vector<Subscription> listening_;
    Subscription listChanges_;
    // Hands the host to the parts, once they are made.
    void handHost();
    std::shared_ptr<IEventsViewHost> host_;
};

}  // namespace kalvo
