/*
 * Turns loosely typed style values into display objects, colours and text formats, and fits text
 * into a field by measuring it there. The functions keep no state between calls, and the style
 * readers ask the component afresh each time. Text is measured by a real TextField, so the results
 * follow that field's own layout.
 */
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
        // Without a current runtime a class name resolves to nothing, and the result is null.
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
    // A missing size (NaN), zero or a negative number keeps the default size.
    if (double s = c.getStyleNumber("fontSize"); !std::isnan(s) && s > 0) f.size = s;
    f.bold = c.getStyle("fontWeight").asText().view() == "bold";
    f.italic = c.getStyle("fontStyle").asText().view() == "italic";
    f.underline = c.getStyle("textDecoration").asText().view() == "underline";
    std::string_view align = c.getStyle("textAlign").asText().view();
    f.align = align == "center"    ? TextFormatAlign::Center
              : align == "right"   ? TextFormatAlign::Right
              : align == "justify" ? TextFormatAlign::Justify
                                   : TextFormatAlign::Left;
    // A disabled component without a "disabledColor" takes its normal colour, and black when that
    // is missing too.
    f.color = c.enabled() ? styleColor(c, "color", 0) : styleColor(c, "disabledColor", styleColor(c, "color", 0));
    return f;
}

double textLineHeight(const TextFormat& f) {
    TextField probe;
    probe.setDefaultTextFormat(f);
    probe.setText(Text("Wj"));
    return probe.textHeight();
}

bool truncateFieldText(TextField& field, const std::u16string& full, double available) {
    auto fitsAs = [&](const std::u16string& shown) {
        field.setText(Text::fromUtf16(shown));
        return field.textWidth() + 2 * TextField::kGutter <= available;
    };
    if (fitsAs(full)) return false;
    const std::u16string dots = u"...";
    // The longest start of the text that fits with the indicator (none fits: the indicator).
    std::size_t lo = 0, hi = full.size();
    // The answer stays between lo and hi. Rounding mid up keeps the search moving: with lo 3 and
    // hi 4, mid is 4, while rounding down would give 3 again and lo = mid would never end the
    // loop.
    while (lo < hi) {
        std::size_t mid = (lo + hi + 1) / 2;
        if (fitsAs(full.substr(0, mid) + dots))
            lo = mid;
        else
            hi = mid - 1;
    }
    // Never end inside a surrogate pair.
    if (lo > 0 && full[lo - 1] >= 0xD800 && full[lo - 1] < 0xDC00) --lo;
    // The last probe may have left another length in the field, so the result is put in again.
    field.setText(Text::fromUtf16(full.substr(0, lo) + dots));
    return true;
}

}  // namespace kalvo::platform
