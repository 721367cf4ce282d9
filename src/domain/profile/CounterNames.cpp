/*
 * Turns a pushed counter name into a field name and looks that field up in the record's class
 * information, through which reads and writes then go.
 */
#include "domain/profile/CounterNames.h"

#include <cctype>

#include "platform/value/ClassInfo.h"

namespace kalvo {

namespace {

// Both accessors are required even for a read, so a read-only or write-only field counts as no
// counter.
const PropertyInfo* counter(const Object& record, std::string_view field) {
    const PropertyInfo* p = record.classInfo().findProperty(field);
    return p && p->readable() && p->writable() ? p : nullptr;
}

}  // namespace

std::string CounterNames::fieldName(std::string_view counterName) {
    std::string out;
    out.reserve(counterName.size());
    bool upper = false;
    for (char c : counterName) {
        if (c == '_') {
            // Only the first character after an underscore is raised, and repeated underscores act
            // as one: "A__B" gives "aB".
            upper = true;
            continue;
        }
        const auto u = static_cast<unsigned char>(c);
        out += static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
        upper = false;
    }
    return out;
}

bool CounterNames::has(const Object& record, std::string_view field) {
    return counter(record, field) != nullptr;
}

std::optional<Value> CounterNames::read(const Object& record, std::string_view field) {
    const PropertyInfo* p = counter(record, field);
    if (!p) return std::nullopt;
    return p->getter(record);
}

bool CounterNames::write(Object& record, std::string_view field, const Value& value) {
    const PropertyInfo* p = counter(record, field);
    if (!p) return false;
    p->setter(record, value);
    return true;
}

}  // namespace kalvo
