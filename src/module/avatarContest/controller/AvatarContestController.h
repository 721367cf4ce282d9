#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class AvatarContestEntry;
class AvatarContestMediator;
class AvatarContestProxy;
class AvatarContestSubmitStyleEvent;
class ContestResult;
class ExtendedAvatarContestInfo;
class ExtendedPastContestResult;
class ObjectRef;
namespace platform {
class Timer;
}

// The member "AvatarContestController" of "com.kalvo::AvatarContest": fetches the contests, works
// out the running contest's phase from its timeline, chooses the window's view state (waiting for
// the data a state needs first), counts down to the end of the phase and carries out the window's
// requests: votes, submissions, withdrawals, top styles and try-ons.
class AvatarContestController : public ControllerMediator, public IAvatarContestController {
public:
    static constexpr std::string_view NAME = "AvatarContestController";
    static constexpr std::string_view CACHE_PREFIX = "contestID:";
    static constexpr std::string_view TAG_RESULT = "_getNextContestResult_";
    static constexpr std::string_view TAG_DETAILS = "_getContestDetails_";
    static constexpr std::string_view TAG_STATISTICS = "_getContestStatistics_";

    // What a call hands back to its handlers: the tag a state switch waits under (or null) and
    // the contest id.
    struct ServiceToken {
        Text token;
        int32_t data = 0;
    };

    AvatarContestController();
    ~AvatarContestController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IAvatarContestController::desc};
    }
    void initialize() override;
    void dispose() override;

    // The pushed result of the running contest: the winner shows at once.
    void setContestResult(std::shared_ptr<ContestResult> result) override;

    // The model; another model while in the context fetches the overview.
    const std::shared_ptr<AvatarContestProxy>& proxy() const { return proxy_; }
    void setProxy(std::shared_ptr<AvatarContestProxy> proxy);

    // --- what the mediator calls
    void changeViewState(Text state);
    void calculateAndSetCurrentState();
    void resetStylesToVote();
    void handleClose();
    void vote(int32_t profileId, bool yes);
    void submitStyleEntry(std::shared_ptr<AvatarContestSubmitStyleEvent> request);
    void removeStyleEntry();
    void getTopStylesOfContest(int32_t contestId);
    void getTopStylesOfCurrentContest();
    void doDirectPurchase(std::shared_ptr<ObjectRef> configRef, int32_t profileId);

    // --- the calls the controller makes itself
    void getContestsOverview();
    void getInitialVoteEntries(int32_t contestId, Text tag = {});
    void getContestDetails(int32_t contestId, Text tag = {});
    void getContestStatistics(int32_t contestId, Text tag = {});
    void getContestResult(int32_t contestId, Text tag = {});

    // --- what tests look at
    bool isInitialized() const { return isInitialized_; }
    const Text& initState() const { return initState_; }
    const Text& nextViewState() const { return nextViewState_; }
    const std::vector<std::string>& serviceCallsToNextStateChange() const { return awaited_; }
    double timeLeftToNextPhase() const { return timeLeftToNextPhase_; }
    double loadWinnerCount() const { return loadWinnerCount_; }
    bool countdownRunning() const;
    // The countdown's ticks still to come; 0 without one.
    int64_t remainingTicks() const;
    const std::map<std::string, std::shared_ptr<ExtendedPastContestResult>>& receivedWinnerDataDictionary() const {
        return receivedWinnerDataDictionary_;
    }
    int32_t contestIdCurrentlyRequestingWinnersFor() const { return contestIdCurrentlyRequestingWinnersFor_; }

private:
    std::shared_ptr<AvatarContestMediator> view() const;
    void showLoading(bool on);
    double now() const;
    Text votingStateByFeature() const;
    static std::string cacheKey(int32_t contestId);
    void cacheResult(const std::shared_ptr<ContestResult>& result);

    // overview and phases
    void overviewResult(const Value& answer);
    void convertTimeLine(ExtendedAvatarContestInfo& info) const;
    void calculateCurrentPhase();
    void calculateCurrentState(bool phaseIsFresh);
    void checkForStateChange(const Text& tag);
    void changeToNextState(const Text& state);
    // Drops the switch under way when `tag` belongs to it; true when it did.
    bool dropSwitchOf(const Text& tag);
    void failAwaited(const Text& tag);

    // countdown
    void startCounter(const Text& phase, bool lengthFromPhase = true);
    void stopCounter();
    void onTick();
    void onCountdownEnd();
    double lengthFromPhase(const Text& phase) const;

    // handlers
    void voteEntriesResult(const ServiceToken& token, const Value& answer);
    void voteEntriesFault(const ServiceToken& token, const Value& answer);
    void voteResult(const Value& answer);
    void voteFault(const Value& answer);
    void detailsResult(const ServiceToken& token, const Value& answer);
    void statisticsResult(const ServiceToken& token, const Value& answer);
    void awaitedFault(const ServiceToken& token, const Value& answer);
    void contestResultResult(const ServiceToken& token, const Value& answer);
    void contestResultFault(const ServiceToken& token, const Value& answer);
    void readSubmission(std::shared_ptr<AvatarContestSubmitStyleEvent> request);
    void submissionFailed(std::shared_ptr<AvatarContestSubmitStyleEvent> request);
    void submissionResult(int32_t contestId, const Value& answer);
    void submissionFault(int32_t contestId, const Value& answer);
    void removeResult(int32_t contestId, const Value& answer);
    void genericFault(const Value& answer);
    void topStylesResult(int32_t contestId, const Value& answer);
    void topStylesFault(int32_t contestId, const Value& answer);
    void winnersResult(std::shared_ptr<ExtendedPastContestResult> record, const Value& answer);
    void winnersFault(std::shared_ptr<ExtendedPastContestResult> record, const Value& answer);
    void showUpcomingContest();
    void shopResolved(std::shared_ptr<ObjectRef> configRef, int32_t profileId, const std::vector<Value>& found);
    void tryOn(std::shared_ptr<ObjectRef> configRef, int32_t profileId, std::shared_ptr<CallProxy> shop);
    ExtendedAvatarContestInfo* recordOf(int32_t contestId, bool upcomingFirst) const;

    std::shared_ptr<AvatarContestProxy> proxy_;
    bool isInitialized_ = false;
    Text initState_;
    Text nextViewState_;
    std::vector<std::string> awaited_;
    double timeLeftToNextPhase_ = NAN;
    double loadWinnerCount_ = NAN;
    bool greyFontColorRead_ = false;
    std::shared_ptr<platform::Timer> countdownTimer_;
    std::vector<Subscription> countdownListeners_;
    Subscription upcomingContestTimeout_;
    std::shared_ptr<AvatarContestSubmitStyleEvent> styleSubmitEvent_;
    int32_t contestIdCurrentlyRequestingWinnersFor_ = -1;
    std::map<std::string, std::shared_ptr<ExtendedPastContestResult>> receivedWinnerDataDictionary_;
};

}  // namespace kalvo
