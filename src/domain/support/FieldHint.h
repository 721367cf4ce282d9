#pragma once

#include <span>
#include <string_view>

namespace kalvo {

// One argument of an inspector hint, as declared on a field.
struct FieldHintArg {
    std::string_view name;
    std::string_view value;
};

// What a wire class tells the object inspector of one of its fields: hidden, or the editor
// that edits it, with the editor's arguments in declared order.
struct FieldHint {
    std::string_view property;
    std::string_view tag;
    std::span<const FieldHintArg> args;
};

}  // namespace kalvo
