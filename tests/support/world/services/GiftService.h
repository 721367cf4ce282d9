#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The gift service as far as the notification centre uses it: "markFiGiftAsRead" (gift project
// id) answers nothing and is recorded with its caller. "acceptGift" (gift project id, gift type,
// inventory tag) is recorded and answers, for a gift set with setGift, the list of the one
// LineItem made of it {itemId {tag, id}, product {sku, type2}}, under the tag asked for; a gift not
// set is refused with "IllegalArgument.UnknownGift". The handlers keep the records alive, so the
// world may outlive this object.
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

    struct Accepted {
        int32_t giftProjectId = 0;
        std::string tag;
        bool operator==(const Accepted&) const = default;
    };
    // The item a gift becomes when accepted.
    void setGift(int32_t giftProjectId, int32_t lineItemId, std::string sku, std::string type2);
    std::vector<Accepted> accepted() const;

private:
    struct Item {
        int32_t lineItemId = 0;
        std::string sku, type2;
    };
    struct State {
        mutable std::mutex mutex;
        std::vector<Read> reads;
        std::map<int32_t, Item> gifts;
        std::vector<Accepted> accepted;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
