// swfdump: prints the header and the tags of a movie file (an avatar animation file, say), so a
// file that a room does not show can be looked into. `swfdump` without arguments prints how to
// call it.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/swfdump/Swfdump.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    return kalvo::swfdump::run(args, std::cout, std::cerr);
}
