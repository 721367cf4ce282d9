/*
 * Plays a string of column digits on a game board and prints each stone's cell, then the result.
 * Each move is checked, dropped into the lowest free row and tested for a win or a draw before the
 * next one is read. Output is written as the moves are played, so the cells before a faulty move
 * have been printed already when the run ends with 2.
 */
#include "app/fourwins_replay/FourwinsReplay.h"

#include <cstddef>

#include "module/fourWins/FourWinsProxy.h"
#include "module/fourWins/FourWinsRules.h"
#include "platform/value/Runtime.h"

namespace kalvo::fourwinsReplay {

namespace {

constexpr const char* kUsage =
    "usage: fourwins_replay MOVES\n"
    "  MOVES  the columns of the stones, digits 0 to 6, the beginner's stone first\n"
    "Prints \"row,col\" for each stone, then \"win first\", \"win second\", \"draw\" or \"open\";\n"
    "after a win the four cells of the line with their distance from the last stone.\n";

}  // namespace

int run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1 || args[0] == "--help" || args[0] == "-h") {
        (args.size() == 1 ? out : err) << kUsage;
        // Asking for help is a success and prints to out; a wrong argument count prints the same
        // text to err and gives 2.
        return args.size() == 1 ? 0 : 2;
    }
    const std::string_view moves = args[0];
    Runtime runtime;
    Runtime::Scope scope(runtime);
    // The board as the beginner's client sees it: her stones are its own.
    fourWins::FourWinsProxy board;
    board.initialize();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const char digit = moves[i];
        // Messages count moves from 1, while i counts from 0.
        const int position = static_cast<int>(i) + 1;
        if (digit < '0' || digit > '6') {
            err << "fourwins_replay: move " << position << " '" << digit << "' is no column 0 to 6\n";
            return 2;
        }
        const int32_t column = digit - '0';
        const auto row = board.lowestFreeRow(column);
        if (!row) {
            err << "fourwins_replay: move " << position << ": column " << column << " is full\n";
            return 2;
        }
        // Even indexes are the beginner's stones, so the colours alternate without any stored
        // turn.
        const bool first = i % 2 == 0;
        const fourWins::Cell cell{*row, column};
        board.addStoneDirectly(cell, first);
        out << cell.first << "," << cell.second << "\n";
        const auto four = fourWins::FourWinsRules::checkForFour(board, cell);
        const bool ended = four || fourWins::FourWinsRules::testForDraw(board);
        // Moves after the end are an error: 0101010 wins for the beginner at move 7, so an eighth
        // digit is refused and no result line is printed.
        if (ended && i + 1 < moves.size()) {
            err << "fourwins_replay: move " << position + 1 << ": the game ended at move " << position << "\n";
            return 2;
        }
        // Tested before the draw, so a last stone that fills the board and also makes four counts
        // as a win.
        if (four) {
            out << (four->value == fourWins::FieldStatus::OWN_STONE ? "win first" : "win second") << "\n";
            for (const auto& [r, c] : four->cells)
                out << r << "," << c << " distance " << board.at(r, c)->distance() << "\n";
            return 0;
        }
        if (ended) {
            out << "draw\n";
            return 0;
        }
    }
    // Reached when the moves run out with the game undecided, which includes an empty string.
    out << "open\n";
    return 0;
}

}  // namespace kalvo::fourwinsReplay
