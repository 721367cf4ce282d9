#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "core/profile/PendingTable.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IFunctionItemAmountChangeListener;
class IMyProfileInfo;

// The member "FunctionalItemInventoryController" of "com.kalvo.hlo::FunctionalItemInventoryController":
// the user's count of each inventory sku, loaded on first read ("getFunctionalItemInventory" with
// the attempt counter), changed by pushed increments and by what the client spends, with listeners
// per sku and under "*". "energy" and "help" are the own profile's. Also keeps each room's sorted
// list of the inventory skus its functional items need or give.
class FunctionalItemInventoryController : public ControllerMediator, public IFunctionalItemInventoryController {
public:
    static constexpr std::string_view NAME = "FunctionalItemInventoryController";
    static constexpr std::string_view EVERY_SKU = "*";
    static constexpr std::string_view ENERGY = "energy";
    static constexpr std::string_view HELP = "help";
    static constexpr std::string_view LOAD_PENDING = "functionalItemsBySku pending...";
    static constexpr std::string_view ROOM_PENDING_PREFIX = "getFiSkusByIsrn pending: ";

    FunctionalItemInventoryController();
    ~FunctionalItemInventoryController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IFunctionalItemInventoryController::desc};
    }
    void initialize() override;
    void dispose() override;

    // The counts by sku (a map whose members are the skus); the first read while none are held
    // starts the load, and every read before the answer throws the load's pending-data error.
    std::shared_ptr<Object> functionalItemsBySku() override;
    void incrementFunctionalItemAmount(Text sku, uint32_t amount) override;
    bool decrementFunctionalItemAmount(Text sku, uint32_t amount) override;
    uint32_t getFunctionalItemAmount(Text sku) override;
    void loadFunctionalItemInventory() override;
    void addFunctionalItemAmountListener(Text sku,
                                         std::shared_ptr<IFunctionItemAmountChangeListener> listener) override;
    void removeFunctionalItemAmountListener(Text sku,
                                            std::shared_ptr<IFunctionItemAmountChangeListener> listener) override;
    std::shared_ptr<Array> getFunctionalItemSkusByIsrn(Text roomId) override;
    void setFunctionalItemSkusByIsrn(std::shared_ptr<Array> skus, Text roomId) override;
    void trashFunctionalItemSkusByIsrn(Text roomId) override;

    // --- state, for tests
    uint32_t attempt() const { return attempt_; }
    bool isLoaded() const { return counts_ != nullptr; }

private:
    using Waiters = std::unordered_map<std::string, ItemPendingError>;

    // Hands a failed load to the reader waiting for the key, once.
    void failWaiter(Waiters FunctionalItemInventoryController::*waiters, const std::string& key, const Value& fault);
    void loadReplied(const Value& answer);
    void loadFailed(const Value& fault);
    void tell(const Text& sku, int32_t amount);
    int32_t held(const Text& sku);  // enters a missing sku with 0
    std::shared_ptr<IMyProfileInfo> ownProfile() const;

    std::shared_ptr<Object> counts_;
    std::optional<ItemPendingError> loadWaiter_;
    Waiters amountWaiters_;
    Waiters decrementWaiters_;
    uint32_t attempt_ = 0;
    std::map<std::string, std::vector<std::shared_ptr<IFunctionItemAmountChangeListener>>> listeners_;
    PendingTable<std::shared_ptr<Array>> rooms_;
};

}  // namespace kalvo
