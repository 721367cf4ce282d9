/*
 * Supplies the parts of a line-item lookup that need no knowledge of owned items, and hands each
 * new configuration its lookup. createDefault asks the factory stored for the current runtime and
 * otherwise falls back to NoLookup, which inherits the default-item and SKU-list methods but
 * throws from both extract methods. setDefaultFactory therefore has to run before the
 * configurations that should use it are made.
 */
#include "domain/catalogue/AvatarConfigDelegate.h"

#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/IProduct.h"
#include "domain/content/References.gen.h"
#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

struct DelegateSettings {
    AvatarConfigDelegate::Factory factory;
};

// Without a lookup installed: defaults and compression work, owned items cannot be found.
class NoLookup final : public AvatarConfigDelegate {
public:
    void extractLineItemsFromSkus(Text, std::shared_ptr<Object>, const Deliveries&) override { refuse(); }
    void extractLineItems(Text, const IdLists&, const Deliveries&) override { refuse(); }

private:
    [[noreturn]] static void refuse() { throw Error("no line-item lookup is installed to find the owned items"); }
};

DelegateSettings& settings() {
    return platform::perRuntime<DelegateSettings>();
}

}  // namespace

std::shared_ptr<ArrayCollection> AvatarConfigDelegate::createDefaultLineItems(
    std::shared_ptr<ArrayCollection> references, Text) {
    auto out = std::make_shared<ArrayCollection>();
    if (!references) return out;
    for (const Value& v : references->items()) {
        auto reference = v.as<ObjectRef>();
        // Entries that are not an ObjectRef are skipped, so the result can be shorter than the
        // references.
        if (!reference) continue;
        auto product = std::make_shared<Product>();
        product->setProductImpl(reference);
        auto item = std::make_shared<LineItem>();
        item->setProduct(product);
        item->setInPossession(false);
        out->addItem(Value(std::static_pointer_cast<Object>(item)));
    }
    return out;
}

void AvatarConfigDelegate::compressLineItemIds(std::shared_ptr<ArrayCollection> items, Text slotName,
                                               std::shared_ptr<Object> compressedSkus) {
    if (!compressedSkus) return;
    auto skus = makeArray();
    if (items)
        for (const Value& v : items->items()) {
            // An entry that is no line item, or has no product, adds no SKU: three items of which
            // one lacks a product give two SKUs.
            const auto* item = v.isObject() ? dynamic_cast<const ILineItem*>(v.asObject().get()) : nullptr;
            if (item && item->product()) skus->push(Value(item->product()->sku()));
        }
    compressedSkus->set(std::move(slotName), Value(std::static_pointer_cast<Object>(skus)));
}

std::shared_ptr<AvatarConfigDelegate> AvatarConfigDelegate::createDefault() {
    // A configuration made outside any runtime (a plain value in a test) has no lookup either.
    if (!Runtime::currentOrNull()) return std::make_shared<NoLookup>();
    const Factory& factory = settings().factory;
    // An installed factory runs on each call, so whether configurations share a lookup is up to
    // the factory.
    return factory ? factory() : std::make_shared<NoLookup>();
}

void AvatarConfigDelegate::setDefaultFactory(Factory factory) {
    settings().factory = std::move(factory);
}

}  // namespace kalvo
