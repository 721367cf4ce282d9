#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "domain/support/BaseInterfaces.h"
#include "domain/support/WireConvert.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Error.h"

namespace kalvo::roomconfig {

// The record an item fills: the one it was given, or a new one of its own record type. A given
// record of another type is refused, as a cast to the record type would be.
template <class Record>
std::shared_ptr<Record> recordToFill(const std::shared_ptr<Object>& given) {
    if (!given) return std::make_shared<Record>();
    auto record = std::dynamic_pointer_cast<Record>(given);
    if (!record) throwCoercion(Value(given), Record::classInfoStatic().qualifiedName());
    return record;
}

// The record an item applies: it must be one of the item's record type.
template <class Record>
std::shared_ptr<Record> recordToApply(const std::shared_ptr<Object>& given) {
    if (!given) throw Error(Text("Cannot apply a missing configuration record"));
    return recordToFill<Record>(given);
}

// A live list the record is built from; the owner sets it before it asks for its record.
inline const ArrayCollection& requiredList(const std::shared_ptr<ArrayCollection>& list, std::string_view owner,
                                           std::string_view field) {
    if (!list)
        throw Error(Text(std::string(owner) + " has no " + std::string(field) + " list to take its record from"));
    return *list;
}

// The configuration split of a nested item.
IConfigSeperator& splitOf(const Value& item);

// A new list with the record of each item, in list order, each made by the item itself.
std::shared_ptr<ArrayCollection> recordsOf(const ArrayCollection& items);

// Applies the i-th record to the i-th item for every record. A failure at one index is traced as
// "could not set prop <i> of <listName> <error text>" and the next index follows.
void applyByIndex(const std::shared_ptr<ArrayCollection>& records, const std::shared_ptr<ArrayCollection>& items,
                  bool updateWeakConfigs, std::string_view listName);

}  // namespace kalvo::roomconfig
