#pragma once

#include <memory>
#include <string_view>

#include "platform/value/ClassInfo.h"

namespace kalvo::platform {

// The class description of a component class that is made by name without arguments.
template <class T>
ClassInfo::Init componentClassInit(std::string_view qualifiedName, const ClassInfo& base) {
    return {
        .qualifiedName = qualifiedName,
        .base = &base,
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); },
    };
}

}  // namespace kalvo::platform
