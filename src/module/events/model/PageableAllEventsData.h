#pragma once

#include <memory>

#include "uikit/model/AbstractPageableData.h"

namespace kalvo {

class EventService;

// The events of the user's domain that have not ended yet, by start time, 8 a page, paged on
// the server.
class PageableAllEventsData : public AbstractPageableData {
public:
    static constexpr int32_t ITEMS_PER_PAGE = 8;

    explicit PageableAllEventsData(std::shared_ptr<EventService> service)
        : AbstractPageableData(ITEMS_PER_PAGE, false), service_(std::move(service)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void reload() { pageTo(currentPage()); }
    // Takes the event off the page shown at once, then reloads.
    void removeEventImmediately(int32_t eventId);

protected:
    void loadPage(int32_t page) override;

private:
    std::shared_ptr<EventService> service_;
};

}  // namespace kalvo
