#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/value/Value.h"

namespace kalvo::platform {

// One key of a sort: the elements' property `name` (null: the element itself), compared as
// numbers when `numeric` is set, as texts when it is cleared, and by the values' own kinds when
// it is unset. Null and undefined come after every other value; `descending` turns the order.
struct SortField {
    Text name = {};
    bool caseInsensitive = false;
    bool descending = false;
    std::optional<bool> numeric = {};

    // -1, 0 or 1. A strict weak order over every pair of values: NaN comes after every other
    // number, texts compare by UTF-16 code unit, and values of different kinds order by kind
    // (numbers, texts, booleans, dates, other objects).
    int compare(const Value& a, const Value& b) const;
};

// The order of a view: its fields in turn, or a compare function of the caller's. Elements that
// compare equal keep the order of the list (a stable sort): that is the final tie-break.
class Sort {
public:
    // Negative, 0 or positive, as a < b, a == b, a > b. It must be a strict weak order.
    using CompareFunction = std::function<int(const Value& a, const Value& b)>;

    Sort() = default;
    explicit Sort(std::vector<SortField> fields) : fields(std::move(fields)) {}
    explicit Sort(CompareFunction compare) : compareFunction(std::move(compare)) {}

    std::vector<SortField> fields;
    CompareFunction compareFunction;

    // -1, 0 or 1. Without fields or a function the elements themselves are compared.
    int compare(const Value& a, const Value& b) const;
    // Sorts in place, stably.
    void sort(ValueList& items) const;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Sort;
using platform::SortField;
}  // namespace kalvo
