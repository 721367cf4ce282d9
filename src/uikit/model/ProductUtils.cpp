/*
 * Answers questions about a product from its attributes, its type and the data behind its
 * implementation reference. The attribute tests share one lookup that treats a missing product or
 * attribute object as a missing attribute, and differ in whether an empty value counts. Integer
 * tests go through readInteger(), which reads a leading number from the value's text and falls
 * back to 0.
 */
#include "uikit/model/ProductUtils.h"

#include <cctype>
#include <cmath>

#include "core/mapping/Mapping.h"
#include "core/or/ObjectRefImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/content/References.gen.h"
#include "platform/value/Coerce.h"
#include "runtime/proxy/ObjectUtil.h"
#include "uikit/view/images/FIDefaultIcon.h"

namespace kalvo {

namespace {

const Value* attributeOf(const IProduct* product, std::string_view name) {
    if (!product || !product->attributes()) return nullptr;
    return product->attributes()->members().find(name);
}

// Null, undefined and empty text count as no value; 0 and false do count.
bool hasValue(const Value* v) {
    return v && !v->isNullish() && !(v->isText() && v->asText().empty());
}

bool isOfType(const IProduct& product, std::string_view type) {
    const auto& t = product.type2();
    return t && t->val() == type;
}

// Letters give 10 to 35, beyond the digits of either base in use, so the caller must compare with
// its base. 99 is above both bases and ends the number.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

}  // namespace

bool ProductUtils::hasAttribute(const IProduct* product, std::string_view name) {
    return attributeOf(product, name) != nullptr;
}

bool ProductUtils::hasAttributeValue(const IProduct* product, std::string_view name) {
    return hasValue(attributeOf(product, name));
}

// The fallback also replaces an attribute that is present but empty.
Value ProductUtils::getAttributeValue(const IProduct* product, std::string_view name, Value fallback) {
    const Value* v = attributeOf(product, name);
    return hasValue(v) ? *v : fallback;
}

bool ProductUtils::hasPositiveAttribute(const IProduct* product, std::string_view name) {
    const Value* v = attributeOf(product, name);
    return hasValue(v) && ProductRules::isPositive(*v);
}

// Only presence is checked here: an attribute with empty text is read as 0, so it is bigger than
// -1, and by the same reading smaller than 1 or equal to 0 in the tests below.
bool ProductUtils::hasAttributeIntBiggerThan(const IProduct* product, std::string_view name, int32_t limit) {
    const Value* v = attributeOf(product, name);
    return v && readInteger(*v) > limit;
}

bool ProductUtils::hasAttributeIntSmallerThan(const IProduct* product, std::string_view name, int32_t limit) {
    const Value* v = attributeOf(product, name);
    return v && readInteger(*v) < limit;
}

bool ProductUtils::hasAttributeIntEqualsTo(const IProduct* product, std::string_view name, int32_t value) {
    const Value* v = attributeOf(product, name);
    return v && readInteger(*v) == value;
}

// Skips leading spaces, takes one sign and an optional "0x", then reads digits up to the first
// character that is none: "12px" gives 12, "3.9" gives 3, "-0x10" gives -16 and "abc" gives 0.
int32_t ProductUtils::readInteger(const Value& value) {
    const Text text = toDisplayText(value);
    std::string_view s = text.isNull() ? std::string_view() : text.view();
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    // Read as a real number and then wrapped, so a numeral beyond 32 bits wraps as it would in
    // the runtime's own arithmetic.
    double n = 0;
    for (char c : s) {
        const int d = digitValue(c);
        // In base 10 "a" is 10 and stops the loop; in base 16 it is a digit.
        if (d >= base) break;
        n = n * base + d;
    }
    return toInt32(negative ? -n : n);
}

// The class of the object decides first, then its type value; a null product gives false.
bool ProductUtils::isProductWithoutImpl(const IProduct* product) {
    if (!product) return false;
    if (dynamic_cast<const IProductWithoutImpl*>(product)) return true;
    return isOfType(*product, ProductType2::EMOTIGRAM_VALUE) || isOfType(*product, ProductType2::FUNCTIONAL_VALUE) ||
           isOfType(*product, ProductType2::PETFOOD_VALUE);
}

// Lists the skus of the inventory entries found in the implementation's data, in the order found
// and with duplicates kept. No reference gives an empty list. The pending-data error is not caught
// here, so it reaches the caller.
std::vector<Text> ProductUtils::getRoomSubProductsWithoutRoom(const IProduct& product) {
    std::vector<Text> skus;
    const auto& ref = product.productImpl();
    if (!ref) return skus;
    // The client's reference fetches on first read and throws the pending-data error meanwhile.
    const Value data = [&ref] {
        if (auto impl = std::dynamic_pointer_cast<ObjectRefImpl>(ref)) return impl->getData();
        return ref->data();
    }();
    ValueList items;
    ObjectUtil::getInstance().collectObjectsByType(data, InventoryInfo::classInfoStatic(), items);
    const Text& own = product.sku();
    for (const Value& v : items) {
        const auto info = v.as<InventoryInfo>();
        const Text sku = info ? info->sku() : Text();
        // An entry of another class or without a sku ends here.
        if (sku.isNull() || sku.empty()) continue;
        if (sku == own || sku.view() == Mapping::repositorySku) continue;
        // Matches anywhere in the sku, not only at its start.
        if (sku.view().find("UR_ROM") != std::string_view::npos) continue;
        skus.push_back(sku);
    }
    return skus;
}

// Keeps the given order and skips null entries; null when none is left.
std::shared_ptr<IProduct> ProductUtils::getFirstProductNotSoldOut(
    const std::vector<std::shared_ptr<IProduct>>& products) {
    for (const auto& p : products)
        if (p && !isProductSoldOut(*p)) return p;
    return nullptr;
}

// Makes a new icon at each call for the functional type; other types give null, so the caller must
// check.
std::shared_ptr<Object> ProductUtils::defaultImage(const IProduct& product) {
    if (isOfType(product, ProductType2::FUNCTIONAL_VALUE)) return std::make_shared<FIDefaultIcon>();
    return nullptr;
}

}  // namespace kalvo
