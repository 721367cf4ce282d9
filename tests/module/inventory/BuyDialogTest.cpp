#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InventoryFixture.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/features/FeatureHost.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "module/inventory/BuyFromRoomPanel.h"
#include "module/inventory/BuySku.h"
#include "module/inventory/GenericBuyDialog.h"
#include "uikit/view/controls/Button.h"

namespace kalvo::inventorytest {
namespace {

using Strings = std::vector<std::string>;

// The buy dialog beside the inventory, with a recording screen, coin purchase, dimes exchange and
// notification centre. The user is a woman without VIP membership, with 500 coins and 50 dimes;
// the feature "billing" is on.
class BuyDialogTest : public InventoryTest {
protected:
    BuyDialogTest() {
        client.context(contexts::GuiManager, std::make_shared<RecordingMember<IGuiManager>>("GuiManager", log));
        client.context(contexts::Billing, std::make_shared<RecordingMember<IBilling>>("BillingMediator", log));
        client.context(contexts::DimesManager, std::make_shared<RecordingMember<IDimesManager>>("DimesManager", log));
        client.context(contexts::Alert, std::make_shared<RecordingMember<IMessagingPostOffice>>("AlertMediator", log));
        client.facade().deleteContext(Text(contexts::Inventory));
        inventory = std::make_shared<Inventory>();
        client.context(contexts::Inventory, inventory, dialog);
        record->setBalance(500);
        profile->setDimes(50);
        profile->setAvatarSex(AvatarSex::FEMALE);
        auto base = std::make_shared<BaseProfileInfo>();
        base->setVipStatus(VipStatus::NONE);
        profile->setBaseProfileInfo(base);
        features::enable(features::billing);
    }
    ~BuyDialogTest() override { features::disable(features::billing); }

    static IGenericBuyDialog::Stub buyer() { return Contexts::get(contexts::Inventory)->as<IGenericBuyDialog>(); }

    // A product priced in coins ("price") or dimes ("dimesPrice").
    static std::shared_ptr<IProduct> priced(const char* sku, const char* amount, const char* field = "price") {
        auto p = product(sku);
        auto attributes = makeObject();
        attributes->set(Text(field), Value(Text(amount)));
        auto impl = std::dynamic_pointer_cast<ProductImpl>(p);
        impl->setAttributes(attributes);
        auto tags = makeObject();
        tags->set(Text(std::string_view(field) == "dimesPrice" ? "virtual:dimes" : "virtual:coins"), Value(true));
        impl->setProductTagsMap(tags);
        return p;
    }
    static Value answer(Value result) {
        return Value(std::make_shared<platform::ResultEvent>(result, nullptr, nullptr));
    }
    static Value found(const std::shared_ptr<IProduct>& p) {
        return answer(Value(std::dynamic_pointer_cast<Object>(p)));
    }
    // The lookup the request sent: by sku for functional items, else in the user's domain.
    testing::RecordingRPCManager::Call& lookup(const std::string& sku, std::size_t n = 0) {
        return call(sku.starts_with("FI") ? "getProductsBySku" : "getProductBySkuIfAssignedInDomain", n);
    }
    void answerLookup(const std::string& sku, const std::shared_ptr<IProduct>& p, std::size_t n = 0) {
        auto& c = lookup(sku, n);
        if (sku.starts_with("FI"))
            c.responder->result(answer(Value(makeArray({Value(std::dynamic_pointer_cast<Object>(p))}))));
        else
            c.responder->result(found(p));
    }
    // Starts a request and answers its lookup with the product: the panel is on screen.
    std::shared_ptr<BuyFromRoomPanel> open(const std::shared_ptr<IProduct>& p) {
        const std::size_t before = log->count("addChromelessWindow");
        const std::string sku = p->sku().str();
        const std::size_t n =
            sku.starts_with("FI") ? count("getProductsBySku") : count("getProductBySkuIfAssignedInDomain");
        buyer().buySku(p->sku());
        answerLookup(sku, p, n);
        EXPECT_EQ(log->count("addChromelessWindow"), before + 1);
        auto panel = dialog->currentBuyObject()->buyFromRoomPanel();
        // What the screen does when it takes the panel.
        if (panel) panel->initialize();
        return panel;
    }
    std::size_t count(const std::string& operation) const {
        std::size_t n = 0;
        for (const auto& c : client.rpcCalls().calls) n += c.operation == operation;
        return n;
    }
    void grantDebugInfo(bool debug) {
        auto privileges = std::make_shared<ArrayCollection>();
        if (debug)
            privileges->addItem(
                Value(std::static_pointer_cast<Object>(std::make_shared<Privilege>(Text("SHOW_DEBUG_INFO")))));
        record->setPrivileges(privileges);
    }
    // The texts shown by the error manager, without the level.
    Strings shownTexts() const {
        Strings out;
        for (const auto& entry : log->of("showErrorText")) {
            // "showErrorText <level> <text> <headline> ..."
            const auto start = entry.find(' ', entry.find(' ') + 1) + 1;
            const auto end = entry.find(" null", start);
            out.push_back(entry.substr(start, end - start));
        }
        return out;
    }
    // A fresh inventory and dialog, nothing sent, nothing logged.
    void reset() {
        client.facade().deleteContext(Text(contexts::Inventory));
        inventory = std::make_shared<Inventory>();
        dialog = std::make_shared<GenericBuyDialog>();
        client.context(contexts::Inventory, inventory, dialog);
        client.rpcCalls().calls.clear();
        log->clear();
    }

