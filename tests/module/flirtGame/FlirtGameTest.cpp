// The question game in its window against a scripted other player: the questions drawn and
// checked, the start screen and the count-down, the two-step exchange of answers (one after the
// other, at once, and in one batch with the next question), the reveal, the matches, the end with
// the kiss, and the parts of the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "module/flirtGame/FlirtGameMediator.h"
#include "module/flirtGame/FlirtGamePanel.h"
#include "module/flirtGame/FlirtGameParts.h"
#include "module/flirtGame/FlirtGameProxy.h"
#include "platform/loop/Random.h"
#include "platform/loop/Timer.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/games/GameWindowFixture.h"
#include "support/ui/Named.h"
#include "uikit/view/controls/CanvasSurroundedByAdverts.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::flirtGame {
namespace {

using gametest::GameWindowTest;
using W = GameWatcherEvent;
// Several checks below spell this range out: the expected set "0" to "5", "5" as the last valid
// number and "6" as the first refused one. Changing the constant means changing those literals
// too.
constexpr int kQuestions = 6;

// Six questions numbered from 0, four answers each.
void addQuestionBundle() {
    auto texts = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("flirtGame"));
    for (int n = 0; n < kQuestions; ++n) {
        texts->set(Text("question_" + std::to_string(n)), Value(Text("Question " + std::to_string(n) + "?")));
        // Question keys count from 0 but answer keys from 1, so the third answer of question 4 is
        // answer_4_3 with the text "Answer 4.3". The checks rebuild such texts from the current
        // question number and so do not depend on which question was drawn.
        for (int a = 1; a <= 4; ++a)
            texts->set(Text("answer_" + std::to_string(n) + "_" + std::to_string(a)),
                       Value(Text("Answer " + std::to_string(n) + "." + std::to_string(a))));
    }
    texts->set(Text("welcomeText"), Value(Text("The game starts in {0}")));
    texts->set(Text("windowTitle"), Value(Text("Questions")));
    platform::ResourceManager::getInstance().addResourceBundle(texts);
}

// Starts the game as the inviting side unless a subclass passes false. The constructor leaves it
// on the start screen; the helpers then supply the passing time, the own picks and the other
// player's messages, so a test is a sequence of those calls.
class FlirtGameTest : public GameWindowTest {
protected:
    explicit FlirtGameTest(bool iInitiated = true) {
        addQuestionBundle();
        game = "FlirtGame";
        startController();
        // Reseeding has to come before startGame, because the inviting side draws its first
        // question while starting. A test can then replay that draw with its own generator of seed
        // 7.
        ui.loop().random().reseed(7);
        startGame(mediator, iInitiated);
        ui.runFrames(2);
    }
    FlirtGamePanel& panel() { return *mediator->panel(); }
    FlirtGameProxy& model() { return *mediator->proxy(); }
    // The subtype goes into a header and the values into the body object. They are passed on
    // unchecked, which lets tests send wrong types and numbers out of range.
    void message(const char* subType, std::vector<std::pair<const char*, Value>> fields) {
        auto m = std::make_shared<platform::AsyncMessage>();
        m->setHeader("gameMessageSubType", Value(Text(subType)));
        auto body = makeObject();
        for (auto& [name, value] : fields) body->set(Text(name), value);
        m->body = Value(std::move(body));
        watcher->addMessage(m);
    }
    // Like result(), this names round 1 in whatever turn it is sent. The four-match test sends
    // results that way in turns 2 to 4 and still expects each to count.
    void ready() { message("playerReady", {{"currentRound", Value(1)}}); }
    void result(const Value& move) { message("playerResult", {{"opponentMove", move}, {"currentRound", Value(1)}}); }
    // Takes a Value and not an int because the number travels as text: the invited side accepts
    // Text("4") but drops a numeric 3.
    void question(const Value& n) { message("getCurrentQuestion", {{"currentQuestion", n}}); }
    // Past the start screen's 5 seconds.
    void pastWelcome() {
        // Runs the whole count-down in one call. Afterwards the inviting side is in round 1, while
        // an invited side without a valid number is still in round 0.
        ui.loop().advance(5000);
        ui.runFrames(1);
    }
    // The canvas not in use has an empty question, so looking at canvas 1 is enough. The answer
    // means something only once a question is up: with canvas 1 empty, canvas 2 is returned
    // without a look at it.
    QuestionCanvas& shownCanvas() {
        return !panel().canvas1Question().empty() ? *panel().questionCanvas1() : *panel().questionCanvas2();
    }
    void pick(int32_t answer) { shownCanvas().choose(answer); }
    // Lets the reveal run to its end.
    void reveal() {
        // 4000 ms is longer than the thirteen steps need, so the result is set on return and part
        // of the pause that follows has already run.
        ui.loop().advance(4000);
        ui.runFrames(1);
    }
    // Searching backwards from position 0 can match only at the front, so this is a prefix test:
    // "playerReady" finds "playerReady round 1". The order of sending is kept.
    std::vector<std::string> sentOf(const std::string& kind) {
        std::vector<std::string> out;
        for (const auto& line : controller->sent)
            if (line.rfind(kind, 0) == 0) out.push_back(line);
        return out;
    }
    // One question turn on the inviting side: both pick, the reveal, the 3 s pause.
    void playRound(int32_t own, int32_t other) {
        // A question must be on display, since the pick goes to the shown canvas. The other's
        // result comes with no ready message before it; the game takes the result itself as the
        // sign that the other has answered.
        pick(own);
        result(Value(other));
        reveal();
        ui.loop().advance(3000);
        ui.runFrames(1);
    }

