// A game of memory in its window against a scripted opponent: the deal and who moves first, the
// pairs and misses with their timings, the turn timer with its warning and automatic picks, the
// picks and deals that are taken or dropped, the end with its result, post, task and badge, and
// the board with its turning cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "framework/games/view/GameStatusOverlayBase.h"
#include "module/memory/MemoryMediator.h"
#include "module/memory/MemoryPanel.h"
#include "module/memory/MemoryParts.h"
#include "module/memory/MemoryProxy.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/loop/Timer.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/games/GameWindowFixture.h"
#include "support/ui/Named.h"
#include "uikit/view/controls/CanvasSurroundedByAdverts.h"

namespace kalvo::memory {
namespace {

using gametest::GameWindowTest;
using W = GameWatcherEvent;
using P = CurrentPlayer;

// Fixture for a game played against messages instead of a second client. What the other side would
// send goes into the watcher's queue through receive, and what this side sends is read back from
// controller->sent. Time is moved by hand with the loop and the frames, so a test can stop just
// before or after a deadline.
class MemoryGameTest : public GameWindowTest {
protected:
    // False makes this side the invited one, which deals the deck and has the first move. The
    // window is already open when a test body starts, but the game still waits for its running
    // state.
    explicit MemoryGameTest(bool iInitiated = false) {
        auto texts = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("memory"));
        // The tests compare resource names such as "message2" as well as shown texts. {0} takes
        // the opponent's name, so message2 reads "Wait until Bobba has picked 2 cards." on screen.
        const std::pair<const char*, const char*> entries[] = {{"windowTitle", "Pairs"},
                                                               {"message1", "Click on two cards."},
                                                               {"message2", "Wait until {0} has picked 2 cards."},
                                                               {"message3", "That took too long!"},
                                                               {"message4", "Great! You found a matching pair."},
                                                               {"message5", "Oops, that is not a pair!"},
                                                               {"message6", "Hurry! Time is running out."},
                                                               {"message7", "{0} found a pair"},
                                                               {"message8", "{0} did not find a pair"},
                                                               {"gameEndWin", "You won!"},
                                                               {"gameEndLose", "You did not win! Sorry!"}};
        for (const auto& [key, text] : entries) texts->set(Text(key), Value(Text(text)));
        platform::ResourceManager::getInstance().addResourceBundle(texts);
        game = "Memory";
        startController();
        startGame(mediator, iInitiated);
        ui.runFrames(2);
    }
    // Starts the game but not yet a turn: the deal happens here, while the beginner overlay keeps
    // the current player at NONE until pastBeginner.
    void run() {
        setState(W::STATE_RUNNING);
        ui.runFrames(1);
    }
    // The first turn begins when the overlay's time has passed. The extra frame lets the window
    // and the message queue catch up with the new player.
    void pastBeginner() {
        ui.loop().advance(static_cast<int64_t>(MemoryMediator::BEGINNER_MS));
        ui.runFrames(1);
    }
    // Lets a turning card end its 18 frames.
    void settle() { ui.runFrames(20); }
    MemoryPanel& panel() { return *mediator->panel(); }
    MemoryProxy& model() { return *mediator->proxy(); }
    // Finds a card by its id, not by its place on the board, because the deal is random on the
    // invited side. It gives null for an id that is not on the board, so click needs a dealt and
    // drawn deck.
    std::shared_ptr<MemoryCard> card(int32_t id) {
        for (const auto& c : testing::named<memory::MemoryTile>(panel(), "memoryTile")->cards())
            if (c->cardInfo()->cardId() == id) return c;
        return nullptr;
    }
    // Calls the card's handler directly, without a pointer or hit test. A click at the wrong
    // moment therefore has to be refused by the game itself, which several tests rely on.
    void click(int32_t id) { card(id)->handleClick(); }
    // Builds a message with the subtype in its header and a single field in its body, then queues
    // it. Nothing is applied here: the game takes the message in a later frame, or leaves it
    // queued while it cannot use it yet.
    void receive(const char* subType, const char* field, const Value& value) {
        auto message = std::make_shared<platform::AsyncMessage>();
        message->setHeader("gameMessageSubType", Value(Text(subType)));
        auto body = makeObject();
        body->set(Text(field), value);
        message->body = Value(std::move(body));
        watcher->addMessage(message);
    }
    void receivePick(int32_t id) { receive("cardChoosen", "cardId", Value(id)); }
    // The next player is named from the sender's point of view. After a pair of this side the game
    // sends "playersMove", while the scripted opponent has to send P::OPPONENT for the same turn.
    void receiveReady(const char* next) { receive("readyForNextRound", "nextPlayer", Value(Text(next))); }
    static Value deckOf(const std::vector<int32_t>& ids) {
        auto list = std::make_shared<Array>();
        for (int32_t id : ids) list->push(Value(id));
        return Value(list);
    }
    // Gives the name of the status resource, not its translated text. Before the first turn there
    // is none, and the empty string stands for that.
    std::string status() { return model().statusTextResource().isNull() ? "" : model().statusTextResource().str(); }
    std::string player() { return model().currentPlayer().str(); }
    // False also before the first turn, when no timer exists yet.
    bool timerRunning() { return mediator->gameTimer() && mediator->gameTimer()->running(); }
    // Matches the start of each sent line, so a kind selects its messages whatever arguments
    // follow, and the order of sending is kept.
    std::vector<std::string> sentOf(const std::string& kind) {
        std::vector<std::string> out;
        for (const auto& line : controller->sent)
            if (line.rfind(kind, 0) == 0) out.push_back(line);
        return out;
    }
    // The ids of the picks sent, in order.
    std::vector<int32_t> picksSent() {
        std::vector<int32_t> out;
        // "cardChoosen" has 11 letters and a space follows, so the id starts at index 12:
        // "cardChoosen 14" gives 14.
        for (const auto& line : sentOf("cardChoosen")) out.push_back(std::stoi(line.substr(12)));
        return out;
    }
    // Brings the invited side to its first turn with the timer running. It returns void because
    // ASSERT_EQ can be used only in such functions.
    void startOwnMove() {
        run();
        pastBeginner();
        ASSERT_EQ(player(), P::SELF);
    }

