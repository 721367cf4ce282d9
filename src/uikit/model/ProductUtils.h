#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/loader/QueuedLoader.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/catalogue/IProduct.h"
#include "domain/catalogue/ProductRules.h"
#include "platform/display/DisplayObject.h"
#include "platform/value/Value.h"

namespace kalvo {

// What shops, dialogs and the inventory read of a product: attribute flags, numbers and texts,
// whether it has an implementation object, the items inside a room, the sold-out rule and its
// picture. Attribute values may be of any kind; the attribute tests never fail, giving false
// (or the fallback) for a null product or one without attributes.
class ProductUtils {
public:
    ProductUtils() = delete;

    // The map has the key, whatever its value (also null or empty).
    static bool hasAttribute(const IProduct* product, std::string_view name);
    // ... and the value is neither null nor the empty text.
    static bool hasAttributeValue(const IProduct* product, std::string_view name);
    static Value getAttributeValue(const IProduct* product, std::string_view name, Value fallback = Value::null());
    // The value's text form, lower-cased and not trimmed, is a positive word ("yes", "On", ...).
    static bool hasPositiveAttribute(const IProduct* product, std::string_view name);

    // The integer tests read the value as a leading integer (see readInteger) and are false
    // without the attribute.
    static bool hasAttributeIntBiggerThan(const IProduct* product, std::string_view name, int32_t limit = 0);
    static bool hasAttributeIntSmallerThan(const IProduct* product, std::string_view name, int32_t limit = 0);
    static bool hasAttributeIntEqualsTo(const IProduct* product, std::string_view name, int32_t value);
    // The value's text form read as a leading integer: blanks at the start skipped, an optional
    // sign, "0x" or "0X" for hexadecimal digits, otherwise decimal ones, up to the first other
    // character; no digits there read 0. Held as a signed 32-bit integer, wrapping.
    static int32_t readInteger(const Value& value);

    // A typed product (marked without implementation) or a product of type EMOTIGRAM,
    // FUNCTIONAL or PETFOOD; false for null and for a general product without type.
    static bool isProductWithoutImpl(const IProduct* product);

    // The skus of the inventory items inside the product's implementation object, in walk order,
    // duplicates kept, leaving out empty ones, the product's own, the repository placeholder and
    // those of background tiles (containing "UR_ROM"). While the object loads, its pending-data
    // error reaches the caller, who asks again when the data has come.
    static std::vector<Text> getRoomSubProductsWithoutRoom(const IProduct& product);

    static bool isProductSoldOut(const IProduct& product) { return ProductRules::isSoldOut(product); }
    // The first product of the list that is not sold out; null when there is none.
    static std::shared_ptr<IProduct> getFirstProductNotSoldOut(const std::vector<std::shared_ptr<IProduct>>& products);

    // The picture of a product for an image component: the loader its picture reference hands to
    // owner (one per owner and reference, queued at priority), of class L; for a functional item
    // without picture the default icon; otherwise null.
    template <ResourceLoaderClass L = QueuedLoader>
    static std::shared_ptr<Object> getImage(const IProduct* product, const std::shared_ptr<Object>& owner,
                                            int32_t priority = 0, LoaderContextPtr context = nullptr) {
        if (!product) return nullptr;
        if (auto image = ProductRules::image(*product)) {
            auto ref = std::dynamic_pointer_cast<ResourceRefImpl>(image);
            return ref ? std::static_pointer_cast<Object>(ref->getLoader<L>(owner, priority, std::move(context)))
                       : nullptr;
        }
        return defaultImage(*product);
    }

private:
    static std::shared_ptr<Object> defaultImage(const IProduct& product);
};

}  // namespace kalvo