    // Default member initialisers run before the constructor body, so the mediator exists when
    // startGame receives it, although it is declared last.
    std::shared_ptr<FlirtGameMediator> mediator = std::make_shared<FlirtGameMediator>();
};

TEST_F(FlirtGameTest, QuestionsAreDrawnFromZeroToNMinusOneWithoutRepeats) {
    // With the loop's seed, the first next() here repeats the r of the game's first draw. An r of
    // 0.5 would give floor(3.0), question 3; an r below 1/6 gives question 0.
    platform::Random probe(7);
    EXPECT_EQ(model().questionAmount(), kQuestions);
    EXPECT_EQ(model().currentQuestion().str(), std::to_string(int(std::floor(probe.next() * kQuestions))))
        << "the first draw is floor(r * N)";
    // Counts from 1 because starting the game drew the first question; five more draws use up all
    // six.
    for (int i = 1; i < kQuestions; ++i) model().getNewQuestion();
    // A set drops duplicates, so a repeated draw would leave fewer than six entries and fail the
    // comparison.
    std::set<std::string> drawn;
    for (const auto& q : model().questionsAsked()) drawn.insert(q.str());
    EXPECT_EQ(drawn, (std::set<std::string>{"0", "1", "2", "3", "4", "5"})) << "every question, 0 included, once";
    const Text last = model().currentQuestion();
    model().getNewQuestion();
    EXPECT_EQ(model().currentQuestion(), last) << "none left: the question stays";
    EXPECT_NE(log->of("showErrorText").back().find("Found no Question"), std::string::npos);
    // Only the plain decimal form of 0 to 5 passes. "6" is one past the end, "07" has the right
    // value range for no question and a leading zero, and "99999999999" does not fit 32 bits.
    const struct {
        const char* text;
        bool valid;
    } numbers[] = {{"0", true},    {"5", true}, {"6", false},   {"-1", false},         {"07", false},
                   {"1.5", false}, {"", false}, {"abc", false}, {"99999999999", false}};
    for (const auto& n : numbers) EXPECT_EQ(model().questionNumber(Text(n.text)).has_value(), n.valid) << n.text;
}