    // Initialised at its declaration, so it exists before the constructor body hands it to
    // startGame.
    std::shared_ptr<MemoryMediator> mediator = std::make_shared<MemoryMediator>();
};

// The deck is dealt when the game starts running, not when the window opens, and is sent exactly
// once. Model, message and board have to agree on its order, since both players pick by card id on
// the same layout.
TEST_F(MemoryGameTest, TheInvitedSideDealsAPermutationAndMovesFirst) {
    EXPECT_EQ(log->of("addWindow"), (std::vector<std::string>{"addWindow memoryWindow"}));
    EXPECT_EQ(panel().title().str(), "Pairs");
    EXPECT_EQ(log->count("addSound"), 3u);
    run();
    const auto deals = sentOf("commitDeck");
    ASSERT_EQ(deals.size(), 1u);
    std::vector<int32_t> ids;
    for (const auto& c : model().cardDeck()) ids.push_back(c->cardId());
    // Joins the ids with commas to the form of the sent line, for instance "5,17,2", so one
    // comparison covers both content and order.
    std::string shown;
    for (int32_t id : ids) shown += (shown.empty() ? "" : ",") + std::to_string(id);
    EXPECT_EQ(deals[0], "commitDeck " + shown) << "the deal sent is the deck shown";
    // Sorted, the deal must equal 1 to 22. This rules out a missing, doubled or foreign id
    // whatever the random order was.
    std::vector<int32_t> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int32_t> all(22);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(sorted, all);
    EXPECT_EQ(model().cardDeckAvailableOnly().size(), 22u);
    // The cast gives null if there is no child of that name or it is another kind of overlay, so
    // the assertion must come before the first use.
    auto overlay =
        std::dynamic_pointer_cast<BeginnerIsGameStatusOverlay>(panel().container()->getChildByName("beginnerPanel"));
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->resourceName().str(), "game_playerBegins");
    EXPECT_EQ(player(), P::NONE);
    pastBeginner();
    EXPECT_EQ(player(), P::SELF);
    EXPECT_EQ(status(), "message1");
    EXPECT_EQ(panel().statusText()->text().str(), "Click on two cards.");
    ASSERT_TRUE(timerRunning());
    // 70 ticks of 100 ms make a turn of 7 s; the timeout tests below count on these numbers.
    EXPECT_DOUBLE_EQ(mediator->gameTimer()->delay(), MemoryMediator::TICK_MS);
    EXPECT_EQ(mediator->gameTimer()->repeatCount(), MemoryMediator::TICKS);
}

