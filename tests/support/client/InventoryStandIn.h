/*
 * Plays the inventory for shop tests by turning purchases into calls on the "ShopService" remote
 * service. Line items are reduced to purchase requests, and each call is wrapped in a closure that
 * waits in a queue shared by both kinds of purchase. An answer, good or bad, removes the front
 * entry, goes to the caller's responder and lets the queue move on. The "com.kalvo::RPCManager"
 * context must exist when a call is sent.
 */
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/context/Contexts.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductRules.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/catalogue/TemporaryLineItemIds.h"
#include "domain/services/ShopService.gen.h"
#include "platform/value/ArrayCollection.h"
#include "support/client/CoreTest.h"

namespace kalvo::testing {

// The inventory's purchases as its pipeline makes them: one at a time, in the order asked,
// each a "purchase" of the shop with the first request and the rest, or an item bought by sku.
class InventoryStandIn : public LambdaMediator, public IInventory::Unbuilt {
public:
    InventoryStandIn() : LambdaMediator(Text("Inventory"), {&IInventory::desc}) {}
    std::shared_ptr<ILineItem> packageLineItem(std::shared_ptr<IProduct> product) override {
        return ProductRules::packageLineItem(product, Text(), ids_);
    }
    // Goes by the start of the type's name, case-sensitively: "PETBED" gives "pet", "HATSTAND"
    // gives "avatar". Exactly "PETFOOD" is left out of the pets and falls through to "room", as
    // does a null type.
    Text getInventoryTag(std::shared_ptr<ProductType2> type) override {
        const std::string t = type ? type->val().str() : std::string();
        if (t.rfind("PET", 0) == 0 && t != "PETFOOD") return Text("pet");
        for (const char* avatar :
             {"MALE_", "FEMALE_", "HEAD", "HAIR", "HAT", "TORSO", "TROUSER", "FEET", "EXTRA", "AVATAR_"})
            if (t.rfind(avatar, 0) == 0) return Text("avatar");
        return Text("room");
    }
    void purchase(Text tag, std::shared_ptr<ArrayCollection> items, std::shared_ptr<IResponder> responder,
                  std::shared_ptr<PurchaseType> type) override {
        auto requests = std::make_shared<ArrayCollection>();
        // Entries that are no line item or are already in possession are dropped, so three items
        // with one owned make two requests.
        for (const Value& v : items->items())
            if (auto item = std::dynamic_pointer_cast<ILineItem>(v.asObject()); item && !item->inPossession())
                requests->addItem(Value(std::static_pointer_cast<Object>(ProductRules::purchaseRequestFor(*item))));
        purchaseByRequest(tag, requests, std::move(responder), std::move(type));
    }
    void purchaseByRequest(Text tag, std::shared_ptr<ArrayCollection> requests, std::shared_ptr<IResponder> responder,
                           std::shared_ptr<PurchaseType> type) override {
        enqueue(
            [tag, requests, type](const std::shared_ptr<kalvo::ShopService>& shop, std::shared_ptr<IResponder> done) {
                // The split is made at sending time from the shared collection, so changes to it
                // while the call waits are included. Requests A, B, C give main A and further [B,
                // C]; an empty collection leaves main null.
                auto further = std::make_shared<Array>();
                std::shared_ptr<LineItemPurchaseRequest> main;
                for (const Value& v : requests->items()) {
                    if (!main)
                        main = v.as<LineItemPurchaseRequest>();
                    else
                        further->push(v);
                }
                shop->purchase(std::move(done), tag, main, further, type);
            },
            std::move(responder));
    }
    // The shop's buyFunctionalItem with the sku, the amount and the currency, in the same queue.
    void buyFunctionalItem(Text sku, int32_t amount, std::shared_ptr<IResponder> responder,
                           std::shared_ptr<PurchaseType>, std::shared_ptr<ProductCurrency> currency) override {
        // The purchase type is not passed on to the shop.
        enqueue(
            [sku, amount, currency](const std::shared_ptr<kalvo::ShopService>& shop, std::shared_ptr<IResponder> done) {
                shop->buyFunctionalItem(std::move(done), sku, amount, currency);
            },
            std::move(responder));
    }

private:
    using Send = std::function<void(const std::shared_ptr<kalvo::ShopService>&, std::shared_ptr<IResponder>)>;
    struct Waiting {
        Send send;
        std::shared_ptr<IResponder> responder;
    };
    void enqueue(Send send, std::shared_ptr<IResponder> responder) {
        queue_.push_back({std::move(send), std::move(responder)});
        // Size 1 means nothing was ahead, so the entry is sent at once; a second call queued
        // behind it waits for the next() that follows the first one's answer.
        if (queue_.size() == 1) next();
    }
    void next() {
        if (queue_.empty()) return;
        auto shop = std::dynamic_pointer_cast<kalvo::ShopService>(
            Contexts::get("com.kalvo::RPCManager")->as<IRPCManager>().getRemoteService(Text("ShopService")));
        // Copied out because done removes the queue entry before it tells the responder.
        auto responder = queue_.front().responder;
        auto done = [this, responder](const Value& answer, bool ok) {
            queue_.pop_front();
            // A null responder only skips the notification; the queue still moves on.
            if (responder) ok ? responder->result(answer) : responder->fault(answer);
            next();
        };
        queue_.front().send(
            shop, makeResponder([done](const Value& a) { done(a, true); }, [done](const Value& f) { done(f, false); }));
    }
    TemporaryLineItemIds ids_;
    std::deque<Waiting> queue_;
};

}  // namespace kalvo::testing