TEST_F(FlirtGameTest, TheStartScreenCountsDownAndTheFirstQuestionGoesToCanvasOne) {
    EXPECT_EQ(log->of("addWindow"), (std::vector<std::string>{"addWindow flirtGameWindow"}));
    EXPECT_EQ(log->count("addSound"), 4u);
    // The number goes out at the start, while the count-down still runs, so the other side can
    // have it before the first turn.
    EXPECT_EQ(sentOf("getCurrentQuestion"),
              (std::vector<std::string>{"getCurrentQuestion " + model().currentQuestion().str()}));
    for (const char* left : {"4", "3", "2", "1"}) {
        ui.loop().advance(1000);
        EXPECT_EQ(testing::named<platform::Label>(panel(), "welcomeText")->text().str(),
                  std::string("The game starts in ") + left);
    }
    // Four of the five seconds are gone here; the round must not begin before the fifth.
    EXPECT_EQ(model().currentRound(), 0u);
    ui.loop().advance(1000);
    ui.runFrames(1);
    EXPECT_EQ(panel().currentState().str(), FlirtGamePanel::QUESTION_STATE);
    EXPECT_EQ(model().currentRound(), 1u);
    EXPECT_EQ(panel().canvas1Question(), model().currentQuestion());
    EXPECT_EQ(testing::named<platform::Label>(panel(), "questionText")->text().str(),
              "Question " + model().currentQuestion().str() + "?");
    EXPECT_EQ(panel().questionCanvas1()->answerText(3)->text().str(),
              "Answer " + model().currentQuestion().str() + ".3");
    EXPECT_EQ(panel().selfTimeLeft().str(), "30");
    std::vector<std::string> shown;
    // Entry i is the text after i + 1 seconds, so it reads 29 - i: entry 19 is "10" and entry 20
    // is "09", where the padding to two digits first shows.
    for (int i = 0; i < 30; ++i) {
        ui.loop().advance(1000);
        shown.push_back(panel().selfTimeLeft().str());
    }
    EXPECT_EQ(shown[0], "29");
    EXPECT_EQ(shown[19], "10");
    EXPECT_EQ(shown[20], "09");
    EXPECT_EQ(shown[29], "00");
    // Thirty silent seconds: this side timed out, and says so.
    EXPECT_EQ(log->count("timeout"), 1u);
    auto notice = std::dynamic_pointer_cast<StandardDialog>(mediator->errorPanel());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->copyText()->resource.str(), "game_selfTimedOut");
    // No answer was picked, so the time-out must not announce one to the other side.
    EXPECT_TRUE(sentOf("playerReady").empty());
}

