#pragma once

#include <memory>

#include "uikit/model/AbstractPageableData.h"

namespace kalvo {

class EventService;

// The guests of one event who gave one answer, a page at a time from the server. The total is
// the count given by the creator, never one the server reports.
class PageableInviteesData : public AbstractPageableData {
public:
    PageableInviteesData(std::shared_ptr<EventService> service, int32_t itemsPerPage, Text guestStatus, int32_t eventId,
                         int32_t count)
        : AbstractPageableData(itemsPerPage, false),
          service_(std::move(service)),
          guestStatus_(std::move(guestStatus)),
          eventId_(eventId),
          count(count) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& guestStatus() const { return guestStatus_; }
    int32_t eventId() const { return eventId_; }
    // Page counts from `count`, also before the first page has arrived.
    int32_t totalPages() const override;

protected:
    void loadPage(int32_t page) override;
    void pageResult(const Value& event, const Value& token) override;

private:
    std::shared_ptr<EventService> service_;
    Text guestStatus_;
    int32_t eventId_;

public:
    int32_t count;
};

}  // namespace kalvo