TEST_F(MemoryGameTest, AShuffleGivesEveryOrderAndFindsPairsByEleven) {
    // Fisher-Yates over three cards: each of the six orders about a sixth of the time.
    std::map<std::string, int> counts;
    // Each pass shuffles a fresh 1, 2, 3, so the results are independent. 6000 passes over 6
    // orders give 1000 each with a standard deviation of about 29; a tolerance of 150 is about
    // five of them, so chance hardly fails the test.
    for (int i = 0; i < 6000; ++i) {
        CardList cards = {std::make_shared<CardInfo>(1), std::make_shared<CardInfo>(2), std::make_shared<CardInfo>(3)};
        mediator->shuffleArray(cards);
        std::string key;
        for (const auto& c : cards) key += std::to_string(c->cardId());
        ++counts[key];
    }
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, n] : counts) EXPECT_NEAR(n, 1000, 150) << order;
    // A pair is two ids exactly 11 apart, in either order: 14 - 3 = 11 matches, 13 - 3 = 10 does
    // not. A card is no pair with itself, although it shows the same picture.
    const struct {
        int32_t a, b;
        bool pair;
    } pairs[] = {{3, 14, true}, {11, 22, true}, {14, 3, true}, {3, 13, false}, {1, 1, false}, {12, 2, false}};
    for (const auto& p : pairs) EXPECT_EQ(CardInfo::isPair(p.a, p.b), p.pair) << p.a << " " << p.b;
    // Ids 12 to 22 repeat the pictures of 1 to 11, so 14 gives 14 - 11 = 3. Id 11 is the edge: it
    // keeps picture 11, where a plain remainder by 11 would give 0.
    EXPECT_EQ(CardInfo(14).pictureNumber(), 3);
    EXPECT_EQ(CardInfo(11).pictureNumber(), 11);
}

// Follows one pair through its stages: the second pick stops the timer and makes the move pending,
// the turned cards bring the score, the end of the result removes the pair and sends the
// readiness. The next timer also needs the other side's readiness.
TEST_F(MemoryGameTest, APairScoresAtOnceKeepsTheMoveAndWaitsForTheOthersReadiness) {
    startOwnMove();
    click(1);
    EXPECT_EQ(player(), P::SELF) << "the first pick keeps the move";
    EXPECT_TRUE(timerRunning()) << "and the timer";
    click(12);
    EXPECT_EQ(picksSent(), (std::vector<int32_t>{1, 12}));
    EXPECT_EQ(player(), P::PENDING_SELF);
    EXPECT_FALSE(timerRunning());
    // The score and the text come after the second card has turned, so they are checked past its
    // 18 frames but before the result time ends.
    settle();
    EXPECT_EQ(model().ownScore(), 1);
    EXPECT_EQ(model().opponentScore(), 0);
    EXPECT_EQ(status(), "message4");
    EXPECT_EQ(log->of("playSound").back(), "playSound memory/correctCard.mp3 0");
    EXPECT_EQ(model().cardDeckAvailableOnly().size(), 20u);
    EXPECT_TRUE(card(1)->visible()) << "the pair stays 1500 ms";
    // The other's readiness arriving meanwhile waits for the result to end.
    receiveReady(P::OPPONENT);
    // This frame gives the game a chance to take the message. That it is still queued shows it is
    // held back, not just not yet seen.
    ui.runFrames(1);
    EXPECT_EQ(watcher->queuedMessages(), 1u);
    ui.loop().advance(MemoryMediator::RESULT_MS);
    ui.runFrames(1);
    EXPECT_FALSE(card(1)->visible());
    EXPECT_FALSE(card(12)->visible());
    EXPECT_EQ(player(), P::SELF);
    EXPECT_EQ(status(), "message1");
    // One's own readiness goes out when the result has ended, and names this side because a pair
    // keeps the move.
    EXPECT_EQ(sentOf("readyForNextRound"), (std::vector<std::string>{"readyForNextRound playersMove"}));
    EXPECT_EQ(watcher->queuedMessages(), 0u);
    EXPECT_TRUE(timerRunning()) << "the held readiness started the next turn's timer";
    // A gone card leaves its cell empty; the others stay in place.
    EXPECT_EQ(testing::named<memory::MemoryTile>(panel(), "memoryTile")->cards().size(), 22u);
}

