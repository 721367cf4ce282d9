#pragma once

#include <memory>

#include "platform/events/Event.h"

namespace kalvo {

class UserStreamBarItemWrapper;

// Raised, bubbling, by a row's renderer of the side bar; carries the row.
class UserStreamBarItemEvent : public platform::Event {
public:
    // The pointer rests on the row: its action bubble should show.
    static constexpr const char* ITEM_STAYING_OVER = "itemStayingOver";
    // A renderer of the ticker received its row.
    static constexpr const char* TICKER_DATA_SET = "tickerDataSet";
    // The row's user no longer exists.
    static constexpr const char* USER_DELETED = "userDeleted";

    UserStreamBarItemEvent(Text type, std::shared_ptr<UserStreamBarItemWrapper> itemWrapper, bool bubbles = true)
        : Event(std::move(type), bubbles), itemWrapper(std::move(itemWrapper)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<UserStreamBarItemEvent>(type(), itemWrapper, bubbles());
    }

    std::shared_ptr<UserStreamBarItemWrapper> itemWrapper;
};

}  // namespace kalvo
