/*
 * Turns a GroupChallengeOverview into the flat fields that describe one group's challenge. create
 * builds the object, lets populate pick one state from the current status, the last challenge and
 * the next one, and then asks for the picture. populate gathers that state in a ChallengeValues
 * and writes it through the setters at the end, so a branch names only what differs from the blank
 * set. The picture comes in by an event of the ChallengeImageLoader, and setChallengeImage tells
 * the listeners of this object about it.
 */
#include "module/groups/model/GroupChallengeData.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "module/groups/events/GroupsViewEvent.h"
#include "module/groups/model/GroupImageLoader.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo::groups {

namespace {

// A missing record, a value that is no object and an object of another type all give null, so
// callers need only one test.
template <class T>
std::shared_ptr<T> fieldAs(const std::shared_ptr<Object>& record, std::string_view name) {
    if (!record) return nullptr;
    const Value v = record->get(name);
    return v.isObject() ? std::dynamic_pointer_cast<T>(v.asObject()) : nullptr;
}

Text textOf(const std::shared_ptr<Object>& record, std::string_view name) {
    if (!record) return Text();
    const Value v = record->get(name);
    return v.isNullish() ? Text() : platform::coerceText(v);
}

// Scores and coins are never below 0: a negative count would wrap into a huge one.
uint32_t countOf(double v) {
    // NaN needs its own test because NaN <= 0 is false. So NaN and -3 both give 0, while 250 stays
    // 250.
    return std::isnan(v) || v <= 0 ? 0 : platform::toUint32(v);
}

// A missing record gives NaN, not 0, and NaN passes through seconds() unchanged. Callers must test
// the record or run the number through countOf before they store it.
double numberOf(const std::shared_ptr<Object>& record, std::string_view name) {
    return record ? platform::toNumber(record->get(name)) : NAN;
}

// Rounds down to whole seconds: 90500 ms gives 90, and 800 ms gives 0.
double seconds(double ms) {
    return std::floor(ms / 1000);
}

// The values the constructor assigns, the blank set to begin with.
struct ChallengeValues {
    Text name{""};
    double countdown = 0, begin = 0, end = 0;
    uint32_t reward = 0, ownScore = 0;
    Text ownPicture{""}, ownName{""};
    std::shared_ptr<GroupRankingCategory> ownCategory;
    Text competitorId{""};
    uint32_t competitorScore = 0;
    Text competitorPicture{""}, competitorName{""};
    std::shared_ptr<GroupRankingCategory> competitorCategory;
    // Only a running challenge with time left clears this; all other states keep it true.
    bool isNextChallenge = true;
    Value rewards;
    std::shared_ptr<ChallengeStatus> status;
    bool isChallengeResult = false;
    std::shared_ptr<GroupChallengeResult> result;
    bool isToBeAnnounced = false;
    bool isResultCalculating = false;
};

// Compares the enum's text, not its pointer, so an instance other than the static one matches too.
// A null enum matches nothing.
bool is(const std::shared_ptr<WireEnum>& e, std::string_view value) {
    return e && e->val().view() == value;
}

}  // namespace

// An opponent id with DUMMY anywhere in it marks an automatic win. The match is case-sensitive:
// "DUMMY_7" counts, "dummy_7" does not, and neither does null.
bool GroupChallengeData::containsDummy(const Text& text) {
    return !text.isNull() && text.view().find("DUMMY") != std::string_view::npos;
}

void GroupChallengeData::setChallengeImage(Value v) {
    // An equal image ends here, so listeners are not told of a change that did not happen.
    // Otherwise the field is set before the event goes out, and a listener already reads the new
    // image.
    if (wireSame(challengeImage_, v)) return;
    challengeImage_ = std::move(v);
    dispatchEvent(std::make_shared<platform::Event>(Text(CHALLENGE_IMAGE_CHANGED)));
}

std::shared_ptr<GroupChallengeData> GroupChallengeData::create(const std::shared_ptr<GroupChallengeOverview>& overview,
                                                               const std::shared_ptr<Group>& group) {
    auto data = std::make_shared<GroupChallengeData>();
    data->populate(overview, group);
    // Without an overview there is no objective to load a picture for. The subscription is kept in
    // the object it serves, and the cast in the callback holds because that same object is passed
    // as the owner.
    if (overview)
        data->imageReport_ = requestChallengeImage(
            overview->challengeObjectiveType(), overview->challengeObjectiveId(), data,
            [](Object& self, const Value& image) { static_cast<GroupChallengeData&>(self).setChallengeImage(image); });
    data->setOwnGroup(group);
    return data;
}

