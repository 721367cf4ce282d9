#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace kalvo::fourwinsReplay {

// The whole tool, apart from main(): args without the program name (one argument, the moves as
// column digits 0 to 6, the beginner's stone first); what it prints goes to out, what went wrong
// to err. Returns the exit status (0 done, 2 a usage error or a move that cannot be played).
int run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace kalvo::fourwinsReplay
