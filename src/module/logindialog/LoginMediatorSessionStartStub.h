#pragma once

#include <memory>
#include <vector>

namespace kalvo {

class IMyProfileInfo;

// Stands in for the session start until it is built: what reached it, per runtime.
struct SessionStartRecord {
    std::vector<std::shared_ptr<IMyProfileInfo>> handled;
    int firstSessionCalls = 0;
};

SessionStartRecord& sessionStartRecord();

}  // namespace kalvo
