#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/GameInvitation.h"
#include "support/tour/Tour.h"

namespace kalvo::tour {

using testing::SmallWorld;

// Smalla invites Dora to four in a row from Dora's profile window, Dora accepts in the invitation
// window (which names Smalla), and they play by pointer on the board: whoever begins drops four stones down column 0,
// the other three down column 1. The beginner's screen shows the win, the other's the loss, and
// the world carried the seven moves between the two.
TEST(FourWinsTour, AnInvitationFromTheProfileAndAWholeGameByPointer) {
    Tour tour;
    tour.small().plantSecondUser();
    TourClient& smalla = tour.signOn();
    TourClient& dora = tour.signOn("dora", SmallWorld::kSecondSignOnToken);
    openSecondUsersProfile(smalla);
    requestGame(smalla, "FourWins");
    acceptGame(smalla, dora, "Four in a row", "fourWinsWindow");

    // Who begins is drawn: the beginner's own hand hangs over the board, the other's the
    // opponent's; the board takes the first stone once the announcement over it has gone (it
    // shows as soon as the hands do).
    const std::vector<std::string> hands = {"OwnHandAni", "OpponentHandAni"};
    const bool smallaBegins = smalla.waitForOneOf(hands) == 0;
    if (smallaBegins) smalla.waitFor("beginnerPanel");
    EXPECT_EQ(dora.waitForOneOf(hands) == 0, !smallaBegins);
    if (!smallaBegins) dora.waitFor("beginnerPanel");
    TourClient& first = smallaBegins ? smalla : dora;
    TourClient& second = smallaBegins ? dora : smalla;
    first.waitGone("beginnerPanel");

    const int columns[] = {0, 1, 0, 1, 0, 1, 0};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i + 1);
        TourClient& mover = i % 2 == 0 ? first : second;
        // The own hand over the board: the mover's turn.
        mover.waitFor("OwnHandAni");
        // Over the board, then to the column, whose stone shows where it will fall: a pointer
        // that rests on a column as the game begins leaves the stone where the game put it. The
        // column buttons are named by their digit, which many a counter shows as well.
        mover.hover("clickGrid");
        mover.pressWithin("clickGrid", std::to_string(columns[i]));
        if (i < 6) mover.waitFor("OpponentHandAni");
    }
    first.waitForText("You won!");
    second.waitForText("You lost");
    // The world carried each move to the other side, in turn: the beginner's down column 0,
    // the other's down column 1.
    const auto moves = first.waitForPublished("playerMove", 7);
    ASSERT_EQ(moves.size(), 7u);
    const std::string firstChannel =
        "user." + std::to_string(smallaBegins ? SmallWorld::kSecondUserId : SmallWorld::kUserId);
    for (int i = 0; i < 7; ++i) {
        const std::string cell = "move: [" + std::to_string(5 - i / 2) + ", " + std::to_string(columns[i]) + "]";
        EXPECT_NE(moves[i].message.find(cell), std::string::npos) << i + 1 << ": " << moves[i].message;
        EXPECT_EQ(moves[i].subtopic == firstChannel, i % 2 == 0) << i + 1 << ": " << moves[i].subtopic;
    }
}

// Dora declines Smalla's invitation: Smalla hears that Dora did not take it up, and her next
// invitation reaches Dora again.
TEST(FourWinsTour, ADeclinedInvitationIsToldAndTheNextOneGoesOut) {
    Tour tour;
    tour.small().plantSecondUser();
    TourClient& smalla = tour.signOn();
    TourClient& dora = tour.signOn("dora", SmallWorld::kSecondSignOnToken);
    openSecondUsersProfile(smalla);
    requestGame(smalla, "FourWins");
    const std::string invitation = gameInvitation("Four in a row");
    dora.waitForText(invitation);
    dora.press("No, thanks");
    dora.waitForTextGone(invitation);
    const std::string notTaken = std::string(SmallWorld::kSecondUserName) + " did not take up your invitation.";
    smalla.waitForText(notTaken);
    smalla.waitGone("withdrawGameRequest");
    smalla.press("OK");
    smalla.waitForTextGone(notTaken);

    requestGame(smalla, "FourWins");
    dora.waitForText(invitation);
    EXPECT_EQ(smalla.waitForPublished("GameOffer", 2).size(), 2u);
}

}  // namespace kalvo::tour
