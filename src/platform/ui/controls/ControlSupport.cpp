#include "platform/ui/controls/ControlSupport.h"

#include "platform/display/TextField.h"
#include "platform/ui/UIComponent.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

DisplayObjectPtr createDisplayObject(const Value& v) {
    if (auto d = v.as<DisplayObject>()) return d;
    const ClassInfo* cls = nullptr;
    if (auto* c = v.asPtr<ClassObject>()) {
        cls = &c->describedClass();
    } else if (v.isText() && !v.asText().empty()) {
        if (Runtime* rt = Runtime::currentOrNull()) cls = rt->classes().findClass(v.asText().view());
    }
    if (!cls) return nullptr;
    return std::dynamic_pointer_cast<DisplayObject>(cls->create());
}

uint32_t styleColor(const UIComponent& c, std::string_view name, uint32_t fallback) {
    Value v = c.getStyle(name);
    return v.isNumber() ? static_cast<uint32_t>(v.asNumber()) & 0xFFFFFF : fallback;
}

TextFormat textFormatFromStyles(const UIComponent& c) {
    TextFormat f = TextFormat::defaults();
    if (Value v = c.getStyle("fontFamily"); v.isText() && !v.asText().empty()) f.font = v.asText();
    if (double s = c.getStyleNumber("fontSize"); !std::isnan(s) && s > 0) f.size = s;
    f.bold = c.getStyle("fontWeight").asText().view() == "bold";
    f.italic = c.getStyle("fontStyle").asText().view() == "italic";
    f.underline = c.getStyle("textDecoration").asText().view() == "underline";
    std::string_view align = c.getStyle("textAlign").asText().view();
    f.align = align == "center"    ? TextFormatAlign::Center
              : align == "right"   ? TextFormatAlign::Right
              : align == "justify" ? TextFormatAlign::Justify
                                   : TextFormatAlign::Left;
    f.color = c.enabled() ? styleColor(c, "color", 0) : styleColor(c, "disabledColor", styleColor(c, "color", 0));
    return f;
}

double textLineHeight(const TextFormat& f) {
    TextField probe;
    probe.setDefaultTextFormat(f);
    probe.setText(Text("Wj"));
    return probe.textHeight();
}

}  // namespace kalvo::platform
