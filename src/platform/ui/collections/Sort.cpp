/*
 * Orders values for a sorted view. Sort::sort runs a stable sort on Sort::compare, which uses the
 * caller's function when there is one and otherwise asks the SortFields in turn. A field reads its
 * value from both elements, settles null and undefined first, then compares as numbers, as texts
 * or by kind. Nothing is cached, so values are read and converted anew for each comparison.
 */
#include "platform/ui/collections/Sort.h"

#include <algorithm>
#include <cmath>

#include "platform/value/Coerce.h"
#include "platform/value/Date.h"
#include "platform/value/Object.h"
#include "platform/value/Utf8.h"

namespace kalvo::platform {

namespace {

int sign(double d) {
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// NaN needs its own branch: it is neither less nor greater than any number, so a plain comparison
// would make it tie with all of them and break the strict weak order.
int compareNumbers(double a, double b) {
    const bool na = std::isnan(a), nb = std::isnan(b);
    if (na || nb) return na == nb ? 0 : (na ? 1 : -1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Lower case for the scripts the client's languages use: Latin (with Latin-1 and Extended-A),
// Greek and Cyrillic; other code points stay as they are.
char32_t foldCase(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c < 0xC0) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x130) return U'i';  // dotted capital I
    // In this range capitals are even and the small letter follows, so 0x100 becomes 0x101; the
    // ranges below switch between odd and even capitals.
    if (c >= 0x100 && c <= 0x137 && c % 2 == 0 && c != 0x130) return c + 1;
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
    if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E && c % 2 == 1) return c + 1;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    return c;
}

Text folded(const Text& text) {
    const std::string_view in = text.view();
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const auto* end = p + in.size();
    std::string out;
    out.reserve(in.size());
    while (p < end) {
        const Utf8Step step = decodeUtf8Step(p, end);
        appendUtf8(out, foldCase(step.codePoint));
        p += step.length;
    }
    return Text(out);
}

int compareTexts(const Text& a, const Text& b, bool caseInsensitive) {
    if (caseInsensitive) return sign(Text::compareUtf16(folded(a), folded(b)));
    return sign(Text::compareUtf16(a, b));
}

enum class Rank { Number, Text, Bool, Date, Object };

Rank rankOf(const Value& v) {
    if (v.isNumber()) return Rank::Number;
    if (v.isText()) return Rank::Text;
    if (v.isBool()) return Rank::Bool;
    if (v.as<Date>()) return Rank::Date;
    return Rank::Object;
}

// Two objects that are not dates tie, so a stable sort leaves them in list order.
int compareByKind(const Value& a, const Value& b, bool caseInsensitive) {
    const Rank ra = rankOf(a), rb = rankOf(b);
    // The declaration order of Rank decides between kinds, so the number 5 comes before the text
    // "3".
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (ra) {
        case Rank::Number:
            return compareNumbers(a.asNumber(), b.asNumber());
        case Rank::Text:
            return compareTexts(a.asText(), b.asText(), caseInsensitive);
        case Rank::Bool:
            return a.asBool() == b.asBool() ? 0 : (a.asBool() ? 1 : -1);
        case Rank::Date:
            return compareNumbers(a.as<Date>()->time(), b.as<Date>()->time());
        case Rank::Object:
            return 0;
    }
    return 0;
}

Value fieldOf(const Value& item, const Text& name) {
    if (name.isNull()) return item;
    if (!item.isObject()) return Value();
    return item.asObject()->get(name.view());
}

}  // namespace

int SortField::compare(const Value& a, const Value& b) const {
    const Value va = fieldOf(a, name), vb = fieldOf(b, name);
    int result;
    if (va.isNullish() || vb.isNullish()) {
        // Two nullish values tie; otherwise the nullish one is greater. The result still passes
        // through the negation below, so a descending field puts nullish values first.
        result = va.isNullish() == vb.isNullish() ? 0 : (va.isNullish() ? 1 : -1);
    } else if (numeric == true) {
        result = compareNumbers(toNumber(va), toNumber(vb));
    } else if (numeric == false) {
        result = compareTexts(toDisplayText(va), toDisplayText(vb), caseInsensitive);
    } else {
        result = compareByKind(va, vb, caseInsensitive);
    }
    return descending ? -result : result;
}

int Sort::compare(const Value& a, const Value& b) const {
    // The compare function takes precedence; any fields are then ignored.
    if (compareFunction) return sign(compareFunction(a, b));
    if (fields.empty()) return SortField{}.compare(a, b);
    for (const SortField& field : fields) {
        if (int r = field.compare(a, b)) return r;
    }
    return 0;
}

void Sort::sort(ValueList& items) const {
    // The test is < 0 and not <= 0, since std::stable_sort needs a strict order.
    std::stable_sort(items.begin(), items.end(), [this](const Value& a, const Value& b) { return compare(a, b) < 0; });
}

}  // namespace kalvo::platform
