#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "callproxy/Contexts.gen.h"
#include "core/hlo/IFunctionItemAmountChangeListener.h"
#include "platform/events/EventDispatcher.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IProxy.h"

namespace kalvo {

class CallProxy;

// The model of the inventory window: the user's count per inventory sku. It copies the inventory's
// counts once they are loaded and follows every change, listening to the inventory under "*".
// A new map raises "propertyChange" for "functionalItemCountBySku" with the old and the new map.
class FunctionalItemInventoryProxy : public platform::EventDispatcher,
                                     public virtual IProxy,
                                     public IFunctionItemAmountChangeListener {
public:
    static constexpr std::string_view NAME = "FunctionalItemInventoryProxy";
    static constexpr std::string_view INVENTORY = contexts::FunctionalItemInventory;
    static constexpr std::string_view PROPERTY = "functionalItemCountBySku";

    FunctionalItemInventoryProxy();
    ~FunctionalItemInventoryProxy() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::shared_ptr<IContextFacade> facade() const override { return facade_; }
    void setFacade(std::shared_ptr<IContextFacade> facade) override { facade_ = std::move(facade); }
    Text getProxyName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    const std::shared_ptr<Object>& functionalItemCountBySku() const { return counts_; }
    void setFunctionalItemCountBySku(std::shared_ptr<Object> counts);
    // A count changed in the inventory: the map is replaced by one holding the new count.
    void functionalItemAmountChanged(Text sku, int32_t amount) override;

private:
    void readCounts();
    void readCountsFrom(const std::shared_ptr<CallProxy>& inventory);

    std::shared_ptr<IContextFacade> facade_;
    std::shared_ptr<Object> counts_;
    std::shared_ptr<IFunctionItemAmountChangeListener> self();
    bool listening_ = false;
    bool live_ = false;
};

}  // namespace kalvo
