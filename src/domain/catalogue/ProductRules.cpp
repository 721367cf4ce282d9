/*
 * Answers the catalogue's questions about a product without keeping state of its own: whether it
 * is sold out, which tags it carries, what it costs and how it is packaged for buying. A tag query
 * goes from the product's tag list through tagsMap, which stores the built map on the product, to
 * mapHasTag, the same test that createProductPrice runs on the map it is given. Amounts take
 * another path: amountOf finds an attribute's text and amountFromText turns it into a whole
 * number.
 */
#include "domain/catalogue/ProductRules.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InventoryTag.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/catalogue/TemporaryLineItemIds.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/content/HashCollection.h"
#include "domain/content/References.gen.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"

namespace kalvo {

namespace {

// A tags map is either a plain object keyed by identifier or a keyed collection (what the client
// product classes hold): both answer whether a tag is there.
bool mapHasTag(const Object* map, std::string_view identifier) {
    if (!map) return false;
    // A keyed collection answers from its index. A plain object is asked only whether the member
    // exists, so a member holding false still counts as a tag.
    if (const auto* keyed = dynamic_cast<const DictionaryCollection*>(map))
        return keyed->hasKey(Value(Text(identifier)));
    return map->members().find(identifier) != nullptr;
}

}  // namespace

bool ProductRules::isSoldOut(const IProduct& product) {
    // A limit of 5 with 5 sold ends here; a limit of 0 means no limit and leaves the decision to
    // the unique test below.
    if (isSoldOut(product.limit(), product.sold())) return true;
    const auto& attributes = product.attributes();
    const Value* unique = attributes ? attributes->members().find("isUnique") : nullptr;
    if (!unique || !isPositive(*unique)) return false;
    const int32_t bought = product.boughtCount();
    return bought > 0 || bought == -1;
}

bool ProductRules::isPositive(const Value& value) {
    std::string text = toDisplayText(value).str();
    // The cast to unsigned char keeps tolower defined for bytes above 127, which a signed char
    // would hand over as negative numbers.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view word : {"y", "yes", "1", "on", "enabled", "checked", "true"})
        if (text == word) return true;
    return false;
}

Text ProductRules::tagKey(std::string_view kindName, std::string_view tagName) {
    std::string key;
    key.reserve(kindName.size() + 1 + tagName.size());
    key.append(kindName).append(":").append(tagName);
    return Text(key);
}

Text ProductRules::tagIdentifier(const ProductTag& tag) {
    const Text& sent = tag.identifier();
    if (!sent.isNull() && !sent.empty()) return sent;
    const auto& kind = tag.type();
    const Text kindName = kind ? kind->name() : Text();
    // A missing kind or name is written as the word null, so a tag named "coins" without a kind
    // gets the key "null:coins".
    return tagKey(kindName.isNull() ? std::string_view("null") : kindName.view(),
                  tag.name().isNull() ? std::string_view("null") : tag.name().view());
}

std::shared_ptr<HashCollection> ProductRules::buildTagsMap(const ArrayCollection& tags) {
    return std::make_shared<HashCollection>(Text(TAG_KEY_FIELD), makeArray(tags.items()));
}

std::shared_ptr<Object> ProductRules::tagsMap(IProduct& product) {
    // A stored map is returned without a look at the tag list, so the two are not compared here.
    if (product.productTagsMap()) return product.productTagsMap();
    const auto& tags = product.productTags();
    if (!tags) return nullptr;
    auto map = buildTagsMap(*tags);
    product.setProductTagsMap(map);
    return map;
}

bool ProductRules::hasTag(IProduct& product, std::string_view identifier) {
    auto map = tagsMap(product);
    return mapHasTag(map.get(), identifier);
}

std::shared_ptr<ProductPrice> ProductRules::createProductPrice(const Object* tagsMap, int32_t coins, int32_t dimes,
                                                               int32_t groupCoins) {
    auto price = std::make_shared<ProductPrice>();
    // The object starts out as the complete free price, which lets the free tag return early
    // below.
    price->setIsFree(true);
    price->setPrice(0);
    price->setCurrency(ProductCurrency::COINS);
    auto has = [tagsMap](std::string_view key) { return mapHasTag(tagsMap, key); };
    if (has(TAG_FREE)) return price;
    price->setIsFree(false);
    // These are separate tests, not an else chain. With both the coins and the dimes tag, coins 30
    // and dimes 5, the price is first 30 coins and is then overwritten with 5 dimes.
    if (has(TAG_COINS)) {
        price->setPrice(coins);
        price->setCurrency(ProductCurrency::COINS);
    }
    if (has(TAG_DIMES)) {
        price->setPrice(dimes);
        price->setCurrency(ProductCurrency::DIMES);
    }
    if (has(TAG_GROUP_ITEM)) {
        price->setPrice(groupCoins);
        price->setCurrency(ProductCurrency::GROUP_COINS);
    }
    return price;
}

namespace {

bool isBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Digits with an optional fraction and exponent after an optional sign; no hex, no "Infinity".
bool isDecimalNumber(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "+" fail the zero check.
    std::size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++expDigits;
        // An exponent mark needs a digit after it: "1e3" passes, "1e" and "1e+" do not.
        if (expDigits == 0) return false;
    }
    // Whatever is left over, such as the "x10" of "0x10" or a blank inside the text, rejects it.
    return i == s.size();
}

}  // namespace

