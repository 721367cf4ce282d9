#pragma once

#include <memory>
#include <vector>

#include "core/mvc/ControllerMediator.h"
#include "platform/value/Object.h"

namespace kalvo {

// The one count watcher of a context: the watches its scripts asked for, each a sku and the
// event name the context raises when that sku's count changes, with the script's further values.
// How counts reach it is the functional item inventory's business.
class FunctionItemAmountChangeWatcher : public ControllerMediator {
public:
    static constexpr std::string_view NAME = "FunctionItemAmountChangeWatcher";

    struct Watch {
        Text sku;
        Text eventName;
        std::shared_ptr<Array> arguments;
    };

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override {}
    void dispose() override { watches_.clear(); }

    void watchFunctionalItemCount(Text sku, Text eventName, std::shared_ptr<Array> arguments);
    // Ends every watch of the sku for the event name; nothing when there is none.
    void unwatchFunctionalItemCount(const Text& sku, const Text& eventName);

    const std::vector<Watch>& watches() const { return watches_; }

private:
    std::vector<Watch> watches_;
};

}  // namespace kalvo
