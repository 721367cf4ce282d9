#pragma once

#include <array>
#include <string_view>
#include <type_traits>

#include "platform/log/Log.h"
#include "platform/value/Text.h"
#include "platform/value/Value.h"

namespace kalvo::platform {

// The text of the exception being handled (its stack too for a kalvo::Error); empty outside a
// catch block.
Text currentErrorText();

// A deliberate swallow: called inside a catch block that drops the failure on purpose, it logs
// why it is dropped and what was dropped, so nothing vanishes without a word. `log` is any
// logger with the framework's log(level, message, params).
template <class L>
requires(!std::is_convertible_v<const L&, std::string_view>) void swallow(const L& log, std::string_view why,
                                                                          LogEventLevel level = LogEventLevel::DEBUG) {
    const std::array<Value, 2> params{Value(Text(why)), Value(currentErrorText())};
    if constexpr (requires { log.logArgs(level, why, Args(params)); })
        log.logArgs(level, "{0}: {1}", Args(params));
    else
        log.log(level, "{0}: {1}", Args(params));
}

// The same into the logger of `category` of the current runtime; code that may run outside any
// runtime (plain value classes, their tests) says nothing there.
void swallow(std::string_view category, std::string_view why, LogEventLevel level = LogEventLevel::DEBUG);

}  // namespace kalvo::platform

namespace kalvo {
using platform::swallow;
}  // namespace kalvo
