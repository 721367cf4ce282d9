#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/host/PageHost.h"

namespace kalvo {

// The web page that hosts the client, as the outlets that report to it (page tracking, partner
// events, pixels) and the social features reach it. The desktop and mobile applications have
// no such page: there current() is null and calls go nowhere.
class HostingPage {
public:
    // The page of the running client when its script functions can be called; else null.
    static std::shared_ptr<PageHost> current();

    // Calls a page function for its effect alone. A page that refuses or fails is written to the
    // developer trace with the stack and otherwise ignored: reports never fail their callers.
    // False when there was no page or the call failed.
    static bool callQuietly(std::string_view function, Args args);
    // The same for a function whose answer counts: the answer, or nothing when there was no
    // page or the call failed (written to the trace as above).
    static std::optional<Value> callForAnswer(std::string_view function, Args args);
    // Opens the address in a new browser window ("_blank") through the client's page host,
    // which also serves where no page can be called. False when there is none or it refused.
    static bool openInNewWindow(std::string_view url);
};

}  // namespace kalvo
