/*
 * Converts between qualified text and its two parts: "a::b::c" splits into "a::b" and "c", and an
 * empty package prints without a separator.
 */
#include "core/adapter/QName.h"

namespace kalvo {

std::shared_ptr<QName> QName::parse(std::string_view name) {
    const auto sep = name.rfind("::");
    if (sep == std::string_view::npos) return std::make_shared<QName>(Text(""), Text(name));
    return std::make_shared<QName>(Text(name.substr(0, sep)), Text(name.substr(sep + 2)));
}

Text QName::toString() const {
    if (uri_.empty()) return localName_.isNull() ? Text("") : localName_;
    return uri_ + "::" + localName_;
}

}  // namespace kalvo
