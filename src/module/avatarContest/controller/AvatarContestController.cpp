/*
 * Runs the style contest: it fetches the contests, works out the phase from their time lines and
 * sets the view state in AvatarContestProxy. An overview starts the cycle; the phase gives a
 * calculated state and a countdown, and the countdown's end works them out again or asks for a new
 * overview. changeViewState first fetches what a state needs, each call under a tag, and the last
 * awaited answer makes the switch. Faults mostly lead to an error state. The proxy must be there
 * first, from initialize or setProxy, and a state asked for before the first overview waits for
 * it.
 */
#include "module/avatarContest/controller/AvatarContestController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/features/FeatureHost.h"
#include "core/or/ObjectRefImpl.h"
#include "core/utils/TimeUtils.h"
#include "core/utils/UserTaskTrigger.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/content/ReferenceInterfaces.h"
#include "domain/profile/BaseProfile.api.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/Privilege.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/avatarContest/controller/AvatarContestMediator.h"
#include "module/avatarContest/events/AvatarContestSubmitStyleEvent.h"
#include "module/avatarContest/model/AvatarContestPhase.h"
#include "module/avatarContest/model/AvatarContestProxy.h"
#include "module/avatarContest/model/ExtendedAvatarContestInfo.h"
#include "platform/log/Swallow.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/Timer.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/style/StyleManager.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/controls/PatchedText.h"

