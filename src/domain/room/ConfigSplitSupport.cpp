/*
 * Collects configuration records from room items and applies them back, both by way of splitOf. In
 * recordsOf an error from one item ends the whole collection, while applyByIndex confines it to
 * its index.
 */
#include "domain/room/ConfigSplitSupport.h"

#include <exception>

#include "platform/log/Log.h"

namespace kalvo::roomconfig {

IConfigSeperator& splitOf(const Value& item) {
    auto* split = item.asPtr<IConfigSeperator>();
    if (!split) throw Error(Text("Not a room item with a configuration record: " + toDisplayText(item).str()));
    return *split;
}

std::shared_ptr<ArrayCollection> recordsOf(const ArrayCollection& items) {
    auto records = std::make_shared<ArrayCollection>();
    // A copy of the items: an item may edit the list while it builds its record.
    for (const Value& item : ValueList(items.items())) records->addItem(Value(splitOf(item).getConfig(nullptr)));
    return records;
}

void applyByIndex(const std::shared_ptr<ArrayCollection>& records, const std::shared_ptr<ArrayCollection>& items,
                  bool updateWeakConfigs, std::string_view listName) {
    if (!records) return;
    const std::size_t count = records->length();
    // The count is fixed at the start, so records added meanwhile are not visited; the second test
    // stops the loop if applying an item shortens the list.
    for (std::size_t i = 0; i < count && i < records->length(); ++i) {
        try {
            // Thrown inside the try, so a missing item list is traced once for each record and
            // does not reach the caller.
            if (!items) throw Error(Text("there is no " + std::string(listName) + " list"));
            Value item = items->getItemAt(i);
            Value record = records->getItemAt(i);
            splitOf(item).applyConfig(record.isObject() ? record.asObject() : nullptr, updateWeakConfigs);
        } catch (...) {
            trace(Text("could not set prop " + std::to_string(i) + " of " + std::string(listName) + " " +
                       platform::errorMessage(std::current_exception()).str()));
        }
    }
}

}  // namespace kalvo::roomconfig
