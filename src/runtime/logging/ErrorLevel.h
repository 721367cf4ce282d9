#pragma once

#include <cstdint>

namespace kalvo {

// Levels of the error manager's showErrorCode and showErrorText.
struct ErrorLevel {
    static constexpr int32_t INFO = 0;
    static constexpr int32_t WARNING = 10;
    static constexpr int32_t FATAL = 100;  // one at a time; stops remote calls and closes the client
    static constexpr int32_t DEBUG = 500;  // only for users with the privilege "SHOW_DEBUG_INFO"
};

}  // namespace kalvo
