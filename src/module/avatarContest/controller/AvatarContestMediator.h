#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "module/avatarContest/view/IMyStyleEntryHost.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class AvatarContestController;
class AvatarContestPanel;
class AvatarContestProxy;
class IUserData;
class KalvoWindow;
class Votes;
namespace platform {
class Event;
class EventDispatcher;
}  // namespace platform

// The member "AvatarContestMediator" of "com.kalvo::AvatarContest": opens the contest window and
// turns the requests the window raises into calls of the controller. The window listened to is the
// view it is given (the contest window unless another is set before start).
class AvatarContestMediator : public Mediator, public IAvatarContestView, public IMyStyleEntryHost {
public:
    static constexpr std::string_view NAME = "AvatarContestMediator";

    AvatarContestMediator();
    ~AvatarContestMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IAvatarContestView::desc}; }
    void initialize() override;
    void dispose() override;

    void openAvatarContestDialog(int32_t profileId) override;
    void openAvatarContestStatisticsDialog() override;
    void openTopTwelveOfContest(int32_t contestId) override;

    // --- what the entry view asks
    std::shared_ptr<IUserData> ownUser() const override;
    void viralHookViewed() override;

    // The view listened to; set before start to replace the bare window.
    void setView(std::shared_ptr<platform::EventDispatcher> view);
    const std::shared_ptr<platform::EventDispatcher>& view() const { return view_; }
    void setAvatarContestProxy(std::shared_ptr<AvatarContestProxy> proxy) { avatarContestProxy_ = std::move(proxy); }
    void setAvatarContestController(std::shared_ptr<AvatarContestController> controller) {
        avatarContestController_ = std::move(controller);
    }

    // --- what the controller calls
    void isLoadingData(bool on);
    void displayVoteResults(std::shared_ptr<Votes> votes);

    // --- what tests look at
    bool loadingShown() const { return isLoadingData_; }
    const std::shared_ptr<Votes>& lastVoteResults() const { return lastVoteResults_; }

private:
    void openWindow(Text state);
    void listen();
    void onClose(platform::Event& e);
    void onVote(platform::Event& e);
    void onSubmitStyle(platform::Event& e);
    void onShowWinnersOfContest(platform::Event& e);
    void onDirectPurchase(platform::Event& e);
    void onOpenProfile(platform::Event& e);
    void onStateRequest(platform::Event& e);
    void onTopTwelveOfCurrentContest(platform::Event& e);
    void onBackFromModal(platform::Event& e);
    void onDeleteConfirmed(platform::Event& e);
    KalvoWindow* window() const;
    // The view when it is the contest window.
    AvatarContestPanel* panel() const;

    std::shared_ptr<platform::EventDispatcher> view_;
    std::shared_ptr<AvatarContestProxy> avatarContestProxy_;
    std::shared_ptr<AvatarContestController> avatarContestController_;
    std::shared_ptr<IUserData> authUser_;
    bool shown_ = false;
    bool isLoadingData_ = false;
    std::shared_ptr<Votes> lastVoteResults_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo
