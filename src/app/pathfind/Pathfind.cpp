/*
 * Answers path queries on a grid read from a text file and prints one line per query. Both files
 * are read, then both are parsed, and only then is the map built and searched, so bad input gives
 * no partial output. The parsers return nullopt after writing a message with the file and line to
 * err. Exit status 2 stands for wrong arguments or malformed contents, 1 for a file that cannot be
 * read or output that cannot be written.
 */
#include "app/pathfind/Pathfind.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "module/world2/pathfinding/TileMap.h"
#include "module/world2/pathfinding/TilePathSearch.h"

namespace kalvo::pathfind {

namespace {

constexpr std::string_view kUsage =
    "usage: pathfind GRID QUERIES [--time]\n"
    "  GRID     one line per row, one character per cell: '.' walkable, '#' not\n"
    "  QUERIES  one query per line: x0 y0 x1 y1 (room pixels)\n"
    "  --time   a last line total_us N: the summed search time of all queries\n"
    "prints one line per query: found, nearest or none, then the path's points as x,y\n";

struct Options {
    std::string grid;
    std::string queries;
    bool time = false;
};

// The flag may stand anywhere among the arguments; the first plain argument is the grid and the
// second the queries.
std::optional<Options> parseArgs(std::span<const std::string_view> args) {
    Options o;
    std::vector<std::string_view> files;
    for (auto a : args) {
        if (a == "--time")
            o.time = true;
        else if (a.starts_with("--"))
            return std::nullopt;
        else
            files.push_back(a);
    }
    if (files.size() != 2) return std::nullopt;
    o.grid = std::string(files[0]);
    o.queries = std::string(files[1]);
    return o;
}

// The lines of a text file, each without its line end (a trailing carriage return included).
std::optional<std::vector<std::string>> readLines(const std::string& path, std::ostream& err) {
    std::error_code ec;
    // Opening a folder can succeed on some systems and fail only on reading, so it is caught here
    // with a clearer message. With the error code the check does not throw, and a missing path
    // falls through to the open below.
    if (std::filesystem::is_directory(path, ec)) {
        err << "pathfind: " << path << " is a folder, not a file\n";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << "pathfind: cannot read " << path << "\n";
        return std::nullopt;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    // getline ends the loop both at the end of the file and on a read error; only bad() tells the
    // error apart, so a half-read file is not taken for a whole one.
    if (in.bad()) {
        err << "pathfind: cannot read " << path << "\n";
        return std::nullopt;
    }
    return lines;
}

// Cells are stored row by row: column i of row j is at j * width + i, and walkable holds width *
// height entries.
struct Grid {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<bool> walkable;
};

// The first row sets the width and each later row must match it. The lines "..", "#.", "" become a
// grid of 2 by 2, as the blank end is dropped; a blank line between rows is a length error. An
// empty file gives 0 by 0.
std::optional<Grid> parseGrid(const std::string& path, std::vector<std::string> lines, std::ostream& err) {
    Grid g;
    // Blank lines after the last row are the file's end, not rows of no cells.
    while (lines.size() > 1 && lines.back().empty() && !lines.front().empty()) lines.pop_back();
    // Checked before the narrowing to int32_t below, as the first row's length is.
    if (lines.size() > std::size_t(INT32_MAX)) {
        err << "pathfind: " << path << ": too many rows\n";
        return std::nullopt;
    }
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const std::string& row = lines[j];
        if (j == 0) {
            if (row.size() > std::size_t(INT32_MAX)) {
                err << "pathfind: " << path << ":1: the row is too long\n";
                return std::nullopt;
            }
            g.width = int32_t(row.size());
        } else if (row.size() != std::size_t(g.width)) {
            err << "pathfind: " << path << ":" << j + 1 << ": " << row.size() << " cells, but line 1 has " << g.width
                << "\n";
            return std::nullopt;
        }
        for (std::size_t i = 0; i < row.size(); ++i) {
            const char ch = row[i];
            if (ch != '.' && ch != '#') {
                err << "pathfind: " << path << ":" << j + 1 << ": column " << i + 1
                    << ": a cell is '.' (walkable) or '#' (not), not ";
                // Control and non-ASCII bytes are shown as numbers to keep the message readable.
                // The cast matters where char is signed, since such bytes would otherwise be
                // negative.
                if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7F)
                    err << "byte " << int(static_cast<unsigned char>(ch)) << "\n";
                else
                    err << "'" << ch << "'\n";
                return std::nullopt;
            }
            g.walkable.push_back(ch == '.');
        }
    }
    g.height = int32_t(lines.size());
    return g;
}

struct Query {
    Point from;
    Point to;
};

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

// Splits each line at spaces and tabs and wants exactly four numbers: "10 20 30.5 40" goes from
// (10, 20) to (30.5, 40). Blank lines are skipped but still counted, so messages name the true
// line.
std::optional<std::vector<Query>> parseQueries(const std::string& path, const std::vector<std::string>& lines,
                                               std::ostream& err) {
    std::vector<Query> queries;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        std::vector<double> numbers;
        bool bad = false;
        for (std::size_t p = 0; p < line.size();) {
            if (isSpace(line[p])) {
                ++p;
                continue;
            }
            std::size_t end = p;
            while (end < line.size() && !isSpace(line[end])) ++end;
            double v = 0;
            const char* first = line.data() + p;
            const char* last = line.data() + end;
            // An explicit plus sign is a number too.
            if (first != last && *first == '+') ++first;
            // from_chars ignores the locale and takes no leading plus, hence the skip above.
            // Comparing ptr with last rejects a number with a tail, such as "12px", where parsing
            // stops at the p.
            auto [ptr, ec] = std::from_chars(first, last, v);
            if (ec != std::errc() || ptr != last) {
                bad = true;
                break;
            }
            numbers.push_back(v);
            p = end;
        }
        // The test for bad is needed here: a line whose first word is no number also leaves
        // numbers empty and would pass for a blank one.
        if (!bad && numbers.empty()) continue;
        if (bad || numbers.size() != 4) {
            err << "pathfind: " << path << ":" << k + 1 << ": a query is four numbers \"x0 y0 x1 y1\"\n";
            return std::nullopt;
        }
        queries.push_back({{numbers[0], numbers[1]}, {numbers[2], numbers[3]}});
    }
    return queries;
}

