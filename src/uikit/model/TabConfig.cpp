/*
 * Builds a tab's starting state and describes its fields to code that reaches them by name. Each
 * entry of the property table pairs a getter, which wraps the field in a Value, with a setter,
 * which coerces the incoming Value to the field's type. The class info joins that table to the
 * event dispatcher's info and to a factory, so a tab can be made and filled without naming its C++
 * type.
 */
#include "uikit/model/TabConfig.h"

#include "platform/value/Coerce.h"

namespace kalvo {

// Inside the initializer "label" is the parameter, not the member. A null text becomes the empty
// one, which stands for an icon-only tab.
TabConfig::TabConfig(Text label) : label(label.isNull() ? Text("") : std::move(label)) {}

// The table and the info are function statics, built once at the first call, so the reference
// returned stays valid and is the same for each tab.
const ClassInfo& TabConfig::classInfoStatic() {
    using T = TabConfig;
    // The accessors cast without a check, so they may only be given a TabConfig or a subclass. The
    // setters write the plain field and dispatch no event themselves. tabIcon and data pass
    // through as they are, because they may hold a value of any kind.
    static const PropertyInfo props[] = {
        {.name = "label",
         .type = "String",
         .getter = [](const Object& o) { return Value(static_cast<const T&>(o).label); },
         .setter = [](Object& o, const Value& v) { static_cast<T&>(o).label = coerceText(v); }},
        {.name = "toolTip",
         .type = "String",
         .getter = [](const Object& o) { return Value(static_cast<const T&>(o).toolTip); },
         .setter = [](Object& o, const Value& v) { static_cast<T&>(o).toolTip = coerceText(v); }},
        {.name = "tabIcon",
         .type = "any",
         .getter = [](const Object& o) { return static_cast<const T&>(o).tabIcon; },
         .setter = [](Object& o, const Value& v) { static_cast<T&>(o).tabIcon = v; }},
        {.name = "tabIconWidth",
         .type = "Number",
         .getter = [](const Object& o) { return Value(static_cast<const T&>(o).tabIconWidth); },
         .setter = [](Object& o, const Value& v) { static_cast<T&>(o).tabIconWidth = toNumber(v); }},
        {.name = "tabIconHeight",
         .type = "Number",
         .getter = [](const Object& o) { return Value(static_cast<const T&>(o).tabIconHeight); },
         .setter = [](Object& o, const Value& v) { static_cast<T&>(o).tabIconHeight = toNumber(v); }},
        {.name = "tabEnabled",
         .type = "Boolean",
         .getter = [](const Object& o) { return Value(static_cast<const T&>(o).tabEnabled); },
         .setter = [](Object& o, const Value& v) { static_cast<T&>(o).tabEnabled = toBoolean(v); }},
        {.name = "shopViewType",
         .type = "String",
         .getter = [](const Object& o) { return Value(static_cast<const T&>(o).shopViewType); },
         .setter = [](Object& o, const Value& v) { static_cast<T&>(o).shopViewType = coerceText(v); }},
        {.name = "id",
         .type = "int",
         .getter = [](const Object& o) { return Value(static_cast<const T&>(o).id); },
         .setter = [](Object& o, const Value& v) { static_cast<T&>(o).id = toInt32(v); }},
        {.name = "data",
         .type = "any",
         .getter = [](const Object& o) { return static_cast<const T&>(o).data; },
         .setter = [](Object& o, const Value& v) { static_cast<T&>(o).data = v; }},
    };
    // The factory takes no arguments, so a tab made through it starts with an empty label, NaN
    // icon sizes and tabEnabled true.
    static const ClassInfo info({.qualifiedName = "com.kalvo.uikit::TabConfig",
                                 .base = &EventDispatcher::classInfoStatic(),
                                 .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); },
                                 .properties = props});
    return info;
}

}  // namespace kalvo