// A click that is refused must not use up the card. If the card marked itself as clicked before
// the game accepted the pick, it would ignore the real pick in the next turn.
TEST_F(MemoryGameTest, ACardClickedInTheFrameAMoveChangesStaysReadyForItsPick) {
    startOwnMove();
    click(1);
    click(12);
    // The move is no longer the user's, the window not yet drawn again: this click is no pick.
    click(5);
    EXPECT_EQ(picksSent(), (std::vector<int32_t>{1, 12}));
    EXPECT_TRUE(card(5)->cardInfo()->faceDown());
    settle();
    ui.loop().advance(MemoryMediator::RESULT_MS);
    // The pair is gone and the move is the user's again, still before the next frame.
    ASSERT_EQ(player(), P::SELF);
    // No frame has run since the result ended, so this checks the card's own state and not a state
    // that drawing would refresh.
    EXPECT_TRUE(card(5)->takesClicks());
    click(5);
    EXPECT_EQ(picksSent(), (std::vector<int32_t>{1, 12, 5}));
    EXPECT_EQ(card(5)->cardInfo()->cardState().str(), CardInfo::CARD_STATE_CHOOSEN);
}

// A miss takes longer than a pair: the result shows for 1500 ms, the cards wait another 1500 ms
// face up, then they turn back. The move stays pending through all of it and passes after the turn
// down.
TEST_F(MemoryGameTest, AMissPassesTheMoveAfterTwiceFifteenHundredAndTheTurnDown) {
    startOwnMove();
    // 2 and 4 are 2 apart, not 11, so they are a miss in whatever order they were dealt.
    click(2);
    click(4);
    settle();
    EXPECT_EQ(status(), "message5");
    EXPECT_EQ(model().ownScore(), 0);
    ui.loop().advance(MemoryMediator::RESULT_MS);
    // The state changes to covered at once while the picture still shows the face; the turning
    // starts later.
    EXPECT_EQ(card(2)->cardInfo()->cardState().str(), CardInfo::CARD_STATE_COVERED);
    EXPECT_FALSE(card(2)->turning()) << "a covered card waits 1500 ms";
    // Stops 50 ms short of the delay. The three frames that follow carry the time over it, and the
    // cards begin to turn.
    ui.loop().advance(MemoryCard::COVER_DELAY_MS - 50);
    EXPECT_EQ(player(), P::PENDING_SELF);
    ui.runFrames(3);
    EXPECT_TRUE(card(2)->turning());
    settle();
    EXPECT_EQ(player(), P::OPPONENT);
    EXPECT_EQ(status(), "message2");
    EXPECT_EQ(panel().statusText()->text().str(), "Wait until Bobba has picked 2 cards.");
    EXPECT_EQ(sentOf("readyForNextRound"), (std::vector<std::string>{"readyForNextRound opponentsMove"}));
    EXPECT_TRUE(card(2)->back()->visible());
    EXPECT_FALSE(timerRunning()) << "the next timer waits for the other's readiness";
    // The opponent names itself as next player, which from this side is the opponent's move. The
    // message starts the timer that was held back.
    receiveReady(P::SELF);
    ui.runFrames(1);
    EXPECT_TRUE(timerRunning());
    // Their time runs out without a warning and without a pick from this side.
    ui.loop().advance(7000);
    ui.runFrames(1);
    EXPECT_EQ(status(), "message2");
    // Still the two clicks from the start: a timeout in the opponent's move makes no automatic
    // pick here, as that is left to the opponent's side.
    EXPECT_EQ(picksSent().size(), 2u);
}

TEST_F(MemoryGameTest, TheTimeRunsOutIntoAutomaticPicksAfterTheWarning) {
    startOwnMove();
    // Steps of 10 ms are shorter than the 100 ms tick, so the loops stop right at the wanted
    // count. The warning belongs to tick 51, that is to say after more than 5 of the 7 seconds.
    auto timer = mediator->gameTimer();
    while (timer->currentCount() < 50) ui.loop().advance(10);
    EXPECT_EQ(status(), "message1") << "no warning at the 50th tick";
    while (timer->currentCount() < 51) ui.loop().advance(10);
    EXPECT_EQ(status(), "message6");
    // Despite its name the factor grows with the ticks that have passed: 51 of 70 is about 0.73,
    // while 19 ticks are left.
    EXPECT_NEAR(model().timeLeftFactor(), 51.0 / 70, 1e-9);
    // 51 ticks are done, so 19 more reach the 70th and end the turn. Both picks are then made and
    // sent without a further step of time.
    ui.loop().advance(19 * 100);
    const auto picks = picksSent();
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_NE(picks[0], picks[1]);
    EXPECT_EQ(status(), "message3");
    EXPECT_EQ(player(), P::PENDING_SELF);
    for (int32_t id : picks) EXPECT_EQ(card(id)->cardInfo()->cardState().str(), CardInfo::CARD_STATE_CHOOSEN);
}

