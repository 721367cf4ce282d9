#pragma once

#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Object.h"

namespace kalvo::worldservices {

// What a remote answer carries: the result of a result event, else the value itself.
inline Value answerResult(const Value& answer) {
    if (auto event = answer.as<platform::ResultEvent>()) return event->result;
    return answer;
}

// The items of a list answer of either kind (array or array collection, bare or in a result
// event); none for anything else.
inline ValueList answerItems(const Value& answer) {
    const Value list = answerResult(answer);
    if (auto collection = list.as<ArrayCollection>()) return ValueList(collection->items());
    if (auto array = list.as<Array>()) return ValueList(array->items());
    return {};
}

}  // namespace kalvo::worldservices