TEST_F(FlirtGameTest, FirstAnswerWaitsThenBothCommitAndTheRevealRunsThirteenSteps) {
    pastWelcome();
    pick(2);
    // Step one of the exchange tells the other side only that an answer exists, not which one.
    EXPECT_EQ(sentOf("playerReady"), (std::vector<std::string>{"playerReady round 1"}));
    EXPECT_TRUE(sentOf("playerResult").empty()) << "the answer waits for the other's";
    // The locked group prevents a second pick and the stopped timer a time-out while this side
    // waits for the other.
    EXPECT_FALSE(panel().questionCanvas1()->groupEnabled());
    EXPECT_FALSE(mediator->gameTimer()->running());
    ui.runFrames(1);
    EXPECT_TRUE(testing::named<flirtGame::WaitForOpponentPreLoader>(panel(), "waitForOpponent")->visible());
    std::vector<int32_t> steps;
    // Held in a local because shownCanvas() returns the other canvas after the turn changes, and
    // the emptied one is examined at the end.
    auto canvas = panel().questionCanvas1();
    auto stepListener = canvas->addEventListener(Text(QuestionCanvas::PLAY_ANI_SOUND),
                                                 [&](platform::Event&) { steps.push_back(canvas->highlighted()); });
    // -1 stands for "never fired". The listener stores how many steps had been seen, so 13 shows
    // that the end event followed the last step.
    int finishedAt = -1;
    auto endListener = panel().addEventListener(Text(QuestionCanvas::FAKE_ANIMATION_FINISHED),
                                                [&](platform::Event&) { finishedAt = int(steps.size()); });
    // The other's result triggers the own commit and starts the reveal. The loop below then
    // advances in 20 ms slices, so it stops close to the moment the result is set.
    result(Value(2));
    EXPECT_EQ(sentOf("playerResult"), (std::vector<std::string>{"playerResult 2 round 1"}));
    EXPECT_TRUE(mediator->inGameResult());
    while (panel().lastResult().isNull()) ui.loop().advance(20);
    // Three passes over answers 1 to 4 make twelve steps; the thirteenth stops on answer 2, which
    // both sides picked.
    EXPECT_EQ(steps, (std::vector<int32_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 2}));
    EXPECT_EQ(finishedAt, 13);
    EXPECT_EQ(log->count("playSound flirtGame/decisionAni.mp3 0"), 13u);
    EXPECT_EQ(model().matches(), 1u);
    EXPECT_EQ(panel().lastResult().str(), "matching");
    EXPECT_EQ(log->of("playSound").back(), "playSound flirtGame/sameAnswer.mp3 0");
    EXPECT_EQ(log->count("stopSound flirtGame/decisionAni.mp3"), 1u);
    // 3 s later the next question, on canvas 2.
    ui.loop().advance(2900);
    // The result was noticed at most one 20 ms slice late, so after 2900 ms the 3000 ms pause is
    // still running and after 3100 ms it is over.
    EXPECT_EQ(sentOf("getCurrentQuestion").size(), 1u);
    ui.loop().advance(200);
    // The canvases change places over several frames; the old one is hidden only when its move has
    // ended.
    ui.runFrames(15);
    EXPECT_EQ(sentOf("getCurrentQuestion").size(), 2u);
    EXPECT_EQ(model().currentRound(), 2u);
    EXPECT_TRUE(panel().canvas1Question().empty());
    EXPECT_EQ(panel().canvas2Question(), model().currentQuestion());
    EXPECT_FALSE(canvas->visible()) << "the emptied canvas moved out and hid";
    EXPECT_TRUE(canvas->groupEnabled()) << "and was reset";
    EXPECT_EQ(canvas->highlighted(), 0);
}

TEST_F(FlirtGameTest, AnswersAtTheSameMomentCommitOnceEach) {
    pastWelcome();
    pick(3);
    // Both sides have now picked, so readiness alone releases the own answer. The result that
    // follows must start the reveal without sending it again.
    ready();
    EXPECT_EQ(sentOf("playerResult"), (std::vector<std::string>{"playerResult 3 round 1"}));
    result(Value(1));
    EXPECT_EQ(sentOf("playerResult").size(), 1u) << "no second commit";
    reveal();
    EXPECT_EQ(panel().lastResult().str(), "notMatching");
    EXPECT_EQ(model().matches(), 0u);
    EXPECT_EQ(log->of("playSound").back(), "playSound flirtGame/differentAnswer.mp3 0");
}

TEST_F(FlirtGameTest, TheOtherAnsweringFirstMakesTheOwnPickCommitAtOnce) {
    pastWelcome();
    ready();
    EXPECT_TRUE(model().opponentReady());
    pick(4);
    // With the other's readiness known, step one is skipped and the answer itself goes out.
    EXPECT_TRUE(sentOf("playerReady").empty());
    EXPECT_EQ(sentOf("playerResult"), (std::vector<std::string>{"playerResult 4 round 1"}));
}

TEST_F(FlirtGameTest, BadAnswersAndQuestionNumbersAreDropped) {
    pastWelcome();
    pick(1);
    // Answers are whole numbers from 1 to 4. This covers both neighbours of the range, a fraction,
    // a number sent as text and a null; none may start the reveal or release the own answer.
    for (const Value& bad : {Value(0), Value(5), Value(2.5), Value(Text("2")), Value()}) result(bad);
    EXPECT_FALSE(mediator->inGameResult());
    EXPECT_TRUE(sentOf("playerResult").empty());
    const Text before = model().currentQuestion();
    question(Value(Text("3")));
    EXPECT_EQ(model().currentQuestion(), before) << "the inviting side takes no question number";
}

