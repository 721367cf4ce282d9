/*
 * Pages through the guests who gave one answer, wrapping the server's bare list in the Page that
 * the base class takes.
 */
#include "module/events/model/PageableInviteesData.h"

#include "domain/Shared.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/events/view/EventListItems.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

int32_t PageableInviteesData::totalPages() const {
    // Rounds up so that a part-filled page counts: 17 guests at 8 a page give (17 + 7) / 8 = 3.
    return count <= 0 ? 0 : (count + itemsPerPage() - 1) / itemsPerPage();
}

void PageableInviteesData::loadPage(int32_t page) {
    AbstractPageableData::loadPage(page);
    if (!service_) {
        pageFault(Value(), Value());
        return;
    }
    service_->getInvitations(pageResponder(), eventId_, std::make_shared<EventGuestStatus>(guestStatus_),
                             page * itemsPerPage(), itemsPerPage());
}

// The answer carries no offset or total, so both are filled in here, the offset from the page
// being loaded.
void PageableInviteesData::pageResult(const Value& event, const Value& token) {
    auto result = std::make_shared<Page>();
    result->setSize(itemsPerPage());
    result->setOffset(pageLoading() * itemsPerPage());
    result->setItems(std::make_shared<ArrayCollection>(eventItems(resultOf(event))));
    result->setTotal(count);
    AbstractPageableData::pageResult(Value(result), token);
}

}  // namespace kalvo
