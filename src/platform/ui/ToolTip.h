#pragma once

#include <memory>

#include "platform/display/TextField.h"
#include "platform/ui/UIComponent.h"

namespace kalvo::platform {

// The standard tooltip view: a padded background holding one text field, sized to its text.
// Text wider than maxWidth wraps at that width. Tips take no mouse input, so a tip under the
// pointer never steals the roll-over of the component it describes.
class ToolTip : public UIComponent {
public:
    static constexpr double kDefaultMaxWidth = 300;
    static constexpr double kPaddingX = 4;
    static constexpr double kPaddingY = 2;
    static constexpr const char* kToolTipStyle = "toolTip";
    static constexpr const char* kErrorTipRight = "errorTipRight";

    ToolTip();

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& text() const { return text_; }
    virtual void setText(const Text& t);
    // "toolTip" for an ordinary tip; an "errorTip..." style draws the validation error look.
    const Text& borderStyle() const { return borderStyle_; }
    void setBorderStyle(const Text& style);
    bool isErrorTip() const { return borderStyle_.view().starts_with("errorTip"); }

    double maxWidth() const { return maxWidth_; }
    void setMaxWidth(double w);

    // Lays the text out again and redraws the background to fit it.
    virtual void sizeToText();

    TextField& textField() { return *field_; }
    const TextField& textField() const { return *field_; }

private:
    void drawBackground(double w, double h);

    std::shared_ptr<TextField> field_;
    Text text_ = Text("");
    Text borderStyle_ = Text(kToolTipStyle);
    double maxWidth_ = kDefaultMaxWidth;
};

using ToolTipPtr = std::shared_ptr<ToolTip>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::ToolTip;
using platform::ToolTipPtr;
}  // namespace kalvo
