/*
 * Answers the avatar contest calls of the test world from one shared, mutex-guarded state. The
 * constructor registers a handler for each operation; a handler reads its arguments by position,
 * works on the state and builds its typed reply with the value helpers at the top. Tests fill the
 * state through the setters and read back what callers did through the getters. Entries submitted
 * by a call land in the same lists that voting, ranking and results read, so their order in the
 * list matters throughout. A contest id of 0 means that there is no contest.
 */
#include "support/world/services/AvatarContestService.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

namespace {

// The four times go out unchanged; nothing here counts them down or checks them against
// votingActive, which alone opens the voting.
Value timelineValue(const AvatarContestService::Timeline& t) {
    return typedObject("com.kalvo.domain.AvatarContestTimeLine", {{"submissionStart", Value(t.submissionStart)},
                                                                  {"votingStart", Value(t.votingStart)},
                                                                  {"votingEnd", Value(t.votingEnd)},
                                                                  {"presentationStart", Value(t.presentationStart)}});
}

Value previewValue(const std::string& address) {
    return typedObject("com.kalvo.domain.ResourceRef", {{"publicUrl", Value(Text(address))}});
}

// The members are collected in a vector first because the configuration reference is optional:
// without a configUri the member is left out altogether rather than sent as null.
Value entryValue(const AvatarContestService::Entry& e) {
    std::vector<std::pair<const char*, Value>> members{{"profileId", Value(e.profileId)},
                                                       {"preview", previewValue(e.preview)},
                                                       {"styleName", Value(Text(e.styleName))}};
    if (!e.configUri.empty())
        members.emplace_back(
            "avatarConfigRef",
            typedObject("com.kalvo.domain.ObjectRef", {{"uri", Value(Text(e.configUri))}, {"isObject", Value(true)}}));
    return typedObject("com.kalvo.domain.AvatarContestEntry", std::move(members));
}

// The reply depends on who asks: participating is true once the caller owns an entry of this
// contest, so the same contest can give different values to two callers.
Value contestValue(const AvatarContestService::Contest& c, int32_t caller) {
    bool participating = false;
    for (const auto& e : c.entries) participating = participating || e.profileId == caller;
    auto base = typedObject("com.kalvo.domain.AvatarContestBaseInfo",
                            {{"contestId", Value(c.id)}, {"participating", Value(participating)}});
    return typedObject("com.kalvo.domain.AvatarContestInfo", {{"contestBaseInfo", base},
                                                              {"contestTimeLine", timelineValue(c.timeline)},
                                                              {"contestName", Value(Text(c.name))}});
}

// The logo has three forms: noLogo leaves the member out, an empty logo sends a reference without
// publicUrl, and anything else sends a reference with the address. noLogo wins over a logo that is
// also set.
Value pastValue(const AvatarContestService::Past& p) {
    std::vector<std::pair<const char*, Value>> members{{"contestId", Value(p.id)},
                                                       {"contestStart", Value(0.0)},
                                                       {"contestEnd", Value(0.0)},
                                                       {"contestWinner", Value(p.winner)}};
    if (!p.noLogo)
        members.emplace_back("contestLogo",
                             p.logo.empty() ? typedObject("com.kalvo.domain.ResourceRef", {}) : previewValue(p.logo));
    return typedObject("com.kalvo.domain.PastContestResult", std::move(members));
}

// A missing argument reads as 0. As 0 is no contest's id, a call without its contest id ends in
// the same refusal as one with an unknown id.
int32_t intArg(const WorldCall& call, std::size_t i) {
    return call.arguments.size() > i ? platform::toInt32(call.arguments[i]) : 0;
}

}  // namespace

// Finds a contest by id, the running one first, so that one is found if both carry the same id.
// The test against 0 keeps a default-constructed contest from matching. The pointer leads into the
// state and may be used only while the mutex is held.
AvatarContestService::Contest* AvatarContestService::State::contest(int32_t id) {
    if (running.id == id && id != 0) return &running;
    if (upcoming.id == id && id != 0) return &upcoming;
    return nullptr;
}

// Wraps the winner in an entry with just an id and a preview, so the style name goes out empty and
// no configuration reference is sent.
Value AvatarContestService::contestResult(int32_t contestId, int32_t winner, const std::string& preview) {
    const Entry e{winner, "", preview, false, 0, ""};
    return typedObject("com.kalvo.domain.ContestResult", {{"contestId", Value(contestId)},
                                                          {"contestStart", Value(0.0)},
                                                          {"contestEnd", Value(0.0)},
                                                          {"contestWinner", Value(winner)},
                                                          {"contestWinnerStyle", entryValue(e)}});
}

