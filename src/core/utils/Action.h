/*
 * Gives the texts that select what an action link does. ActionUtil pairs them with its methods in
 * one table and compares the first part of a link with them, so a verb added here has no effect
 * until it has a row there. The texts come in with links from data: changing one makes existing
 * links with the old spelling do nothing.
 */
#pragma once

#include <string_view>

namespace kalvo {

// The verbs of action links ("action://" and a verb, then "/"-separated parts). A verb is
// compared exactly, letter case included.
struct Action {
    static constexpr std::string_view CALL_JS = "callJS";
    static constexpr std::string_view EVENT = "event";
    static constexpr std::string_view SHOP = "openShop";
    static constexpr std::string_view ROOM_CHOOSER = "roomchooser";
    static constexpr std::string_view PROFILE = "profile";
    static constexpr std::string_view JOIN_ROOM = "joinroom";
    static constexpr std::string_view JOIN_ROOM_AND_HELP_HLO = "joinRoomAndHelpHlo";
    static constexpr std::string_view STAGEVIEW = "stageview";
    static constexpr std::string_view BILLING = "billing";
    static constexpr std::string_view ACTIVITY_STREAM = "activitystream";
    static constexpr std::string_view MESSAGES = "openMessages";
    // Runs the same method as openVIPDialog, so both verbs open the premium membership dialog.
    static constexpr std::string_view VIP_SCREEN = "vipscreen";
    static constexpr std::string_view OPEN_SOCIAL_NETWORK_INVITE = "openSocialNetworkInvite";
    static constexpr std::string_view OPEN_AVATAR_CONTEST = "openAvatarContest";
    static constexpr std::string_view OPEN_VIP_DIALOG = "openVIPDialog";
    static constexpr std::string_view BUY_NOW = "buyNow";
    static constexpr std::string_view CHAT = "chat";
    // ActionUtil::initialize enters a required level for this verb; getRequiredLevel gives -1 for
    // a verb without one.
    static constexpr std::string_view GIFT = "gift";
    static constexpr std::string_view REQUEST_FRIENDSHIP = "requestFriendship";
    static constexpr std::string_view INTERACTION = "interaction";
    static constexpr std::string_view REQUEST_GAME = "requestGame";
    // Handled exactly like openSocialNetworkInvite: both open the invitation of the Share context.
    static constexpr std::string_view OPEN_SOCIAL_NETWORK_INVITE_WITHOUT_SYNC = "openSocialNetworkInviteWithoutSync";
    // Takes no parts, since the room id is built from the signed-on user's profile id.
    static constexpr std::string_view JOIN_INITIAL_ROOM = "joinInitialRoom";
    static constexpr std::string_view OPEN_HIGH_SCORE = "openHighscore";
    static constexpr std::string_view OPEN_URL = "openUrl";
    static constexpr std::string_view PLAY_ROCK_PAPER_SCISSORS = "rockPaperScissors";
    static constexpr std::string_view PLAY_FOUR_WINS = "fourWins";
    static constexpr std::string_view PLAY_FLIRT_GAME = "flirtGame";
    // Spelled so by the server's data.
    static constexpr std::string_view PLAY_MEMORY = "memoty";
    static constexpr std::string_view PLAY_PENALTY_GAME = "penaltyGame";
};

}  // namespace kalvo