// Going through an integer also avoids the stream's default six digits, which would turn 1234567
// into 1.23457e+06.
void printNumber(std::ostream& out, double v) {
    // Cell centres are whole pixels.
    out << int64_t(v);
}

}  // namespace

int run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    const auto options = parseArgs(args);
    if (!options) {
        err << kUsage;
        return 2;
    }
    const auto gridLines = readLines(options->grid, err);
    if (!gridLines) return 1;
    const auto queryLines = readLines(options->queries, err);
    if (!queryLines) return 1;
    const auto grid = parseGrid(options->grid, *gridLines, err);
    if (!grid) return 2;
    const auto queries = parseQueries(options->queries, *queryLines, err);
    if (!queries) return 2;

    TileMap map;
    map.buildFromWalkable(grid->width, grid->height, grid->walkable);
    // One search object serves all queries, so its result is printed before the next query starts.
    TilePathSearch search;
    std::chrono::steady_clock::duration total{};
    for (const Query& q : *queries) {
        // The clock runs around the search alone, which keeps parsing and printing out of the
        // total.
        const auto start = std::chrono::steady_clock::now();
        const bool answered = search.getPathToTargetPosition(map, q.from, q.to);
        total += std::chrono::steady_clock::now() - start;
        // No answer means no points either, so the line holds just the word.
        if (!answered) {
            out << "none\n";
            continue;
        }
        // An answered query may still have missed its target; the path is then labelled "nearest".
        out << (search.hasFoundPath() ? "found" : "nearest");
        for (const Point& p : search.path()) {
            out << ' ';
            printNumber(out, p.x);
            out << ',';
            printNumber(out, p.y);
        }
        out << '\n';
    }
    // The sum is kept in clock ticks and cut to microseconds once. Three searches of 0.6 us give
    // 1, where cutting each would give 0.
    if (options->time)
        out << "total_us " << std::chrono::duration_cast<std::chrono::microseconds>(total).count() << "\n";
    // Flushing first brings a failed write to light while the exit status can still report it.
    out.flush();
    if (!out) {
        err << "pathfind: cannot write the output\n";
        return 1;
    }
    return 0;
}

}  // namespace kalvo::pathfind