AvatarContestService::AvatarContestService(TestWorld& world) {
    // Registers one operation. The handler owns a share of the state, so it stays valid after this
    // object is gone; world is used only during construction. The operation name is kept as a bare
    // pointer, so it has to be a string literal or live as long.
    auto handle = [&world, state = state_](const char* dest, const char* operation,
                                           std::function<WorldReply(State&, const WorldCall&)> fn) {
        world.setHandler(dest, operation, [state, operation, fn](const WorldCall& call) {
            // The lock is held for the whole of fn, so the functions below must work on s
            // directly: calling a public method of this class from them would lock the same mutex
            // again and deadlock.
            std::lock_guard lock(state->mutex);
            WorldReply reply = fn(*state, call);
            // Checked after fn has run, so a held call has already changed the state, and failures
            // are held as well as results.
            if (state->held.count(operation)) reply.holdKey = holdKey(operation);
            return reply;
        });
    };
    handle(destination, "getContestsOverview", [](State& s, const WorldCall& call) {
        // The newest three finished contests stand for the past winners.
        auto winners = std::make_shared<platform::ArrayCollection>();
        for (std::size_t i = 0; i < s.past.size() && i < 3; ++i) winners->addItem(pastValue(s.past[i]));
        return WorldReply::ok(typedObject(
            "com.kalvo.domain.AvatarStyleContestsOverview",
            {{"pastContestWinners", Value(winners)},
             {"currentContestInfo", s.running.id ? contestValue(s.running, call.caller()) : Value::null()},
             {"upcomingContestInfo", s.upcoming.id ? contestValue(s.upcoming, call.caller()) : Value::null()}}));
    });
    // The entries the caller may still vote on: those of others, not voted on yet, the asked-for
    // owner first.
    auto toVote = [](State& s, int32_t caller, int32_t first) {
        // With entries of 11, 12 and 13, a caller 13 who has voted on nothing and a first of 12,
        // the result is 12, 11. Copies are returned, so later changes to the contest do not reach
        // them.
        std::vector<Entry> out;
        for (const auto& e : s.running.entries)
            if (e.profileId != caller && !s.voted[caller].count(e.profileId)) out.push_back(e);
        // The stable form keeps the contest's order among the others. A first that matches no
        // owner, such as the -1 passed by "vote", leaves the order as it is.
        std::stable_partition(out.begin(), out.end(), [first](const Entry& e) { return e.profileId == first; });
        return out;
    };
    handle(destination, "getInitialVoteEntries", [toVote](State& s, const WorldCall& call) {
        const auto left = toVote(s, call.caller(), intArg(call, 1));
        if (left.empty()) return WorldReply::failure("IllegalArgument.NoEntriesToVote", "nothing to vote on");
        return WorldReply::ok(typedObject("com.kalvo.domain.AvatarContestInitialVoteEntries",
                                          {{"firstEntry", entryValue(left[0])},
                                           {"secondEntry", left.size() > 1 ? entryValue(left[1]) : Value::null()}}));
    });
    handle(destination, "vote", [toVote](State& s, const WorldCall& call) {
        // Both conditions share one fault: closed voting, and a vote that names a contest other
        // than the running one.
        if (!s.running.votingActive || intArg(call, 0) != s.running.id)
            return WorldReply::failure("IllegalArgument.VotingNotActive", "voting is closed");
        const int32_t owner = intArg(call, 1);
        // A missing third argument counts as a skip.
        const bool yes = call.arguments.size() > 2 && platform::toBoolean(call.arguments[2]);
        // A skip marks the owner as voted on too, so a skipped entry is not offered to this caller
        // again. This has to happen before toVote is called below, or the entry just voted on
        // would come back as the next one.
        s.voted[call.caller()].insert(owner);
        s.votes.push_back(std::to_string(owner) + (yes ? ":yes" : ":skip"));
        int positive = 0;
        // A skip adds 0 and so reports the present count; an owner without an entry reports 0.
        for (auto& e : s.running.entries)
            if (e.profileId == owner) positive = e.positive += yes ? 1 : 0;
        // The entry shown now is the first still to vote on; the one after it comes next.
        const auto left = toVote(s, call.caller(), -1);
        // Example with entries 11, 12, 13 and a caller who owns none: after the vote on 11,
        // nextIdToVote is 12 and nextUpcomingEntry is 13. After 12 they are 13 and null, and after
        // 13 they are -1 and null.
        const int32_t next = left.empty() ? -1 : left[0].profileId;
        return WorldReply::ok(
            typedObject("com.kalvo.domain.AvatarContestVoteResult",
                        {{"nextIdToVote", Value(next)},
                         {"nextUpcomingEntry", left.size() > 1 ? entryValue(left[1]) : Value::null()},
                         {"voteResult", typedObject("com.kalvo.domain.Votes", {{"positive", Value(positive)}})}}));
    });
    handle(destination, "getContestDetails", [](State& s, const WorldCall& call) {
        const Contest* c = s.contest(intArg(call, 0));
        if (!c) return WorldReply::failure("IllegalArgument.UnknownContest", "no such contest");
        // Stays null for a caller without an entry, which is a normal answer and not a failure.
        Value own = Value::null();
        for (const auto& e : c->entries)
            if (e.profileId == call.caller()) own = entryValue(e);
        return WorldReply::ok(typedObject("com.kalvo.domain.AvatarContestDetails",
                                          {{"contestDescription", Value(Text(c->description))}, {"ownEntry", own}}));
    });
    handle(destination, "getEntryStatistics", [](State& s, const WorldCall& call) {
        const Contest* c = s.contest(intArg(call, 0));
        if (!c) return WorldReply::failure("IllegalArgument.UnknownContest", "no such contest");
        // The rank is the 1-based position in the entry list, not a count of votes: the third
        // entry has rank 3 whatever its positive votes. It is -1 for a caller without an entry,
        // and both days report the same number.
        int rank = -1;
        for (std::size_t i = 0; i < c->entries.size(); ++i)
            if (c->entries[i].profileId == call.caller()) rank = static_cast<int>(i) + 1;
        return WorldReply::ok(typedObject("com.kalvo.domain.AvatarContestEntryStatistics",
                                          {{"currentDayRank", Value(rank)},
                                           {"previousDayRank", Value(rank)},
                                           {"contestEntriesCount", Value(static_cast<int>(c->entries.size()))}}));
    });
    // Shared by the normal and the test submission. Only the upcoming contest takes entries, so
    // the id of the running one is refused like an unknown one.
    auto submit = [](State& s, const WorldCall& call, int additional) {
        Contest* c = s.contest(intArg(call, 0));
        if (!c || c != &s.upcoming) return WorldReply::failure("IllegalState.SubmissionClosed", "not taking entries");
        // The form is taken from the end because its position differs: the test submission carries
        // the number of additional styles at index 1.
        const Value submission = call.arguments.empty() ? Value() : call.arguments.back();
        const Entry e{call.caller(),
                      textOf(memberOf(submission, "styleName")),
                      "",
                      platform::toBoolean(memberOf(submission, "isMobileStyle")),
                      0,
                      ""};
        // Keeps one entry per caller. A second submission replaces the first and moves to the end
        // of the list, which also changes the rank reported for it.
        std::erase_if(c->entries, [&](const Entry& old) { return old.profileId == e.profileId; });
        c->entries.push_back(e);
        // The additional entries copy the style name and mobile flag under made-up owners:
        // additional = 2 adds the owners 900000 and 900001 behind the caller's entry.
        for (int i = 0; i < additional; ++i) c->entries.push_back({900000 + i, e.styleName, "", e.mobile, 0, ""});
        return WorldReply::ok(entryValue(e));
    };
    handle(destination, "submitContestEntry", [submit](State& s, const WorldCall& call) { return submit(s, call, 0); });
    handle(adminDestination, "testSubmitContestEntry", [submit](State& s, const WorldCall& call) {
        // Stored before submit checks the contest, so lastAdditionalStyles() also reflects a
        // refused submission.
        s.lastAdditional = intArg(call, 1);
        return submit(s, call, s.lastAdditional);
    });
    handle(destination, "removeContestEntry", [](State& s, const WorldCall& call) {
        // Removing is answered with success even if the contest is unknown or the caller has no
        // entry in it.
        if (Contest* c = s.contest(intArg(call, 0)))
            std::erase_if(c->entries, [&](const Entry& e) { return e.profileId == call.caller(); });
        return WorldReply::ok();
    });
    handle(destination, "getContestResult", [](State& s, const WorldCall& call) {
        const int32_t id = intArg(call, 0);
        // Winners set by the test come first. Without them, or with an empty list, the first entry
        // of the running or upcoming contest is taken as the winner.
        if (auto w = s.winners.find(id); w != s.winners.end() && !w->second.empty())
            return WorldReply::ok(contestResult(id, w->second.front().profileId, w->second.front().preview));
        const Contest* c = s.contest(id);
        if (!c || c->entries.empty()) return WorldReply::failure("IllegalArgument.UnknownContest", "no result");
        return WorldReply::ok(contestResult(c->id, c->entries.front().profileId, c->entries.front().preview));
    });
    handle(destination, "getContestWinners", [](State& s, const WorldCall& call) {
        ValueList list;
        const int32_t id = intArg(call, 0);
        // Unlike in "getContestResult", an empty list set for the contest counts here: it is
        // answered as it is, without falling back to the entries. An unknown id gives an empty
        // list too.
        if (auto w = s.winners.find(id); w != s.winners.end()) {
            for (const auto& e : w->second) list.push_back(entryValue(e));
        } else if (const Contest* c = s.contest(id)) {
            for (const auto& e : c->entries) list.push_back(entryValue(e));
        }
        return WorldReply::ok(Value(makeArray(std::move(list))));
    });
    handle(destination, "getPastContestResults", [](State& s, const WorldCall& call) {
        const int32_t page = intArg(call, 0), size = intArg(call, 1);
        if (page < 0 || size <= 0) return WorldReply::failure("IllegalArgument.Page", "no such page");
        auto items = std::make_shared<platform::ArrayCollection>();
        const auto total = static_cast<int32_t>(s.past.size());
        // With 6 finished contests and a size of 4, page 1 runs from index 4 to below min(6, 8)
        // and holds two items at offset 4. Page 2 starts at 8, so it is empty but still reports
        // the total of 6.
        for (int32_t i = page * size; i < std::min(total, (page + 1) * size); ++i)
            items->addItem(pastValue(s.past[static_cast<std::size_t>(i)]));
        return WorldReply::ok(typedObject(
            "com.kalvo.domain.Page",
            {{"size", Value(size)}, {"offset", Value(page * size)}, {"items", Value(items)}, {"total", Value(total)}}));
    });
}

