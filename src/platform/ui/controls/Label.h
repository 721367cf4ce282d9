#pragma once

#include <memory>

#include "platform/display/TextField.h"
#include "platform/display/TextStyleSheet.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo::platform {

// One line of text, plain or HTML, drawn in the component's text styles inside the paddings
// ("paddingLeft", "paddingTop", "paddingRight", "paddingBottom"). Laid out narrower than its
// plain text, it shows the text cut short and ended with "..." while truncateToFit is on,
// and the whole text as its tooltip when it has none of its own.
//
// Links of HTML text take the style sheet's link rules, which the inner text field applies
// ("a", then "a:link", "a:hover" or "a:active"); a click on a link whose address starts with
// "event:" makes the field dispatch a "link" TextEvent, which bubbles through this component.
class Label : public UIComponent {
public:
    static constexpr const char* kTruncationIndicator = "...";

    Label();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& text() const { return text_; }
    // Plain text; replaces any HTML text. A given text (or HTML text) ends a declared one; a
    // declared text is looked up again on every change of the runtime's texts.
    void setText(const Text& t);
    void setText(texts::TextRef<0> t);
    const Text& htmlText() const { return htmlText_; }
    // HTML text; replaces any plain text.
    void setHtmlText(const Text& html);
    bool isHtml() const { return isHtml_; }

    bool truncateToFit() const { return truncateToFit_; }
    void setTruncateToFit(bool v);
    // Whether the text shown is cut short.
    bool isTruncated() const { return truncated_; }
    bool selectable() const { return selectable_; }
    void setSelectable(bool v);

    const std::shared_ptr<const TextStyleSheet>& styleSheet() const { return styleSheet_; }
    void setStyleSheet(std::shared_ptr<const TextStyleSheet> sheet);

    // The inner field, made with the children.
    const TextFieldPtr& textField() const { return field_; }

    void styleChanged(const Text& name) override;

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

    // Sets up a fresh inner field (a multi-line text wraps).
    virtual void configureField(TextField& field);
    // Puts the whole text, in the current formats, into the field.
    void showFullText();
    // Measures the field's text (the width is the field's when it wraps).
    void measureField(double& width, double& height) const;
    double padding(std::string_view side) const { return getStyleNumber(side, 0); }
    // Whether text, formats or links wait to be put into the field.
    bool textChanged() const { return textChanged_; }

private:
    void truncate(double available);
    void showText(const Text& t);

    TextFieldPtr field_;
    Text text_;
    Text htmlText_;
    bool isHtml_ = false;
    bool truncateToFit_ = true;
    bool truncated_ = false;
    bool selectable_ = false;
    // The tooltip the label gave itself for a cut text (not one its user gave it).
    Text autoToolTip_;
    bool textChanged_ = true;
    std::shared_ptr<const TextStyleSheet> styleSheet_;
    // Last: ended before the rest of the label goes.
    BoundText declaredText_;
};

using LabelPtr = std::shared_ptr<Label>;

// Multi-line text that wraps at its width. With an explicit (or else maximum) width it
// measures the height of the text wrapped there. With a percent width (or both "left" and
// "right" constraint styles) and no explicit or percent height, it takes its width from
// its parent's layout: it measures 0 by 0 until then, and measures again at each new width.
class TextControl : public Label {
public:
    // The measured minimum without an explicit width.
    static constexpr double kDefaultMinWidth = 40;
    static constexpr double kDefaultMinHeight = 22;

    TextControl();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The width of the last layout; NaN before the first.
    double lastLayoutWidth() const { return lastWidth_; }

protected:
    void configureField(TextField& field) override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    bool takesContainerWidth() const;
    void measureAt(double w);

    double lastWidth_ = NaN;
};

using TextControlPtr = std::shared_ptr<TextControl>;

}  // namespace kalvo::platform

namespace kalvo {
using platform::Label;
using platform::LabelPtr;
using platform::TextControl;
using platform::TextControlPtr;
}  // namespace kalvo