    std::shared_ptr<GenericBuyDialog> dialog = std::make_shared<GenericBuyDialog>();
};

// A request that is replaced, or whose dialog goes away, while its product lookup runs shows no
// panel when the late answer comes, even while something still holds the request.
TEST_F(BuyDialogTest, ALateLookupAnswerOfAReplacedRequestShowsNoPanel) {
    enum class Ending { NewRequest, NullSku, Disposed };
    struct Case {
        const char* name;
        const char* sku;
        Ending ending;
    };
    for (const Case& c : std::vector<Case>{{"a product, then another sku", "CHAIR", Ending::NewRequest},
                                           {"a functional item, then another sku", "FIBOOST", Ending::NewRequest},
                                           {"a product, then the sku null", "CHAIR", Ending::NullSku},
                                           {"a functional item, then the dialog goes", "FIBOOST", Ending::Disposed}}) {
        SCOPED_TRACE(c.name);
        reset();
        buyer().buySku(Text(c.sku));
        const auto first = dialog->currentBuyObject();
        ASSERT_NE(first, nullptr);
        if (c.ending == Ending::NewRequest) buyer().buySku(Text("LAMP"));
        if (c.ending == Ending::NullSku) buyer().buySku(Text("null"));
        if (c.ending == Ending::Disposed) dialog->dispose();

        answerLookup(c.sku, priced(c.sku, "100"));
        EXPECT_EQ(first->buyFromRoomPanel(), nullptr);
        EXPECT_EQ(log->count("addChromelessWindow"), 0u);
        EXPECT_EQ(count("getFunctionalItemCount"), 0u);
        if (c.ending != Ending::NewRequest) continue;
        // The request that replaced it still shows its own.
        answerLookup("LAMP", priced("LAMP", "100"), std::string(c.sku).starts_with("FI") ? 0 : 1);
        EXPECT_EQ(log->count("addChromelessWindow"), 1u);
        ASSERT_NE(dialog->currentBuyObject()->buyFromRoomPanel(), nullptr);
        EXPECT_EQ(dialog->currentBuyObject()->buyFromRoomPanel()->product()->sku(), "LAMP");
    }
}

// A lookup that finds nothing opens no panel and says nothing; a failed one tells developers only.
TEST_F(BuyDialogTest, ALookupWithoutAProductOpensNoPanel) {
    enum class Answer { Nothing, NoProduct, Fault };
    struct Case {
        const char* name;
        const char* sku;
        Answer answer;
        bool debug;
        Strings texts;
    };
    for (const Case& c : std::vector<Case>{
             {"no product in the domain", "CHAIR", Answer::Nothing, true, {}},
             {"a domain lookup fault, ordinary user", "CHAIR", Answer::Fault, false, {}},
             {"a domain lookup fault, developer", "CHAIR", Answer::Fault, true, {"skuLookupFault in BuySku"}},
             {"an empty list for a functional item", "FIBOOST", Answer::Nothing, true, {}},
             {"a list without a product", "FIBOOST", Answer::NoProduct, true, {}},
             {"a functional item lookup fault, developer",
              "FIBOOST",
              Answer::Fault,
              true,
              {"productBySkuFault in BuySku"}}}) {
        SCOPED_TRACE(c.name);
        reset();
        grantDebugInfo(c.debug);
        buyer().buySku(Text(c.sku));
        auto& sent = lookup(c.sku);
        const bool fi = std::string(c.sku).starts_with("FI");
        if (c.answer == Answer::Fault)
            sent.responder->fault(faultOf("Server.Error"));
        else if (c.answer == Answer::NoProduct)
            sent.responder->result(answer(Value(makeArray({Value(Text("FIBOOST"))}))));
        else
            sent.responder->result(fi ? answer(Value(makeArray())) : answer(Value::null()));
        EXPECT_EQ(log->count("addChromelessWindow"), 0u);
        EXPECT_EQ(dialog->currentBuyObject()->buyFromRoomPanel(), nullptr);
        EXPECT_TRUE(dialog->currentBuyObject()->finished());
        EXPECT_EQ(shownTexts(), c.texts);
    }
}

// Pressing buy compares the price of the amount asked for with the balance of its currency: too
// little opens the coin purchase (when the feature is on) or the dimes exchange, buys nothing and
// leaves the panel ready; enough buys once however often buy is pressed.
TEST_F(BuyDialogTest, TooLittleMoneyBuysNothingAndEnoughBuysOnce) {
    struct Case {
        const char* name;
        std::shared_ptr<IProduct> product;
        uint32_t amount;  // units of a functional item
        int32_t balance;
        bool billing;
        std::string opened;  // "showBillingScreen", "aquireDimes" or "" (bought)
    };
    const std::vector<Case> cases = {
        {"99 coins for 100", priced("CHAIR", "100"), 1, 99, true, "showBillingScreen"},
        {"99 coins for 100 without billing", priced("CHAIR", "100"), 1, 99, false, "-"},
        {"100 coins for 100", priced("CHAIR", "100"), 1, 100, true, ""},
        {"9 dimes for 10", priced("LAMP", "10", "dimesPrice"), 1, 500, true, "aquireDimes"},
        {"3 functional items of 40 for 100 coins", priced("FIBOOST", "40"), 3, 100, true, "showBillingScreen"},
        {"2 functional items of 40 for 100 coins", priced("FIBOOST", "40"), 2, 100, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        record->setBalance(c.balance);
        profile->setDimes(9);
        if (!c.billing) features::disable(features::billing);
        auto panel = open(c.product);
        if (auto fi = std::dynamic_pointer_cast<BuyFiFromRoomPanel>(panel)) fi->setAmountInputValue(c.amount);
        panel->pressBuy();
        panel->pressBuy();
        const bool fi = c.product->sku().view().starts_with("FI");
        const std::size_t bought = count(fi ? "buyFunctionalItem" : "purchase");
        if (c.opened.empty()) {
            EXPECT_EQ(bought, 1u);
            EXPECT_TRUE(panel->bought());
            if (fi) {
                EXPECT_EQ(call("buyFunctionalItem").args.at(1).asNumber(), c.amount);
            }
        } else {
            EXPECT_EQ(bought, 0u);
            EXPECT_FALSE(panel->bought());
            EXPECT_TRUE(panel->buyButton()->enabled());
            EXPECT_EQ(log->count("showBillingScreen"), c.opened == "showBillingScreen" ? 2u : 0u);
            EXPECT_EQ(log->count("aquireDimes"), c.opened == "aquireDimes" ? 2u : 0u);
        }
        features::enable(features::billing);
    }
}

// The functional-item panel's amount input stays within 1 and its maximum; the price line shows
// the price of the amount, and the input is fixed once the purchase starts.
TEST_F(BuyDialogTest, TheFunctionalItemAmountStaysInItsRange) {
    features::disable(features::billing);
    auto panel = std::dynamic_pointer_cast<BuyFiFromRoomPanel>(open(priced("FIBOOST", "40")));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->amountInputValue(), 1u);
    EXPECT_NE(panel->priceLabel()->text().str().find("40"), std::string::npos) << panel->priceLabel()->text().str();
    for (const auto& [asked, kept] : std::vector<std::pair<uint32_t, uint32_t>>{
             {0, 1},
             {5, 5},
             {BuyFiFromRoomPanel::MAX_AMOUNT, BuyFiFromRoomPanel::MAX_AMOUNT},
             {BuyFiFromRoomPanel::MAX_AMOUNT + 1, BuyFiFromRoomPanel::MAX_AMOUNT},
             {4000000000u, 99}}) {
        panel->setAmountInputValue(asked);
        EXPECT_EQ(panel->amountInputValue(), kept) << asked;
    }
    panel->amountInput()->stepUp();
    EXPECT_EQ(panel->amountInputValue(), 99u) << "no step beyond the maximum";
    panel->setAmountInputValue(1);
    panel->amountInput()->stepDown();
    EXPECT_EQ(panel->amountInputValue(), 1u) << "no step below 1";
    panel->amountInput()->stepUp();
    panel->amountInput()->stepUp();
    EXPECT_EQ(panel->amountInputValue(), 3u);
    EXPECT_NE(panel->priceLabel()->text().str().find("120"), std::string::npos) << panel->priceLabel()->text().str();
    panel->pressBuy();
    ASSERT_EQ(count("buyFunctionalItem"), 1u);
    EXPECT_EQ(call("buyFunctionalItem").args.at(1).asNumber(), 3);
    EXPECT_FALSE(panel->amountInput()->enabled());
}

// Purchase faults: an owned unique product closes the panel with its text; too few coins at the
// server open the coin purchase; anything else tells the user; both ready the panel again.
TEST_F(BuyDialogTest, PurchaseFaultsCloseOrReadyThePanel) {
    struct Case {
        const char* sku;
        const char* code;
        bool closed;
        bool billing;
        Strings texts;
    };
    const char* unique = "Server.Processing: IllegalArgument.Product count for unique product is reached";
    for (const Case& c : std::vector<Case>{
             {"CHAIR", unique, true, false, {"You already own this product."}},
             {"CHAIR", "IllegalState.InsufficientCredit", false, true, {}},
             {"CHAIR", "IllegalArgument", false, false, {"Something went wrong. Please try again later."}},
             {"FIBOOST", "IllegalState.InsufficientCredit", false, true, {}},
             {"FIBOOST", "IllegalArgument", false, false, {"Something went wrong. Please try again later."}}}) {
        SCOPED_TRACE(std::string(c.sku) + " " + c.code);
        reset();
        auto panel = open(priced(c.sku, "100"));
        panel->pressBuy();
        const bool fi = std::string(c.sku).starts_with("FI");
        call(fi ? "buyFunctionalItem" : "purchase").responder->fault(faultOf(c.code));
        EXPECT_EQ(log->count("removeChromelessWindow"), c.closed ? 1u : 0u);
        EXPECT_EQ(log->count("showBillingScreen"), c.billing ? 1u : 0u);
        EXPECT_EQ(shownTexts(), c.texts);
        EXPECT_EQ(log->count("showErrorCode"), 0u) << "not a fatal error";
        EXPECT_EQ(log->count("addNotificationEnvelope"), 0u);
        if (c.closed) continue;
        EXPECT_FALSE(panel->bought());
        panel->pressBuy();
        EXPECT_EQ(count(fi ? "buyFunctionalItem" : "purchase"), 2u) << "ready for another press";
    }
}

// A purchase still running when its panel closes, by the user or by a new request, ends as it
// would: the notice of what was bought goes out, and the panel (and any newer one) stays as it is.
TEST_F(BuyDialogTest, APurchaseEndingAfterItsPanelClosedStillTellsWhatWasBought) {
    for (const bool byNewRequest : {false, true}) {
        SCOPED_TRACE(byNewRequest ? "a new request" : "the user closes the panel");
        reset();
        auto panel = open(priced("CHAIR", "100"));
        const auto request = dialog->currentBuyObject();
        panel->pressBuy();
        if (byNewRequest) {
            buyer().buySku(Text("LAMP"));
            answerLookup("LAMP", priced("LAMP", "100"), 1);
        } else {
            panel->close();
        }
        EXPECT_EQ(log->count("removeChromelessWindow"), 1u);
        answerPurchase(0, {501});
        EXPECT_EQ(log->count("addNotificationEnvelope"), 1u);
        EXPECT_EQ(log->count("removeChromelessWindow"), 1u);
        EXPECT_EQ(request->boughtLineItem()->id(), 501);
        EXPECT_TRUE(request->boughtLineItem()->inPossession());
        if (!byNewRequest) continue;
        auto current = dialog->currentBuyObject()->buyFromRoomPanel();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->product()->sku(), "LAMP");
        EXPECT_FALSE(current->bought());
    }
}

}  // namespace
}  // namespace kalvo::inventorytest
