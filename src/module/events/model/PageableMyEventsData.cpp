/*
 * Fetches the user's complete event list on each page load and cuts the wanted page out of it
 * locally. The answer goes through pageResult(), which keeps the whole list and gives the base
 * class a Page made from a slice.
 */
#include "module/events/model/PageableMyEventsData.h"

#include <algorithm>

#include "domain/Shared.gen.h"
#include "domain/profile/EventInfo.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/events/view/EventListItems.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

void PageableMyEventsData::loadPage(int32_t page) {
    AbstractPageableData::loadPage(page);
    if (!service_) {
        pageFault(Value(), Value());
        return;
    }
    service_->getMyEvents(pageResponder());
}

void PageableMyEventsData::pageResult(const Value& event, const Value& token) {
    all_ = std::make_shared<ArrayCollection>(eventItems(resultOf(event)));
    // With 10 events and page 1 the slice starts at 8 and holds items 8 and 9, with a total of 10.
    // A page past the end comes out empty.
    const auto from = static_cast<std::size_t>(pageLoading()) * ITEMS_PER_PAGE;
    ValueList items;
    for (std::size_t i = from; i < all_->length() && i < from + ITEMS_PER_PAGE; ++i)
        items.push_back(all_->getItemAt(i));
    auto page = std::make_shared<Page>();
    page->setSize(ITEMS_PER_PAGE);
    page->setOffset(static_cast<int32_t>(from));
    page->setItems(std::make_shared<ArrayCollection>(std::move(items)));
    page->setTotal(static_cast<int32_t>(all_->length()));
    AbstractPageableData::pageResult(Value(page), token);
}

void PageableMyEventsData::removeEventImmediately(int32_t eventId) {
    if (all_) {
        ValueList kept;
        // Items that are not an EventInfo are kept, since their id cannot be compared.
        for (const auto& item : all_->items())
            if (auto info = item.as<EventInfo>(); !info || info->id() != eventId) kept.push_back(item);
        all_ = std::make_shared<ArrayCollection>(std::move(kept));
        // Lowers the total of the loaded page now, without waiting for the reload's answer.
        if (page()) page()->setTotal(static_cast<int32_t>(all_->length()));
    }
    reload();
}

}  // namespace kalvo
