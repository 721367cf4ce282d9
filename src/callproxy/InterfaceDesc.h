#pragma once

#include <span>
#include <string_view>

#include "platform/value/Object.h"

namespace kalvo {

// How a call interface looks to the name dispatch: bases, operations and properties,
// in declaration order. The generator emits one static descriptor per interface.
struct ParamDesc {
    std::string_view name;
    std::string_view type;              // the declared type as written: "text", "int", "IKalvoService" ...
    Value (*defaultValue)() = nullptr;  // null: the argument is required
    bool rest = false;                  // "args...": any number of further values
};

struct OpDesc {
    std::string_view name;
    std::span<const ParamDesc> params;
    std::string_view result;  // "-" when the operation returns nothing
    // Unpacks the argument list onto a receiver that implements the interface: missing optional
    // arguments take the descriptor's defaults; a missing required or an extra argument, or a
    // receiver that does not implement the interface, throws Error.
    Value (*invoke)(Object& receiver, Args args) = nullptr;
    // The same on a receiver already cast to the declaring interface (see InterfaceDesc::cast).
    Value (*invokeOn)(void* target, Args args) = nullptr;
};

enum class Access : unsigned char { ReadOnly, WriteOnly, ReadWrite };

// "readonly", "writeonly", "readwrite".
std::string_view accessText(Access a);

struct PropDesc {
    std::string_view name;
    std::string_view type;
    Access access = Access::ReadWrite;
    Value (*get)(Object& receiver) = nullptr;                     // null for write-only
    void (*set)(Object& receiver, const Value& value) = nullptr;  // null for read-only
};

struct InterfaceDesc {
    std::string_view qualifiedName;  // "com.kalvo.core::IGenericFactory"
    std::span<const InterfaceDesc* const> bases;
    std::span<const OpDesc> ops;
    std::span<const PropDesc> props;
    // The receiver as this interface (for invokeOn), or null when it does not implement it.
    void* (*cast)(Object& receiver) = nullptr;

    std::string_view simpleName() const;
    // This interface or one of its bases, at any depth.
    bool extends(const InterfaceDesc& other) const;
    const OpDesc* findOp(std::string_view name) const;  // own operations only
};

}  // namespace kalvo