// The timeout fills the turn up to two cards instead of picking two new ones. The card already
// chosen must be left out of the draw, or the turn would compare a card with itself.
TEST_F(MemoryGameTest, OnePickAndThenTheTimeGivesExactlyOneMoreNeverTheChosenCard) {
    startOwnMove();
    click(5);
    ui.loop().advance(7000);
    ui.runFrames(1);
    const auto picks = picksSent();
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[0], 5);
    EXPECT_NE(picks[1], 5);
    EXPECT_EQ(mediator->chosenCards().size(), 2u);
}

// The other side of the same game: it waits for the opponent's deck and the opponent moves first.
class InvitingMemoryGameTest : public MemoryGameTest {
protected:
    InvitingMemoryGameTest() : MemoryGameTest(true) {}
    // Holds 22 down to 1. The falling order lets a test tell the deal order from a sorted one,
    // since the first card must be 22.
    std::vector<int32_t> ordered() {
        std::vector<int32_t> ids(22);
        std::iota(ids.begin(), ids.end(), 1);
        std::reverse(ids.begin(), ids.end());
        return ids;
    }
    // The deck is queued after the running state and taken before the first turn starts, so picks
    // by id find their cards.
    void dealAndStart() {
        run();
        receive("commitDeck", "deck", deckOf(ordered()));
        pastBeginner();
        ASSERT_EQ(player(), P::OPPONENT);
    }
};

// A deck is accepted when it holds each id from 1 to 22 once. Each bad deck breaks one rule, and a
// refused one must leave the table empty and the way open for a good deck afterwards.
TEST_F(InvitingMemoryGameTest, TheDealIsTakenOnceAndOnlyAsAWholeDeck) {
    run();
    EXPECT_TRUE(sentOf("commitDeck").empty()) << "the inviting side never deals";
    EXPECT_TRUE(model().cardDeck().empty());
    std::vector<int32_t> shortDeck = ordered();
    shortDeck.pop_back();
    std::vector<int32_t> twice = ordered();
    // The first id becomes 21, so 21 is there twice and 22 is missing while the length is still
    // 22. A check of length and range alone would let it through.
    twice[0] = twice[1];
    std::vector<int32_t> outside = ordered();
    outside[3] = 23;
    auto halves = std::make_shared<Array>();
    // Replaces 7 by 7.5 and leaves the rest whole. Cut down to integers this would be a complete
    // deck, so the fraction has to be noticed before any conversion.
    for (int32_t id : ordered()) halves->push(Value(id == 7 ? 7.5 : double(id)));
    for (const Value& bad : std::vector<Value>{deckOf(shortDeck), deckOf(twice), deckOf(outside), Value(halves),
                                               Value(Text("1,2,3")), Value()}) {
        receive("commitDeck", "deck", bad);
        ui.runFrames(1);
        EXPECT_TRUE(model().cardDeck().empty()) << platform::toDisplayText(bad).str();
    }
    receive("commitDeck", "deck", deckOf(ordered()));
    ui.runFrames(1);
    ASSERT_EQ(model().cardDeck().size(), 22u);
    EXPECT_EQ(model().cardDeck().front()->cardId(), 22);
    std::vector<int32_t> other = ordered();
    std::reverse(other.begin(), other.end());
    // This deck is valid by itself and begins with 1. The first card staying 22 shows that it was
    // dropped because a deck is already there.
    receive("commitDeck", "deck", deckOf(other));
    ui.runFrames(2);
    EXPECT_EQ(model().cardDeck().front()->cardId(), 22) << "a second deal is dropped";
    ASSERT_EQ(testing::named<memory::MemoryTile>(panel(), "memoryTile")->cards().size(), 22u);
    EXPECT_EQ(testing::named<memory::MemoryTile>(panel(), "memoryTile")->cards().front()->cardInfo()->cardId(), 22)
        << "shown in deal order";
    auto overlay =
        std::dynamic_pointer_cast<BeginnerIsGameStatusOverlay>(panel().container()->getChildByName("beginnerPanel"));
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->resourceName().str(), "game_opponentBegins");
}

