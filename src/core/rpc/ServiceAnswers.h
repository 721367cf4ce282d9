#pragma once

#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Object.h"

namespace kalvo::worldservices {

// The items of a list of either kind (array or array collection); none for anything else.
inline ValueList listItems(const Value& list) {
    if (auto collection = list.as<ArrayCollection>()) return ValueList(collection->items());
    if (auto array = list.as<Array>()) return ValueList(array->items());
    return {};
}

// The items of a list answer, bare or in a result event.
inline ValueList answerItems(const Value& answer) {
    return listItems(platform::resultOf(answer));
}

}  // namespace kalvo::worldservices
