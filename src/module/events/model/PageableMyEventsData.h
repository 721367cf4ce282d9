#pragma once

#include <memory>

#include "uikit/model/AbstractPageableData.h"

namespace kalvo {

class EventService;

// The user's own events: all of them in one call, cut into pages of 8 here.
class PageableMyEventsData : public AbstractPageableData {
public:
    static constexpr int32_t ITEMS_PER_PAGE = 8;

    explicit PageableMyEventsData(std::shared_ptr<EventService> service)
        : AbstractPageableData(ITEMS_PER_PAGE, false), service_(std::move(service)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Fetches the whole list again and cuts the current page from it.
    void reload() { pageTo(currentPage()); }
    // Takes the event out of the loaded list at once, then reloads.
    void removeEventImmediately(int32_t eventId);
    // The whole list as last received; null before.
    const std::shared_ptr<ArrayCollection>& allItems() const { return all_; }

protected:
    void loadPage(int32_t page) override;
    void pageResult(const Value& event, const Value& token) override;

private:
    std::shared_ptr<EventService> service_;
    std::shared_ptr<ArrayCollection> all_;
};

}  // namespace kalvo
