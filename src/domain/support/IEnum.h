#pragma once

#include "platform/value/Value.h"

namespace kalvo {

// A wire enumeration: one text, its value; a value never set reads "unset".
class IEnum {
public:
    virtual const Text& val() const = 0;

protected:
    ~IEnum() = default;
};

}  // namespace kalvo
