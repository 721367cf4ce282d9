/*
 * Gives product tags an identifier to be keyed by, either the one sent or one formed from type and
 * name, and builds the client's own tags with their identifier already set.
 */
#include "framework/shop/model/ProductTagImpl.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "domain/catalogue/ProductRules.h"
#include "platform/value/Error.h"

namespace kalvo {

const Text& ProductTagImpl::identifier() const {
    const Text& sent = ProductTag::identifier();
    // Null and empty both count as not sent.
    if (!sent.isNull() && !sent.empty()) return sent;
    // ProductRules::tagIdentifier reads identifier() itself, so the key is formed here.
    const auto& kind = type();
    const Text kindName = kind ? kind->name() : Text();
    // Formed anew on each call, so it follows later changes of name or type; the returned
    // reference points to a member that the next such call overwrites. A missing piece becomes the
    // word "null": a tag "hats" without a type gives "null:hats".
    derivedIdentifier_ = ProductRules::tagKey(kindName.isNull() ? std::string_view("null") : kindName.view(),
                                              name().isNull() ? std::string_view("null") : name().view());
    return derivedIdentifier_;
}

namespace {

std::string lowerCase(std::string_view text) {
    std::string out(text);
    // Taking unsigned char matters, since std::tolower is undefined for negative char values.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

std::shared_ptr<ProductTag> ProductTagImpl::createProductTag(std::string_view name, std::string_view type) {
    auto tag = std::make_shared<ProductTagImpl>();
    const std::string lowerName = lowerCase(name);
    const std::string lowerType = lowerCase(type);
    tag->setName(Text(lowerName));
    auto kind = std::make_shared<ProductTagType>();
    kind->setName(Text(lowerType));
    tag->setType(kind);
    tag->setIdentifier(ProductRules::tagKey(lowerType, lowerName));
    return tag;
}

std::shared_ptr<ProductTag> ProductTagImpl::createProductTagFromString(std::string_view text) {
    const auto first = text.find(':');
    if (first == std::string_view::npos) throw Error("tagstring must be of format tagType:tagName");
    const auto second = text.find(':', first + 1);
    // For "virtual:hats:red" the colons are at 7 and 12, so the name is the 4 characters from 8,
    // "hats". Without a second colon the name runs to the end.
    const std::string_view name =
        text.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    return createProductTag(name, text.substr(0, first));
}

}  // namespace kalvo
