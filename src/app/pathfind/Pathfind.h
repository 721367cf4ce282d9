#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace kalvo::pathfind {

// The whole tool, apart from main(): args without the program name; what it prints goes to out,
// what went wrong to err. Returns the exit status (0 done, 1 a file that cannot be read, 2 a
// usage error or a bad line in a file).
int run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace kalvo::pathfind
