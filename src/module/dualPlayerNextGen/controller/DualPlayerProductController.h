#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {
class ClientDualPlayerGameProduct;
class DictionaryCollection;
class ShopService;
}  // namespace kalvo

namespace kalvo::dualPlayerNextGen {

// The member "DualPlayerProductController" of "com.kalvo::DualPlayerProductController": the
// list of the two-player games sold as products, for the whole session. It loads the list on
// first demand (and asks for it at start, so offers can be checked), answers lookups by sku
// through pending-data errors, and looks a missing sku up once more with a fresh list.
class DualPlayerProductController : public ControllerMediator, public IDualPlayerProductController {
public:
    static constexpr std::string_view CONTEXT = contexts::DualPlayerProductController;
    static constexpr std::string_view NAME = "DualPlayerProductController";
    static constexpr std::string_view LIST_PENDING = "DualPlayerGameProducts pending!";
    static constexpr std::string_view PRODUCT_PENDING = "DualPlayerGameProduct pending!";
    static constexpr std::string_view EDIT_OBJECTS = "EDIT_OBJECTS";

    DualPlayerProductController();
    ~DualPlayerProductController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IDualPlayerProductController::desc};
    }

    void initialize() override;
    void dispose() override;

    std::shared_ptr<DictionaryCollection> getDualPlayerGameProducts() override;
    std::shared_ptr<ClientDualPlayerGameProduct> getDualPlayerGameProduct(Text sku) override;
    bool gameProductIsBuyAndSendable(Text sku) override;

    // The text of the fault a sku missing after its reload gets.
    static std::string notADualPlayerGame(std::string_view sku);

private:
    void requestList(std::shared_ptr<IResponder> responder);
    void listArrived(const Value& answer);
    void listFailed(const Value& fault);
    void finishLookup(const std::string& sku);
    void firstLoadFailed(const std::string& sku, const Value& fault);
    void reloadFor(const std::string& sku);
    void reloadArrived(const std::string& sku, const Value& answer);
    void reloadFailed(const std::string& sku, const Value& fault);
    // Forgets the sku's error, gives the pool its state back and answers its responders.
    void answerSku(const std::string& sku, const Value& event, bool asFault);
    std::shared_ptr<ClientDualPlayerGameProduct> productOf(const std::string& sku) const;
    std::shared_ptr<DictionaryCollection> listOf(const Value& answer) const;

    std::shared_ptr<ShopService> shopService_;
    std::shared_ptr<DictionaryCollection> dualPlayerGameProducts_;
    std::optional<ItemPendingError> itemPendingError_;
    std::map<std::string, ItemPendingError> itemPendingErrorsBySku_;
};

}  // namespace kalvo::dualPlayerNextGen
