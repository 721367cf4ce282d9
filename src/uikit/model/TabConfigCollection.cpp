/*
 * Guards the ways of putting items into the list that are overridden here: each passes the item
 * through one check and then leaves the storing to ArrayCollection. Reading goes the other way,
 * with asTab turning a stored Value back into a tab pointer.
 */
#include "uikit/model/TabConfigCollection.h"

#include "platform/value/Error.h"

namespace kalvo {

namespace {

// Hands back the very reference it was given, so the check can stand inside the call to the base
// class.
const Value& checked(const Value& item) {
    if (!TabConfigCollection::asTab(item)) throw Error(Text("TabConfigCollection: an item is not a tab configuration"));
    return item;
}

}  // namespace

const ClassInfo& TabConfigCollection::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.uikit::TabConfigCollection",
         .base = &ArrayCollection::classInfoStatic(),
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<TabConfigCollection>()); }});
    return info;
}

TabConfigPtr TabConfigCollection::asTab(const Value& item) {
    return item.as<TabConfig>();
}

void TabConfigCollection::setSource(std::shared_ptr<Array> source) {
    // All items are checked before the base class sees the array, so one wrong item leaves the
    // former source in place. A null source skips the check and is passed on.
    if (source)
        for (const auto& item : source->items()) checked(item);
    ArrayCollection::setSource(std::move(source));
}

void TabConfigCollection::addItem(Value v) {
    ArrayCollection::addItem(checked(v));
}

void TabConfigCollection::addItemAt(Value v, std::size_t index) {
    ArrayCollection::addItemAt(checked(v), index);
}

Value TabConfigCollection::setItemAt(Value v, std::size_t index) {
    return ArrayCollection::setItemAt(checked(v), index);
}

TabConfigPtr TabConfigCollection::tabAt(std::size_t index) const {
    return asTab(getItemAt(index));
}

}  // namespace kalvo
