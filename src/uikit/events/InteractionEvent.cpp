/*
 * Implements an event that names an interaction and an optional subtype beside its event type, and
 * lists the known interaction names. The constructor takes any text: it does not check the name
 * against that list, so a caller that needs a known name has to compare it itself.
 */
#include "uikit/events/InteractionEvent.h"

namespace kalvo {

// The size 48 stands here and in the header, and must grow with each added name. Too many entries
// fail to compile, but too few compile and leave null pointers at the end. The 48 entries hold 47
// different texts: "party" is at index 21 as the gift and at index 34 as the emote, so a search
// from the front always finds the gift. Compare the text, not the pointers.
const std::array<const char*, 48>& InteractionEvent::values() {
    static const std::array<const char*, 48> all{REQUEST_FRIENDSHIP,
                                                 CANCEL_FRIENDSHIP,
                                                 KISS,
                                                 DANCE,
                                                 WAVE,
                                                 WINK,
                                                 KICK,
                                                 UNKICK,
                                                 MUTE,
                                                 UNMUTE,
                                                 REMOVE_BLACKLISTED_USER,
                                                 BLACKLIST_USER,
                                                 INTERACTION,
                                                 GAME,
                                                 ROCK_PAPER_SCISSORS,
                                                 FOUR_WINS,
                                                 FLIRT_GAME,
                                                 MEMORY,
                                                 PENALTY_GAME,
                                                 DUAL_PLAYER_NEXT_GEN_GAME,
                                                 FEATHER,
                                                 PARTY,
                                                 ROSE,
                                                 WATER,
                                                 THROW_KISS,
                                                 MAKE_RAIN,
                                                 HIGH_FIVE,
                                                 CAKE,
                                                 LOL_EMOTE,
                                                 SAD_EMOTE,
                                                 DEVIL_EMOTE,
                                                 ANGRY_EMOTE,
                                                 ANGEL_EMOTE,
                                                 TONGUE_EMOTE,
                                                 PARTY_EMOTE,
                                                 INLOVE_EMOTE,
                                                 SMIRK_EMOTE,
                                                 AMAZED_EMOTE,
                                                 FLOWER_EMOTE,
                                                 HAPPY_EMOTE,
                                                 KISS_TWO_EMOTE,
                                                 SCARED_EMOTE,
                                                 THUMPS_UP_EMOTE,
                                                 TOO_MUCH_INFO_EMOTE,
                                                 CRY_EMOTE,
                                                 CHAT_OPENER_COMPLIMENT,
                                                 CHAT_OPENER_QUESTION,
                                                 CHAT_OPENER_ACTION};
    // The array is static, so the returned reference stays valid after the call.
    return all;
}

// The event type and the interaction are separate texts that come first and second, so swapping
// them compiles without complaint.
InteractionEvent::InteractionEvent(Text type, Text interaction, Text subType, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable), interaction(std::move(interaction)), subType(std::move(subType)) {}

// Copies the public fields as they are now, including changes made since construction. A field
// added to the class must be passed on here too, or copies lose it.
std::shared_ptr<Event> InteractionEvent::clone() const {
    return std::make_shared<InteractionEvent>(type(), interaction, subType, bubbles(), cancelable());
}

}  // namespace kalvo
