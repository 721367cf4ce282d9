// pathfind on small grids given as text: the exact answers of the path finder, the timing line,
// and each bad file or call a clear error naming its line, with its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/pathfind/Pathfind.h"

namespace kalvo::pathfind {
namespace {

// The status starts at -1, which no test expects, so a result that was never filled in cannot pass
// as success.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

class PathfindTest : public ::testing::Test {
protected:
    // The folder name joins the process id and the test name, so tests running at the same time in
    // separate processes do not write into each other's files.
    PathfindTest() {
        dir_ =
            std::filesystem::temp_directory_path() / ("pathfind-test-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    // Removes the folder with all that the test wrote into it, also after a failed check.
    ~PathfindTest() override { std::filesystem::remove_all(dir_); }

    std::string write(const std::string& text, const std::string& name) {
        const auto path = dir_ / name;
        // Binary mode keeps carriage returns and line ends exactly as the test gives them. The
        // stream is a temporary, so the file is closed and complete before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    static Result run(std::vector<std::string> args) {
        // The views point into args, which is taken by value and so outlives the call.
        std::vector<std::string_view> views(args.begin(), args.end());
        std::ostringstream out, err;
        Result r;
        r.status = pathfind::run(views, out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }
    // Writes the two texts under fixed names, overwriting those of the case before. The expected
    // error texts rely on these names, as in "grid.txt:2".
    Result run(const std::string& grid, const std::string& queries) {
        return run({write(grid, "grid.txt"), write(queries, "queries.txt")});
    }

    std::filesystem::path dir_;
};

TEST_F(PathfindTest, PrintsEachQuerysAnswerAndPath) {
    // The name only labels a failure; expected is the whole output, one line for each query.
    struct Case {
        const char* name;
        std::string grid;
        std::string queries;
        std::string expected;
    };
    // A cell is 8 units wide and answers name cell centres. For the query "0 0 79.5 7.25", 79.5 /
    // 8 falls in column 9, whose centre is 9 * 8 + 4 = 76, and 7.25 / 8 falls in row 0, centre 4,
    // so the goal prints as 76,4. Only the ends and turns of a path are printed, which is why ten
    // straight cells give two points, and a start and goal in the same cell give one.
    const std::vector<Case> cases = {
        {"a diagonal between two blocked cells", ".#\n#.\n", "4 4 12 12\n", "found 4,4 12,12\n"},
        {"ten cells straight", "..........\n", "0 0 79.5 7.25\n", "found 4,4 76,4\n"},
        {"ten cells diagonal",
         "..........\n..........\n..........\n..........\n..........\n"
         "..........\n..........\n..........\n..........\n..........\n",
         "0 0 79 79\n", "found 4,4 76,76\n"},
        {"one cell", "..\n..\n", "1 1 7 7\n", "found 4,4\n"},
        {"a blocked goal aims at the ring corner towards the start",
         ".......\n.......\n.......\n...#...\n.......\n.......\n.......\n",
         "49 1 27 27\n49 49 27 27\n1 49 27 27\n1 1 27 27\n",
         "found 52,4 36,20\nfound 52,52 36,36\nfound 4,52 20,36\nfound 4,4 20,20\n"},
        {"an unreachable goal", "..#..\n..#..\n..#..\n", "4 12 36 12\n", "nearest 4,12 12,12\n"},
        {"the second pass drops a turn within 2 cells", "....#\n###.#\n###..\n", "4 4 36 20\n", "found 4,4 36,20\n"},
        {"no walkable cell, and wild positions", "##\n##\n", "4 4 12 12\n", "none\n"},
        {"wild positions give none", "..\n..\n", "nan 4 4 4\n4 4 inf 4\n4 4 1e300 4\n", "none\nnone\nnone\n"},
        {"carriage returns, blank lines, tabs and signs", "..\r\n..\r\n", "\r\n  +1\t1 7 +7\r\n\n\t\n", "found 4,4\n"},
        {"negative positions lie off the grid", "..\n..\n", "-1 -1 12 12\n", "found 4,4 12,12\n"},
        {"blank lines after the last row", "..\n..\n\n\n", "1 1 12 12\n", "found 4,4 12,12\n"},
        {"no queries", "..\n", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = run(c.grid, c.queries);
        // Finding no way is an answer, not an error: "none" and "nearest" lines come with status 0
        // too.
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, c.expected);
    }
}

TEST_F(PathfindTest, BadLinesAreNamedWithExitStatusTwo) {
    // The error holds the part of the message from the file name on, as the folder before it
    // changes from run to run.
    struct Case {
        const char* name;
        std::string grid;
        std::string queries;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"another character", "..\n.x\n", "", "grid.txt:2: column 2: a cell is '.' (walkable) or '#' (not), not 'x'"},
        {"a control character", "..\n\t.\n", "",
         "grid.txt:2: column 1: a cell is '.' (walkable) or '#' (not), not byte 9"},
        {"a carriage return inside a row", ".\r.\n..\n", "", "grid.txt:1: column 2"},
        {"rows of unequal length", "...\n...\n..\n", "", "grid.txt:3: 2 cells, but line 1 has 3"},
        {"a blank line between rows", "..\n\n..\n", "", "grid.txt:2: 0 cells, but line 1 has 2"},
        {"three numbers", "..\n", "1 2 3 4\n1 2 3\n", "queries.txt:2: a query is four numbers \"x0 y0 x1 y1\""},
        {"five numbers", "..\n", "1 2 3 4 5\n", "queries.txt:1: a query is four numbers"},
        {"a word", "..\n", "\n1 2 3 four\n", "queries.txt:2: a query is four numbers"},
        {"a number with a tail", "..\n", "1 2 3 4px\n", "queries.txt:1: a query is four numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = run(c.grid, c.queries);
        EXPECT_EQ(r.status, 2);
        // No answer may be printed even when a good query comes before the bad one, as in the case
        // "three numbers": the files are checked to the end before the first answer goes out.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(r.err.rfind("pathfind: ", 0), 0u) << r.err;
    }
}

TEST_F(PathfindTest, CallsAndFilesThatCannotBeUsed) {
    const std::string grid = write("..\n", "grid.txt"), queries = write("1 1 1 1\n", "queries.txt");
    // No files, one file, three files, and an unknown option with two good files: each must give
    // the usage text.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{}, {grid}, {grid, queries, queries}, {"--fast", grid, queries}}) {
        const Result r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("usage: pathfind GRID QUERIES [--time]"), std::string::npos);
    }
    // Status 1 is for a file that cannot be read, in contrast to status 2 for a wrong call or bad
    // content.
    const Result missing = run({(dir_ / "absent.txt").string(), queries});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
    // The folder takes the place of the second file, so the check is shown to cover the queries as
    // well as the grid.
    const Result folder = run({grid, dir_.string()});
    EXPECT_EQ(folder.status, 1);
    EXPECT_NE(folder.err.find("is a folder"), std::string::npos);
}

TEST_F(PathfindTest, TimeAddsTheSummedSearchTime) {
    // The option stands before the files here, while the usage text shows it after them.
    const Result r = run({"--time", write("...\n...\n", "grid.txt"), write("1 1 20 12\n1 1 1 1\n", "queries.txt")});
    EXPECT_EQ(r.status, 0);
    std::istringstream lines(r.out);
    std::string first, second, last, extra;
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, last);
    EXPECT_EQ(first, "found 4,4 20,12");
    EXPECT_EQ(second, "found 4,4");
    // Must stop the test on failure: substr(9) below throws if the line is shorter than the 9
    // characters of "total_us ".
    ASSERT_EQ(last.rfind("total_us ", 0), 0u) << last;
    const std::string number = last.substr(9);
    ASSERT_FALSE(number.empty());
    // The time differs from run to run, so only its form is checked: digits alone, with no sign or
    // decimal point.
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << last;
    // The total must be the last line, after the answers.
    EXPECT_FALSE(std::getline(lines, extra));
}

// The program the default build makes, with its real standard output and exit status.
TEST_F(PathfindTest, TheBuiltProgramAnswersOnStandardOutput) {
    const std::string grid = write(".#\n#.\n", "grid.txt"), queries = write("4 4 12 12\n", "queries.txt");
    const std::string out = (dir_ / "out.txt").string();
    const std::string program = KALVO_PATHFIND_EXECUTABLE;
    // Both files and the output path are quoted for the shell; the answer is read back from the
    // output file.
    const int answered = std::system(("'" + program + "' '" + grid + "' '" + queries + "' > '" + out + "'").c_str());
    ASSERT_TRUE(WIFEXITED(answered));
    EXPECT_EQ(WEXITSTATUS(answered), 0);
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "found 4,4 12,12");
    const std::string bad = write("#?\n", "bad.txt");
    // The grid has a character that is no cell, so the program must pass on status 2, the one for
    // bad content.
    const int refused = std::system(("'" + program + "' '" + bad + "' '" + queries + "' 2> /dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(refused));
    EXPECT_EQ(WEXITSTATUS(refused), 2);
}

}  // namespace
}  // namespace kalvo::pathfind
