/*
 * Holds the state of the contest window as private fields, read by plain getters and written by
 * notifying setters. Most setters hand their value to set, which compares, stores and then calls
 * changed; the one for the extended past result skips the comparison. The larger fields are
 * returned by reference into the proxy, so a reference kept across a setter call shows the new
 * value. Listeners get the name of a changed field and read the value back through its getter.
 */
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// Declared only, as the fields hold shared pointers to them; code that looks inside an entry or a
// contest needs the full header.
class AvatarContestEntry;
class ExtendedAvatarContestInfo;
class ExtendedPastContestResult;

// The member "AvatarContestProxy" of "com.kalvo::AvatarContest": everything the contest window
// shows. Each setter that changes a value raises "propertyChange" with the field's name; the
// controller writes every field, the mediator userToVote too.
class AvatarContestProxy : public Proxy {
public:
    static constexpr std::string_view NAME = "AvatarContestProxy";
    static constexpr const char* ACTUAL_CONTEST_UPDATED = "actualContestUpdated";
    static constexpr const char* UPCOMING_CONTEST_UPDATED = "upcomingContestUpdated";

    using InfoPtr = std::shared_ptr<ExtendedAvatarContestInfo>;
    using ResultPtr = std::shared_ptr<ExtendedPastContestResult>;
    using EntryPtr = std::shared_ptr<AvatarContestEntry>;
    using Texts = std::vector<Text>;

    AvatarContestProxy();
    ~AvatarContestProxy() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getProxyName() const override { return Text(NAME); }
    void initialize() override {}
    void dispose() override;

    // The upcoming contest's voting start is not after now (ms since 1970); needs an upcoming contest.
    bool hasSubmissionPhaseOfUpcomingEnded(double nowMs) const;
    // Asks the same question with the event loop's wall time as now.
    bool hasSubmissionPhaseOfUpcomingEnded() const;

