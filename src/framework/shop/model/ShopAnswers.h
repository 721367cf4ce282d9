#pragma once

#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Object.h"

namespace kalvo::shopanswers {

// The items of a list of either kind (array or array collection); none for anything else.
inline ValueList listItems(const Value& list) {
    if (auto collection = list.as<ArrayCollection>()) return ValueList(collection->items());
    if (auto array = list.as<Array>()) return ValueList(array->items());
    return {};
}

// The fault code of a fault answer, bare or in a fault event; empty when there is none.
inline Text faultCodeOf(const Value& fault) {
    auto event = fault.as<platform::FaultEvent>();
    auto info = event ? event->fault : fault.as<platform::Fault>();
    return info && !info->faultCode.isNull() ? info->faultCode : Text("");
}

}  // namespace kalvo::shopanswers
