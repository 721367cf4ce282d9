#pragma once

#include <memory>
#include <string_view>

#include "platform/events/EventDispatcher.h"
#include "platform/value/Runtime.h"

namespace kalvo {

class IProduct;

// What a client product sees of the runtime's product text host: its "languageChanged" events
// and the queue of the next texts request. The host claims this slot when it is made; products
// made while there is none take no part in text refreshes.
class ProductTextSource : public EventDispatcher {
public:
    static constexpr std::string_view LANGUAGE_CHANGED = "languageChanged";

    // Null without a current runtime or host.
    static ProductTextSource* current() {
        Runtime* runtime = Runtime::currentOrNull();
        return runtime ? runtime->instance<ProductTextSource>() : nullptr;
    }

    virtual void registerForTranslation(const std::shared_ptr<IProduct>& product) = 0;
};

}  // namespace kalvo
