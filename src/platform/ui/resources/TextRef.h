#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Runtime.h"
#include "platform/value/Text.h"
#include "platform/value/Value.h"

namespace kalvo::texts {

// The only place that finds the locale bundles: those of the runtime that runs now.
inline ResourceManager& resources() {
    return ResourceManager::of(platform::Runtime::current());
}

// A declared text of a locale bundle, with N "{0}", "{1}" ... parameters. Calling it looks the
// text up along the locale chain (null when no bundle has it); a kit control given one (not the
// looked-up Text) keeps it and looks it up again whenever the runtime's texts change.
template <std::size_t N>
struct TextRef {
    std::string_view bundle;
    std::string_view key;

    template <class... P>
    requires(sizeof...(P) == N && (std::is_convertible_v<const P&, Value> && ...)) Text operator()(
        const ResourceManager& resources, const P&... parameters) const {
        if constexpr (N == 0) {
            return resources.getString(Text(bundle), Text(key));
        } else {
            const Value values[] = {Value(parameters)...};
            return resources.getString(Text(bundle), Text(key), Args(values));
        }
    }
    template <class... P>
    requires(sizeof...(P) == N && (std::is_convertible_v<const P&, Value> && ...)) Text operator()(
        const P&... parameters) const {
        return (*this)(resources(), parameters...);
    }
};

}  // namespace kalvo::texts
