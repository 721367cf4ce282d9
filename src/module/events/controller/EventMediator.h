#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class EventCommitManager;
class EventInvitationManager;
class EventPanel;
class IUserData;
class StandardDialog;

// The member "EventMediator" of "com.kalvo::Events": it owns the events window, makes the
// remote calls the window needs (details, answers, cancelling, the form's rooms), hands form
// commits and invitations to a fresh worker each, shows the overlay dialogs and error texts of
// the feature, and keeps the event notifications of the notification centre in step with what
// the user has seen.
class EventMediator : public Mediator, public IEvents {
public:
    static constexpr std::string_view NAME = "EventMediator";
    static constexpr const char* EVENT_NOT_FOUND = "IllegalState.EventNotFound";
    static constexpr int32_t INVITEES_PER_PAGE = 8;

    EventMediator();
    ~EventMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IEvents::desc}; }
    void initialize() override;
    void dispose() override;

    void openEvents() override;
    void openEventDetails(int32_t eventId) override;

    // What tests look at.
    const std::shared_ptr<EventPanel>& window() const { return window_; }
    const std::shared_ptr<StandardDialog>& overlay() const { return overlay_; }
    const std::shared_ptr<EventCommitManager>& commitManager() const { return commitManager_; }

private:
    void clientClosed();
    bool windowShown() const;
    void showWindow();
    std::shared_ptr<IUserData> user() const;
    int32_t ownProfileId() const;
    void showError(int32_t level, const Text& text);
    void listenToWindow();

    // --- details
    void requestDetailsFor(platform::Event& event);
    void requestDetails(int32_t eventId);
    void detailsResult(int32_t eventId, const Value& answer);
    void detailsFault(int32_t eventId, const Value& fault);
    void markUpdateRead(int32_t eventId);

    // --- the overlay
    void showOverlay(const Text& headline, const Text& text);
    void removeOverlay();

    // --- rooms
    void loadRooms(platform::Event& event);
    void publicRooms(const Value& answer);
    void publicRoomsFailed(const Value& fault);
    void afterPublicRooms(std::shared_ptr<ArrayCollection> filtered);
    void ownRooms(const std::shared_ptr<ArrayCollection>& filtered, const Value& answer);
    void ownRoomsFailed(const std::shared_ptr<ArrayCollection>& filtered, const Value& fault);

    // --- commits
    void commit(platform::Event& event);
    void dropCommitManager();
    void creationComplete(platform::Event& event);
    void updateComplete();

    // --- cancelling
    void deleteEvent(platform::Event& event);
    void cancelResult(int32_t eventId, const Value& answer);
    void cancelFault(int32_t eventId, const Value& fault);

    // --- answering
    void answer(platform::Event& event);
    void answerResult(int32_t eventId, const Text& newStatus, const Text& oldStatus, const Value& answer);
    void answerFault(int32_t eventId, const Text& newStatus, const Text& oldStatus, const Value& fault);

    // --- inviting
    void invite(platform::Event& event);
    void searchProfiles(platform::Event& e);
    void invitationResults(platform::Event& event);

    void closeRequested();

    std::shared_ptr<EventPanel> window_;
    std::shared_ptr<StandardDialog> overlay_;
    std::shared_ptr<EventCommitManager> commitManager_;
    std::shared_ptr<EventInvitationManager> invitationManager_;
    std::vector<Subscription> windowListening_;
    std::vector<Subscription> commitListening_;
    Subscription invitationListening_;
    Subscription overlayListening_;
    Subscription clientClose_;
};

}  // namespace kalvo