int32_t ProductRules::amountFromText(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // An empty or wholly blank text ends here too, since it has no digits.
    if (!isDecimalNumber(text)) return 0;
    // The number's own text, so the runtime's parsing rules decide its value.
    const double d = toNumber(Value(Text(text)));
    // " -12.9 " is trimmed, accepted and parsed as -12.9, then cut to -12, not rounded to -13.
    return toInt32(std::trunc(d));
}

int32_t ProductRules::amountOf(const Object* attributes, std::string_view name) {
    if (!attributes) return 0;
    const Value* v = attributes->members().find(name);
    // Only text is parsed; an attribute stored as a number gives 0 like a missing one.
    if (!v || !v->isText()) return 0;
    return amountFromText(v->asText().view());
}

std::shared_ptr<ResourceRef> ProductRules::image(const IProduct& product) {
    // The two classes with an image accessor are tried first, and a null image from either is the
    // final answer.
    if (const auto* teaser = dynamic_cast<const ClientTeaserItem*>(&product)) return teaser->image();
    if (const auto* typed = dynamic_cast<const ClientInteractionProduct*>(&product)) return typed->image();
    // Other product classes: whatever their image property holds.
    if (const auto* o = dynamic_cast<const Object*>(&product)) {
        Value v = o->get("image");
        // An object of another type casts to null, the same answer as having no image.
        if (v.isObject()) return std::dynamic_pointer_cast<ResourceRef>(v.asObject());
    }
    return nullptr;
}

Text ProductRules::roomTag(std::string_view isrn) {
    return Text(std::string(InventoryTag::ROOMPREFIX).append(isrn));
}

bool ProductRules::isServerRoomTag(const Text& tag, std::string_view isrn) {
    if (tag.isNull()) return false;
    const std::string_view t = tag.view();
    // The length test must come first: it ensures at least one character, so front() is valid. For
    // room id "42" only "r42" matches; the upper-case form does not.
    return t.size() == isrn.size() + 1 && t.front() == 'r' && t.substr(1) == isrn;
}

std::shared_ptr<LineItem> ProductRules::packageLineItem(const std::shared_ptr<IProduct>& product, Text tag,
                                                        TemporaryLineItemIds& ids) {
    auto item = std::make_shared<LineItem>();
    item->setProduct(product);
    item->setInPossession(false);
    // A new LineItem must already hold its id object, because tag and id are written straight into
    // it.
    item->itemId()->setTag(std::move(tag));
    item->itemId()->setId(ids.next());
    return item;
}

std::shared_ptr<LineItemPurchaseRequest> ProductRules::purchaseRequestFor(const ILineItem& item) {
    auto request = std::make_shared<LineItemPurchaseRequest>();
    // Without a product the request keeps its default sku.
    if (item.product()) request->setSku(item.product()->sku());
    if (item.configChanged() && item.config()) request->setProductConfig(item.config()->get("data"));
    return request;
}

}  // namespace kalvo
