#include "uikit/view/controls/PatchedText.h"

#include <cstdio>

#include "platform/value/Coerce.h"

namespace kalvo {

Text TextWithPseudoSelectorsInHTML::colorText(uint32_t color) {
    char out[8];
    std::snprintf(out, sizeof out, "#%06X", static_cast<unsigned>(color & 0xFFFFFF));
    return Text(out);
}

void TextWithPseudoSelectorsInHTML::createChildren() {
    PatchedText::createChildren();
    // Styles set before the field existed had nothing to apply to; the field's first sheet
    // carries them, as the pending change of all styles would.
    if (!allStylesApplied_) {
        applyLinkStyles();
        allStylesApplied_ = true;
    }
}

void TextWithPseudoSelectorsInHTML::styleChanged(const Text& name) {
    PatchedText::styleChanged(name);
    const bool all = name.empty();
    if (all ? allStylesApplied_ : (name != "aLink" && name != "aHover" && name != "aActive")) return;
    // Without the field a change of all styles waits for the next one (or the field's making).
    if (!textField()) return;
    applyLinkStyles();
    if (all) allStylesApplied_ = true;
}

void TextWithPseudoSelectorsInHTML::applyLinkStyles() {
    auto rule = [this](const char* style, const char* decoration) {
        TextStyleSheet::Style s{{"textDecoration", Text(decoration)}};
        // A colour style that is not set leaves the link in its text colour.
        if (Value v = getStyle(style); v.isNumber()) s["color"] = colorText(toUint32(v));
        return s;
    };
    auto sheet = std::make_shared<TextStyleSheet>();
    sheet->setStyle("a:link", rule("aLink", "none"));
    sheet->setStyle("a:hover", rule("aHover", "underline"));
    sheet->setStyle("a:active", rule("aActive", "underline"));
    sheet->setStyle("a:visited", rule("aLink", "none"));
    setStyleSheet(std::move(sheet));
}

}  // namespace kalvo
