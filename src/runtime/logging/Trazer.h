#pragma once

#include <initializer_list>

#include "platform/value/Value.h"

namespace kalvo {

// The developer tracer: debug lines under its own category, which neither start-up target takes.
class Trazer {
public:
    static constexpr std::string_view category = "trz.kalvo.Trazer";
    // "[" + the source's qualified class name + "]", then the text forms of the rest, joined by spaces.
    static void traze(const Value& source, Args rest = {});
    static void traze(const Value& source, std::initializer_list<Value> rest) {
        traze(source, Args(rest.begin(), rest.size()));
    }
    static std::string qualifiedClassName(const Value& v);
};

}  // namespace kalvo
