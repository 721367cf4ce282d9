#pragma once

#include <cstdint>
#include <string_view>

namespace kalvo {

// Shows a text to the user through the error manager ("com.kalvo::ErrorManager"). While that
// context is not there (early in start-up, in tools), the text goes to the named logger at the
// matching level instead, so it is never lost.
class ErrorManagerText {
public:
    ErrorManagerText() = delete;
    static void show(int32_t level, std::string_view text, std::string_view loggerName);
};

}  // namespace kalvo
