#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "platform/log/Log.h"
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
// text up along the locale chain; when no bundle has it, the declaration's English text stands in
// (filled the same way), or null when the declaration gives none. A kit control given one (not the
// looked-up Text) keeps it and looks it up again whenever the runtime's texts change.
template <std::size_t N>
struct TextRef {
    std::string_view bundle;
    std::string_view key;
    std::string_view english{};

    template <class... P>
    requires(sizeof...(P) == N && (std::is_convertible_v<const P&, Value> && ...)) Text operator()(
        const ResourceManager& resources, const P&... parameters) const {
        if constexpr (N == 0) {
            const Text found = resources.getString(Text(bundle), Text(key));
            return found.isNull() && !english.empty() ? Text(english) : found;
        } else {
            const Value values[] = {Value(parameters)...};
            const Text found = resources.getString(Text(bundle), Text(key), Args(values));
            return found.isNull() && !english.empty() ? platform::formatLogArgs(english, Args(values)) : found;
        }
    }
    template <class... P>
    requires(sizeof...(P) == N && (std::is_convertible_v<const P&, Value> && ...)) Text operator()(
        const P&... parameters) const {
        return (*this)(resources(), parameters...);
    }
};

}  // namespace kalvo::texts
