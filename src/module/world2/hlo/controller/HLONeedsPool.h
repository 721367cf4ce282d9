#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "core/profile/PendingTable.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class HLObjectDescriptor;
class IRPCManager;

// The member "HLONeedsPool" of "com.kalvo.hlo::HLONeedsPool": one functional item descriptor per
// sku for the run of the client, and the helper descriptor derived from it (what a visitor gives
// and receives). Getters never request; each load sends at most one "getHLObjectDescriptors".
// Loads keep the inventory's per-room sku list and the product cache's prefetch up to date.
class HLONeedsPool : public ControllerMediator, public IHLONeedsPool {
public:
    static constexpr std::string_view NAME = "HLONeedsPool";
    static constexpr std::string_view PENDING_PREFIX = "getNeedsForObject pending: ";
    static constexpr std::string_view HELPER_PENDING = "Helper HLObjectdescriptor pending...";
    static constexpr std::string_view LOAD_FAULT_CODE = "10001";
    static constexpr std::string_view LOAD_FAULT_SUFFIX = "loaderror";
    static constexpr std::string_view HELPER_FAULT_CODE = "HelperObjectDescriptorError";
    static constexpr std::string_view HELPER_FAULT_TEXT = "Error getting helper HLObjectDescriptor!";

    HLONeedsPool();
    ~HLONeedsPool() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IHLONeedsPool::desc}; }
    void initialize() override;
    void dispose() override;

    std::shared_ptr<HLObjectDescriptor> getHLObjectDescriptor(Text sku) override;
    std::shared_ptr<HLObjectDescriptor> getHelperHLObjectDescriptor(Text sku) override;
    void loadHLObjectDescriptors(std::shared_ptr<Array> skus, Text roomId = Text()) override;
    void cleanCache() override;

    // A deep copy of the descriptor as a helping visitor sees it: only the first "help" need,
    // counting "server.helpCost"; the owner's consecutive rewards replaced by "server.helperRewards".
    static std::shared_ptr<HLObjectDescriptor> toHelperDescriptor(
        const std::shared_ptr<HLObjectDescriptor>& descriptor);
    // The inventory skus the descriptors need or reward ("fi" rewards, also inside "rr"), in
    // order, without repeats, without "energy" and "help".
    static std::vector<Text> inventorySkus(const std::vector<std::shared_ptr<HLObjectDescriptor>>& descriptors);

private:
    using Descriptors = std::vector<std::shared_ptr<HLObjectDescriptor>>;
    struct Request;

    // Answers of a load; ignored unless running.
    void replied(const std::shared_ptr<Request>& request, const Value& answer);
    void failed(const std::shared_ptr<Request>& request);
    void helperArrived(const Text& sku, const Value& answer);
    void helperFailed(const Text& sku);
    void setRoomList(const Descriptors& known, const Text& isrn);
    void prefetch(const std::vector<Text>& skus);

    PendingTable<std::shared_ptr<HLObjectDescriptor>> descriptors_;
    PendingTable<std::shared_ptr<HLObjectDescriptor>> helpers_;
    std::shared_ptr<IRPCManager> rpc_;
    // From initialize to dispose: replies that come after dispose are ignored.
    bool running_ = false;
};

}  // namespace kalvo
