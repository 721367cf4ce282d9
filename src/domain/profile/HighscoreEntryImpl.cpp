/*
 * Walks an array or a collection and sets the flag on each row of this class either way, so
 * marking a list again clears old marks; any other value is left untouched.
 */
#include "domain/profile/HighscoreEntryImpl.h"

#include "platform/value/ArrayCollection.h"

namespace kalvo {

void HighscoreEntryImpl::markOwnRows(const Value& rows, int32_t ownProfileId) {
    auto mark = [ownProfileId](const Value& item) {
        if (auto row = item.as<HighscoreEntryImpl>()) row->setIsOwn(row->profileId() == ownProfileId);
    };
    if (auto array = rows.as<Array>()) {
        for (const Value& item : array->items()) mark(item);
    } else if (auto collection = rows.as<platform::ArrayCollection>()) {
        for (const Value& item : collection->items()) mark(item);
    }
}

}  // namespace kalvo
