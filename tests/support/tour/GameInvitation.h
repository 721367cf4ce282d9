#pragma once

// The steps a two-player game's tour shares: Smalla invites Dora from Dora's profile window, and
// Dora answers the invitation. Each is what the users press and see; the game's own steps stay in
// its tour.

#include <string>
#include <string_view>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"

namespace kalvo::tour {

// Smalla opens Dora's profile window from Dora's figure, once both users' channels are listened
// to: invitations and moves go over them, and one sent before would be lost.
inline void openSecondUsersProfile(TourClient& smalla) {
    using testing::SmallWorld;
    smalla.waitForSubscription("userMessagingDestination", "user." + std::to_string(SmallWorld::kUserId));
    smalla.waitForSubscription("userMessagingDestination", "user." + std::to_string(SmallWorld::kSecondUserId));
    smalla.pressShown("avatar_" + std::to_string(SmallWorld::kSecondUserId));
    smalla.waitFor("profileWindow");
}

// In the open profile window: the game menu, the game, and the invitation sent.
inline void requestGame(TourClient& inviter, std::string_view game) {
    inviter.press("gameMenu");
    inviter.press("requestGame_" + std::string(game));
    inviter.press("sendGameRequest");
}

// The invitation Smalla's request shows Dora: it names Smalla and the game's title.
inline std::string gameInvitation(std::string_view title) {
    return std::string(testing::SmallWorld::kUserName) + " invites you to " + std::string(title) + ".";
}

// Dora accepts the invitation: the game's window opens on both sides, and the answered
// invitation leaves Smalla nothing to withdraw.
inline void acceptGame(TourClient& inviter, TourClient& invitee, std::string_view title, std::string_view window) {
    invitee.waitForText(gameInvitation(title));
    invitee.press("Play");
    invitee.waitFor(window);
    inviter.waitFor(window);
    inviter.waitGone("withdrawGameRequest");
}

}  // namespace kalvo::tour
