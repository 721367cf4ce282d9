/*
 * Filters product attributes by the prefix of their name, converts the values by the kind's rules
 * and writes them into the object's properties, announcing each write. An attribute passes through
 * propertyFor for its name, then converted for its value, then the store and the event. Entries
 * are handled one at a time, so a listener sees the earlier ones already applied and the later
 * ones not yet.
 */
#include "module/world2/persistence/strategies/ProductAttributeCopy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "domain/room/RoomObjects.gen.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/INotifier.h"

namespace kalvo {

namespace {

bool contains(const std::vector<std::string_view>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Larger than any base in use, so a character that is no digit ends the number.
    return 99;
}

// The property an attribute name gives, or empty when the attribute is not the client's.
std::string_view propertyFor(std::string_view attribute, bool title) {
    const auto dot = attribute.find('.');
    const std::string_view first = attribute.substr(0, dot);
    // Tested before the dot check because a plain "title" has no dot and would be dropped there.
    // "title.x" also gives title.
    if (title && first == "title") return "title";
    // Without the npos test, dot + 1 below would wrap to 0 and a bare "client" would become a
    // property of that name.
    if (dot == std::string_view::npos || (first != "client" && first != "shared")) return {};
    const std::string_view rest = attribute.substr(dot + 1);
    // Only the part up to the next dot counts: "client.a.b" gives "a". "client." gives an empty
    // name, which apply skips.
    return rest.substr(0, rest.find('.'));
}

Value converted(std::string_view property, const Value& raw, const ProductAttributeCopy::Rules& rules) {
    // Everything becomes text first, so the result depends on the text form and not on the type
    // the value arrived in. A name in both lists is read as a number.
    const Text text = coerceText(raw);
    if (contains(rules.wholeNumbers, property)) return Value(ProductAttributeCopy::leadingInteger(text.view()));
    if (contains(rules.flags, property)) return Value(text == std::string_view("1"));
    return Value(text);
}

}  // namespace

double ProductAttributeCopy::leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    double sign = 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) sign = text[i++] == '-' ? -1 : 1;
    int base = 10;
    // Requires a character after the 0, so a lone "0" stays decimal. "-0x1F" gives -(1 * 16 + 15)
    // = -31, and "0x" without digits gives NaN.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    double result = 0;
    bool any = false;
    // Stops at the first character that is no digit of the base: "12.7" gives 12 and "25 clicks"
    // gives 25. Adding up in a double means that very long numbers lose precision instead of
    // wrapping.
    for (; i < text.size() && digitValue(text[i]) < base; ++i) {
        result = result * base + digitValue(text[i]);
        any = true;
    }
    return any ? sign * result : std::numeric_limits<double>::quiet_NaN();
}

void ProductAttributeCopy::apply(const std::shared_ptr<Object>& persistable, const std::shared_ptr<Object>& attributes,
                                 const Rules& rules) {
    auto* object = dynamic_cast<World2Object*>(persistable.get());
    if (!object || !attributes) return;
    // Happens even when no attribute passes the filter, so the object has a properties map after
    // this call.
    if (!object->properties()) object->setProperties(makeObject());
    const auto* member = dynamic_cast<const INotifier*>(persistable.get());
    // A copy of the entries: a listener of the change event may touch the attributes.
    const auto entries = attributes->members().entries();
    for (const auto& [name, raw] : entries) {
        const std::string_view property = propertyFor(name.view(), rules.title);
        if (property.empty()) continue;
        // Fetched anew for each entry, since a listener of the previous event may have replaced
        // the map.
        const auto properties = object->properties();
        const Text key(property);
        Value before = properties->get(property);
        Value after = converted(property, raw, rules);
        properties->set(key, after);
        // Sent after the store, so listeners reading the object find the new value, and sent even
        // when old and new are equal. Without a facade the property changes silently.
        if (auto facade = member ? member->facade() : nullptr)
            facade->dispatchEvent(std::make_shared<KalvoVMArgumentEvent>(
                Text(PROPERTY_CHANGED), ValueList{Value(Text("properties." + key.str())), before, after}));
    }
}

}  // namespace kalvo
