#pragma once

#include <memory>
#include <string_view>

#include "module/world2/hlo/controller/ProductCacheController.h"

namespace kalvo {

// The member "HelpProductCacheController" of "com.kalvo.hlo::HelpProductCache": on start it
// asks for every help product ("getHelpProducts") and serves them by their type2, and by sku as
// the product cache does. Readers of a type that an answer lacks, or of any type when the request
// fails, get a fault; a later read of such a type asks the server again.
class HelpProductCacheController : public ProductCacheController, public IHelpProductCacheController {
public:
    static constexpr std::string_view NAME = "HelpProductCacheController";
    static constexpr std::string_view PENDING_PREFIX = "getProductsByType2 pending: ";
    static constexpr std::string_view FAULT_CODE = "ErrorLoadingHelpProducts";
    static constexpr std::string_view FAULT_TEXT = "Error loading help products";
    static constexpr std::string_view MISSING_TEXT = "No help products of the type ";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IHelpProductCacheController::desc};
    }
    void initialize() override;

    std::shared_ptr<ArrayCollection> getProductsByType2(std::shared_ptr<ProductType2> type) override;

private:
    void request();
    void replied(const Value& answer);
    void failed();

    // A getHelpProducts is at the server.
    bool requesting_ = false;
    PendingTable<std::shared_ptr<ArrayCollection>> byType_;
};

}  // namespace kalvo
