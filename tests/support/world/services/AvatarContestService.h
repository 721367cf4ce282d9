#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The destinations "AvatarContestService" and "AvatarContestAdminService": a running contest and an
// upcoming one, each with its entries. Timelines go out in seconds from the reply, as set. Voting
// hands each caller the entries of others not voted on yet, one after another; with none left
// "getInitialVoteEntries" fails "IllegalArgument.NoEntriesToVote", and a vote outside the running
// contest's voting fails "IllegalArgument.VotingNotActive". Entries' previews are the saved looks'
// "thumb/preview_300.png". Any operation can be held: its replies wait for holdKey(operation).
class AvatarContestService {
public:
    static constexpr const char* destination = "AvatarContestService";
    static constexpr const char* adminDestination = "AvatarContestAdminService";

    struct Timeline {
        double submissionStart = 0, votingStart = 0, votingEnd = 0, presentationStart = 0;
    };
    struct Entry {
        int32_t profileId = 0;
        std::string styleName;
        std::string preview;  // the public address of the preview picture
        bool mobile = false;
        int positive = 0;
        std::string configUri;  // the "object:" name of the outfit's configuration; none when empty
    };
    struct Contest {
        int32_t id = 0;
        std::string name;
        std::string description;
        Timeline timeline;
        bool votingActive = false;
        std::vector<Entry> entries;
    };

    // A finished contest: its winner and its logo's public address (empty: a logo reference
    // without one; noLogo: no reference at all).
    struct Past {
        int32_t id = 0;
        int32_t winner = 0;
        std::string logo;
        bool noLogo = false;
    };

    explicit AvatarContestService(TestWorld& world);

    // The finished contests, newest first, served in pages (the overview's past winners are the
    // newest three); their top styles by contest id.
    void setPastContests(std::vector<Past> past);
    void setWinners(int32_t contestId, std::vector<Entry> winners);

    void setRunning(Contest contest);
    void setUpcoming(Contest contest);
    // Whether the running contest takes votes.
    void setVotingActive(bool active);
    void hold(const std::string& operation, bool held = true);
    static std::string holdKey(const std::string& operation) { return "avatarContest:" + operation; }

    // What the service received.
    std::vector<Entry> entriesOf(int32_t contestId) const;
    // "owner:yes" or "owner:skip" for each vote, in order.
    std::vector<std::string> votes() const;
    // The number of additional styles of the last test submission; -1 without one.
    int lastAdditionalStyles() const;

    static Value contestResult(int32_t contestId, int32_t winner, const std::string& preview);

private:
    struct State {
        mutable std::mutex mutex;
        Contest running;
        Contest upcoming;
        std::map<int32_t, std::set<int32_t>> voted;  // caller to owners voted on
        std::vector<std::string> votes;
        std::set<std::string> held;
        int lastAdditional = -1;
        std::vector<Past> past;
        std::map<int32_t, std::vector<Entry>> winners;
        Contest* contest(int32_t id);
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