namespace kalvo {

namespace {

// Fault codes are compared whole. This one means an empty queue and has its own state; other
// faults of the entries call show the general error.
constexpr const char* kNoEntriesToVote = "IllegalArgument.NoEntriesToVote";
// Tells voteFault that the phase held here is out of date, not that the vote itself failed.
constexpr const char* kVotingNotActive = "IllegalArgument.VotingNotActive";
// A refused vote this close to the end of voting means the wait for the winner has begun.
constexpr int64_t kTicksNearVotingEnd = 5;

template <class T>
std::shared_ptr<T> replyOf(const Value& answer) {
    return platform::resultOf(answer).as<T>();
}

// The null check comes first, so a null text equals nothing, not even an empty string, and view()
// is not called on it.
bool is(const Text& a, const char* b) {
    return !a.isNull() && a.view() == b;
}

// The pointer reaches into the list's own storage, so the object behind the value has to stay
// alive while it is used. A value that is neither kind of list gives null, which the callers treat
// as no items.
const ValueList* itemsOf(const Value& list) {
    if (auto collection = list.as<ArrayCollection>()) return &collection->items();
    if (auto array = list.as<Array>()) return &array->items();
    return nullptr;
}

// Every product code of a configuration's worn lists, each list in its own order.
std::shared_ptr<Array> skusOf(const AvatarConfig& config) {
    // The result is never null, only empty. Entries that are not text, and empty texts, are left
    // out, while duplicates stay: the lists [a, b] and ["", b] give a, b, b.
    auto skus = std::make_shared<Array>();
    const auto& lists = config.compressedSkus();
    if (!lists) return skus;
    auto add = [&](const Value& list) {
        if (const ValueList* items = itemsOf(list))
            for (const Value& sku : *items)
                if (sku.isText() && !sku.asText().empty()) skus->push(sku);
    };
    // The worn lists come either as an array of lists or as an object with one list for each slot;
    // the slot names are not needed.
    if (auto array = std::dynamic_pointer_cast<Array>(lists)) {
        for (const Value& list : array->items()) add(list);
    } else {
        for (const auto& [slot, list] : lists->members().entries()) add(list);
    }
    return skus;
}

}  // namespace

AvatarContestController::AvatarContestController() = default;

AvatarContestController::~AvatarContestController() = default;

void AvatarContestController::initialize() {
    // A proxy given earlier through setProxy is kept; the facade is asked only when there is none.
    if (!proxy_ && facade())
        proxy_ = std::dynamic_pointer_cast<AvatarContestProxy>(facade()->retrieveProxy(Text(AvatarContestProxy::NAME)));
    if (proxy_) getContestsOverview();
}

void AvatarContestController::dispose() {
    upcomingContestTimeout_.reset();
    stopCounter();
    // From here on a requested state is only remembered in initState_, until another overview has
    // come in.
    isInitialized_ = false;
}

void AvatarContestController::setProxy(std::shared_ptr<AvatarContestProxy> proxy) {
    // Compared before the move, which empties the parameter. The same proxy again, or null, asks
    // for no overview; outside a context the new proxy is only stored and initialize makes the
    // request.
    const bool other = proxy && proxy != proxy_;
    proxy_ = std::move(proxy);
    if (other && inContext()) getContestsOverview();
}

// Looked up anew on each use and null without a facade or mediator, so callers check it. The
// controller can work without a window.
std::shared_ptr<AvatarContestMediator> AvatarContestController::view() const {
    if (!facade()) return nullptr;
    return std::dynamic_pointer_cast<AvatarContestMediator>(
        facade()->retrieveMediator(Text(AvatarContestMediator::NAME)));
}

void AvatarContestController::showLoading(bool on) {
    if (auto mediator = view()) mediator->isLoadingData(on);
}

// Milliseconds, the unit that convertTimeLine gives the time lines, so the two can be compared
// directly.
double AvatarContestController::now() const {
    return loop().wallTimeMs();
}

Text AvatarContestController::votingStateByFeature() const {
    return Text(features::on(features::reducedAnimations) ? AvatarContestStates::VOTING
                                                          : AvatarContestStates::VOTING_ANIMATED);
}

std::string AvatarContestController::cacheKey(int32_t contestId) {
    return std::string(CACHE_PREFIX) + std::to_string(contestId);
}

// Needs a result and a proxy; the callers check both. try_emplace keeps a record that is already
// cached, so top styles loaded into it are not lost, while the proxy gets the new record.
void AvatarContestController::cacheResult(const std::shared_ptr<ContestResult>& result) {
    auto record = std::make_shared<ExtendedPastContestResult>(result);
    proxy_->setExtendedPastContestResultData(record);
    receivedWinnerDataDictionary_.try_emplace(cacheKey(result->contestId()), record);
}

// The pointer belongs to the proxy's info and is good only until that info is replaced, so it is
// used at once and not stored. The order matters when both infos have the same id: a submission
// looks at the upcoming contest first, details and statistics at the actual one.
ExtendedAvatarContestInfo* AvatarContestController::recordOf(int32_t contestId, bool upcomingFirst) const {
    if (!proxy_) return nullptr;
    ExtendedAvatarContestInfo* first =
        (upcomingFirst ? proxy_->upcomingContestInfo() : proxy_->actualContestInfo()).get();
    ExtendedAvatarContestInfo* second =
        (upcomingFirst ? proxy_->actualContestInfo() : proxy_->upcomingContestInfo()).get();
    if (first && first->contestId() == contestId) return first;
    if (second && second->contestId() == contestId) return second;
    return nullptr;
}

// --- overview and phases

void AvatarContestController::getContestsOverview() {
    if (!proxy_) return;
    // Both infos are emptied before the call goes out, so until the answer comes the other methods
    // have to cope with null infos.
    proxy_->setActualContestInfo(nullptr);
    proxy_->setUpcomingContestInfo(nullptr);
    proxy_->setUpcomingContestVisible(false);
    if (auto service = remote<AvatarContestService>())
        service->getContestsOverview(responder(&AvatarContestController::overviewResult, nullptr));
}

// Turns offsets in seconds into wall-clock milliseconds. At 10400 the base is 11000, and an offset
// of 60 becomes 71000; a negative offset lies in the past. It may run only once for each info, as
// a second run would take the milliseconds for offsets.
void AvatarContestController::convertTimeLine(ExtendedAvatarContestInfo& info) const {
    const auto& given = info.contestTimeLine();
    if (!given) return;
    // One base for all four: the reply's moment rounded up to a whole second.
    const double base = std::ceil(now() / 1000) * 1000;
    auto converted = std::make_shared<AvatarContestTimeLine>();
    converted->setSubmissionStart(base + given->submissionStart() * 1000);
    converted->setVotingStart(base + given->votingStart() * 1000);
    converted->setVotingEnd(base + given->votingEnd() * 1000);
    converted->setPresentationStart(base + given->presentationStart() * 1000);
    info.setContestTimeLine(converted);
}

void AvatarContestController::overviewResult(const Value& answer) {
    auto overview = replyOf<AvatarStyleContestsOverview>(answer);
    if (!overview || !proxy_) return;
    // A timer set for the previous overview could otherwise show an upcoming contest that this
    // answer has replaced.
    upcomingContestTimeout_.reset();
    proxy_->setPastContestWinners(overview->pastContestWinners());
    if (auto current = overview->currentContestInfo()) {
        auto info = std::make_shared<ExtendedAvatarContestInfo>(current);
        // Done before the proxy gets the info, so whoever listens to the update sees converted
        // times.
        convertTimeLine(*info);
        proxy_->setActualContestInfo(info);
        proxy_->setIsParticipatingInContest(info->participating());
        proxy_->dispatch(AvatarContestProxy::ACTUAL_CONTEST_UPDATED);
    }
    if (auto upcoming = overview->upcomingContestInfo()) {
        auto info = std::make_shared<ExtendedAvatarContestInfo>(upcoming);
        convertTimeLine(*info);
        proxy_->setUpcomingContestInfo(info);
        // Without a time line the wait counts as 0 and the contest is visible at once. With one,
        // it stays hidden until entries are taken; the wait is rounded up so that the timer does
        // not fire early.
        const double wait = info->contestTimeLine() ? info->contestTimeLine()->submissionStart() - now() : 0;
        if (wait > 0) {
            proxy_->setUpcomingContestVisible(false);
            upcomingContestTimeout_ = loop().setTimeout(static_cast<int64_t>(std::ceil(wait)),
                                                        weakly(&AvatarContestController::showUpcomingContest));
        } else {
            proxy_->setUpcomingContestVisible(true);
        }
        proxy_->dispatch(AvatarContestProxy::UPCOMING_CONTEST_UPDATED);
    }
    // Has to be set before the switches below, as changeViewState would otherwise only store the
    // state.
    isInitialized_ = true;
    calculateCurrentState(false);
    // A user who is at the entry or the terms when a new overview arrives is told that the contest
    // has begun. This goes before a remembered state, which then stays stored.
    const Text& current = proxy_->currentState();
    if (is(current, AvatarContestStates::MY_ENTRY) || is(current, AvatarContestStates::TERMS_AND_CONDITIONS)) {
        changeViewState(Text(AvatarContestStates::CONTEST_ALREADY_STARTED));
    } else if (!initState_.isNull()) {
        // Asked for before the first overview: shown once, later overviews go by the phase.
        changeViewState(std::exchange(initState_, Text()));
    } else if (!proxy_->calculatedState().isNull()) {
        changeViewState(proxy_->calculatedState());
    }
}

// Besides the phase this also restarts the countdown, so a call to it is never a mere query.
void AvatarContestController::calculateCurrentPhase() {
    if (!proxy_) return;
    // Rounded like the base of the time lines, so a border counts as reached in the second before
    // it: with voting starting at 71000, the time 70200 rounds to 71000 and is already voting.
    // Each span includes its start and excludes its end, so two phases cannot both match.
    const double rounded = std::ceil(now() / 1000) * 1000;
    const char* phase = AvatarContestPhase::NO_CONTESTS;
    const auto& actual = proxy_->actualContestInfo();
    if (actual) {
        const auto& t = actual->contestTimeLine();
        if (!t)
            phase = AvatarContestPhase::PRESENTATION;
        else if (t->submissionStart() <= rounded && rounded < t->votingStart())
            phase = AvatarContestPhase::SUBMISSION;
        else if (t->votingStart() <= rounded && rounded < t->votingEnd())
            phase = AvatarContestPhase::VOTING;
        else if (rounded < t->presentationStart())
            phase = AvatarContestPhase::WAIT_FOR_WINNER;
        else
            phase = AvatarContestPhase::PRESENTATION;
    } else if (proxy_->upcomingContestInfo() && proxy_->upcomingContestInfo()->contestTimeLine()) {
        // An upcoming contest without a time line does not count, and the phase stays NO_CONTESTS.
        phase = AvatarContestPhase::NO_ACTUAL_CONTEST;
    }
    proxy_->setCurrentPhase(Text(phase));
    // The presentation does not count to an end of its own but to the voting of the upcoming
    // contest, hence the false for that phase.
    startCounter(proxy_->currentPhase(), !is(proxy_->currentPhase(), AvatarContestPhase::PRESENTATION));
}

// Pass true when the phase has just been worked out; false works it out here and so restarts the
// countdown. A phase that matches no branch leaves the calculated state as it was.
void AvatarContestController::calculateCurrentState(bool phaseIsFresh) {
    if (!proxy_) return;
    if (!phaseIsFresh) calculateCurrentPhase();
    const Text& phase = proxy_->currentPhase();
    if (is(phase, AvatarContestPhase::NO_ACTUAL_CONTEST))
        proxy_->setCalculatedState(Text(AvatarContestStates::NO_ACTUAL_CONTEST));
    else if (is(phase, AvatarContestPhase::VOTING))
        proxy_->setCalculatedState(votingStateByFeature());
    else if (is(phase, AvatarContestPhase::WAIT_FOR_WINNER))
        proxy_->setCalculatedState(Text(AvatarContestStates::WAIT_FOR_WINNER));
    else if (is(phase, AvatarContestPhase::PRESENTATION))
        proxy_->setCalculatedState(Text(AvatarContestStates::WINNER_ANNOUNCED));
}

void AvatarContestController::changeViewState(Text state) {
    // Before the first overview there is nothing to fetch data for. Only the latest request is
    // kept.
    if (!isInitialized_) {
        initState_ = std::move(state);
        return;
    }
    if (!proxy_) return;
    nextViewState_ = state;
    // A new switch replaces one still waiting. The old tags are gone from the list, so late
    // answers still store their data but no longer change the view.
    awaited_.clear();
    // The time in the tag tells a repeated switch to the same state from the earlier one, whose
    // answers may still be on their way.
    const std::string stamp = std::to_string(static_cast<int64_t>(now()));
    auto tagOf = [&](std::string_view part) { return Text(state.str() + std::string(part) + stamp); };
    // The tag goes into the list before the call, so no answer can miss it.
    auto await = [&](const Text& tag) {
        awaited_.push_back(tag.str());
        showLoading(true);
    };
    const auto& actual = proxy_->actualContestInfo();
    const auto& upcoming = proxy_->upcomingContestInfo();
    if (is(state, AvatarContestStates::VOTING) || is(state, AvatarContestStates::VOTING_ANIMATED)) {
        // A pair already in the proxy is shown as it is. To get a new one, the list has to be set
        // to null first, as resetStylesToVote does.
        if (!proxy_->avatarsToVote() && actual) {
            const Text tag = tagOf(TAG_RESULT);
            await(tag);
            getInitialVoteEntries(actual->contestId(), tag);
        }
    } else if (is(state, AvatarContestStates::WINNER_ANNOUNCED)) {
        if (!proxy_->actualContestWinnerEntry() && actual) {
            const Text tag = tagOf(TAG_RESULT);
            await(tag);
            getContestResult(actual->contestId(), tag);
        } else if (proxy_->actualContestWinnerEntry()) {
            // Takes away the overlay that startCounter puts up while the window waits for the
            // pushed result.
            showLoading(false);
            // From now on the phase counts as the presentation.
            if (actual && actual->contestTimeLine()) actual->contestTimeLine()->setPresentationStart(now());
        }
    } else if (is(state, AvatarContestStates::MY_ENTRY)) {
        // The own entry and the statistics are the same window state, MY_ENTRY; this flag tells
        // the window which of them to show. The entry belongs to the upcoming contest, the
        // statistics to the actual one.
        proxy_->setIsShowingStatistics(false);
        if (upcoming && !upcoming->hasReceivedDetails) {
            const Text tag = tagOf(TAG_DETAILS);
            await(tag);
            getContestDetails(upcoming->contestId(), tag);
        }
    } else if (is(state, AvatarContestStates::MY_STATISTICS)) {
        proxy_->setIsShowingStatistics(true);
        if (actual && !actual->hasReceivedDetails) {
            const Text tag = tagOf(TAG_DETAILS);
            await(tag);
            getContestDetails(actual->contestId(), tag);
        }
        // Details and statistics may both be missing. Then two tags wait in the list, and the
        // switch comes with the second answer, in whichever order they arrive.
        if (actual && !actual->statistics()) {
            const Text tag = tagOf(TAG_STATISTICS);
            await(tag);
            getContestStatistics(actual->contestId(), tag);
        }
    }
    // With nothing awaited the switch happens at once. The second test covers a call answered
    // before it returned: checkForStateChange has then already switched and cleared
    // nextViewState_, and without the test the switch would run twice.
    if (awaited_.empty() && nextViewState_ == state) {
        nextViewState_ = Text();
        changeToNextState(state);
    }
}

void AvatarContestController::checkForStateChange(const Text& tag) {
    if (nextViewState_.isNull() || tag.isNull()) return;
    auto found = std::find(awaited_.begin(), awaited_.end(), tag.str());
    // The answer belongs to a switch that was replaced or dropped.
    if (found == awaited_.end()) return;
    awaited_.erase(found);
    // With tags A and B awaited, the answer for A ends here; the one for B empties the list and
    // goes on to the switch.
    if (!awaited_.empty()) return;
    showLoading(false);
    // nextViewState_ is cleared before the switch runs, so nothing is left pending while the proxy
    // tells others about the new state.
    changeToNextState(std::exchange(nextViewState_, Text()));
}

// Returns true only when the tag belongs to the switch now waiting. The whole switch goes, not
// just this tag, so the answers to its other calls can no longer complete it.
bool AvatarContestController::dropSwitchOf(const Text& tag) {
    if (nextViewState_.isNull() || tag.isNull()) return false;
    if (std::find(awaited_.begin(), awaited_.end(), tag.str()) == awaited_.end()) return false;
    awaited_.clear();
    nextViewState_ = Text();
    return true;
}

void AvatarContestController::changeToNextState(const Text& state) {
    if (!proxy_) return;
    if (is(state, AvatarContestStates::MY_STATISTICS)) {
        // MY_STATISTICS is only a request; the window knows it as MY_ENTRY. The countdown beside
        // it runs to the end of voting, whatever the current phase is.
        proxy_->setCurrentState(Text(AvatarContestStates::MY_ENTRY));
        startCounter(Text(AvatarContestPhase::VOTING), true);
    } else if (is(state, AvatarContestStates::MY_ENTRY)) {
        // Set before the countdown starts, because startCounter reads the current state: with
        // WAIT_FOR_WINNER still in place it would put up the overlay and count nothing.
        proxy_->setCurrentState(state);
        startCounter(proxy_->currentPhase(), false);
    } else if (is(state, AvatarContestStates::WINNER_ANNOUNCED)) {
        proxy_->setCurrentState(state);
        if (proxy_->upcomingContestInfo()) startCounter(proxy_->currentPhase(), false);
    } else {
        proxy_->setCurrentState(state);
    }
}

void AvatarContestController::calculateAndSetCurrentState() {
    calculateCurrentPhase();
    // The phase was worked out one line above; true avoids doing it again and starting the
    // countdown twice.
    calculateCurrentState(true);
    // A phase without a state of its own (taking entries, no contests) leaves the worked-out
    // state null: switching to it returns the window to its base view.
    if (proxy_) changeViewState(proxy_->calculatedState());
}

void AvatarContestController::resetStylesToVote() {
    if (!proxy_) return;
    // The empty list is what makes the switch below ask the service for a new pair.
    proxy_->setAvatarsToVote(nullptr);
    changeViewState(votingStateByFeature());
}

void AvatarContestController::showUpcomingContest() {
    if (proxy_) proxy_->setUpcomingContestVisible(true);
}

void AvatarContestController::handleClose() {
    // Ends the countdown and clears the time shown. The contest data in the proxy stays.
    stopCounter();
}

// --- countdown

double AvatarContestController::lengthFromPhase(const Text& phase) const {
    // Needs a proxy, which startCounter has checked. The result is in seconds, with a fraction,
    // and is negative once the moment has passed.
    const auto& actual = proxy_->actualContestInfo();
    const auto& upcoming = proxy_->upcomingContestInfo();
    const double t = now();
    if (is(phase, AvatarContestPhase::VOTING) && actual && actual->contestTimeLine())
        return (actual->contestTimeLine()->votingEnd() - t) / 1000;
    if (is(phase, AvatarContestPhase::WAIT_FOR_WINNER) && actual && actual->contestTimeLine())
        return (actual->contestTimeLine()->presentationStart() - t) / 1000;
    if (is(phase, AvatarContestPhase::PRESENTATION) && upcoming && upcoming->contestTimeLine())
        return (upcoming->contestTimeLine()->votingStart() - t) / 1000;
    // Not 0 but NAN, for a phase with no end to count to or no time line. It also fails the test
    // for a length above 0, so no timer starts.
    return NAN;
}

bool AvatarContestController::countdownRunning() const {
    return countdownTimer_ && countdownTimer_->running();
}

// Counts the ticks still to come: 90 ordered and 30 done leave 60. Without a timer it is 0, which
// voteFault takes as the end of voting being near.
int64_t AvatarContestController::remainingTicks() const {
    if (!countdownTimer_) return 0;
    return static_cast<int64_t>(countdownTimer_->repeatCount()) - countdownTimer_->currentCount();
}

void AvatarContestController::stopCounter() {
    // The listeners go first, so that stopping the timer cannot bring a tick or an end back into
    // this controller.
    countdownListeners_.clear();
    if (countdownTimer_) {
        countdownTimer_->stop();
        countdownTimer_.reset();
        if (proxy_) proxy_->setTimeLeft({});
    }
}

void AvatarContestController::startCounter(const Text& phase, bool fromPhase) {
    if (!proxy_) return;
    stopCounter();
    proxy_->setTimeLeft({});
    if (!greyFontColorRead_) {
        // Set before the lookup, so the style is asked for once even when it has no colour.
        greyFontColorRead_ = true;
        if (auto style = platform::StyleManager::getInstance().getStyleDeclaration(".greyFont11"))
            if (Value color = style->getStyle("color"); color.isNumber())
                proxy_->setGreyFontColor(TextWithPseudoSelectorsInHTML::colorText(platform::toUint32(color)));
    }
    double length = NAN;
    const auto& upcoming = proxy_->upcomingContestInfo();
    // True counts to the end of the given phase, false to the voting of the upcoming contest where
    // its time line is known.
    if (fromPhase) {
        length = lengthFromPhase(phase);
    } else if (upcoming && upcoming->contestTimeLine()) {
        if (is(proxy_->currentState(), AvatarContestStates::WAIT_FOR_WINNER)) {
            // The presentation has begun; the window waits for the pushed result.
            showLoading(true);
        } else {
            // Rounded up, so the count does not end before voting has started: 12.3 seconds give
            // 13 ticks.
            length = std::ceil((upcoming->contestTimeLine()->votingStart() - now()) / 1000);
        }
    } else {
        // Without an upcoming contest the phase's own end is what is left to count.
        length = lengthFromPhase(phase);
    }
    timeLeftToNextPhase_ = length;
    // Written as a negation because NAN fails every comparison; a test for length <= 0 would let
    // it through.
    if (!(length > 0)) return;
    // A wait under one second still runs its one tick: a count of 0 would never end.
    const double whole = std::max(1.0, std::floor(std::min(length, 4294967295.0)));
    // One tick a second: 90.7 seconds run 90 ticks and 0.4 runs 1. The length was capped at the
    // largest 32-bit count, so the cast cannot overflow.
    countdownTimer_ = std::make_shared<platform::Timer>(loop(), 1000, static_cast<uint32_t>(whole));
    countdownListeners_.push_back(
        countdownTimer_->addEventListener(Text("timer"), weakly(&AvatarContestController::onTick)));
    countdownListeners_.push_back(
        countdownTimer_->addEventListener(Text("timerComplete"), weakly(&AvatarContestController::onCountdownEnd)));
    countdownTimer_->start();
    const auto& actual = proxy_->actualContestInfo();
    if (fromPhase && is(phase, AvatarContestPhase::WAIT_FOR_WINNER) && (!actual || !actual->participating())) {
        // Someone who did not take part gets no wait for the push but fetches the winner at a
        // random tick, which spreads the requests. With 1200 seconds and a random 0.5 this gives
        // 600, plus 300 for a wait above 600, so 900; the result is never more than the length.
        const double r = std::floor(length * loop().random().next() + 0.5);
        loadWinnerCount_ = std::min(r + (length > 600 ? 300 : 0), length);
    }
}

void AvatarContestController::onTick() {
    if (!countdownTimer_ || !proxy_) return;
    const int64_t remaining = remainingTicks();
    auto two = [](int64_t v) { return Text((v < 10 ? "0" : "") + std::to_string(v)); };
    // Hours, minutes and seconds; only the last two are padded. 3725 ticks left give 1, 02 and 05.
    proxy_->setTimeLeft({Text(std::to_string(remaining / 3600)), two((remaining % 3600) / 60), two(remaining % 60)});
    if (!std::isnan(loadWinnerCount_) && static_cast<double>(countdownTimer_->currentCount()) == loadWinnerCount_) {
        // Cleared first, so the winner is fetched once for a countdown. The call has no tag, so
        // its answer only fills the proxy, and a later switch to WINNER_ANNOUNCED finds the entry
        // there.
        loadWinnerCount_ = NAN;
        if (const auto& actual = proxy_->actualContestInfo()) getContestResult(actual->contestId());
    }
}

void AvatarContestController::onCountdownEnd() {
    if (!proxy_) return;
    const auto& upcoming = proxy_->upcomingContestInfo();
    // The upcoming contest has become the running one, which only a new overview can show. The old
    // pair belongs to the contest before it and is dropped.
    if (upcoming && upcoming->contestTimeLine() && upcoming->contestTimeLine()->votingStart() <= now()) {
        proxy_->setAvatarsToVote(nullptr);
        getContestsOverview();
        return;
    }
    // Also starts the countdown of the phase that has now begun, if it has one.
    calculateCurrentState(false);
    // A copy, because the switches below can replace the current state in the proxy.
    const Text state = proxy_->currentState();
    const Text& phase = proxy_->currentPhase();
    if (is(state, AvatarContestStates::NO_ACTUAL_CONTEST) || is(state, AvatarContestStates::WINNER_ANNOUNCED)) {
        getContestsOverview();
    } else if (is(state, AvatarContestStates::MY_ENTRY) || is(state, AvatarContestStates::TERMS_AND_CONDITIONS)) {
        if (is(phase, AvatarContestPhase::SUBMISSION))
            changeViewState(Text(AvatarContestStates::CONTEST_ALREADY_STARTED));
        else if (is(phase, AvatarContestPhase::VOTING) || is(phase, AvatarContestPhase::WAIT_FOR_WINNER))
            changeViewState(proxy_->calculatedState());
    } else if (is(state, AvatarContestStates::VOTING) || is(state, AvatarContestStates::VOTING_ANIMATED) ||
               is(state, AvatarContestStates::NO_USERS_TO_VOTE)) {
        changeViewState(proxy_->calculatedState());
        proxy_->setAvatarsToVote(nullptr);
    } else if (is(state, AvatarContestStates::WAIT_FOR_WINNER)) {
        const auto& actual = proxy_->actualContestInfo();
        // A participant stays and waits for the pushed result.
        if (!actual || !actual->participating()) {
            // Takes away the overlay that the end of the wait may have left on, as no push is
            // awaited here.
            showLoading(false);
            changeViewState(proxy_->calculatedState());
        }
    }
}

// --- pushed result

void AvatarContestController::setContestResult(std::shared_ptr<ContestResult> result) {
    if (!result || !proxy_) return;
    // Stored before the switch below, which then finds the winner and needs no call of its own.
    proxy_->setActualContestWinnerEntry(result->contestWinnerStyle());
    cacheResult(result);
    // The wait for the winner is over, whatever time it had left. The switch to WINNER_ANNOUNCED
    // starts a new countdown if there is an upcoming contest.
    stopCounter();
    changeViewState(Text(AvatarContestStates::WINNER_ANNOUNCED));
}

// --- vote entries and votes

void AvatarContestController::getInitialVoteEntries(int32_t contestId, Text tag) {
    auto service = remote<AvatarContestService>();
    if (!service || !proxy_) return;
    // The tag and the contest id travel with the call, so the handlers know which switch and which
    // contest an answer belongs to.
    const ServiceToken token{std::move(tag), contestId};
    service->getInitialVoteEntries(
        responder(&AvatarContestController::voteEntriesResult, &AvatarContestController::voteEntriesFault, token),
        contestId, proxy_->userToVote());
}

void AvatarContestController::voteEntriesResult(const ServiceToken& token, const Value& answer) {
    if (!proxy_) return;
    auto entries = replyOf<AvatarContestInitialVoteEntries>(answer);
    // A missing entry becomes a null value, so the list keeps its two places. voteResult relies on
    // that: a null at index 1 means that nobody is left to vote on.
    auto entryValue = [](const std::shared_ptr<AvatarContestEntry>& e) {
        return e ? Value(std::static_pointer_cast<Object>(e)) : Value::null();
    };
    // The first entry is shown first: index 1 is on show, index 0 comes next.
    auto list =
        std::make_shared<ArrayCollection>(ValueList{entries ? entryValue(entries->secondEntry()) : Value::null(),
                                                    entries ? entryValue(entries->firstEntry()) : Value::null()});
    proxy_->setAvatarsToVote(list);
    // The user asked for applied to this one request; -1 clears it for the next pair.
    proxy_->setUserToVote(-1);
    if (!token.token.isNull()) checkForStateChange(token.token);
}

void AvatarContestController::voteEntriesFault(const ServiceToken& token, const Value& answer) {
    const Text target(is(platform::faultCodeOf(answer), kNoEntriesToVote) ? AvatarContestStates::NO_USERS_TO_VOTE
                                                                          : AvatarContestStates::GENERIC_ERROR);
    // Without a tag this was the refill asked for by voteResult, and no switch is waiting, so the
    // view changes directly.
    if (token.token.isNull()) {
        changeToNextState(target);
        return;
    }
    // Only the switch that waits for this call takes the new target.
    if (std::find(awaited_.begin(), awaited_.end(), token.token.str()) == awaited_.end()) return;
    // The waiting switch keeps its tag but gets another target. checkForStateChange then ends it
    // the usual way, with the overlay taken off.
    nextViewState_ = target;
    checkForStateChange(token.token);
}

void AvatarContestController::vote(int32_t profileId, bool yes) {
    if (!proxy_ || !proxy_->actualContestInfo()) return;
    auto service = remote<AvatarContestService>();
    if (!service) return;
    service->vote(responder(&AvatarContestController::voteResult, &AvatarContestController::voteFault),
                  proxy_->actualContestInfo()->contestId(), profileId, yes);
    // Stays off until voteResult or voteFault turns it on again, so a second vote cannot be sent
    // while the first is under way.
    proxy_->setVoteButtonEnabled(false);
}

void AvatarContestController::voteResult(const Value& answer) {
    if (!proxy_) return;
    auto result = replyOf<AvatarContestVoteResult>(answer);
    const auto& list = proxy_->avatarsToVote();
    if (result && list) {
        // The id the server expects to be voted on next; -1 means it names none. It is compared
        // with index 0, the entry that moves up after this vote.
        const int32_t next = result->nextIdToVote();
        if (list->length() > 1 && next != -1) {
            auto due = list->getItemAt(0).as<AvatarContestEntry>();
            // The queue is out of step with the server: a new pair replaces it when it comes.
            if ((!due || due->profileId() != next) && proxy_->actualContestInfo())
                getInitialVoteEntries(proxy_->actualContestInfo()->contestId());
        }
    }
    const auto& queue = proxy_->avatarsToVote();
    if (result && queue) {
        const auto& upcoming = result->nextUpcomingEntry();
        // The new entry goes in front. From [b, a], with a just voted on, comes [c, b, a];
        // removing index 2 leaves [c, b], and b is now on show.
        queue->addItemAt(upcoming ? Value(std::static_pointer_cast<Object>(upcoming)) : Value::null(), 0);
    }
    proxy_->setVoteButtonEnabled(true);
    // Only a full pair grows to three. A shorter list keeps what it has, so the entry on show is
    // not removed from it.
    if (queue && queue->length() == 3) {
        queue->removeItemAt(2);
        if (queue->getItemAt(1).isNullish()) changeToNextState(Text(AvatarContestStates::NO_USERS_TO_VOTE));
    }
    if (auto mediator = view(); mediator && result) mediator->displayVoteResults(result->voteResult());
    if (auto tasks = available<IUserTaskManager>(contexts::UserTaskManager))
        tasks->taskCompleted(Text(UserTaskTrigger::TRIGGER_STYLE_VOTE));
}

void AvatarContestController::voteFault(const Value& answer) {
    if (!proxy_) return;
    // Whatever went wrong, the user may vote again.
    proxy_->setVoteButtonEnabled(true);
    if (!is(platform::faultCodeOf(answer), kVotingNotActive)) {
        changeToNextState(Text(AvatarContestStates::GENERIC_ERROR));
        return;
    }
    // Also true when no countdown runs, as the ticks left are then 0. With 4 ticks left the window
    // goes on to the wait; with 5 or more the clocks disagree too far, and a new overview settles
    // it.
    if (remainingTicks() < kTicksNearVotingEnd) {
        stopCounter();
        changeViewState(Text(AvatarContestStates::WAIT_FOR_WINNER));
    } else {
        getContestsOverview();
    }
}

// --- details, statistics and the contest result

void AvatarContestController::getContestDetails(int32_t contestId, Text tag) {
    auto service = remote<AvatarContestService>();
    if (!service) return;
    // The same tag, on success or fault, ends the wait that changeViewState has entered in its
    // list.
    const ServiceToken token{std::move(tag), contestId};
    service->getContestDetails(
        responder(&AvatarContestController::detailsResult, &AvatarContestController::awaitedFault, token), contestId);
}

void AvatarContestController::getContestStatistics(int32_t contestId, Text tag) {
    auto service = remote<AvatarContestService>();
    if (!service) return;
    const ServiceToken token{std::move(tag), contestId};
    service->getEntryStatistics(
        responder(&AvatarContestController::statisticsResult, &AvatarContestController::awaitedFault, token),
        contestId);
}

void AvatarContestController::detailsResult(const ServiceToken& token, const Value& answer) {
    auto details = replyOf<AvatarContestDetails>(answer);
    // Looked up by id when the answer comes, as an overview may have replaced the infos since the
    // call. Without a match the details are dropped, but the tag below still counts as answered.
    if (auto* record = recordOf(token.data, false); record && details) {
        record->setContestDescription(details->contestDescription());
        record->setOwnEntry(details->ownEntry());
        // Keeps changeViewState from asking again. It stays false after an unusable answer, so the
        // next switch tries once more.
        record->hasReceivedDetails = true;
    }
    if (!token.token.isNull()) checkForStateChange(token.token);
}

void AvatarContestController::statisticsResult(const ServiceToken& token, const Value& answer) {
    // Statistics have no flag of their own; as long as they are null, the next switch to them asks
    // again.
    if (auto* record = recordOf(token.data, false))
        record->setStatistics(replyOf<AvatarContestEntryStatistics>(answer));
    if (!token.token.isNull()) checkForStateChange(token.token);
}

void AvatarContestController::failAwaited(const Text& tag) {
    // The switch can no longer complete: its overlay goes and the error shows.
    dropSwitchOf(tag);
    showLoading(false);
    // Goes straight to changeToNextState, as the error needs no data and must not wait for any.
    changeToNextState(Text(AvatarContestStates::GENERIC_ERROR));
}

void AvatarContestController::awaitedFault(const ServiceToken& token, const Value&) {
    failAwaited(token.token);
}

// Serves two callers: a switch to WINNER_ANNOUNCED passes a tag, the early fetch from onTick
// passes none. Both answers store the winner in the same way.
void AvatarContestController::getContestResult(int32_t contestId, Text tag) {
    auto service = remote<AvatarContestService>();
    if (!service) return;
    const ServiceToken token{std::move(tag), contestId};
    service->getContestResult(
        responder(&AvatarContestController::contestResultResult, &AvatarContestController::contestResultFault, token),
        contestId);
}

void AvatarContestController::contestResultResult(const ServiceToken& token, const Value& answer) {
    auto result = replyOf<ContestResult>(answer);
    if (result && proxy_) {
        // The winner is in the proxy before the tag is checked, since that check may make the
        // switch to the state that shows it.
        proxy_->setActualContestWinnerEntry(result->contestWinnerStyle());
        cacheResult(result);
    }
    if (!token.token.isNull()) checkForStateChange(token.token);
}

void AvatarContestController::contestResultFault(const ServiceToken& token, const Value&) {
    // The prefetch fails quietly; a switch waiting for the winner shows the error.
    if (dropSwitchOf(token.token)) failAwaited(token.token);
}

void AvatarContestController::genericFault(const Value&) {
    changeToNextState(Text(AvatarContestStates::GENERIC_ERROR));
}

// --- submission and withdrawal

void AvatarContestController::submitStyleEntry(std::shared_ptr<AvatarContestSubmitStyleEvent> request) {
    if (!request || !proxy_) return;
    // Only the latest request counts. The steps that follow compare against it by identity, so one
    // overtaken by a newer submission ends without touching the view.
    styleSubmitEvent_ = request;
    showLoading(true);
    readSubmission(std::move(request));
}

void AvatarContestController::submissionFailed(std::shared_ptr<AvatarContestSubmitStyleEvent> request) {
    if (request != styleSubmitEvent_) return;
    showLoading(false);
    changeToNextState(Text(AvatarContestStates::GENERIC_ERROR));
}

// May run more than once for a request: when the configuration is not loaded yet, it comes back
// here with the data and checks everything again.
void AvatarContestController::readSubmission(std::shared_ptr<AvatarContestSubmitStyleEvent> request) {
    if (request != styleSubmitEvent_ || !proxy_) return;
    // A null reference, or one that cannot load data, gives null here and ends as a failed
    // submission.
    auto* reference = dynamic_cast<IDataLoadingReference*>(request->objRef.get());
    const auto& upcoming = proxy_->upcomingContestInfo();
    if (!reference || !request->style || !upcoming) {
        submissionFailed(request);
        return;
    }
    std::shared_ptr<AvatarConfig> config;
    try {
        config = reference->getData().as<AvatarConfig>();
    } catch (ItemPendingError& pending) {
        // Not a failure: the overlay stays on, and the same request is taken up again when the
        // data is there.
        pending.addResponder(
            responder(&AvatarContestController::readSubmission, &AvatarContestController::submissionFailed, request));
        return;
    }
    if (!config) {
        submissionFailed(request);
        return;
    }
    auto submission = std::make_shared<AvatarContestEntrySubmission>();
    submission->setAvatarConfig(config);
    submission->setPreview(request->loadedFile);
    submission->setStyleName(request->style->name());
    // Decided by the word Mobile anywhere in the base address of the style, with a capital M.
    submission->setIsMobileStyle(request->style->avatarBaseUri().view().find("Mobile") != std::string_view::npos);
    const int32_t contestId = upcoming->contestId();
    auto onResult = &AvatarContestController::submissionResult;
    auto onFault = &AvatarContestController::submissionFault;
    // Test entries are an administrator's tool; anyone else enters the one style.
    bool admin = false;
    if (auto users = available<IUserHost>(contexts::User))
        if (auto user = users->authUser()) admin = user->hasPrivilege(Text(Privilege::ADMIN_VALUE));
    // Both conditions have to hold; a number of additional styles from anyone without the
    // privilege is ignored and the normal entry below is made.
    if (request->numAdditionalStyles > 0 && admin) {
        if (auto service = remote<AvatarContestAdminService>())
            service->testSubmitContestEntry(responder(onResult, onFault, contestId), contestId,
                                            request->numAdditionalStyles, submission);
        return;
    }
    // The contest id goes along with the handlers, so the answer is booked to the contest it was
    // sent for, even if the upcoming contest has changed by then.
    if (auto service = remote<AvatarContestService>())
        service->submitContestEntry(responder(onResult, onFault, contestId), contestId, submission);
}

void AvatarContestController::submissionResult(int32_t contestId, const Value& answer) {
    if (!proxy_) return;
    showLoading(false);
    changeViewState(Text(AvatarContestStates::STYLE_ADDED_CONFIRMATION));
    if (auto facebook = available<IFacebookController>(contexts::FacebookController);
        facebook && facebook->isConnectAvailable())
        if (auto analytics = available<IAnalytics>(contexts::Analytics))
            analytics->trackGenlog(TrackUserActionType::VIRAL_HOOK_VIEW, Text("avatarContestSubmission"),
                                   Text(RewardCategory::AVATAR_CONTEST_VALUE));
    // The upcoming contest is tried first, but by now it may have become the actual one. If
    // neither matches, the confirmation still shows and only the data is skipped.
    if (auto* record = recordOf(contestId, true)) {
        record->setOwnEntry(replyOf<AvatarContestEntry>(answer));
        if (record->contestBaseInfo()) record->contestBaseInfo()->setParticipating(true);
        // Date and time stay null for a contest without a time line. Otherwise they give the start
        // of voting, which is when the entry first plays a part.
        Text date;
        Text time;
        if (const auto& t = record->contestTimeLine()) {
            auto start = std::make_shared<Date>(t->votingStart());
            date = TimeUtils::getDateString(start);
            time = TimeUtils::getTimeString(start, false);
        }
        proxy_->setContestOfSubmissionData({record->contestName(), date, time});
    }
    if (auto tasks = available<IUserTaskManager>(contexts::UserTaskManager))
        tasks->taskCompleted(Text(UserTaskTrigger::TRIGGER_STYLE_SUBMISSION));
}

void AvatarContestController::submissionFault(int32_t, const Value&) {
    showLoading(false);
    changeToNextState(Text(AvatarContestStates::GENERIC_ERROR));
}

void AvatarContestController::removeStyleEntry() {
    if (!proxy_ || !proxy_->upcomingContestInfo()) return;
    auto service = remote<AvatarContestService>();
    if (!service) return;
    // Copied before the call, so removeResult can tell whether the upcoming contest is still the
    // same one.
    const int32_t contestId = proxy_->upcomingContestInfo()->contestId();
    service->removeContestEntry(
        responder(&AvatarContestController::removeResult, &AvatarContestController::genericFault, contestId),
        contestId);
}

void AvatarContestController::removeResult(int32_t contestId, const Value&) {
    if (!proxy_) return;
    // If another contest has taken its place meanwhile, its own entry must not be cleared by this
    // answer.
    if (const auto& upcoming = proxy_->upcomingContestInfo(); upcoming && upcoming->contestId() == contestId) {
        if (upcoming->contestBaseInfo()) upcoming->contestBaseInfo()->setParticipating(false);
        upcoming->setOwnEntry(nullptr);
    }
    changeViewState(Text(AvatarContestStates::MY_ENTRY));
}

// --- top styles

void AvatarContestController::getTopStylesOfContest(int32_t contestId) {
    // Works in up to three rounds. An unknown contest first fetches its result, and
    // topStylesResult calls here again; a cached record without top styles then fetches the
    // winners; a complete record goes to the proxy without a call.
    if (!proxy_) return;
    auto cached = receivedWinnerDataDictionary_.find(cacheKey(contestId));
    if (cached == receivedWinnerDataDictionary_.end()) {
        if (auto service = remote<AvatarContestService>())
            service->getContestResult(responder(&AvatarContestController::topStylesResult,
                                                &AvatarContestController::topStylesFault, contestId),
                                      contestId);
        return;
    }
    auto record = cached->second;
    if (record->topStyles) {
        proxy_->setExtendedPastContestResultData(record);
    } else {
        // Marks the newest request, so that winnersResult can drop the answer for a contest the
        // user has already left.
        contestIdCurrentlyRequestingWinnersFor_ = contestId;
        if (auto service = remote<AvatarContestService>())
            service->getContestWinners(
                responder(&AvatarContestController::winnersResult, &AvatarContestController::winnersFault, record),
                contestId);
    }
    // Given out at once, also while the top styles are still on their way.
    proxy_->setPastContestResult(record);
}

void AvatarContestController::getTopStylesOfCurrentContest() {
    if (proxy_ && proxy_->extendedPastContestResultData())
        getTopStylesOfContest(proxy_->extendedPastContestResultData()->contestId());
}

void AvatarContestController::topStylesResult(int32_t contestId, const Value& answer) {
    auto result = replyOf<ContestResult>(answer);
    if (!result) {
        changeViewState(Text(AvatarContestStates::GENERIC_ERROR));
        return;
    }
    // Cached under the id that was asked for, so the call below surely finds it and does not fetch
    // the result again. A record that got there in the meantime is kept.
    receivedWinnerDataDictionary_.try_emplace(cacheKey(contestId), std::make_shared<ExtendedPastContestResult>(result));
    getTopStylesOfContest(contestId);
}

void AvatarContestController::topStylesFault(int32_t, const Value&) {
    changeViewState(Text(AvatarContestStates::GENERIC_ERROR));
}

void AvatarContestController::winnersResult(std::shared_ptr<ExtendedPastContestResult> record, const Value& answer) {
    if (!record || !proxy_ || record->contestId() != contestIdCurrentlyRequestingWinnersFor_) return;
    auto styles = std::make_shared<std::vector<std::shared_ptr<AvatarContestEntry>>>();
    if (const ValueList* items = itemsOf(platform::resultOf(answer)))
        for (const Value& item : *items) styles->push_back(item.as<AvatarContestEntry>());
    // Set even when the list is empty: a non-null list means loaded, so a contest without winners
    // is not asked about each time.
    record->topStyles = styles;
    receivedWinnerDataDictionary_[cacheKey(record->contestId())] = record;
    proxy_->setExtendedPastContestResultData(record);
}

void AvatarContestController::winnersFault(std::shared_ptr<ExtendedPastContestResult>, const Value&) {
    changeViewState(Text(AvatarContestStates::GENERIC_ERROR));
}

// --- try-on

void AvatarContestController::doDirectPurchase(std::shared_ptr<ObjectRef> configRef, int32_t profileId) {
    if (!configRef) return;
    // A fresh reference, so the configuration is read anew and not from the cache.
    auto fresh = std::make_shared<ObjectRefImpl>(configRef->uri());
    fresh->invalidate();
    tryOn(fresh, profileId, nullptr);
}

// Only one context was asked for, so its proxy is at index 0. Passing the shop on keeps tryOn from
// resolving it a second time; without a shop the try-on ends here.
void AvatarContestController::shopResolved(std::shared_ptr<ObjectRef> configRef, int32_t profileId,
                                           const std::vector<Value>& found) {
    auto shop = found.empty() ? nullptr : found[0].as<CallProxy>();
    if (shop) tryOn(std::move(configRef), profileId, std::move(shop));
}

void AvatarContestController::tryOn(std::shared_ptr<ObjectRef> configRef, int32_t profileId,
                                    std::shared_ptr<CallProxy> shop) {
    // A null reference, or one that cannot load data, ends the try-on without a message, as does a
    // missing profile host.
    auto* reference = dynamic_cast<IDataLoadingReference*>(configRef.get());
    auto profiles = available<IProfileHost>(contexts::ProfileManager);
    if (!reference || !profiles) return;
    std::shared_ptr<AvatarConfig> config;
    Text name;
    // Both the configuration and the profile may still be loading. Each time one is pending the
    // whole method runs again with the same arguments, so nothing before this point may have a
    // lasting effect.
    try {
        config = reference->getData().as<AvatarConfig>();
        auto profile = profiles->getBaseProfileInfo(profileId);
        name = profile ? profile->name() : Text();
    } catch (ItemPendingError& pending) {
        pending.addResponder(responder(&AvatarContestController::tryOn, nullptr, configRef, profileId, shop));
        return;
    } catch (const std::exception&) {
        swallow(log(), "a try-on that cannot be had is dropped");
        return;
    }
    if (!config) return;
    // A shop handed in by shopResolved is used as it is. Otherwise one already available is taken,
    // and only if there is none does the code below wait for it.
    if (!shop) shop = available(contexts::AvatarShop);
    if (!shop) {
        Contexts::resolve({Text(contexts::AvatarShop)},
                          weakly(&AvatarContestController::shopResolved, configRef, profileId));
        return;
    }
    // Reached with a configuration and a shop in hand. The name may still be null if the profile
    // is unknown, and the list of product codes may be empty.
    IShop::Stub(shop).openShopWithDirectPurchase(skusOf(*config), name, config->sex());
}

}  // namespace kalvo
