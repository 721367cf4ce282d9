#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/value/Object.h"

namespace kalvo {

// Copies product attributes ("client.x", "shared.x": the property x) into an object's
// properties, converting the named properties, and announces each copy on the object's context
// as "propertyChanged" with "properties." + the name, the old value and the new value. Every
// "server." attribute stays on the server's side.
class ProductAttributeCopy {
public:
    struct Rules {
        std::vector<std::string_view> wholeNumbers = {};  // read as the text's leading integer
        std::vector<std::string_view> flags = {};         // true exactly for the text "1"
        bool title = false;                               // an attribute "title" becomes the property title
    };

    ProductAttributeCopy() = delete;

    // Does nothing for an object that is no room object or for no attributes.
    static void apply(const std::shared_ptr<Object>& persistable, const std::shared_ptr<Object>& attributes,
                      const Rules& rules);

    // The leading integer of a text: blanks skipped, an optional sign, decimal digits or hex
    // digits after "0x"; NaN when the text does not begin with one.
    static double leadingInteger(std::string_view text);

    static constexpr std::string_view PROPERTY_CHANGED = "propertyChanged";
};

}  // namespace kalvo
