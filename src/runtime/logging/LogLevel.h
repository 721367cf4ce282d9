#pragma once

#include <cstdint>

namespace kalvo {

// The client's level flags, used as masks: a level is enabled when its bit is set (the alert
// mask, the log level of contexts, the log window).
struct LogLevel {
    static constexpr uint32_t NONE = 0;
    static constexpr uint32_t ERROR = 1;
    static constexpr uint32_t WARNING = 2;
    static constexpr uint32_t DEBUG = 4;
    static constexpr uint32_t INFO = 8;
    static constexpr uint32_t USER = 16;

    static constexpr bool enabled(uint32_t mask, uint32_t level) { return (mask & level) != 0; }
};

}  // namespace kalvo