TEST_F(FlirtGameTest, FourMatchesEndInTheKissThenTheEndButtonWithoutPostOrTask) {
    pastWelcome();
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(model().currentRound(), uint32_t(round));
        EXPECT_EQ(panel().canvas1Question().empty(), round % 2 == 0) << "the canvases take turns";
        playRound(2, 2);
    }
    EXPECT_EQ(model().matches(), 4u);
    // One number at the start, one for each of turns 2 to 4, and one after the fourth reveal.
    EXPECT_EQ(sentOf("getCurrentQuestion").size(), 5u) << "a fifth number ends the other side";
    EXPECT_EQ(panel().currentState().str(), FlirtGamePanel::RESULT_STATE);
    // The shared pointers to the kiss and the thermometer keep both clips readable after they
    // leave the display, so their state can be checked before and after the kiss.
    auto kiss = mediator->kissAnimation();
    ASSERT_TRUE(kiss);
    EXPECT_TRUE(kiss->parent());
    EXPECT_DOUBLE_EQ(kiss->x(), 15);
    EXPECT_DOUBLE_EQ(kiss->y(), 45);
    EXPECT_TRUE(panel().isKissing());
    auto thermo = testing::named<flirtGame::GameMatchOverlay>(panel(), "gameMatchOverlay")->resultImage();
    ASSERT_TRUE(thermo);
    EXPECT_EQ(thermo->name().str(), "Thermo4");
    EXPECT_EQ(thermo->currentFrame(), 1);
    EXPECT_FALSE(thermo->isPlaying()) << "the thermometer waits for the kiss";
    // Finishing the game hangs on the end of the kiss: neither the button nor the finish call may
    // come earlier.
    EXPECT_FALSE(mediator->gameEndButton());
    EXPECT_EQ(log->count("finish"), 0u);
    ui.runFrames(FlirtGameClip::KISS_FRAMES + 2);
    EXPECT_FALSE(kiss->parent()) << "the kiss took itself away";
    EXPECT_FALSE(panel().isKissing());
    EXPECT_TRUE(thermo->isPlaying());
    EXPECT_TRUE(mediator->gameEndButton());
    EXPECT_EQ(log->count("finish"), 1u);
    EXPECT_EQ(log->of("incrementBadge"), (std::vector<std::string>{"incrementBadge FlirtGame"}));
    EXPECT_TRUE(posts().empty());
    EXPECT_EQ(log->count("taskCompleted"), 0u);
}

TEST_F(FlirtGameTest, ThreeMatchesEndWithoutAKiss) {
    pastWelcome();
    // Three equal pairs and then 1 against 3. Without a kiss nothing holds the end back, so button
    // and finish are there after the last turn.
    for (int32_t other : {1, 1, 1, 3}) playRound(1, other);
    EXPECT_EQ(model().matches(), 3u);
    EXPECT_FALSE(mediator->kissAnimation());
    EXPECT_TRUE(mediator->gameEndButton());
    EXPECT_EQ(log->count("finish"), 1u);
}

class InvitedFlirtGameTest : public FlirtGameTest {
protected:
    InvitedFlirtGameTest() : FlirtGameTest(false) {}
};

