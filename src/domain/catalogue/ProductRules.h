#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/value/ArrayCollection.h"
#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo {

class HashCollection;
class ILineItem;
class IProduct;
class LineItem;
class LineItemPurchaseRequest;
class ProductPrice;
class ProductTag;
class ResourceRef;
class TemporaryLineItemIds;

// The client's rules on products and owned items: sold-out, tag keys and the tag map, the price
// rule, and the keys of items packaged for a purchase.
class ProductRules {
public:
    ProductRules() = delete;

    // Tag identifiers that decide a price.
    static constexpr std::string_view TAG_FREE = "virtual:free";
    static constexpr std::string_view TAG_COINS = "virtual:coins";
    static constexpr std::string_view TAG_DIMES = "virtual:dimes";
    static constexpr std::string_view TAG_GROUP_ITEM = "virtual:groupitem";

    // Sold out when a limit is set (above 0) and not above the copies sold.
    static bool isSoldOut(int32_t limit, int32_t sold) { return limit > 0 && limit <= sold; }
    // The one sold-out rule of a product: its limit is reached, or it is unique ("isUnique"
    // positive) and bought, a bought count the client does not have (-1) counting as bought.
    static bool isSoldOut(const IProduct& product);
    // Whether a value's text form, lower-cased and not trimmed, is one of the positive words
    // "y", "yes", "1", "on", "enabled", "checked", "true".
    static bool isPositive(const Value& value);

    // The key of a tag: the kind's name, ":" and the tag's name ("virtual:coins").
    static Text tagKey(std::string_view kindName, std::string_view tagName);
    // The identifier sent with the tag, or, when none (null or empty) was sent, its key.
    static Text tagIdentifier(const ProductTag& tag);
    // The key field of a product's tag map.
    static constexpr std::string_view TAG_KEY_FIELD = "identifier";
    // The tags keyed by identifier: a keyed list over the same items in the same order, each
    // identifier read once. Two tags of one identifier fail with the keyed list's duplicate error.
    static std::shared_ptr<HashCollection> buildTagsMap(const ArrayCollection& tags);
    // The product's tag map, built from its tag list on the first read and kept; null without a
    // tag list. A failed build stores nothing, so the next read tries again.
    static std::shared_ptr<Object> tagsMap(IProduct& product);
    static bool hasTag(IProduct& product, std::string_view identifier);

    // The price rule: "virtual:free" gives free, 0 coins whatever else is tagged; otherwise not
    // free, and "virtual:coins", "virtual:dimes", "virtual:groupitem" tested in that order each
    // set amount and currency, the last found winning; with none, 0 coins. tagsMap may be null.
    static std::shared_ptr<ProductPrice> createProductPrice(const Object* tagsMap, int32_t coins, int32_t dimes,
                                                            int32_t groupCoins);
    // An attribute read as an amount: a text that is wholly a decimal number (blanks around it,
    // sign, fraction and exponent allowed) gives it cut toward zero; anything else gives 0.
    static int32_t amountOf(const Object* attributes, std::string_view name);
    static int32_t amountFromText(std::string_view text);

    // The product's picture (the teaser base's or a typed product's own field); null for none.
    static std::shared_ptr<ResourceRef> image(const IProduct& product);

    // The tag of an item placed in a room, as the client writes it: "R" and the room id.
    static Text roomTag(std::string_view isrn);
    // Whether a tag returned by the server names the room: "r" and the room id.
    static bool isServerRoomTag(const Text& tag, std::string_view isrn);

    // A line item packaged for a purchase: not in possession, keyed by the inventory tag and the
    // next temporary id (-1, -2, ...) until the server's key replaces it.
    static std::shared_ptr<LineItem> packageLineItem(const std::shared_ptr<IProduct>& product, Text tag,
                                                     TemporaryLineItemIds& ids);
    // The request that buys an item: its product's sku, and its configuration's data only when the
    // configuration was changed on the client.
    static std::shared_ptr<LineItemPurchaseRequest> purchaseRequestFor(const ILineItem& item);
};

}  // namespace kalvo
