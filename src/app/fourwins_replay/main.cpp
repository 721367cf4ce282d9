// fourwins_replay: plays a game of four in a row from a string of column digits through the
// client's board and rules, and prints where each stone lands and how the game stands.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/fourwins_replay/FourwinsReplay.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    return kalvo::fourwinsReplay::run(args, std::cout, std::cerr);
}
