#pragma once

#include <memory>

#include "platform/ui/controls/Label.h"

namespace kalvo {

// The kit's multi-line text. It measures the height of its wrapped text also when its width
// comes from its container (a percent width, or both "left" and "right"): 0 by 0 before its
// first layout, then at each width its layout gets, one pass later. The framework's text
// control already measures this way, so the kit's text only names it.
class PatchedText : public TextControl {
public:
    PatchedText() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

using PatchedTextPtr = std::shared_ptr<PatchedText>;

// A kit text whose HTML links take their colours from the styles "aLink", "aHover" and
// "aActive" (colours as numbers): a link is drawn in "aLink" without underline, under the
// pointer in "aHover" and pressed in "aActive", both underlined. A change of one of the three
// styles builds a new style sheet at once; a change of all styles builds one only until one
// such change has been applied.
class TextWithPseudoSelectorsInHTML : public PatchedText {
public:
    TextWithPseudoSelectorsInHTML() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void styleChanged(const Text& name) override;
    // Whether a change of all styles has been applied.
    bool allStylesApplied() const { return allStylesApplied_; }

    // "#" and the last six digits of the colour's upper-case hexadecimal form: 255 gives
    // "#0000FF".
    static Text colorText(uint32_t color);

protected:
    void createChildren() override;

private:
    void applyLinkStyles();

    bool allStylesApplied_ = false;
};

using TextWithPseudoSelectorsInHTMLPtr = std::shared_ptr<TextWithPseudoSelectorsInHTML>;

}  // namespace kalvo
