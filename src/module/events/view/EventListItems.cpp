/*
 * Turns an answer into its plain items by trying three casts in turn; a page without an items
 * collection gives an empty list.
 */
#include "module/events/view/EventListItems.h"

#include "domain/Shared.gen.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Object.h"

namespace kalvo {

ValueList eventItems(const Value& answer) {
    if (auto collection = answer.as<ArrayCollection>()) return collection->items();
    if (auto array = answer.as<Array>()) return array->items();
    if (auto page = answer.as<Page>(); page && page->items()) return page->items()->items();
    return {};
}

}  // namespace kalvo
