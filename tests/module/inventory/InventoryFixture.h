/*
 * Gives inventory tests a started inventory whose outside partners write to a shared log and whose
 * remote calls wait for the test to answer them. A test builds products and line items with the
 * helpers, acts through the inventory's interface, then reads the log or answers a recorded call
 * through its responder. Line items are packaged by the inventory itself, so they can only be made
 * once its context exists.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/interfaces/world/World.rec.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/profile/Privilege.gen.h"
#include "domain/services/Services.gen.h"
#include "module/inventory/LineItemImpl.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/logging/ServerLog.h"
#include "support/shops/ShopClient.h"

namespace kalvo::inventorytest {

using shopstest::ShopRpc;
using testing::RecordingMember;

// The inventory context with its member beside the signed-on user (profile 123, "Ann", in room
// 1-3100-0), a recording error manager, profile cache and world bus, and a remote side whose
// calls the test answers.
class InventoryTest : public shopstest::ShopClientTest {
protected:
    // The name, the room and the recording members are set before startInventory, so whatever the
    // inventory looks up while starting already finds them.
    InventoryTest() {
        profile->setName(Text("Ann"));
        record->setCurrentRoom(Text("1-3100-0"));
        client.context(contexts::ProfileManager, std::make_shared<RecordingMember<IProfileHost>>("ProfileHost", log))
            .context(contexts::WorldBus, std::make_shared<RecordingMember<IWorldController>>("WorldBus", log));
        startInventory();
    }

    // Looks the context up on each call, so it reaches the current inventory even after a test has
    // deleted the context and registered another.
    IInventory::Stub stub() { return Contexts::get(contexts::Inventory)->as<IInventory>(); }

    // A null type2 leaves the type unset, and a null isUnique leaves the attributes unset.
    // isUnique is stored as text, not as a boolean.
    static std::shared_ptr<IProduct> product(const char* sku, const char* type2 = "FURNITURE",
                                             const char* isUnique = nullptr) {
        auto p = std::make_shared<ProductImpl>();
        p->setSku(Text(sku));
        if (type2) p->setType2(std::make_shared<ProductType2>(Text(type2)));
        if (isUnique) {
            auto attributes = makeObject();
            attributes->set(Text("isUnique"), Value(Text(isUnique)));
            p->setAttributes(attributes);
        }
        return p;
    }
    // The id counts only for an owned item: item("x", false, 9) ignores the 9.
    std::shared_ptr<ILineItem> item(const char* sku, bool owned = false, int32_t id = 0,
                                    const char* type2 = "FURNITURE") {
        auto line = stub().packageLineItem(product(sku, type2));
        if (owned) {
            line->setInPossession(true);
            line->itemId()->setId(id);
        }
        return line;
    }
    static std::shared_ptr<ArrayCollection> collection(const std::vector<std::shared_ptr<ILineItem>>& items) {
        auto list = std::make_shared<ArrayCollection>();
        for (const auto& i : items) list->addItem(Value(std::dynamic_pointer_cast<Object>(i)));
        return list;
    }

    // What the caller of one purchase was answered, in order: "result sku:id ..." or "fault code".
    struct Caller {
        std::vector<std::string> answers;
        // Both callbacks keep a bare pointer to this Caller, so it must stay alive and in place
        // until the call is answered.
        std::shared_ptr<IResponder> responder() {
            return makeResponder(
                [this](const Value& answer) {
                    std::string line = "result";
                    const Value result = resultOf(answer);
                    // An answer that holds no array leaves the line at "result"; a list with one
                    // CHAIR of id 7 gives "result CHAIR:7".
                    if (auto list = result.as<Array>())
                        for (const Value& v : list->items()) {
                            auto i = std::dynamic_pointer_cast<ILineItem>(v.asObject());
                            line += " " + i->product()->sku().str() + ":" + std::to_string(i->id());
                        }
                    answers.push_back(line);
                },
                [this](const Value& fault) {
                    // Without a fault event, or with an event that carries no fault, the entry is
                    // "fault " with its trailing space.
                    auto event = fault.as<platform::FaultEvent>();
                    answers.push_back("fault " + (event && event->fault ? event->fault->faultCode.str() : ""));
                });
        }
    };

    // The skus of the request list of the n-th "purchase" (the three-argument form).
    std::vector<std::string> requestedSkus(std::size_t n = 0) {
        // Order and repeats of the list are kept, so a test can compare the exact sequence.
        std::vector<std::string> skus;
        for (const Value& v : call("purchase", n).args.at(1).as<Array>()->items())
            skus.push_back(v.as<LineItemPurchaseRequest>()->sku().str());
        return skus;
    }
};

}  // namespace kalvo::inventorytest