TEST_F(InvitedFlirtGameTest, TheInvitedSideWaitsForTheNumberAndEndsOnTheFifth) {
    EXPECT_TRUE(sentOf("getCurrentQuestion").empty()) << "the invited side never draws";
    pastWelcome();
    EXPECT_EQ(model().currentRound(), 0u);
    EXPECT_EQ(testing::named<platform::Label>(panel(), "welcomeText")->text().str(), "The game starts in 0");
    // One number past the end, one with a leading zero, one of numeric type and one that is no
    // number. The two seconds that follow give the waiting side ticks on which it would start if
    // one had been kept.
    for (const Value& bad : {Value(Text("6")), Value(Text("07")), Value(3), Value(Text("x"))}) question(bad);
    ui.loop().advance(2000);
    EXPECT_EQ(model().currentRound(), 0u) << "no number of its own bundle yet";
    question(Value(Text("4")));
    EXPECT_EQ(model().currentRound(), 0u) << "it starts at the next tick";
    ui.loop().advance(1000);
    ui.runFrames(1);
    EXPECT_EQ(model().currentRound(), 1u);
    EXPECT_EQ(panel().canvas1Question().str(), "4");
    // The other's result and the next number and readiness in one batch: the rest waits for the
    // reveal, and the next turn's readiness commits no stale answer.
    pick(2);
    EXPECT_EQ(sentOf("playerReady").size(), 1u);
    // The three messages arrive with no time between them, so the last two meet a reveal that has
    // just begun and have to be kept until it ends.
    auto batch = [&] {
        result(Value(2));
        question(Value(Text("1")));
        ready();
    };
    watcher->addMessage(nullptr);  // ignored
    batch();
    EXPECT_EQ(sentOf("playerResult").size(), 1u) << "the other answered after the own ready: the own goes now";
    reveal();
    EXPECT_EQ(model().currentRound(), 2u);
    EXPECT_EQ(panel().canvas2Question().str(), "1");
    // The early readiness must survive the change of turn while the own selection is cleared to
    // -1. If the 2 from round 1 were still set, that readiness would commit it in round 2.
    EXPECT_TRUE(model().opponentReady());
    EXPECT_EQ(model().currentSelection(), -1);
    EXPECT_EQ(sentOf("playerResult").size(), 1u) << "no stale answer committed";
    for (int round = 2; round <= 4; ++round) {
        // Round 2 got its number in the batch, so only rounds 3 and 4 need one. Round 4 sends "4"
        // again, the question of round 1: the invited side takes repeats.
        if (round > 2) question(Value(Text(std::to_string(round))));
        pick(3);
        result(Value(3));
        reveal();
    }
    EXPECT_EQ(model().currentRound(), 4u);
    // Four turns alone do not end the game on this side; it waits for the fifth number as the
    // signal.
    EXPECT_EQ(log->count("finish"), 0u);
    question(Value(Text("0")));
    ui.runFrames(1);
    EXPECT_EQ(panel().currentState().str(), FlirtGamePanel::RESULT_STATE);
    EXPECT_EQ(model().currentRound(), 4u) << "the fifth number is not shown";
}

TEST(GameMatchOverlayTest, TheThermometerFollowsTheMatches) {
    testing::UITestStage ui;
    // The picture number is the matches plus one, capped at 4, so three and four matches share
    // Thermo4.
    const struct {
        int matches;
        const char* picture;
    } table[] = {{0, "Thermo1"}, {1, "Thermo2"}, {2, "Thermo3"}, {3, "Thermo4"}, {4, "Thermo4"}};
    for (const auto& row : table) {
        auto overlay = ui.add(std::make_shared<GameMatchOverlay>());
        ui.runFrames(1);
        overlay->setGameResult(row.matches);
        ASSERT_TRUE(overlay->resultImage()) << row.matches;
        EXPECT_EQ(overlay->resultImage()->name().str(), row.picture) << row.matches;
        auto clip = overlay->resultImage();
        ASSERT_TRUE(clip->stage()) << "the thermometer shows";
        // A few frames more than the clip has, so a clip that stops has reached its last frame and
        // one that repeats has jumped back.
        ui.runFrames(clip->totalFrames() + 3);
        // Converted to std::string because comparing two const char* would compare addresses, not
        // text.
        if (std::string(row.picture) == "Thermo4") {
            EXPECT_TRUE(clip->isPlaying()) << "Thermo4 repeats its end";
            EXPECT_GE(clip->currentFrame(), FlirtGameClip::THERMO4_LOOP);
        } else {
            EXPECT_FALSE(clip->isPlaying());
            EXPECT_EQ(clip->currentFrame(), clip->totalFrames());
        }
        ui.stage().removeChild(overlay);
    }
}

}  // namespace
}  // namespace kalvo::flirtGame
