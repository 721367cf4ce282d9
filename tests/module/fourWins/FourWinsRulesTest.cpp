// The board of four in a row and its rules, as each client applies them to its own copy, and the
// replay tool that plays a string of columns through them.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/fourwins_replay/FourwinsReplay.h"
#include "module/fourWins/FourWinsMediator.h"
#include "module/fourWins/FourWinsProxy.h"
#include "module/fourWins/FourWinsRules.h"
#include "module/fourWins/KalvoModuleFourWins.h"
#include "platform/value/Runtime.h"

namespace kalvo::fourWins {
namespace {

using Rules = FourWinsRules;
constexpr int32_t OWN = FieldStatus::OWN_STONE;
constexpr int32_t PHANTOM = FieldStatus::PHANTOM_STONE;

// Each test gets a freshly initialised board. Rows count down from the top, so row 5 is the bottom
// and row 0 the top, and a cell is always written as {row, column}.
class FourWinsRulesTest : public ::testing::Test {
protected:
    FourWinsRulesTest() { board.initialize(); }
    // Drops stones into the columns in turn, the own player first; the last stone's cell.
    Cell play(std::string_view columns, bool own = true) {
        // An empty string places nothing, and {-1, -1} comes back.
        Cell last{-1, -1};
        for (char digit : columns) {
            const int32_t column = digit - '0';
            // For a full column lowestFreeRow() holds no value and value() throws, so a wrong move
            // string ends the test instead of writing off the board.
            last = {board.lowestFreeRow(column).value(), column};
            board.addStoneDirectly(last, own);
            // The turn changes only within one call; a caller that plays stone by stone must pass
            // the colour itself.
            own = !own;
        }
        return last;
    }
    // The colours alternate from the opponent's stone upward, so no column holds four of a kind.
    // Rows filled this way across several columns do become one colour.
    void fillColumn(int32_t column, int32_t stones = FourWinsProxy::ROWS) {
        for (int32_t i = 0; i < stones; ++i)
            board.addStoneDirectly({board.lowestFreeRow(column).value(), column}, i % 2);
    }
    // The distances are kept on the board's cells and not in the FourInARow, so they must be read
    // before the board is initialised again.
    std::vector<int32_t> distances(const FourInARow& four) const {
        std::vector<int32_t> out;
        for (const auto& [r, c] : four.cells) out.push_back(board.at(r, c)->distance());
        return out;
    }