void GroupChallengeData::populate(const std::shared_ptr<GroupChallengeOverview>& o,
                                  const std::shared_ptr<Group>& group) {
    ChallengeValues s;
    bool assignState = true;
    const auto groupCategory = group ? group->rankingCategory() : nullptr;
    if (!o) {
        s.isToBeAnnounced = true;
    } else {
        // The chest, the tooltip and the automatic win are set at once, not through s, so they
        // change even when the status turns out to be unknown. An empty tooltip leaves the earlier
        // one in place.
        setChestSku(o->chestSku());
        if (!o->tooltip().isNull() && !o->tooltip().empty()) setToolTip(o->tooltip());
        s.rewards = o->rewardsByRatingCategory();
        const auto last = o->lastChallenge();
        const auto own = fieldAs<Object>(last, "ownSummary");
        const auto competitor = fieldAs<Object>(last, "competitorSummary");
        const auto next = o->nextChallenge();
        // NaN when there is no next challenge, so each use below stands behind a test of next.
        const double nextSeconds = seconds(numberOf(next, "timeChallengeBegin"));
        // First taken from the last challenge's opponent; when a current status exists, the
        // current opponent's id replaces it below.
        setIsAutoWin(last && containsDummy(textOf(competitor, "id")));
        const auto status = o->challengeStatus();
        if (status) {
            const bool autoWin = containsDummy(o->competitorGroupId());
            setIsAutoWin(autoWin);
            if (is(status, ChallengeStatus::RUNNING_VALUE)) {
                // An automatic win is shown as won while still running, provided a next or last
                // challenge exists. Without a next one the countdown is 0 and the follow-up is
                // marked as to be announced.
                if (autoWin && (next || last)) {
                    s.countdown = next ? nextSeconds : 0;
                    s.isToBeAnnounced = !next;
                    s.reward = countOf(o->challengePossibleWonGroupCoins());
                    s.ownPicture = o->groupImage();
                    s.ownCategory = groupCategory;
                    s.competitorId = o->competitorGroupId();
                    s.isChallengeResult = true;
                    s.result = GroupChallengeResult::WIN;
                } else if (autoWin) {
                    s.rewards = Value();
                    s.isResultCalculating = true;
                } else if (o->timeUntilTheChallengeEnd() > 0) {
                    s.name = o->name();
                    s.countdown = seconds(o->timeUntilTheChallengeEnd());
                    s.begin = o->challengeBegin();
                    s.end = o->challengeEnd();
                    s.reward = countOf(o->challengePossibleWonGroupCoins());
                    s.ownScore = countOf(o->groupScore());
                    s.ownPicture = o->groupImage();
                    s.ownCategory = groupCategory;
                    s.competitorId = o->competitorGroupId();
                    s.competitorScore = countOf(o->competitorGroupScore());
                    s.competitorPicture = o->competitorGroupImage();
                    s.competitorName = o->competitorGroupName();
                    s.competitorCategory = o->competitorRankingCategory();
                    s.isNextChallenge = false;
                    s.status = ChallengeStatus::RUNNING;
                    s.isChallengeResult = true;
                } else if (next) {
                    s.countdown = nextSeconds;
                    s.begin = o->challengeBegin();
                    s.end = o->challengeEnd();
                } else {
                    s.isResultCalculating = true;
                }
            } else if (is(status, ChallengeStatus::CANCELED_VALUE)) {
                // A cancelled challenge is shown only together with the next one, whose start
                // gives the countdown. A dummy opponent keeps its id, but its picture, name and
                // category stay blank.
                if (next) {
                    s.countdown = nextSeconds;
                    s.ownPicture = o->groupImage();
                    s.ownCategory = groupCategory;
                    s.competitorId = o->competitorGroupId();
                    s.status = ChallengeStatus::CANCELED;
                    if (!autoWin) {
                        s.competitorPicture = o->competitorGroupImage();
                        s.competitorName = o->competitorGroupName();
                        s.competitorCategory = o->competitorRankingCategory();
                    }
                } else {
                    s.isToBeAnnounced = true;
                }
            } else {
                // A status this client does not know: the fields keep their first values.
                assignState = false;
            }
        } else {
            // No status was there to replace it, so this is the value taken from the last
            // challenge; true implies that last exists.
            const bool autoWin = isAutoWin();
            const double ownReward = numberOf(own, "reward");
            if (next && (last || autoWin)) {
                s.countdown = nextSeconds;
                s.begin = o->challengeBegin();
                s.end = o->challengeEnd();
                s.reward = countOf(ownReward);
                s.ownScore = countOf(numberOf(own, "score"));
                s.ownPicture = textOf(own, "image");
                s.ownName = textOf(own, "name");
                s.ownCategory = fieldAs<GroupRankingCategory>(own, "rankingCategory");
                s.competitorId = textOf(competitor, "id");
                s.status = fieldAs<ChallengeStatus>(last, "challengeStatus");
                s.isChallengeResult = true;
                if (autoWin) {
                    s.result = GroupChallengeResult::WIN;
                } else {
                    s.competitorScore = countOf(numberOf(competitor, "score"));
                    s.competitorPicture = textOf(competitor, "image");
                    s.competitorName = textOf(competitor, "name");
                    s.competitorCategory = fieldAs<GroupRankingCategory>(competitor, "rankingCategory");
                    s.result = fieldAs<GroupChallengeResult>(own, "groupChallengeResult");
                    // Both sides reported a win, yet nothing was paid out: the group lost.
                    const auto theirs = fieldAs<GroupChallengeResult>(competitor, "groupChallengeResult");
                    // The negated test also catches a missing reward: NaN > 0 is false, so two
                    // wins with no reward field count as lost, just as with a reward of 0.
                    if (is(s.result, GroupChallengeResult::WIN_VALUE) && is(theirs, GroupChallengeResult::WIN_VALUE) &&
                        !(ownReward > 0))
                        s.result = GroupChallengeResult::LOOSE;
                }
            } else if (next) {
                s.countdown = nextSeconds;
                s.begin = o->challengeBegin();
                s.end = o->challengeEnd();
            } else if (autoWin) {
                s.reward = countOf(ownReward);
                s.ownPicture = o->groupImage();
                s.ownCategory = groupCategory;
                s.competitorId = textOf(competitor, "id");
                s.isChallengeResult = true;
                s.result = GroupChallengeResult::WIN;
                s.isToBeAnnounced = true;
            } else {
                s.isToBeAnnounced = true;
            }
        }
    }
    // From here every field is written, blanks included, so a second call leaves nothing of the
    // former state behind.
    if (!assignState) return;
    setName(s.name);
    // In the branches that wait for the next challenge this field gets that challenge's
    // timeChallengeBegin in seconds, not an end time.
    setTimeUntilTheChallengeEnd(s.countdown);
    setTimeChallengeBegin(s.begin);
    setTimeChallengeEnd(s.end);
    setChallengeReward(s.reward);
    setOwnGroupScore(s.ownScore);
    setOwnGroupImageUrl(s.ownPicture);
    setOwnGroupName(s.ownName);
    setOwnGroupRankingCategory(s.ownCategory);
    setCompetitorGroupId(s.competitorId);
    setCompetitorGroupScore(s.competitorScore);
    setCompetitorGroupImageUrl(s.competitorPicture);
    setCompetitorGroupName(s.competitorName);
    setCompetitorGroupRankingCategory(s.competitorCategory);
    setIsNextChallenge(s.isNextChallenge);
    setRewardsByRatingCategory(s.rewards);
    setChallengeStatus(s.status);
    setIsChallengeResult(s.isChallengeResult);
    setChallengeResult(s.result);
    setIsToBeAnnounced(s.isToBeAnnounced);
    setIsResultCalculating(s.isResultCalculating);
}

Subscription requestChallengeImage(const std::shared_ptr<GroupChallengeObjectiveType>& type, const Text& id,
                                   std::weak_ptr<Object> owner, std::function<void(Object&, const Value&)> assign) {
    auto loader = std::make_shared<ChallengeImageLoader>();
    // The listener is added before loading starts, so an image reported during determineLoadingUrl
    // is heard as well. The owner goes in as a weak pointer, so the request takes no share in its
    // lifetime.
    auto listening = loader->addEventListener(
        Text(GroupsViewEvent::CHALLENGE_IMAGE_LOADED),
        platform::weakly(std::move(owner), [assign = std::move(assign)](Object* self, platform::Event& e) {
            if (auto* report = dynamic_cast<GroupsViewEvent*>(&e)) assign(*self, report->data());
        }));
    loader->determineLoadingUrl(type, id);
    return listening;
}

}  // namespace kalvo::groups
