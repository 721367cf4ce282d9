#pragma once

#include "platform/value/ClassInfo.h"

namespace kalvo {

// How the ticker treats the rows of one content class.
struct TickerFilter {
    // Only the newest row per user of this class stays.
    bool hideDuplicates = false;
    // Rows of this class about the signed-on user are not shown.
    bool hideAtSenderTicker = false;
};

// The ticker's rules by exact content class: visits and chats keep one row per user; a class
// without a rule has neither flag.
struct UserStreamBarConfig {
    static TickerFilter tickerFilterByContentClass(const ClassInfo& contentClass);
};

}  // namespace kalvo
