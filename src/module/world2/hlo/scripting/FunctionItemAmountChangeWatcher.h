#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "core/hlo/IFunctionItemAmountChangeListener.h"
#include "platform/value/Object.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// The one count watcher of a context: the watches its scripts asked for, each a sku and the
// event name the context raises when that sku's count is known or changes, with the script's
// further values. It listens to the functional item inventory under each watched sku, from
// the sku's first watch to its last unwatch or the watcher's dispose. The event is a data event
// of the event name whose data holds "sku", "amount" and "arguments".
class FunctionItemAmountChangeWatcher : public ControllerMediator, public IFunctionItemAmountChangeListener {
public:
    static constexpr std::string_view NAME = "FunctionItemAmountChangeWatcher";
    static constexpr std::string_view INVENTORY = contexts::FunctionalItemInventory;

    struct Watch {
        Text sku;
        Text eventName;
        std::shared_ptr<Array> arguments;
    };

    FunctionItemAmountChangeWatcher();
    ~FunctionItemAmountChangeWatcher() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override {}
    void dispose() override;

    // A first watch of a sku starts listening and raises the event once the counts are there.
    void watchFunctionalItemCount(Text sku, Text eventName, std::shared_ptr<Array> arguments);
    // Ends every watch of the sku for the event name; nothing when there is none.
    void unwatchFunctionalItemCount(const Text& sku, const Text& eventName);

    // Raises the event of each watch of the sku.
    void functionalItemAmountChanged(Text sku, int32_t amount) override;

    const std::vector<Watch>& watches() const { return watches_; }

private:
    void tellAmount(const Text& sku, const Text& eventName, const std::shared_ptr<CallProxy>& inventory);
    void tellAgain(const Text& sku, const Text& eventName);
    void listen(const Text& sku, bool on);
    void tellWhenLoaded(const Text& sku, const Text& eventName);
    void raise(const Watch& watch, int32_t amount);

    std::vector<Watch> watches_;
    bool disposed_ = false;
};

}  // namespace kalvo