    // Members are built in this order and destroyed in reverse, so the runtime and its scope are
    // there for the board's whole life.
    Runtime runtime;
    Runtime::Scope scope{runtime};
    FourWinsProxy board;
};

TEST_F(FourWinsRulesTest, ThePhantomTakesTheLowestFreeCellOfTheSelectedColumnOnly) {
    EXPECT_EQ(board.rowCount(), 6);
    EXPECT_EQ(board.columnCount(), 7);
    fillColumn(2);
    // Despite its name the call takes a column: 3 puts the phantom in column 3, in its lowest free
    // row, 5.
    board.setTempSelectedRow(3);
    EXPECT_EQ(board.tempSelectedRow(), 3);
    EXPECT_EQ(board.phantomCell(), (Cell{5, 3}));
    EXPECT_EQ(board.currentDropTarget(), (Cell{5, 3}));
    EXPECT_EQ(board.at(5, 3)->data(), PHANTOM);
    // A full column, or one off the board, is not selected.
    for (int32_t column : {2, -1, 7}) {
        board.setTempSelectedRow(column);
        EXPECT_EQ(board.tempSelectedRow(), 3) << column;
        EXPECT_EQ(board.phantomCell(), (Cell{5, 3})) << column;
    }
    // A stone takes the phantom's place; the next phantom stands on it.
    board.addStoneDirectly({5, 3}, true);
    EXPECT_EQ(board.at(5, 3)->data(), OWN);
    EXPECT_FALSE(board.phantomCell());
    board.addPhantomStone(3);
    EXPECT_EQ(board.phantomCell(), (Cell{4, 3}));
    EXPECT_EQ(board.at(5, 3)->data(), OWN) << "a phantom is never put on a stone";
    // A full column places no phantom and keeps the drop target.
    board.addPhantomStone(2);
    EXPECT_FALSE(board.phantomCell());
    EXPECT_EQ(board.at(4, 3)->data(), FieldStatus::EMPTY);
    EXPECT_EQ(board.currentDropTarget(), (Cell{4, 3}));
    // The phantom in a column's top cell keeps the column from being selected again.
    fillColumn(4, 5);
    board.setTempSelectedRow(4);
    EXPECT_EQ(board.phantomCell(), (Cell{0, 4}));
    // Selecting another column moves the phantom, so the cell it left in column 4 must be empty
    // again.
    board.setTempSelectedRow(5);
    EXPECT_EQ(board.phantomCell(), (Cell{5, 5}));
    EXPECT_EQ(board.at(0, 4)->data(), FieldStatus::EMPTY);
    EXPECT_EQ(board.lowestFreeRow(4), 0) << "the phantom's cell is free for a stone";
    EXPECT_EQ(board.lowestFreeRow(2), std::nullopt);
}

TEST_F(FourWinsRulesTest, AFullSelectedColumnGivesWayToTheNearestWithRoomTheRightOneFirst) {
    fillColumn(3);
    // Columns 2 and 4 are both one step away from 3, and the right one wins. A column that has
    // room itself is returned unchanged, as 2 is below.
    EXPECT_EQ(Rules::columnWithRoom(board, 3), 4);
    EXPECT_EQ(Rules::columnWithRoom(board, 2), 2);
    for (int32_t c : {1, 2, 4, 5}) fillColumn(c);
    EXPECT_EQ(Rules::columnWithRoom(board, 3), 6) << "0 and 6 at distance 3: the right one";
    fillColumn(6);
    EXPECT_EQ(Rules::columnWithRoom(board, 3), 0);
    // Five stones leave only the top cell free, which still counts as room: from column 6 the
    // search goes six steps to the left to reach it.
    fillColumn(0, 5);
    EXPECT_EQ(Rules::columnWithRoom(board, 6), 0);
    fillColumn(0, 1);
    EXPECT_EQ(Rules::columnWithRoom(board, 3), std::nullopt);
    // All 42 cells are taken now. The rows hold lines of one colour, so this also shows that the
    // draw test looks only for free cells.
    EXPECT_TRUE(Rules::testForDraw(board));
}

TEST_F(FourWinsRulesTest, TheFourTestFindsTheFirstLineOfTheStoneWithItsDistances) {
    // The own player has the stones at even indexes. In "0022331" these go to columns 0, 2, 3 and
    // 1 of the bottom row; the last one stands in column 1, so the distances from it are 1, 0, 1,
    // 2.
    const struct {
        const char* what;
        const char* moves;
        std::vector<Cell> cells;
        std::vector<int32_t> distances;
    } cases[] = {
        {"down column 0", "0101010", {{2, 0}, {3, 0}, {4, 0}, {5, 0}}, {0, 1, 2, 3}},
        {"across, one to the left and two to the right", "0022331", {{5, 0}, {5, 1}, {5, 2}, {5, 3}}, {1, 0, 1, 2}},
        {"five in a row: the first four scanned", "001133442", {{5, 0}, {5, 1}, {5, 2}, {5, 3}}, {2, 1, 0, 1}},
        {"a diagonal rising to the right", "01122323363", {{5, 0}, {4, 1}, {3, 2}, {2, 3}}, {3, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        board.initialize();
        const std::string moves = c.moves;
        std::optional<FourInARow> four;
        // The test runs for each stone as it is placed: only the last one completes a line.
        for (std::size_t i = 0; i < moves.size(); ++i) {
            // play() gets a single digit here and would start with the own player each time, so
            // the colour comes from the index.
            const Cell cell = play(moves.substr(i, 1), i % 2 == 0);
            four = Rules::checkForFour(board, cell);
            if (i + 1 < moves.size()) {
                EXPECT_FALSE(four) << "stone " << i + 1;
            }
        }
        ASSERT_TRUE(four);
        EXPECT_EQ(four->value, OWN);
        EXPECT_EQ(four->cells, c.cells);
        EXPECT_EQ(distances(*four), c.distances);
    }
}

TEST_F(FourWinsRulesTest, OfTwoLinesOneStoneCompletesTheLineAcrossCounts) {
    // These stones hang in the air, since addStoneDirectly() does not ask for support. The stone
    // at {3, 3} then completes both row 3 and the diagonal {5, 1}, {4, 2}, {3, 3}, {2, 4}.
    for (Cell cell : std::vector<Cell>{{3, 0}, {3, 1}, {3, 2}, {5, 1}, {4, 2}, {2, 4}})
        board.addStoneDirectly(cell, true);
    board.addStoneDirectly({3, 3}, true);
    auto four = Rules::checkForFour(board, {3, 3});
    ASSERT_TRUE(four);
    EXPECT_EQ(four->cells, (std::vector<Cell>{{3, 0}, {3, 1}, {3, 2}, {3, 3}}));
    // The opponent's line is the opponent's.
    board.initialize();
    for (int32_t r = 2; r < 6; ++r) board.addStoneDirectly({r, 6}, false);
    four = Rules::checkForFour(board, {2, 6});
    ASSERT_TRUE(four);
    EXPECT_EQ(four->value, FieldStatus::OPPONENT_STONE);
    EXPECT_FALSE(Rules::checkForFour(board, {0, 0})) << "an empty cell completes nothing";
}

TEST(FourWinsModuleTest, TheModuleListsTheModelAndTheWindowMemberWithItsBundle) {
    KalvoModuleFourWins module;
    // The vectors compare addresses in order, so both the identity of the class infos and their
    // sequence count.
    EXPECT_EQ(module.getClassList(),
              (std::vector<const ClassInfo*>{&FourWinsProxy::classInfoStatic(), &FourWinsMediator::classInfoStatic()}));
    EXPECT_EQ(module.getResourceBundleDependencies(), std::vector<Text>{Text("fourWins")});
    EXPECT_EQ(module.getRevision(), Text("0"));
}

struct Replay {
    int status;
    std::string out, err;
};

Replay replay(std::vector<std::string_view> args) {
    std::ostringstream out, err;
    const int status = fourwinsReplay::run(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(FourWinsReplayTest, PrintsEachStoneAndTheOutcome) {
    auto win = replay({"0101010"});
    EXPECT_EQ(win.status, 0) << win.err;
    EXPECT_EQ(win.out,
              "5,0\n5,1\n4,0\n4,1\n3,0\n3,1\n2,0\nwin first\n"
              "2,0 distance 0\n3,0 distance 1\n4,0 distance 2\n5,0 distance 3\n");
    // The single 4 shifts the turn: column 3 starts with the second player while the other six
    // start with the first. Each row then reads three, one, three, and columns and diagonals
    // alternate, so 42 stones make no line.
    const std::string draw = std::string(6, '0') + std::string(6, '1') + std::string(6, '2') + "4" +
                             std::string(6, '3') + std::string(5, '4') + std::string(6, '5') + std::string(6, '6');
    const struct {
        std::string moves;
        const char* outcome;
    } outcomes[] = {{"01010161", "win second"}, {draw, "draw"}, {"3", "open"}, {"", "open"}};
    for (const auto& o : outcomes) {
        auto r = replay({o.moves});
        EXPECT_EQ(r.status, 0) << o.moves << ": " << r.err;
        // The newline put in front lets the outcome match as a whole line even when it is the
        // first one, as for the empty string.
        EXPECT_NE(("\n" + r.out).find(std::string("\n") + o.outcome + "\n"), std::string::npos) << o.moves;
    }
    const std::string drawn = replay({draw}).out;
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '\n'), 43) << "42 stones and the outcome";
}

TEST(FourWinsReplayTest, ABadMoveIsAnErrorNamingItsPosition) {
    const std::string draw = std::string(6, '0') + std::string(6, '1') + std::string(6, '2') + "4" +
                             std::string(6, '3') + std::string(5, '4') + std::string(6, '5') + std::string(6, '6');
    // Moves are counted from 1. Six stones in column 0 alternate and win nothing, so the seventh
    // fails for lack of room; in "01010103" the seventh stone wins, and the eighth comes too late.
    const struct {
        std::string moves;
        const char* message;
    } errors[] = {{"0000000", "move 7: column 0 is full"},
                  {"01x", "move 3 'x' is no column 0 to 6"},
                  {"017", "move 3 '7' is no column 0 to 6"},
                  {"01010103", "move 8: the game ended at move 7"},
                  // A full board is drawn: a further stone is a move after the end, not a full column.
                  {draw + "3", "move 43: the game ended at move 42"}};
    for (const auto& e : errors) {
        auto r = replay({e.moves});
        EXPECT_EQ(r.status, 2) << e.moves;
        EXPECT_NE(r.err.find(e.message), std::string::npos) << r.err;
    }
    // The tool takes exactly one string of moves: none or two give status 2, the same as a bad
    // move.
    EXPECT_EQ(replay({}).status, 2);
    EXPECT_EQ(replay({"01", "2"}).status, 2);
    EXPECT_EQ(replay({"--help"}).status, 0);
}

}  // namespace
}  // namespace kalvo::fourWins
