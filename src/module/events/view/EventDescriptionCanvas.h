#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "module/events/view/EventsText.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class IEventsViewHost;
class DateAndTimeCanvas;
class EventImage;
class EventRoomItemRenderer;
class FormatedDetailedEventInfo;
class IconToggleButtonBar;
class OrganisatorCanvas;
class PageableDataList;
class PageableDataPager;
class ParticipationQuestionCanvas;
class Preloader;
namespace platform {
class Button;
class Label;
class TextControl;
}  // namespace platform

// The details of one event: picture, title, times, room, organiser and description, the
// confirmed and the undecided guests in two paged lists, the question whether the user takes
// part (the organiser sees a plain box there instead) and the buttons back, invite, edit,
// cancel (on the user's own event only) and the top-event mark (for holders of the right to
// edit events). The buttons raise plain events that the window acts on. Two loading indicators
// span the view above the button row: one under the guest area, shown while the window says the
// event's details are loading, and one over it, shown while the chosen guest list's page loads.
class EventDescriptionCanvas : public platform::Canvas {
public:
    static constexpr const char* LEAVE_EVENT_DESCRIPTION = "leaveEventDescription";
    static constexpr const char* GOTO_EVENT_INVITATION = "gotoEventInvitation";
    static constexpr const char* UPDATE_EVENT = "updateEvent";
    static constexpr const char* CANCEL_EVENT = "cancelEvent";
    static constexpr const char* TOGGLE_TOP_EVENT = "toggleTopEvent";
    static constexpr double PICTURE_SIZE = 100;
    static constexpr double TITLE_HEIGHT = 24;
    static constexpr double BUTTON_ROW = 49;

    EventDescriptionCanvas();
    ~EventDescriptionCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view and its parts (see IEventsViewHost).
    void setHost(std::shared_ptr<IEventsViewHost> host);

    const std::shared_ptr<FormatedDetailedEventInfo>& detailedEventInfo() const { return event_; }
    void setDetailedEventInfo(std::shared_ptr<FormatedDetailedEventInfo> event);
    bool isOwnEvent() const { return isOwnEvent_; }
    bool isAdminUser() const { return isAdminUser_; }
    void setIsAdminUser(bool v);
    bool portrait() const { return portrait_; }
    void setPortrait(bool v);
    // Set by the window from the request of an event's details until its answer or fault.
    bool detailsLoading() const { return detailsIndicator_.shown(); }
    void setDetailsLoading(bool v);

    // What the room button does.
    void goToRoom();
    // A click on the guest toggle's entry at that index.
    void chooseGuests(int index);

    const std::shared_ptr<EventImage>& eventImage() const { return eventImage_; }
    const std::shared_ptr<platform::Label>& eventTitle() const { return eventTitle_; }
    const std::shared_ptr<DateAndTimeCanvas>& eventDate() const { return eventDate_; }
    const std::shared_ptr<platform::Label>& whereLabel() const { return whereLabel_; }
    const std::shared_ptr<EventRoomItemRenderer>& eventRoom() const { return eventRoom_; }
    const std::shared_ptr<OrganisatorCanvas>& eventOrganisator() const { return eventOrganisator_; }
    const std::shared_ptr<ParticipationQuestionCanvas>& participation() const { return participation_; }
    const std::shared_ptr<platform::TextControl>& eventDescription() const { return eventDescription_; }
    const std::shared_ptr<platform::Button>& roomButton() const { return roomButton_; }
    const std::shared_ptr<platform::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<platform::Button>& inviteButton() const { return inviteButton_; }
    const std::shared_ptr<platform::Button>& modifyButton() const { return modifyButton_; }
    const std::shared_ptr<platform::Button>& cancelEventButton() const { return cancelEventButton_; }
    const std::shared_ptr<platform::UIComponent>& detailsLoadingIndicator() const { return detailsIndicator_.box; }
    const std::shared_ptr<platform::UIComponent>& guestsLoadingIndicator() const { return guestsIndicator_.box; }

protected:
    void createChildren() override;
    void commitProperties() override;
    // The view fills what its window gives it; its parts never ask for more.
    platform::ContentSize measureContent() override { return {}; }
    void updateDisplayList(double w, double h) override;

private:
    // A loading indicator: a box spanning the view with a wheel in it; it takes no mouse input.
    struct LoadingIndicator {
        explicit LoadingIndicator(const char* name);
        std::shared_ptr<platform::UIComponent> box;
        std::shared_ptr<Preloader> wheel;
        bool shown() const;
        void show(bool v);
        // Spans the view above the button row, the wheel centred on the part it waits for.
        void place(double w, double h, double centreX, double centreY);
    };
    void showGuests();
    void showGuestsLoading();
    void showButtons();
    void placeQuestion();
    void applyTexts();
    std::shared_ptr<platform::Button> button(const char* name, eventsui::Caption caption, const char* raises);

    std::shared_ptr<FormatedDetailedEventInfo> event_;
    bool isOwnEvent_ = false;
    bool isAdminUser_ = false;
    bool portrait_ = false;
    bool portraitChanged_ = false;
    // Where the question box stands: the main area, the view itself, or nowhere yet.
    std::optional<bool> questionInMain_;

    // Plain parts: they keep the places and sizes the view gives their children.
    std::shared_ptr<platform::UIComponent> mainArea_;
    std::shared_ptr<platform::UIComponent> infoBox_;
    std::shared_ptr<platform::UIComponent> guestArea_;
    std::shared_ptr<EventImage> eventImage_;
    std::shared_ptr<platform::Label> eventTitle_;
    std::shared_ptr<DateAndTimeCanvas> eventDate_;
    std::shared_ptr<platform::Label> whereLabel_;
    std::shared_ptr<EventRoomItemRenderer> eventRoom_;
    std::shared_ptr<OrganisatorCanvas> eventOrganisator_;
    std::shared_ptr<ParticipationQuestionCanvas> participation_;
    std::shared_ptr<platform::Canvas> ownParticipation_;
    std::shared_ptr<platform::UIComponent> separator_;
    std::shared_ptr<platform::Canvas> descriptionArea_;
    std::shared_ptr<platform::TextControl> eventDescription_;
    std::shared_ptr<platform::Button> roomButton_;
    std::shared_ptr<IconToggleButtonBar> inviteesToggleButtonBar_;
    std::shared_ptr<PageableDataList> inviteesList_;
    std::shared_ptr<PageableDataPager> pageBar_;
    std::shared_ptr<platform::Button> topButton_, backButton_, inviteButton_, modifyButton_, cancelEventButton_;
    // The buttons and the plain event each raises.
    std::vector<std::pair<std::shared_ptr<platform::Button>, const char*>> raises_;
    std::vector<std::pair<std::shared_ptr<platform::Button>, eventsui::Caption>> captions_;
    LoadingIndicator detailsIndicator_{"detailsLoading"};
    LoadingIndicator guestsIndicator_{"guestsLoading"};
    std::vector<Subscription> listening_;
    Subscription guestsChanged_;
    Subscription guestsPending_;
    bool built_ = false;
    std::shared_ptr<IEventsViewHost> host_;
};

}  // namespace kalvo