// Replaces the whole contest, including its entries and votingActive, so a setVotingActive() meant
// for the new contest has to come after this.
void AvatarContestService::setRunning(Contest contest) {
    std::lock_guard lock(state_->mutex);
    state_->running = std::move(contest);
}

void AvatarContestService::setUpcoming(Contest contest) {
    std::lock_guard lock(state_->mutex);
    state_->upcoming = std::move(contest);
}

void AvatarContestService::setPastContests(std::vector<Past> past) {
    std::lock_guard lock(state_->mutex);
    state_->past = std::move(past);
}

void AvatarContestService::setWinners(int32_t contestId, std::vector<Entry> winners) {
    std::lock_guard lock(state_->mutex);
    state_->winners[contestId] = std::move(winners);
}

void AvatarContestService::setVotingActive(bool active) {
    std::lock_guard lock(state_->mutex);
    state_->running.votingActive = active;
}

// Affects the calls that arrive from now on. Ending a hold does not release replies that already
// wait for the key.
void AvatarContestService::hold(const std::string& operation, bool held) {
    std::lock_guard lock(state_->mutex);
    if (held)
        state_->held.insert(operation);
    else
        state_->held.erase(operation);
}

// Returns a copy made under the lock, and an empty list for an unknown id, which therefore looks
// the same as a contest without entries.
std::vector<AvatarContestService::Entry> AvatarContestService::entriesOf(int32_t contestId) const {
    std::lock_guard lock(state_->mutex);
    const Contest* c = state_->contest(contestId);
    return c ? c->entries : std::vector<Entry>{};
}

std::vector<std::string> AvatarContestService::votes() const {
    std::lock_guard lock(state_->mutex);
    return state_->votes;
}

int AvatarContestService::lastAdditionalStyles() const {
    std::lock_guard lock(state_->mutex);
    return state_->lastAdditional;
}

}  // namespace kalvo::testing
