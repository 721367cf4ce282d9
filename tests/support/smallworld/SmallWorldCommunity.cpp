/*
 * Fills the community services with fixed data that tests can count on: style contests, coming
 * events, two rival groups and one user's task list. The contest and event steps make their own
 * service, while the group and task steps write into services that must already exist. The same
 * few members recur throughout, and scores, ranks and ids are repeated by hand from one record to
 * another, so a changed number has to be followed through. Contest times are offsets, whereas
 * event and group times are absolute milliseconds taken from the clock at planting.
 */
#include "support/PictureBytes.h"
#include "support/avatars/AvatarFiles.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/AvatarContestService.h"
#include "support/world/services/EventService.h"
#include "support/world/services/GroupService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/SignOnService.h"
#include "support/world/services/UserTaskService.h"

// The small world's community: avatar contests, events, groups and the user's tasks.
namespace kalvo::testing {

void SmallWorld::plantAvatarContests() {
    avatarContest_ = std::make_unique<AvatarContestService>(world_);
    // The saved look's picture lies beside its "swf" folder, under the avatar's base path.
    auto preview = [this](int32_t id) {
        // Without an avatar store the base stays empty, and the picture's address is then just
        // "/thumb/preview_300.png".
        std::string base = avatars_ ? avatars_->directory(avatarPath(id)) : std::string();
        // Cuts exactly the four characters of "/swf", so "/a/b/swf" becomes "/a/b" and the thumb
        // folder is its sibling. A base with another ending is kept whole.
        if (base.ends_with("/swf")) base.resize(base.size() - 4);
        return base + "/thumb/preview_300.png";
    };
    // Timelines in seconds from each reply: voting ends in two hours, the next contest's in a day.
    AvatarContestService::Contest running{.id = kRunningContest,
                                          .name = "Beach style",
                                          .description = "Sun, sand and sea.",
                                          .timeline = {-86400, -3600, 7200, 10800},
                                          .votingActive = true,
                                          .entries = {{kUserId, "Beach", preview(kUserId), false, 0, ""},
                                                      {kBobbaId, "Surf", preview(kBobbaId), false, 0, ""}}};
    avatarContest_->setRunning(std::move(running));
    // The voting flag is given by hand beside the timeline, so the two must be kept in agreement:
    // here the second offset is still a day ahead and the flag is false, while in the running
    // contest it is an hour past and the flag is true.
    avatarContest_->setUpcoming({.id = kUpcomingContest,
                                 .name = "Winter style",
                                 .description = "Snow and ice.",
                                 .timeline = {-60, 86400, 172800, 180000},
                                 .votingActive = false,
                                 .entries = {}});
    // Finished contests, newest first: two pages of 9 and a last one of 4. Each logo is a file with
    // a public address but one, whose reference has none; the two newest have their top styles.
    const std::string host = clientBase().substr(0, clientBase().rfind("/client/"));
    // One picture of 17 by 6 pixels, all of the same colour, is encoded once and its bytes serve
    // for every logo.
    const auto logo = makePng(17, 6, std::vector<uint32_t>(17 * 6, 0xFFC03030));
    std::vector<AvatarContestService::Past> past;
    // Counts down by one, and the lower bound is excluded, so exactly kPastContests ids result:
    // from a newest id of 100, a count of 22 would give 100 down to 79.
    for (int32_t id = kNewestPastContest; id > kNewestPastContest - kPastContests; --id) {
        const std::string path = "/contests/logo-" + std::to_string(id) + ".png";
        // The file is registered under the bare path, while the contest refers to it with the host
        // in front. This happens for the contest without an address too, so only its reference is
        // empty.
        world_.addFile(path, std::string(logo.begin(), logo.end()), "image/png");
        // Odd ids go to Bobba and even ones to the user, so neighbouring contests differ.
        past.push_back({id, id % 2 ? kBobbaId : kUserId, id == kPastContestWithoutLogoAddress ? "" : host + path});
    }
    avatarContest_->setPastContests(std::move(past));
    // Makes n entries with consecutive profile ids from the user's own and a falling count of 12 -
    // i: twelve entries run from 12 to 1, ten from 12 to 3. More than twelve would bring the count
    // to zero and then below it.
    auto winners = [](int n) {
        std::vector<AvatarContestService::Entry> out;
        for (int i = 0; i < n; ++i)
            out.push_back({kUserId + i, "Style " + std::to_string(i + 1), "", false, 12 - i, ""});
        return out;
    };
    avatarContest_->setWinners(kNewestPastContest, winners(12));
    // Ids fall by one through the list, so this is the second newest contest.
    avatarContest_->setWinners(kNewestPastContest - 1, winners(10));
}

void SmallWorld::plantEvents() {
    // The room check keeps the plain pointer taken here, so the rooms must be in place before this
    // call and stay alive, unreplaced, for as long as the event service may ask about a room.
    events_ = std::make_unique<EventService>(
        world_, [rooms = rooms_.get()](const std::string& isrn) { return rooms->knows(isrn); }, repository_.get());
    // Three coming events, counted from the world's start: one a top event, two in the user's room.
    using namespace std::chrono;
    // Whole milliseconds since the epoch. A double holds a count of this size exactly, so adding
    // hours and days loses nothing.
    const double now = static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    const double day = 24 * 3600 * 1000.0;
    events_->addEvent({.id = kTopEvent,
                       .startTime = now + day,
                       .endTime = now + day + 2 * 3600 * 1000.0,
                       .isrn = kStartRoom,
                       .name = "Square dance",
                       .description = "Dancing on the Small square.",
                       .ownerProfileId = kBobbaId,
                       .topEvent = true});
    events_->addEvent({.id = kUserEvent,
                       .startTime = now + 2 * day,
                       .endTime = now + 2 * day + 3600 * 1000.0,
                       .isrn = kUserRoom,
                       .name = "Housewarming",
                       .description = "Come and see my room.",
                       .ownerProfileId = kUserId});
    // Takes the number right after kUserEvent, which therefore must not be given to another event.
    events_->addEvent({.id = kUserEvent + 1,
                       .startTime = now + 3 * day,
                       .endTime = now + 3 * day + 3600 * 1000.0,
                       .isrn = kUserRoom,
                       .name = "Quiz night",
                       .description = "Questions and answers.",
                       .ownerProfileId = kUserId});
    events_->setMemberName(kUserId, kUserName);
    events_->setMemberName(kBobbaId, "Bobba");
    // Bobba invited Smalla to the top event, and she said yes.
    events_->invite(kTopEvent, {kUserId});
    events_->setGuests(kTopEvent, {{kUserId, kUserName, "YES"}});
}

void SmallWorld::plantGroups() {
    using namespace std::chrono;
    const double now = static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    const double day = 24 * 3600 * 1000.0;
    // The running challenge spans seven days and is two days old, which leaves five days, or
    // 432,000,000 ms, as its time left.
    const double begin = now - 2 * day, end = now + 5 * day;
    // The members' 800, 400 and 0 add up to the group's 1200, which the challenge below repeats as
    // its group score. Bobba joined a day after the challenge began, the other two before it.
    groups_->addGroup({.id = kGroupId,
                       .name = kGroupName,
                       .rankingCategory = "GOLD_2",
                       .globalRanking = 12,
                       .rating = 1200,
                       .numberOfCurrentSlots = 10,
                       .members = {{kUserId, kUserName, "LEADER", 800, begin - 30 * day},
                                   {kBobbaId, "Bobba", "MEMBER", 400, begin + day},
                                   {kCarlId, "Carl", "MEMBER", 0, begin - 10 * day}}});
    // The single member carries the whole 900, which is also the competitor's score in the
    // challenge.
    groups_->addGroup({.id = kRivalsGroupId,
                       .name = "Rivals",
                       .rankingCategory = "SILVER_1",
                       .globalRanking = 30,
                       .rating = 900,
                       .members = {{kFirstMember, "member1", "LEADER", 900, begin - 40 * day}}});
    groups_->setChallengeOverview(
        kGroupId, GroupService::overviewValue({.status = "RUNNING",
                                               .name = "Hammer hunt",
                                               .timeLeftMs = end - now,
                                               .beginMs = begin,
                                               .endMs = end,
                                               .objectiveType = "FI",
                                               .objectiveId = kGroupChallengeItemSku,
                                               .coins = 50,
                                               .groupScore = 1200,
                                               .competitorScore = 900,
                                               .competitorId = kRivalsGroupId,
                                               .competitorName = "Rivals",
                                               .competitorCategory = "SILVER_1",
                                               .rewards = {{"GOLD_2", {1500, 700, 100}}, {"SILVER_1", {1000, 500, 50}}},
                                               .chestSku = kGroupChestSku}));
    // The server lists the past challenges oldest first.
    groups_->setHistory(
        kGroupId, {GroupService::historyValue({.name = "Fame week",
                                               .endMs = begin - 14 * day,
                                               .score = 300,
                                               .competitorName = "DUMMY",
                                               .members = {{kUserId, 200, "LEADER"}, {kBobbaId, 100}}}),
                   GroupService::historyValue({.name = "Help week",
                                               .endMs = begin - 7 * day,
                                               .score = 800,
                                               .competitorScore = 800,
                                               .ownStatus = "ACTIVE",
                                               .competitorStatus = "ACTIVE",
                                               .objectiveType = "HELP",
                                               .members = {{kUserId, 400, "LEADER"}, {kBobbaId, 400}, {kCarlId, 0}}})});
    // Both groups must have been added by now, since the ranking rows below are built from what is
    // looked up here.
    const auto crew = groups_->group(kGroupId), rivals = groups_->group(kRivalsGroupId);
    // Ordered by falling score, with Bobba and Alice tied at 400. Alice is in neither group, and
    // the entries without a third or fourth value leave those at their defaults.
    const std::vector<GroupService::TopMember> top = {
        {kUserId, 800, 120, "Hammer Queen"}, {kBobbaId, 400, 60}, {kAliceId, 400}, {kCarlId, 10}};
    // Leagues are keyed without the category's number, so the GOLD_2 group stands under "GOLD" and
    // the SILVER_1 group under "SILVER". Alice is listed in both, with 400 and 900.
    groups_->setLeagueHighscores(GroupService::leagueHighscoresValue(
        {{"GOLD", {{GroupService::highscoreValue(crew, 12, 2, 20)}, top}},
         {"SILVER", {{GroupService::highscoreValue(rivals, 30, -1, 20)}, {{kAliceId, 900}}}}},
        "FI"));
    // Repeats the league rows with the same numbers, so both views agree; 12 and 30 are the
    // groups' global rankings.
    groups_->setGlobalHighscores(GroupService::globalHighscoresValue(
        {GroupService::highscoreValue(crew, 12, 2, 20), GroupService::highscoreValue(rivals, 30, -1, 20)}, top, "FI"));
}

void SmallWorld::plantTasks() {
    profiles_->setProgress(kUserId, 30, 14650);
    // The sign-on answer is built from the own profile at this moment, so the progress has to be
    // set first; otherwise the answer would be made from the profile as it was before.
    signOn_->setReply(kSignOnToken, WorldReply::ok(signOnProfile(profiles_->ownProfile(kUserId))));
    // Ids and order both run from 1 to 5. The first task's texts repeat its numbers, "twice" for
    // two repeats and "20 fame points" for 20, so they change together. The others vary one trait
    // at a time: the third opens a dialog, the fourth is hidden and the fifth carries an action
    // with its label.
    tasks_->setTasks(kUserId, {{.id = 1,
                                .trigger = "triggerUsePublicChat",
                                .repeats = 2,
                                .order = 1,
                                .shortDescription = "Say hello twice",
                                .rewardDescription = "20 fame points",
                                .famePoints = 20},
                               {.id = 2,
                                .trigger = "triggerEnterOwnRoom",
                                .order = 2,
                                .shortDescription = "Visit your own room",
                                .rewardDescription = "A plant"},
                               {.id = 3,
                                .trigger = "triggerEditUserroom",
                                .order = 3,
                                .openDialog = true,
                                .shortDescription = "Furnish your room",
                                .rewardDescription = "50 coins"},
                               {.id = 4,
                                .trigger = "triggerFIRSTUserRoomEdit",
                                .order = 4,
                                .hidden = true,
                                .shortDescription = "Your first furnishing",
                                .rewardDescription = "A lamp"},
                               {.id = 5,
                                .trigger = "triggerStyleVote",
                                .order = 5,
                                .shortDescription = "Vote in the style contest",
                                .rewardDescription = "10 fame points",
                                .action = "action://openAvatarContest",
                                .actionName = "To the contest"}});
}

}  // namespace kalvo::testing
