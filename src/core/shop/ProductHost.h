#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/catalogue/ProductTextSource.h"
#include "platform/display/Stage.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// The product text host, one per runtime: products listen to it for "languageChanged" and
// have their texts fetched again in the new language.
class ProductHost : public ProductTextSource {
public:
    // Made on first use.
    static ProductHost& getInstance();
    // Claims the current runtime's text host slot: a second host fails with "trying to
    // re-instantiate singleton ProductHost". Its end frees the slot.
    ProductHost();
    ~ProductHost() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Keeps the remote-call manager and the frame source for later translations. Both live
    // for the whole run; they are held weakly so the host never keeps them alive.
    void configure(std::shared_ptr<IRPCManager> rpc, std::shared_ptr<Stage> stage);
    std::shared_ptr<IRPCManager> rpcManager() const { return rpc_.lock(); }
    std::shared_ptr<Stage> stage() const { return stage_.lock(); }

    // Dispatches "languageChanged" to every listener at once.
    void changeLanguage();

    // Queues the product for the texts request of the next frame; one whose id is not above 0
    // never takes part. The queue holds products weakly: one that ends before its reply is never
    // touched.
    void registerForTranslation(const std::shared_ptr<IProduct>& product) override;

private:
    using Batch = std::vector<std::weak_ptr<IProduct>>;
    void sendBatch();
    void applyReply(const Batch& batch, const Value& reply);
    void attributesFailed(const Batch& batch, const Value& fault);

    Runtime& runtime_;
    Batch pending_;
    std::vector<int32_t> pendingIds_;
    Subscription frame_;
    std::weak_ptr<IRPCManager> rpc_;
    std::weak_ptr<Stage> stage_;
};

}  // namespace kalvo
