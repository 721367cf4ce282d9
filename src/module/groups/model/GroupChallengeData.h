/*
 * Turns a challenge overview and its group into one flat set of values that listeners can follow
 * by property name. Data enters through create, which makes a shared model, lets populate fill it
 * and asks for the objective's picture through requestChallengeImage. That picture may arrive
 * during the call or much later, and the request knows the model only through a weak pointer, so a
 * pending answer does not prolong the model's life. Apart from the picture, the rewards and the
 * chest SKU, setters hand the new value to the inherited assign together with the property's name.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "domain/Groups.gen.h"
#include "module/groups/model/ObservableModel.h"
#include "platform/util/Subscription.h"

namespace kalvo::groups {

class ChallengeImageLoader;

// The one display state of a group's weekly challenge, reduced from its overview: a running
// challenge with its countdown, the last challenge's result with the countdown to the next, a
// cancelled challenge, results being calculated, or a next challenge still to be announced.
// Every field but rewardsByRatingCategory and chestSku is observable; challengeImage raises
// "challengeImageChanged" when the objective's picture arrives.
class GroupChallengeData : public ObservableModel {
public:
    // The picture has an event type of its own, so a listener that waits for it registers under
    // this string and not under a property name.
    static constexpr const char* CHALLENGE_IMAGE_CHANGED = "challengeImageChanged";

    // Builds the state and asks for the objective's picture (icons arrive before this returns).
    static std::shared_ptr<GroupChallengeData> create(const std::shared_ptr<GroupChallengeOverview>& overview,
                                                      const std::shared_ptr<Group>& group);
    // Public because std::make_shared has to reach it. A model made this way is blank: times are
    // NaN, numbers 0 and flags false until populate or the setters run, and no picture has been
    // requested.
    GroupChallengeData() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Like the other getters that return a const reference, this exposes the field itself. A later
    // setter call changes what the reference shows, so copy the value if it must outlast an
    // update.
    const Text& name() const { return name_; }
    // The string is the property name given to assign. It is not checked against the field by the
    // compiler, so renaming a property means changing the literal here and in its listeners
    // together.
    void setName(Text v) { assign(name_, std::move(v), "name"); }
    // Whole seconds.
    double timeUntilTheChallengeEnd() const { return timeUntilTheChallengeEnd_; }
    // This is a stored number and does not count down by itself; whoever shows a running countdown
    // has to set it again.
    void setTimeUntilTheChallengeEnd(double v) { assign(timeUntilTheChallengeEnd_, v, "timeUntilTheChallengeEnd"); }
    double timeChallengeBegin() const { return timeChallengeBegin_; }
    void setTimeChallengeBegin(double v) { assign(timeChallengeBegin_, v, "timeChallengeBegin"); }
    double timeChallengeEnd() const { return timeChallengeEnd_; }
    void setTimeChallengeEnd(double v) { assign(timeChallengeEnd_, v, "timeChallengeEnd"); }
    uint32_t challengeReward() const { return challengeReward_; }
    void setChallengeReward(uint32_t v) { assign(challengeReward_, v, "challengeReward"); }
    const std::shared_ptr<GroupChallengeResult>& challengeResult() const { return challengeResult_; }
    void setChallengeResult(std::shared_ptr<GroupChallengeResult> v) {
        assign(challengeResult_, std::move(v), "challengeResult");
    }
    uint32_t ownGroupScore() const { return ownGroupScore_; }
    void setOwnGroupScore(uint32_t v) { assign(ownGroupScore_, v, "ownGroupScore"); }
    const Text& ownGroupImageUrl() const { return ownGroupImageUrl_; }
    void setOwnGroupImageUrl(Text v) { assign(ownGroupImageUrl_, std::move(v), "ownGroupImageUrl"); }
    const Text& ownGroupName() const { return ownGroupName_; }
    void setOwnGroupName(Text v) { assign(ownGroupName_, std::move(v), "ownGroupName"); }
    const std::shared_ptr<GroupRankingCategory>& ownGroupRankingCategory() const { return ownGroupRankingCategory_; }
    void setOwnGroupRankingCategory(std::shared_ptr<GroupRankingCategory> v) {
        assign(ownGroupRankingCategory_, std::move(v), "ownGroupRankingCategory");
    }
    const std::shared_ptr<Group>& ownGroup() const { return ownGroup_; }
    void setOwnGroup(std::shared_ptr<Group> v) { assign(ownGroup_, std::move(v), "ownGroup"); }
    const Text& competitorGroupId() const { return competitorGroupId_; }
    // Kept as text because a placeholder opponent is recognised by what its id contains, not by an
    // exact value. containsDummy accepts the marker at any position, so "DUMMY" and "7-DUMMY-2"
    // both count.
    void setCompetitorGroupId(Text v) { assign(competitorGroupId_, std::move(v), "competitorGroupId"); }
    uint32_t competitorGroupScore() const { return competitorGroupScore_; }
    void setCompetitorGroupScore(uint32_t v) { assign(competitorGroupScore_, v, "competitorGroupScore"); }
    const Text& competitorGroupImageUrl() const { return competitorGroupImageUrl_; }
    void setCompetitorGroupImageUrl(Text v) {
        assign(competitorGroupImageUrl_, std::move(v), "competitorGroupImageUrl");
    }
    const Text& competitorGroupName() const { return competitorGroupName_; }
    void setCompetitorGroupName(Text v) { assign(competitorGroupName_, std::move(v), "competitorGroupName"); }
    const std::shared_ptr<GroupRankingCategory>& competitorGroupRankingCategory() const {
        return competitorGroupRankingCategory_;
    }
    void setCompetitorGroupRankingCategory(std::shared_ptr<GroupRankingCategory> v) {
        assign(competitorGroupRankingCategory_, std::move(v), "competitorGroupRankingCategory");
    }
    bool isNextChallenge() const { return isNextChallenge_; }
    // The state flags are independent fields, and no setter here clears another one. Code that
    // moves a model from one state to the next must reset the old flag itself, or two states will
    // read as true at once.
    void setIsNextChallenge(bool v) { assign(isNextChallenge_, v, "isNextChallenge"); }
    bool isChallengeResult() const { return isChallengeResult_; }
    void setIsChallengeResult(bool v) { assign(isChallengeResult_, v, "isChallengeResult"); }
    bool isAutoWin() const { return isAutoWin_; }
    // Stored here, whereas GroupChallengeHistoryData works the same answer out from the opponent's
    // name on each call. Changing the competitor fields later therefore leaves this flag as it
    // was.
    void setIsAutoWin(bool v) { assign(isAutoWin_, v, "isAutoWin"); }
    bool isToBeAnnounced() const { return isToBeAnnounced_; }
    void setIsToBeAnnounced(bool v) { assign(isToBeAnnounced_, v, "isToBeAnnounced"); }
    bool isResultCalculating() const { return isResultCalculating_; }
    void setIsResultCalculating(bool v) { assign(isResultCalculating_, v, "isResultCalculating"); }
    const std::shared_ptr<ChallengeStatus>& challengeStatus() const { return challengeStatus_; }
    void setChallengeStatus(std::shared_ptr<ChallengeStatus> v) {
        assign(challengeStatus_, std::move(v), "challengeStatus");
    }
    const Text& toolTip() const { return toolTip_; }
    void setToolTip(Text v) { assign(toolTip_, std::move(v), "toolTip"); }
    const Value& challengeImage() const { return challengeImage_; }
    // Defined out of line, unlike the other setters, because the picture is announced through
    // CHALLENGE_IMAGE_CHANGED. The value is a generic Value since a report may carry an icon
    // class, a product, a badge or null.
    void setChallengeImage(Value v);
    const Value& rewardsByRatingCategory() const { return rewardsByRatingCategory_; }
    // Plain store with no notification. Set it before the observable change that makes a listener
    // read it, otherwise the listener sees the previous rewards; the same holds for setChestSku.
    void setRewardsByRatingCategory(Value v) { rewardsByRatingCategory_ = std::move(v); }
    const Text& chestSku() const { return chestSku_; }
    void setChestSku(Text v) { chestSku_ = std::move(v); }

    // Whether "DUMMY" occurs anywhere in the text: a placeholder opponent.
    static bool containsDummy(const Text& text);

    // The state of the overview, assigned in display order; create runs it once on a new model.
    void populate(const std::shared_ptr<GroupChallengeOverview>& overview, const std::shared_ptr<Group>& group);

private:
    Text name_;
    // NaN marks a time that has not been set, which keeps it apart from a real 0. NaN compares
    // unequal even to itself, so test for it with std::isnan and not with ==; arithmetic on it
    // yields NaN again.
    double timeUntilTheChallengeEnd_ = NAN;
    double timeChallengeBegin_ = NAN;
    double timeChallengeEnd_ = NAN;
    // Unsigned like the two scores, so a negative source number has to be clamped before it is
    // stored: -1 converted directly would become 4294967295.
    uint32_t challengeReward_ = 0;
    std::shared_ptr<GroupChallengeResult> challengeResult_;
    uint32_t ownGroupScore_ = 0;
    Text ownGroupImageUrl_, ownGroupName_;
    std::shared_ptr<GroupRankingCategory> ownGroupRankingCategory_;
    std::shared_ptr<Group> ownGroup_;
    Text competitorGroupId_;
    uint32_t competitorGroupScore_ = 0;
    Text competitorGroupImageUrl_, competitorGroupName_;
    std::shared_ptr<GroupRankingCategory> competitorGroupRankingCategory_;
    bool isNextChallenge_ = false;
    bool isChallengeResult_ = false;
    bool isAutoWin_ = false;
    bool isToBeAnnounced_ = false;
    bool isResultCalculating_ = false;
    std::shared_ptr<ChallengeStatus> challengeStatus_;
    Text toolTip_;
    Value challengeImage_;
    Value rewardsByRatingCategory_;
    Text chestSku_;
    // Registration returned by requestChallengeImage, stored so that it belongs to the model it
    // reports to. Being the last member it is destroyed first, while the fields a report would
    // write to still exist.
    Subscription imageReport_;
};

// Asks a new challenge image loader for the objective and hands each report's data to `assign`
// while `owner` lives; returns the listening registration.
Subscription requestChallengeImage(const std::shared_ptr<GroupChallengeObjectiveType>& type, const Text& id,
                                   std::weak_ptr<Object> owner, std::function<void(Object&, const Value&)> assign);

}  // namespace kalvo::groups