TEST_F(InvitingMemoryGameTest, TheOpponentsPicksCountOnlyInTheirMoveForCardsOnTheTable) {
    run();
    receive("commitDeck", "deck", deckOf(ordered()));
    // Deck and pick are queued together. The deck is taken in the next frame, the pick stays until
    // the opponent's first turn.
    receivePick(3);
    ui.runFrames(1);
    EXPECT_EQ(watcher->queuedMessages(), 1u) << "a pick before this side's first turn waits for it";
    pastBeginner();
    EXPECT_EQ(player(), P::OPPONENT);
    EXPECT_EQ(status(), "message2");
    EXPECT_EQ(card(3)->cardInfo()->cardState().str(), CardInfo::CARD_STATE_CHOOSEN);
    EXPECT_FALSE(card(5)->takesClicks()) << "no clicks in the opponent's move";
    click(5);
    EXPECT_TRUE(picksSent().empty());
    // 3 already lies face up, 0 and 23 are outside the deck, 2.5 is no whole number and "4" is
    // text although card 4 exists. Each must leave the turn at one chosen card.
    for (const Value& bad : {Value(3), Value(0), Value(23), Value(2.5), Value(Text("4"))}) {
        receive("cardChoosen", "cardId", bad);
        ui.runFrames(1);
    }
    EXPECT_EQ(mediator->chosenCards().size(), 1u) << "the face-up card and unknown ids are dropped";
    // 14 belongs to 3, so the turn ends with a pair and becomes pending.
    receivePick(14);
    ui.runFrames(1);
    EXPECT_EQ(player(), P::PENDING_OPPONENT);
    // A pick in the same batch as the turn's end waits until the result is shown.
    receivePick(1);
    settle();
    EXPECT_EQ(model().opponentScore(), 1);
    EXPECT_EQ(status(), "message7");
    EXPECT_EQ(panel().statusText()->text().str(), "Bobba found a pair");
    EXPECT_EQ(watcher->queuedMessages(), 1u);
    ui.loop().advance(MemoryMediator::RESULT_MS);
    ui.runFrames(1);
    EXPECT_EQ(player(), P::OPPONENT) << "a pair keeps their move";
    EXPECT_EQ(card(1)->cardInfo()->cardState().str(), CardInfo::CARD_STATE_CHOOSEN) << "applied after the result";
    // Card 1 is already chosen in this turn and card 3 left with its pair. If either were counted,
    // the turn would have two cards and end.
    receivePick(1);
    receivePick(3);
    ui.runFrames(1);
    EXPECT_EQ(mediator->chosenCards().size(), 1u) << "a solved card and a second pick of one card are dropped";
}

// Both sides to the end: the inviting side loses every pair, the invited side finds them all.
TEST_F(InvitingMemoryGameTest, ElevenPairsOfTheOpponentEndInALossWithoutReadiness) {
    dealAndStart();
    // Cards k and k + 11 are a pair, so rounds 1 to 11 clear the board from (1, 12) to (11, 22).
    // Each pair keeps the move, so the opponent never has to pass it.
    for (int32_t k = 1; k <= 11; ++k) {
        SCOPED_TRACE(k);
        receivePick(k);
        receivePick(k + 11);
        settle();
        ui.loop().advance(MemoryMediator::RESULT_MS);
        ui.runFrames(1);
    }
    EXPECT_EQ(model().opponentScore(), 11);
    EXPECT_EQ(mediator->gameResult().str(), "lostGame");
    EXPECT_EQ(sentOf("readyForNextRound").size(), 10u) << "none after the last pair";
    EXPECT_EQ(log->count("finish"), 1u);
    EXPECT_EQ(posts(), (std::vector<std::string>{"postDualPlayerGameActivity Memory 1002 LOSE"}));
    EXPECT_EQ(log->count("taskCompleted"), 0u);
    // The badge counts a finished game even when it is lost, while the task needs a win.
    EXPECT_EQ(log->of("incrementBadge"), (std::vector<std::string>{"incrementBadge Memory"}));
    ASSERT_TRUE(mediator->resultOverlay());
    ui.runFrames(2);
    EXPECT_EQ(mediator->resultOverlay()->resultText()->text().str(), "You did not win! Sorry!");
    EXPECT_EQ(log->of("playSound").back(), "playSound memory/wonLostAnimation.mp3 0");
}