    const Text& currentState() const { return currentState_; }
    void setCurrentState(Text v) { set(currentState_, std::move(v), "currentState"); }
    const Text& calculatedState() const { return calculatedState_; }
    void setCalculatedState(Text v) { set(calculatedState_, std::move(v), "calculatedState"); }
    const Text& currentPhase() const { return currentPhase_; }
    void setCurrentPhase(Text v) { set(currentPhase_, std::move(v), "currentPhase"); }
    const InfoPtr& actualContestInfo() const { return actualContestInfo_; }
    // Records are compared by pointer: filling in more of the same record and setting it again
    // raises nothing, so such a change has to be told another way.
    void setActualContestInfo(InfoPtr v) { set(actualContestInfo_, std::move(v), "actualContestInfo"); }
    const InfoPtr& upcomingContestInfo() const { return upcomingContestInfo_; }
    void setUpcomingContestInfo(InfoPtr v) { set(upcomingContestInfo_, std::move(v), "upcomingContestInfo"); }
    bool upcomingContestVisible() const { return upcomingContestVisible_; }
    void setUpcomingContestVisible(bool v) { set(upcomingContestVisible_, v, "upcomingContestVisible"); }
    bool isParticipatingInContest() const { return isParticipatingInContest_; }
    void setIsParticipatingInContest(bool v) { set(isParticipatingInContest_, v, "isParticipatingInContest"); }
    const std::shared_ptr<ArrayCollection>& pastContestWinners() const { return pastContestWinners_; }
    void setPastContestWinners(std::shared_ptr<ArrayCollection> v) {
        set(pastContestWinners_, std::move(v), "pastContestWinners");
    }
    // Hours, minutes and seconds; empty (null) from a countdown's start or stop until its next tick.
    const Texts& timeLeft() const { return timeLeft_; }
    // Vectors are compared item by item: going from 00, 01, 09 to 00, 01, 08 raises one event, and
    // setting 00, 01, 08 again raises none.
    void setTimeLeft(Texts v) { set(timeLeft_, std::move(v), "timeLeft"); }
    const Text& greyFontColor() const { return greyFontColor_; }
    void setGreyFontColor(Text v) { set(greyFontColor_, std::move(v), "greyFontColor"); }
    // The vote queue: index 1 is shown, index 0 comes next; items may be null.
    const std::shared_ptr<ArrayCollection>& avatarsToVote() const { return avatarsToVote_; }
    // Only another collection counts as a change here; items replaced inside the current one are
    // not reported by the proxy.
    void setAvatarsToVote(std::shared_ptr<ArrayCollection> v) { set(avatarsToVote_, std::move(v), "avatarsToVote"); }
    bool voteButtonEnabled() const { return voteButtonEnabled_; }
    void setVoteButtonEnabled(bool v) { set(voteButtonEnabled_, v, "voteButtonEnabled"); }
    int32_t userToVote() const { return userToVote_; }
    void setUserToVote(int32_t v) { set(userToVote_, v, "userToVote"); }
    bool isShowingStatistics() const { return isShowingStatistics_; }
    void setIsShowingStatistics(bool v) { set(isShowingStatistics_, v, "isShowingStatistics"); }
    const EntryPtr& actualContestWinnerEntry() const { return actualContestWinnerEntry_; }
    void setActualContestWinnerEntry(EntryPtr v) {
        set(actualContestWinnerEntry_, std::move(v), "actualContestWinnerEntry");
    }
    const ResultPtr& extendedPastContestResultData() const { return extendedPastContestResultData_; }
    // Always notifies: the same record with its top styles filled in is news to the window.
    void setExtendedPastContestResultData(ResultPtr v);
    const ResultPtr& pastContestResult() const { return pastContestResult_; }
    // Unlike the extended data above, this goes through the comparison, so the same pointer again
    // stays silent.
    void setPastContestResult(ResultPtr v) { set(pastContestResult_, std::move(v), "pastContestResult"); }
    // Contest name, date text and time text of the last submission.
    const Texts& contestOfSubmissionData() const { return contestOfSubmissionData_; }
    void setContestOfSubmissionData(Texts v) { set(contestOfSubmissionData_, std::move(v), "contestOfSubmissionData"); }

    Subscription addEventListener(const Text& type, std::function<void(platform::Event&)> listener);
    void dispatch(const char* type);

private:
    // Stores and reports a value only if it differs from the field. userToVote starts at -1, so a
    // first call with -1 raises nothing, 7 raises one event, and 7 again none.
    template <class T>
    void set(T& field, T value, const char* property) {
        if (field == value) return;
        // Stored before the event goes out, so a listener that reads the getter sees the new value
        // and not the old one.
        field = std::move(value);
        changed(property);
    }
    // The name has to match what listeners compare with; a misspelt one still reaches them but
    // fits none of their branches.
    void changed(const char* property);

    Text currentState_;
    Text calculatedState_;
    Text currentPhase_;
    InfoPtr actualContestInfo_;
    InfoPtr upcomingContestInfo_;
    bool upcomingContestVisible_ = false;
    bool isParticipatingInContest_ = false;
    std::shared_ptr<ArrayCollection> pastContestWinners_;
    Texts timeLeft_;
    Text greyFontColor_;
    std::shared_ptr<ArrayCollection> avatarsToVote_;
    bool voteButtonEnabled_ = true;
    // Stays -1 until a setter writes it, so 0 is a value of its own and does not mean unset.
    int32_t userToVote_ = -1;
    bool isShowingStatistics_ = false;
    EntryPtr actualContestWinnerEntry_;
    ResultPtr extendedPastContestResultData_;
    ResultPtr pastContestResult_;
    Texts contestOfSubmissionData_;
    // Made in the constructor and not replaced afterwards, so a subscription outlasts any change
    // of the fields.
    std::shared_ptr<platform::EventDispatcher> events_;
};

}  // namespace kalvo
