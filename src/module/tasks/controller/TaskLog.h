#pragma once

#include <string>
#include <string_view>

namespace kalvo {

// The warning records that the task members send to the server log: the short message, then
// the lines "class: ", "profileId: ", the runtime version (when known) and the given lines.
struct TaskLog {
    static void send(std::string_view shortMessage, std::string_view className, const std::string& lines,
                     std::string_view faultCode);
};

}  // namespace kalvo
