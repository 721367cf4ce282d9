#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace kalvo::swfdump {

// The whole tool, apart from main(): args without the program name; what it prints goes to out,
// what went wrong to err. Returns the exit status (0 done, 1 a failure, 2 a usage error).
int run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace kalvo::swfdump
