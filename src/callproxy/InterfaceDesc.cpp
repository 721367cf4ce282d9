/*
 * Answers questions about interface descriptors: the wording of an access mode, the short name,
 * ancestry and operation lookup.
 */
#include "callproxy/InterfaceDesc.h"

namespace kalvo {

std::string_view accessText(Access a) {
    switch (a) {
        case Access::ReadOnly:
            return "readonly";
        case Access::WriteOnly:
            return "writeonly";
        case Access::ReadWrite:
            return "readwrite";
    }
    return "readwrite";
}

std::string_view InterfaceDesc::simpleName() const {
    auto pos = qualifiedName.rfind("::");
    // Adding 2 skips the separator itself, so "com.kalvo.core::IGenericFactory" gives
    // "IGenericFactory".
    return pos == std::string_view::npos ? qualifiedName : qualifiedName.substr(pos + 2);
}

bool InterfaceDesc::extends(const InterfaceDesc& other) const {
    // Descriptors are compared by address, so a second descriptor with the same name would count
    // as another interface.
    if (this == &other) return true;
    for (const auto* b : bases)
        if (b->extends(other)) return true;
    return false;
}

const OpDesc* InterfaceDesc::findOp(std::string_view name) const {
    for (const auto& op : ops)
        if (op.name == name) return &op;
    return nullptr;
}

}  // namespace kalvo
