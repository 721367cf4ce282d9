#pragma once

#include <array>
#include <memory>

#include "platform/events/Event.h"

namespace kalvo {

// An avatar interaction, game, gift or emote, named by the client's name for it. The names are
// compared by exact text: "party" serves the gift and the emote alike, and "thumbsUp" (a gift)
// differs from "thumbsup" (an emote) only in letter case.
class InteractionEvent : public Event {
public:
    // Friendship and moderation.
    static constexpr const char* REQUEST_FRIENDSHIP = "requestFriendship";
    static constexpr const char* CANCEL_FRIENDSHIP = "cancelFriendship";
    static constexpr const char* KISS = "kiss";
    static constexpr const char* DANCE = "dance";
    static constexpr const char* WAVE = "wave";
    static constexpr const char* WINK = "twinkle";
    static constexpr const char* KICK = "kick";
    static constexpr const char* UNKICK = "unkick";
    static constexpr const char* MUTE = "mute";
    static constexpr const char* UNMUTE = "unmute";
    static constexpr const char* REMOVE_BLACKLISTED_USER = "removeFromBlackList";
    static constexpr const char* BLACKLIST_USER = "blacklistUser";
    // General.
    static constexpr const char* INTERACTION = "interaction";
    static constexpr const char* GAME = "game";
    // Games; the first five are also the game names of the side bar's game-request links.
    static constexpr const char* ROCK_PAPER_SCISSORS = "RockPaperScissors";
    static constexpr const char* FOUR_WINS = "FourWins";
    static constexpr const char* FLIRT_GAME = "FlirtGame";
    static constexpr const char* MEMORY = "Memory";
    static constexpr const char* PENALTY_GAME = "PenaltyGame";
    static constexpr const char* DUAL_PLAYER_NEXT_GEN_GAME = "DualPlayerNextGenGame";
    // Gifts.
    static constexpr const char* FEATHER = "feather";
    static constexpr const char* PARTY = "party";
    static constexpr const char* ROSE = "rose";
    static constexpr const char* WATER = "water";
    static constexpr const char* THROW_KISS = "throwKiss";
    static constexpr const char* MAKE_RAIN = "rain";
    static constexpr const char* HIGH_FIVE = "thumbsUp";
    static constexpr const char* CAKE = "cake";
    // Emotes.
    static constexpr const char* LOL_EMOTE = "lol";
    static constexpr const char* SAD_EMOTE = "sad";
    static constexpr const char* DEVIL_EMOTE = "devil";
    static constexpr const char* ANGRY_EMOTE = "angry";
    static constexpr const char* ANGEL_EMOTE = "angel";
    static constexpr const char* TONGUE_EMOTE = "tongue";
    static constexpr const char* PARTY_EMOTE = "party";
    static constexpr const char* INLOVE_EMOTE = "inLove";
    static constexpr const char* SMIRK_EMOTE = "smirk";
    static constexpr const char* AMAZED_EMOTE = "amazed";
    static constexpr const char* FLOWER_EMOTE = "flower";
    static constexpr const char* HAPPY_EMOTE = "happy";
    static constexpr const char* KISS_TWO_EMOTE = "kiss2";
    static constexpr const char* SCARED_EMOTE = "scared";
    static constexpr const char* THUMPS_UP_EMOTE = "thumbsup";
    static constexpr const char* TOO_MUCH_INFO_EMOTE = "toomuchinformation";
    static constexpr const char* CRY_EMOTE = "cry";
    // Chat openers: the caller appends its own suffix.
    static constexpr const char* CHAT_OPENER_COMPLIMENT = "chatOpener_compliment_";
    static constexpr const char* CHAT_OPENER_QUESTION = "chatOpener_question_";
    static constexpr const char* CHAT_OPENER_ACTION = "chatOpener_action_";

    // Every name above, in the order above (two of them share "party").
    static const std::array<const char*, 48>& values();

    InteractionEvent(Text type, Text interaction, Text subType = Text(""), bool bubbles = false,
                     bool cancelable = true);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override;

    Text interaction;
    Text subType;
};

}  // namespace kalvo
