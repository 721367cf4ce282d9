#pragma once

namespace kalvo {

// The phases of the running contest, as the model's currentPhase holds them.
struct AvatarContestPhase {
    static constexpr const char* NO_CONTESTS = "phaseHavingNoContest";
    static constexpr const char* NO_ACTUAL_CONTEST = "phaseHavingNoActualContest";
    static constexpr const char* SUBMISSION = "phaseSubmission";
    static constexpr const char* VOTING = "phaseVoting";
    static constexpr const char* WAIT_FOR_WINNER = "phaseWaitForWinner";
    static constexpr const char* PRESENTATION = "phasePresentation";
};

// The view states of the contest window.
struct AvatarContestStates {
    static constexpr const char* NO_ACTUAL_CONTEST = "noActualContestState";
    static constexpr const char* VOTING = "votingState";
    static constexpr const char* VOTING_ANIMATED = "animatedVotingState";
    static constexpr const char* NO_USERS_TO_VOTE = "noUsersToVote";
    static constexpr const char* WAIT_FOR_WINNER = "waitForWinnerState";
    static constexpr const char* WINNER_ANNOUNCED = "winnerAnnouncedState";
    static constexpr const char* MY_ENTRY = "myEntryState";
    // Asked for, never held: shown as MY_ENTRY with the model's isShowingStatistics set.
    static constexpr const char* MY_STATISTICS = "myStatistics";
    static constexpr const char* TERMS_AND_CONDITIONS = "termsAndConditionsState";
    static constexpr const char* DELETE_STYLE_CONFIRMATION = "deleteStyleConfirmationState";
    static constexpr const char* STYLE_ADDED_CONFIRMATION = "styleAddedConfirmationState";
    static constexpr const char* CONTEST_ALREADY_STARTED = "contestAlreadyStarted";
    static constexpr const char* PAST_CONTEST = "pastContestsState";
    static constexpr const char* TOP_STYLES = "topStylesState";
    static constexpr const char* GENERIC_ERROR = "genericError";
};

}  // namespace kalvo