TEST_F(MemoryGameTest, ElevenOwnPairsWinWithTheTaskAndTheWonScreen) {
    startOwnMove();
    for (int32_t k = 1; k <= 11; ++k) {
        SCOPED_TRACE(k);
        click(k);
        click(k + 11);
        settle();
        ui.loop().advance(MemoryMediator::RESULT_MS);
        ui.runFrames(1);
        // Each further turn needs the opponent's readiness for its timer. After the eleventh pair
        // the game is over and no message is expected.
        if (k < 11) receiveReady(P::OPPONENT);
    }
    EXPECT_EQ(model().ownScore(), 11);
    EXPECT_EQ(mediator->gameResult().str(), "wonGame");
    EXPECT_EQ(posts(), (std::vector<std::string>{"postDualPlayerGameActivity Memory 1002 WIN"}));
    EXPECT_EQ(log->of("taskCompleted"), (std::vector<std::string>{"taskCompleted triggerWonAGame"}));
    auto overlay = mediator->resultOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_LT(testing::named<platform::Canvas>(*overlay, "pictureBox")->y(), 0) << "it comes from above";
    // 100 ms more than the one second of the drop, so the box has come to rest at END_Y.
    ui.loop().advance(1100);
    ui.runFrames(2);
    EXPECT_DOUBLE_EQ(testing::named<platform::Canvas>(*overlay, "pictureBox")->y(), WonLostOverlay::END_Y)
        << "it drops to 50 in 1 s";
    EXPECT_EQ(overlay->resultText()->text().str(), "You won!");
    // OK closes the window and deletes the game.
    testing::named<platform::UIComponent>(*overlay, "okButton")
        ->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    EXPECT_FALSE(gameContextExists());
}

TEST_F(MemoryGameTest, ACancelDuringTheLastPairShowsTheResultButPostsNothing) {
    startOwnMove();
    for (int32_t k = 1; k <= 11; ++k) {
        click(k);
        click(k + 11);
        settle();
        // The last pair is already turned up and scored, but its result is still showing when the
        // opponent leaves. The own win is still worked out and shown, yet the activity, the task
        // and the finish are left out.
        if (k == 11) setState(W::STATE_OPPONENTLEFT);
        ui.loop().advance(MemoryMediator::RESULT_MS);
        ui.runFrames(1);
        if (k < 11) receiveReady(P::OPPONENT);
    }
    EXPECT_EQ(mediator->gameResult().str(), "wonGame");
    EXPECT_TRUE(mediator->resultOverlay());
    EXPECT_TRUE(posts().empty());
    EXPECT_EQ(log->count("taskCompleted"), 0u);
    EXPECT_EQ(log->count("finish"), 0u);
    EXPECT_EQ(sentOf("readyForNextRound").size(), 10u);
}

// The start of the first turn is already scheduled when the cancel arrives, so it has to be
// stopped or ignored.
TEST_F(MemoryGameTest, ACancelDuringTheBeginnerOverlayStartsNoTurn) {
    run();
    setState(W::STATE_CANCELED);
    pastBeginner();
    // Longer than a whole turn of 7 s. A timer started by mistake would by now have sent automatic
    // picks, which the last check would see.
    ui.loop().advance(8000);
    EXPECT_EQ(player(), P::NONE);
    EXPECT_EQ(status(), "");
    // Accepts either outcome of the cancel: the overlay is already gone, or it is on its way out.
    EXPECT_FALSE(panel().container()->getChildByName("beginnerPanel") &&
                 !std::dynamic_pointer_cast<GameStatusOverlayBase>(panel().container()->getChildByName("beginnerPanel"))
                      ->slidingOut());
    EXPECT_TRUE(picksSent().empty());
}

