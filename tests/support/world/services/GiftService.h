#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The gift service as far as the notification centre uses it: "markFiGiftAsRead" (gift project
// id) answers nothing and is recorded with its caller. The handlers keep the records alive, so
// the world may outlive this object.
class GiftService {
public:
    static constexpr const char* destination = "GiftService";

    explicit GiftService(TestWorld& world);

    struct Read {
        int32_t giftProjectId = 0;
        std::string caller;  // the session's login
    };
    // The functional gifts marked read, in order of arrival.
    std::vector<Read> readMarks() const;

private:
    struct State {
        mutable std::mutex mutex;
        std::vector<Read> reads;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
