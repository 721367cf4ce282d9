/*
 * Turns line items into purchase requests and sends them to the shop service from a queue.
 * purchase filters the items and passes the requests to purchaseByRequest, which queues them; next
 * sends the front entry, and its answer removes it and calls next again. The callbacks hold a
 * plain pointer to this object, so it must outlive every purchase still waiting for an answer.
 */
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/CoreFixture.h"
#include "core/context/Contexts.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductRules.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/catalogue/TemporaryLineItemIds.h"
#include "domain/services/ShopService.gen.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo::testing {

// The inventory's purchases as its pipeline makes them: one at a time, in the order asked,
// each a "purchase" of the shop with the first request and the rest.
class InventoryStandIn : public LambdaMediator, public IInventory::Unbuilt {
public:
    InventoryStandIn() : LambdaMediator(Text("Inventory"), {&IInventory::desc}) {}
    std::shared_ptr<ILineItem> packageLineItem(std::shared_ptr<IProduct> product) override {
        return ProductRules::packageLineItem(product, Text(), ids_);
    }
    Text getInventoryTag(std::shared_ptr<ProductType2> type) override {
        // A null type gives an empty string, which matches no prefix and ends as "room".
        const std::string t = type ? type->val().str() : std::string();
        // rfind(prefix, 0) == 0 asks whether the text starts with the prefix. "PETFOOD" alone is
        // exempt and falls through to "room", while any other name starting with "PET" is a pet.
        if (t.rfind("PET", 0) == 0 && t != "PETFOOD") return Text("pet");
        for (const char* avatar :
             {"MALE_", "FEMALE_", "HEAD", "HAIR", "HAT", "TORSO", "TROUSER", "FEET", "EXTRA", "AVATAR_"})
            if (t.rfind(avatar, 0) == 0) return Text("avatar");
        return Text("room");
    }
    void purchase(Text tag, std::shared_ptr<ArrayCollection> items, std::shared_ptr<IResponder> responder,
                  std::shared_ptr<PurchaseType> type) override {
        auto requests = std::make_shared<ArrayCollection>();
        // Values that are not line items, and items already in possession, are passed over. The
        // list may end up empty; it is queued all the same, and next then sends a null first
        // request.
        for (const Value& v : items->items())
            if (auto item = std::dynamic_pointer_cast<ILineItem>(v.asObject()); item && !item->inPossession())
                requests->addItem(Value(std::static_pointer_cast<Object>(ProductRules::purchaseRequestFor(*item))));
        purchaseByRequest(tag, requests, std::move(responder), std::move(type));
    }
    void purchaseByRequest(Text tag, std::shared_ptr<ArrayCollection> requests, std::shared_ptr<IResponder> responder,
                           std::shared_ptr<PurchaseType> type) override {
        queue_.push_back({tag, requests, responder, type});
        // The entry being sent stays at the front until its answer comes. A size of 1 therefore
        // means nothing was ahead and it can go now; at 2 or more, the answer to an earlier
        // purchase will start it.
        if (queue_.size() == 1) next();
    }

private:
    struct Waiting {
        Text tag;
        std::shared_ptr<ArrayCollection> requests;
        std::shared_ptr<IResponder> responder;
        std::shared_ptr<PurchaseType> type;
    };
    void next() {
        if (queue_.empty()) return;
        Waiting& w = queue_.front();
        auto further = std::make_shared<Array>();
        std::shared_ptr<LineItemPurchaseRequest> main;
        // The shop takes the first request apart from the others: of three requests a, b and c,
        // main is a and further holds b and c.
        for (const Value& v : w.requests->items()) {
            if (!main)
                main = v.as<LineItemPurchaseRequest>();
            else
                further->push(v);
        }
        auto shop = std::dynamic_pointer_cast<kalvo::ShopService>(
            Contexts::get("com.kalvo::RPCManager")->as<IRPCManager>().getRemoteService(Text("ShopService")));
        // Copied out of the entry, because done removes that entry before it calls the responder.
        auto responder = w.responder;
        auto done = [this, responder](const Value& answer, bool ok) {
            // Removed on a fault as well as on a result, so a failed purchase does not block those
            // behind it.
            queue_.pop_front();
            if (responder) ok ? responder->result(answer) : responder->fault(answer);
            next();
        };
        shop->purchase(
            makeResponder([done](const Value& a) { done(a, true); }, [done](const Value& f) { done(f, false); }), w.tag,
            main, further, w.type);
    }
    TemporaryLineItemIds ids_;
    std::deque<Waiting> queue_;
};

}  // namespace kalvo::testing
