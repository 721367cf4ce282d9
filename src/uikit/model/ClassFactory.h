#pragma once

#include <memory>

#include "platform/value/Object.h"

namespace kalvo {

// A class with the properties its instances are given: image resources name their picture this
// way, by the property "imgUrl". The kit's image controls only read the properties.
class ClassFactory : public Object {
public:
    static constexpr const char* IMG_URL = "imgUrl";

    explicit ClassFactory(const ClassInfo* generator = nullptr, Value properties = Value())
        : generator(generator), properties(std::move(properties)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The "imgUrl" of the properties; undefined when the properties hold none.
    Value imgUrl() const;

    const ClassInfo* generator;
    // An object whose members are the properties; anything else counts as none.
    Value properties;
};

}  // namespace kalvo
