#pragma once

#include <array>
#include <string_view>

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
void swallow(const L& log, std::string_view why, LogEventLevel level = LogEventLevel::DEBUG) {
    const std::array<Value, 2> params{Value(Text(why)), Value(currentErrorText())};
    if constexpr (requires { log.logArgs(level, why, Args(params)); })
        log.logArgs(level, "{0}: {1}", Args(params));
    else
        log.log(level, "{0}: {1}", Args(params));
}

}  // namespace kalvo::platform

namespace kalvo {
using platform::swallow;
}  // namespace kalvo
