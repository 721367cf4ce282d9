#pragma once

#include <memory>
#include <vector>

#include "platform/loop/EventLoop.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Responder.h"

namespace kalvo {

class CheckBox;
class ExternPersonData;
class FormatedDetailedEventInfo;
class IBaseProfileInfo;
class IconToggleButtonBar;
class KalvoTextInputMX;
class Preloader;
class ProfileSearchRequest;
class SearchComboBox;
namespace platform {
class Button;
class EmailValidator;
class Label;
class List;
class StringValidator;
}  // namespace platform

// The page on which the organiser collects whom to invite to the event shown: members found by
// name (or profile id) while typing, all friends at once, and outside people by name and e-mail
// address. Invite hands the whole choice to the mediator as one "inviteUsersToEvent"; leaving
// the screen empties the page.
// Asks for the first page of profiles the request finds (count of them, sorted by nickname); it
// bubbles to the events window, whose mediator searches and answers the responder.
class ProfileSearchEvent : public platform::Event {
public:
    static constexpr const char* SEARCH = "searchProfiles";

    ProfileSearchEvent(std::shared_ptr<ProfileSearchRequest> request, int32_t count, std::shared_ptr<IResponder> answer)
        : Event(Text(SEARCH), true, false), request_(std::move(request)), count_(count), answer_(std::move(answer)) {}
    const std::shared_ptr<ProfileSearchRequest>& request() const { return request_; }
    int32_t count() const { return count_; }
    const std::shared_ptr<IResponder>& answer() const { return answer_; }
    std::shared_ptr<platform::Event> clone() const override {
        return std::make_shared<ProfileSearchEvent>(request_, count_, answer_);
    }

private:
    std::shared_ptr<ProfileSearchRequest> request_;
    int32_t count_;
    std::shared_ptr<IResponder> answer_;
};

class EventInvitationCanvas : public platform::Canvas {
public:
    static constexpr const char* LEAVE_EVENT_INVITATION = "leaveEventInvitation";
    static constexpr int64_t SEARCH_DELAY_MS = 500;
    static constexpr int32_t SEARCH_COUNT = 10;

    EventInvitationCanvas();
    ~EventInvitationCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<FormatedDetailedEventInfo>& selectedEvent() const { return selectedEvent_; }
    void setSelectedEvent(std::shared_ptr<FormatedDetailedEventInfo> e) { selectedEvent_ = std::move(e); }
    const std::shared_ptr<ArrayCollection>& kalvoUsersInviteArray() const { return kalvoUsers_; }
    const std::shared_ptr<ArrayCollection>& externUsersInviteArray() const { return externUsers_; }
    const std::shared_ptr<ArrayCollection>& userSearchResult() const { return userSearchResult_; }
    void setUserSearchResult(std::shared_ptr<ArrayCollection> result);
    bool isInInvitingProgress() const { return inProgress_; }
    void setIsInInvitingProgress(bool v);
    bool isExternUserNameValid() const { return nameValid_; }
    bool isExternUserEmailValid() const { return emailValid_; }
    const std::shared_ptr<ProfileSearchRequest>& lastSearchRequest() const { return lastRequest_; }

    // --- what the controls do
    // A key in the search box: the search waits 500 ms more.
    void keyTyped();
    void search();
    void addMember();
    void addExternPerson();
    void showList(int index);
    void removeUser(platform::Event& e);
    void invite();
    void cancel();
    void externNameFocusIn();
    void externNameFocusOut();
    void externEmailFocusIn();
    void externEmailFocusOut();
    // Empties the page: run whenever it leaves the screen.
    void resetInput();
    void dispose();

    const std::shared_ptr<SearchComboBox>& kalvoUserName() const { return kalvoUserName_; }
    const std::shared_ptr<platform::Button>& addMemberButton() const { return addMemberButton_; }
    const std::shared_ptr<KalvoTextInputMX>& externName() const { return externName_; }
    const std::shared_ptr<platform::Button>& addExternButton() const { return addExternButton_; }
    const std::shared_ptr<platform::Button>& inviteButton() const { return inviteButton_; }
    const std::shared_ptr<CheckBox>& inviteAllFriends() const { return inviteAllFriends_; }
    const std::shared_ptr<platform::Button>& cancelInviteButton() const { return cancelButton_; }

protected:
    void createChildren() override;
    // The view fills what its window gives it; its parts never ask for more.
    platform::ContentSize measureContent() override { return {}; }
    void updateDisplayList(double w, double h) override;

private:
    void searchResult(const Text& nickname, const Value& answer);
    void putProfileFirst(const Text& nickname);
    void openDropDown();
    void validateName();
    void validateEmail();
    void showInvitees(const std::shared_ptr<ArrayCollection>& list, int index);
    void applyTexts();

    std::shared_ptr<FormatedDetailedEventInfo> selectedEvent_;
    std::shared_ptr<ArrayCollection> kalvoUsers_ = std::make_shared<ArrayCollection>();
    std::shared_ptr<ArrayCollection> externUsers_ = std::make_shared<ArrayCollection>();
    std::shared_ptr<ArrayCollection> userSearchResult_;
    std::shared_ptr<ProfileSearchRequest> lastRequest_;
    // The profile that a typed id found, and the text it was found for.
    std::shared_ptr<Object> profileFirst_;
    Text profileFirstFor_;
    bool inProgress_ = false;
    bool nameValid_ = false;
    bool emailValid_ = false;
    PendingTimer searchTimer_;

    std::shared_ptr<platform::Label> header_;
    std::shared_ptr<CheckBox> inviteAllFriends_;
    std::shared_ptr<platform::Label> memberCaption_;
    std::shared_ptr<SearchComboBox> kalvoUserName_;
    std::shared_ptr<platform::Button> addMemberButton_;
    std::shared_ptr<platform::Label> externCaption_;
    std::shared_ptr<KalvoTextInputMX> externName_;
    std::shared_ptr<KalvoTextInputMX> externEmail_;
    std::shared_ptr<platform::Button> addExternButton_;
    std::shared_ptr<IconToggleButtonBar> toggle_;
    std::shared_ptr<platform::List> invitedList_;
    std::shared_ptr<platform::Button> cancelButton_;
    std::shared_ptr<platform::Button> inviteButton_;
    std::shared_ptr<Preloader> preloader_;
    std::shared_ptr<platform::StringValidator> nameValidator_;
    std::shared_ptr<platform::EmailValidator> emailValidator_;
    bool built_ = false;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo
