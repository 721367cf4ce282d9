/*
 * Connects the contest window with the controller in both directions. The open calls put the
 * window on screen and may ask the controller for a view state, while events raised by the view
 * arrive through the subscriptions made in listen() and leave as controller calls. The view can be
 * any event dispatcher: window() and panel() return null when it is of another type, and the steps
 * that need them are then skipped. initialize() has to run before an open call, since it finds the
 * collaborators and supplies a default view.
 */
#include "module/avatarContest/controller/AvatarContestMediator.h"

#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "module/avatarContest/controller/AvatarContestController.h"
#include "module/avatarContest/events/AvatarContestEvents.h"
#include "module/avatarContest/events/AvatarContestSubmitStyleEvent.h"
#include "module/avatarContest/model/AvatarContestPhase.h"
#include "module/avatarContest/model/AvatarContestProxy.h"
#include "module/avatarContest/model/ExtendedAvatarContestInfo.h"
#include "module/avatarContest/view/AvatarContestPanel.h"
#include "module/avatarContest/view/StylesPanel.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

namespace {

// The requests that only switch the view state, and the state each asks for.
struct StateRequest {
    const char* event;
    const char* state;
};
// Both listen() and onStateRequest() walk this table, so a new row is enough to subscribe to an
// event and map it to its state. Event names must be unique, because the first matching row wins.
constexpr StateRequest kStateRequests[] = {
    {"removeStyle", AvatarContestStates::DELETE_STYLE_CONFIRMATION},
    {"deleteStyleCanceled", AvatarContestStates::MY_ENTRY},
    {AvatarContestUIEvent::SHOW_UPCOMING_CONTEST, AvatarContestStates::MY_ENTRY},
    {AvatarContestUIEvent::SHOW_STATISTICS, AvatarContestStates::MY_STATISTICS},
    {AvatarContestUIEvent::SHOW_TERMS_AND_CONDITIONS, AvatarContestStates::TERMS_AND_CONDITIONS},
    {AvatarContestUIEvent::SHOW_PAST_CONTESTS, AvatarContestStates::PAST_CONTEST},
};

}  // namespace

AvatarContestMediator::AvatarContestMediator() = default;

AvatarContestMediator::~AvatarContestMediator() = default;

void AvatarContestMediator::initialize() {
    // Without a user host authUser_ stays null, and openAvatarContestDialog() then never passes on
    // a profile to vote for.
    if (auto users = available<IUserHost>(contexts::User)) authUser_ = users->authUser();
    // The declaration puts the model and the controller in before this member.
    if (auto context = facade()) {
        // A model or controller handed in through the setters beforehand is kept; the lookup by
        // name only fills a gap. A member of another type under that name leaves the pointer null.
        if (!avatarContestProxy_)
            avatarContestProxy_ =
                std::dynamic_pointer_cast<AvatarContestProxy>(context->retrieveProxy(Text(AvatarContestProxy::NAME)));
        if (!avatarContestController_)
            avatarContestController_ = std::dynamic_pointer_cast<AvatarContestController>(
                context->retrieveMediator(Text(AvatarContestController::NAME)));
    }
    if (!view_) setView(std::make_shared<AvatarContestPanel>());
    // setView() does not hand over the model, so this also serves a panel that was set before
    // initialize().
    if (auto* panel = this->panel()) panel->setProxy(avatarContestProxy_);
}

AvatarContestPanel* AvatarContestMediator::panel() const {
    return dynamic_cast<AvatarContestPanel*>(view_.get());
}

void AvatarContestMediator::isLoadingData(bool on) {
    // The flag is kept here as well, so loadingShown() answers even when the view is not the
    // contest panel.
    isLoadingData_ = on;
    if (auto* panel = this->panel()) panel->setIsLoadingData(on);
}

void AvatarContestMediator::displayVoteResults(std::shared_ptr<Votes> votes) {
    // Copied before the next line moves votes away; swapping the two would store null.
    lastVoteResults_ = votes;
    if (auto* panel = this->panel()) panel->stylePanel()->displayVoteResults(std::move(votes));
}

void AvatarContestMediator::dispose() {
    listening_.clear();
}

void AvatarContestMediator::setView(std::shared_ptr<platform::EventDispatcher> view) {
    view_ = std::move(view);
    // viewComponent_ follows view_ and becomes a null value, not an empty object pointer, when the
    // view is taken away.
    viewComponent_ = view_ ? Value(std::static_pointer_cast<Object>(view_)) : Value::null();
    // The panel gets only a weak reference to its host, since this mediator already owns the view
    // and a strong one would form a cycle.
    if (auto* panel = this->panel()) panel->setHost(platform::weakOf(this));
    listen();
}

KalvoWindow* AvatarContestMediator::window() const {
    return dynamic_cast<KalvoWindow*>(view_.get());
}

void AvatarContestMediator::listen() {
    // Cleared before the null check, so replacing or removing the view also drops the
    // subscriptions to the old one and no request is handled twice.
    listening_.clear();
    if (!view_) return;
    auto on = [&](const char* type, void (AvatarContestMediator::*handler)(platform::Event&)) {
        listening_.push_back(view_->addEventListener(Text(type), weakly(handler)));
    };
    on("close", &AvatarContestMediator::onClose);
    on(AvatarContestVoteEvent::VOTE, &AvatarContestMediator::onVote);
    on(AvatarContestSubmitStyleEvent::SUBMIT_STYLE, &AvatarContestMediator::onSubmitStyle);
    on("deleteStyleConfirmed", &AvatarContestMediator::onDeleteConfirmed);
    for (const auto& request : kStateRequests) on(request.event, &AvatarContestMediator::onStateRequest);
    on(AvatarContestShowWinnersOfContestEvent::SHOW_WINNERS_OF_CONTEST, &AvatarContestMediator::onShowWinnersOfContest);
    on("openTopTwelveOfCurrentContest", &AvatarContestMediator::onTopTwelveOfCurrentContest);
    on("standardBackFromModalEvent", &AvatarContestMediator::onBackFromModal);
    on(AvatarContestDirectPurchaseEvent::DO_DIRECT_PURCHASE, &AvatarContestMediator::onDirectPurchase);
    on("openProfile", &AvatarContestMediator::onOpenProfile);
}

// --- opening

void AvatarContestMediator::openAvatarContestDialog(int32_t profileId) {
    // The user's own profile is not put up for voting. With own id 7, a call with 7 just opens the
    // window, while 12 is stored first because openWindow() reads userToVote() to decide whether
    // to reset the styles.
    if (avatarContestProxy_ && authUser_ && profileId != authUser_->profileId())
        avatarContestProxy_->setUserToVote(profileId);
    openWindow(Text());
}

void AvatarContestMediator::openAvatarContestStatisticsDialog() {
    openWindow(Text(AvatarContestStates::MY_STATISTICS));
}

void AvatarContestMediator::openTopTwelveOfContest(int32_t contestId) {
    // The styles are requested before the window is opened and switched to the state that shows
    // them, the same order as in the two top style handlers below.
    if (avatarContestController_) avatarContestController_->getTopStylesOfContest(contestId);
    openWindow(Text(AvatarContestStates::TOP_STYLES));
}

void AvatarContestMediator::openWindow(Text state) {
    // The first opening adds the window and later ones bring it to the front. With a view that is
    // no window, or without a GUI manager, this step is skipped but the state handling below still
    // runs.
    if (window()) {
        if (auto gui = available<IGuiManager>(contexts::GuiManager)) {
            auto self = std::static_pointer_cast<KalvoWindow>(view_);
            if (!shown_) {
                gui->addWindow(self);
                gui->moveWindowIfCloseButtonHidden(self);
            } else {
                gui->bringWindowToFront(self);
            }
        }
    }
    shown_ = true;
    if (!avatarContestController_) return;
    // A null state means no particular state was asked for. A given state goes to the controller
    // and ends here, without the vote reset below.
    if (!state.isNull()) {
        avatarContestController_->changeViewState(std::move(state));
        return;
    }
    // Only in the voting phase, and only with a profile chosen (anything but -1), are the styles
    // to vote on reset.
    if (avatarContestProxy_ && avatarContestProxy_->currentPhase().view() == AvatarContestPhase::VOTING &&
        avatarContestProxy_->userToVote() != -1)
        avatarContestController_->resetStylesToVote();
}

// --- window events

void AvatarContestMediator::onClose(platform::Event&) {
    if (auto gui = available<IGuiManager>(contexts::GuiManager); gui && window())
        gui->removeWindow(std::static_pointer_cast<KalvoWindow>(view_));
    // Must be reset, or the next opening would try to bring a removed window to the front instead
    // of adding it.
    shown_ = false;
    // The controller is told before the context is deleted below, while its surroundings still
    // exist.
    if (avatarContestController_) avatarContestController_->handleClose();
    // Each opening starts from an empty model: the context goes with the window.
    if (auto context = facade()) context->deleteContext();
}

void AvatarContestMediator::onVote(platform::Event& e) {
    auto* vote = dynamic_cast<AvatarContestVoteEvent*>(&e);
    if (!vote || !vote->entry || !avatarContestController_) return;
    // The panel is told of the vote before the controller sends it. Another kind of view skips
    // this, and the vote still goes out.
    if (auto* panel = this->panel()) panel->stylePanel()->styleVoted();
    avatarContestController_->vote(vote->entry->profileId(), vote->vote);
}

void AvatarContestMediator::onSubmitStyle(platform::Event& e) {
    auto* request = dynamic_cast<AvatarContestSubmitStyleEvent*>(&e);
    if (!request || !avatarContestController_) return;
    // The controller takes shared ownership of the request, which the borrowed event reference
    // cannot give. The clone shares the same style and preview bytes. The static cast holds
    // because clone() creates this very type.
    avatarContestController_->submitStyleEntry(std::static_pointer_cast<AvatarContestSubmitStyleEvent>(e.clone()));
}

void AvatarContestMediator::onDeleteConfirmed(platform::Event&) {
    if (avatarContestController_) avatarContestController_->removeStyleEntry();
}

void AvatarContestMediator::onStateRequest(platform::Event& e) {
    if (!avatarContestController_) return;
    for (const auto& request : kStateRequests) {
        // The event's type alone selects the row: "showPastContests" asks for "pastContestsState".
        if (e.type().view() != request.event) continue;
        // Only the statistics request is stopped here; the other rows' events travel on to further
        // listeners.
        if (e.type().view() == AvatarContestUIEvent::SHOW_STATISTICS) e.stopImmediatePropagation();
        avatarContestController_->changeViewState(Text(request.state));
        return;
    }
}

void AvatarContestMediator::onShowWinnersOfContest(platform::Event& e) {
    // Stopped before the checks, so a request without a contest is ignored and still reaches no
    // other listener.
    e.stopImmediatePropagation();
    auto* request = dynamic_cast<AvatarContestShowWinnersOfContestEvent*>(&e);
    if (!request || !request->selectedContest || !avatarContestController_) return;
    avatarContestController_->getTopStylesOfContest(request->selectedContest->contestId());
    avatarContestController_->changeViewState(Text(AvatarContestStates::TOP_STYLES));
}

void AvatarContestMediator::onTopTwelveOfCurrentContest(platform::Event&) {
    if (!avatarContestController_) return;
    avatarContestController_->getTopStylesOfCurrentContest();
    avatarContestController_->changeViewState(Text(AvatarContestStates::TOP_STYLES));
}

void AvatarContestMediator::onBackFromModal(platform::Event&) {
    // No earlier state is remembered for going back; the controller works out the current one
    // afresh.
    if (avatarContestController_) avatarContestController_->calculateAndSetCurrentState();
}

void AvatarContestMediator::onDirectPurchase(platform::Event& e) {
    auto* request = dynamic_cast<AvatarContestDirectPurchaseEvent*>(&e);
    if (request && avatarContestController_)
        avatarContestController_->doDirectPurchase(request->style, request->profileId);
}

std::shared_ptr<IUserData> AvatarContestMediator::ownUser() const {
    // Asks the host on each call instead of using authUser_, so it does not depend on
    // initialize(). Null without a host.
    auto users = available<IUserHost>(contexts::User);
    return users ? users->authUser() : nullptr;
}

void AvatarContestMediator::viralHookViewed() {
    auto facebook = available<IFacebookController>(contexts::FacebookController);
    // The view is tracked only while connecting to Facebook is available.
    if (!facebook || !facebook->isConnectAvailable()) return;
    if (auto analytics = available<IAnalytics>(contexts::Analytics))
        analytics->trackGenlog(TrackUserActionType::VIRAL_HOOK_VIEW, Text("avatarContestVote"), Text("AVATAR_CONTEST"));
}

void AvatarContestMediator::onOpenProfile(platform::Event& e) {
    e.stopImmediatePropagation();
    auto* request = dynamic_cast<KalvoVMDataEvent*>(&e);
    if (!request) return;
    // The profile id travels as the event's untyped data and is converted to an integer here.
    if (auto bus = available(contexts::WorldBus))
        bus->as<IProfile2Controller>().showProfile(platform::toInt32(request->data));
}

}  // namespace kalvo