TEST_F(MemoryGameTest, ACardTurnsTenDegreesAFrameForEighteenFramesAndTheBoardLeavesTwoGaps) {
    startOwnMove();
    // 8, 8, then 3, two empty cells, 3.
    const auto& cards = testing::named<memory::MemoryTile>(panel(), "memoryTile")->cards();
    ASSERT_EQ(cards.size(), 22u);
    // Columns are 57 apart and rows 77, with 8 columns. Position 18 is column 2 (114) and 19 is
    // column 5 (285), so columns 3 and 4 of the last row stay empty and 8 + 8 + 6 gives 22 cards.
    const struct {
        std::size_t position;
        double x, y;
    } cells[] = {{0, 0, 0}, {7, 399, 0}, {8, 0, 77}, {16, 0, 154}, {18, 114, 154}, {19, 285, 154}, {21, 399, 154}};
    for (const auto& c : cells) {
        EXPECT_DOUBLE_EQ(cards[c.position]->x(), c.x) << c.position;
        EXPECT_DOUBLE_EQ(cards[c.position]->y(), c.y) << c.position;
    }
    auto turning = card(6);
    click(6);
    EXPECT_FALSE(turning->takesClicks()) << "a clicked card takes no more clicks";
    std::vector<double> angles;
    bool faceSeen = false;
    for (int frame = 1; frame <= 18; ++frame) {
        ui.runFrames(1);
        angles.push_back(turning->angle());
        if (frame == 9) {
            EXPECT_TRUE(turning->back()->visible()) << "up to 90 degrees the back shows";
        }
        if (frame == 10) faceSeen = turning->face()->visible() && !turning->back()->visible();
        // The last frame is left out because the holder returns to its flat placement there. Until
        // then its horizontal scale is the cosine of the angle, 0.5 at 60 degrees.
        if (frame < 18) {
            EXPECT_TRUE(turning->holder()->is3D()) << frame;
            EXPECT_NEAR(turning->holder()->matrix().a, std::cos(turning->angle() * M_PI / 180), 1e-9) << frame;
        }
    }
    EXPECT_TRUE(faceSeen);
    EXPECT_DOUBLE_EQ(angles[8], 90);
    // After 90 the angle goes on at -80 instead of 100. The face thus opens from the edge to 0 and
    // is not shown mirrored.
    EXPECT_DOUBLE_EQ(angles[9], -80);
    EXPECT_DOUBLE_EQ(angles[17], 0);
    EXPECT_FALSE(turning->turning());
    EXPECT_FALSE(turning->holder()->is3D()) << "back to the flat placement";
    EXPECT_TRUE(turning->face()->visible());
    EXPECT_DOUBLE_EQ(turning->holder()->matrix().a, 1);
    // At 90 degrees the card is drawn edge-on.
    turning->holder()->setRotationY(90);
    EXPECT_DOUBLE_EQ(turning->holder()->getBounds(nullptr).width, 0);
    turning->holder()->resetTo2D();
    EXPECT_DOUBLE_EQ(turning->holder()->getBounds(nullptr).width, 50);
}

TEST_F(MemoryGameTest, TheWindowShowsTheBoardTheScoresAndTheActivePlayer) {
    startOwnMove();
    click(1);
    click(12);
    // The result time has not passed, so the move is still pending for this side and the pair
    // still lies on the board. Both the score and the pixels below depend on that.
    settle();
    ui.runFrames(1);
    EXPECT_EQ(panel().ownScore()->text().str(), "1");
    EXPECT_EQ(panel().opponentScore()->text().str(), "0");
    EXPECT_EQ(panel().opponentName()->text().str(), "Bobba");
    EXPECT_TRUE(testing::named<Bitmap>(panel(), "aciveUserBorder")->visible());
    EXPECT_DOUBLE_EQ(testing::named<Bitmap>(panel(), "aciveUserBorder")->x(), MemoryPanel::OWN_BOX_X);
    // The two inactive borders are the reverse of the active one: hidden on the side that has the
    // move, shown on the other.
    EXPECT_FALSE(testing::named<platform::Canvas>(panel(), "inaciveUserBorder")->visible());
    EXPECT_TRUE(testing::named<platform::Canvas>(panel(), "inaciveUserBorder2")->visible());
    // The board on screen: a face shows in its cell, the backs elsewhere.
    auto shot = ui.render();
    const auto box = card(1)->getBounds(nullptr);
    const uint32_t face = AssetsClass::faceColor(1) & 0xFFFFFF;
    // The sample lies near the middle of the 50 wide card. The mask drops the alpha byte, since
    // getPixel returns the colour without it.
    EXPECT_EQ(shot->getPixel(int(box.x + 25), int(box.y + 35)), face);
    const auto other = card(2)->getBounds(nullptr);
    EXPECT_EQ(shot->getPixel(int(other.x + 8), int(other.y + 8)), AssetsClass::BACK_COLOR & 0xFFFFFF);
}

}  // namespace
}  // namespace kalvo::memory
