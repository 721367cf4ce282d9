// pathfind: runs the client's tile path finder on a grid given as text, one query per line, so
// its paths and its speed can be compared with another path finder's on the same grid.
// `pathfind` without arguments prints how to call it.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/pathfind/Pathfind.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    return kalvo::pathfind::run(args, std::cout, std::cerr);
}
