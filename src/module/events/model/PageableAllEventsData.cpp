/*
 * Loads the event list one server page at a time and can drop a single event ahead of the reload.
 */
#include "module/events/model/PageableAllEventsData.h"

#include "domain/Shared.gen.h"
#include "domain/profile/EventInfo.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

void PageableAllEventsData::loadPage(int32_t page) {
    AbstractPageableData::loadPage(page);
    if (!service_) {
        pageFault(Value(), Value());
        return;
    }
    // The server takes an offset, not a page number: page 2 asks for 8 events from offset 16.
    service_->getEvents(pageResponder(), page * ITEMS_PER_PAGE, ITEMS_PER_PAGE);
}

void PageableAllEventsData::removeEventImmediately(int32_t eventId) {
    const auto& shown = data();
    // Runs backwards because removing an item shifts the later ones down, which a forward loop
    // would skip.
    for (std::size_t i = shown->length(); i-- > 0;)
        if (auto info = shown->getItemAt(i).as<EventInfo>(); info && info->id() == eventId) shown->removeItemAt(i);
    reload();
}

}  // namespace kalvo
