/*
 * Shows text through an inner TextField that is filled late: the text setters store the text and
 * raise textChanged_, and commitProperties() or measure(), whichever comes first, fills the field
 * by showFullText(). The field may hold a cut text, which truncated_ records; measuring and layout
 * put the whole text back before they look at its width. TextControl reuses this field handling
 * but wraps, and where its parent sets the width it needs two layouts: one to learn the width, one
 * to place the text measured there.
 */
#include "platform/ui/controls/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/display/MouseEvent.h"
#include "platform/display/TextMeasurer.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

Label::Label() = default;

void Label::setText(const Text& t) {
    // Dropping the declared text first keeps a later change of the runtime's texts from
    // overwriting this one.
    declaredText_ = BoundText();
    showText(t);
}

void Label::setText(texts::TextRef<0> t) {
    // The callback goes to showText(), not setText(), which would replace declaredText_ from
    // within its own call.
    declaredText_ = BoundText(t, [this](const Text& shown) { showText(shown); });
}

void Label::showText(const Text& t) {
    // Equal text is not enough to stop here: while HTML is shown text_ is empty, and setting an
    // empty plain text must still clear the HTML.
    if (!isHtml_ && t == text_) return;
    text_ = t;
    htmlText_ = Text();
    isHtml_ = false;
    textChanged_ = true;
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
}

void Label::setHtmlText(const Text& html) {
    declaredText_ = BoundText();
    if (isHtml_ && html == htmlText_) return;
    htmlText_ = html;
    text_ = Text();
    isHtml_ = true;
    textChanged_ = true;
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
}

void Label::setTruncateToFit(bool v) {
    if (v == truncateToFit_) return;
    truncateToFit_ = v;
    invalidateDisplayList();
}

void Label::setSelectable(bool v) {
    selectable_ = v;
    // Before createChildren() the value is only stored; the field takes it over there.
    if (field_) field_->setSelectable(v);
}

void Label::setStyleSheet(std::shared_ptr<const TextStyleSheet> sheet) {
    styleSheet_ = std::move(sheet);
    if (field_) field_->setStyleSheet(styleSheet_);
    invalidateSize();
    invalidateDisplayList();
}

void Label::styleChanged(const Text& name) {
    UIComponent::styleChanged(name);
    textChanged_ = true;
    invalidateProperties();
}

void Label::configureField(TextField& field) {
    field.setWordWrap(false);
    field.setMultiline(false);
}

void Label::createChildren() {
    field_ = std::make_shared<TextField>();
    field_->setSelectable(selectable_);
    configureField(*field_);
    addChild(field_);
    // The field styles its links and dispatches "link" for "event:" ones itself.
    field_->setStyleSheet(styleSheet_);
}

void Label::commitProperties() {
    if (textChanged_) showFullText();
}

void Label::showFullText() {
    if (!field_) return;
    textChanged_ = false;
    field_->setDefaultTextFormat(textFormatFromStyles(*this));
    truncated_ = false;
    if (!isHtml_) {
        field_->setText(text_);
        return;
    }
    field_->setHtmlText(htmlText_);
}

void Label::measureField(double& width, double& height) const {
    double th = field_->textHeight();
    // An empty text is as tall as one line of its format.
    if (field_->length() == 0) th = textLineHeight(field_->defaultTextFormat());
    width = std::ceil(field_->textWidth()) + 2 * TextField::kGutter;
    height = std::ceil(th) + 2 * TextField::kGutter;
}

void Label::measure() {
    if (!field_) return;
    // A cut text would measure as narrow as the space it was cut for, and the label would no
    // longer ask for its full width.
    if (truncated_ || textChanged_) showFullText();
    double w = 0, h = 0;
    measureField(w, h);
    w += padding("paddingLeft") + padding("paddingRight");
    h += padding("paddingTop") + padding("paddingBottom");
    setMeasuredWidth(w);
    setMeasuredHeight(h);
    // A label that may cut its text can shrink to nothing; otherwise the width of the text is the
    // least it takes.
    setMeasuredMinWidth(truncateToFit_ ? 0 : w);
    setMeasuredMinHeight(h);
}

void Label::updateDisplayList(double w, double h) {
    if (!field_) return;
    double pl = padding("paddingLeft"), pt = padding("paddingTop");
    double available = std::max(0.0, w - pl - padding("paddingRight"));
    field_->setX(pl);
    field_->setY(pt);
    field_->setFieldSize(available, std::max(0.0, h - pt - padding("paddingBottom")));
    // The width test below needs the whole text, since a label that grew wider may no longer need
    // the cut.
    if (truncated_) showFullText();
    if (!isHtml_ && truncateToFit_ && field_->textWidth() + 2 * TextField::kGutter > available) truncate(available);
    // A cut text shows whole as the tooltip, unless the label has a tooltip of its own.
    bool ownToolTip = !toolTip().empty() && toolTip() != autoToolTip_;
    if (truncated_ && !ownToolTip) {
        // Remembering what was set here tells it from a tooltip of the user's on the next pass,
        // when text_ may have changed.
        autoToolTip_ = text_;
        if (toolTip() != text_) showToolTip(text_);
    } else if (!truncated_ && !ownToolTip && !autoToolTip_.empty()) {
        autoToolTip_ = Text();
        showToolTip(Text());
    }
}

void Label::truncate(double available) {
    truncated_ = truncateFieldText(*field_, text_.toUtf16(), available);
}

// --- TextControl

TextControl::TextControl() {
    setTruncateToFit(false);
}

void TextControl::configureField(TextField& field) {
    field.setWordWrap(true);
    field.setMultiline(true);
}

bool TextControl::takesContainerWidth() const {
    bool fromParent = !std::isnan(percentWidth()) || (getStyle("left").isNumber() && getStyle("right").isNumber());
    return fromParent && std::isnan(explicitHeight()) && std::isnan(percentHeight());
}

void TextControl::measure() {
    if (!textField()) return;
    if (textChanged()) showFullText();
    if (takesContainerWidth()) {
        if (std::isnan(lastWidth_)) {
            setMeasuredWidth(0);
            setMeasuredHeight(0);
            setMeasuredMinWidth(0);
            setMeasuredMinHeight(0);
            return;
        }
        measureAt(lastWidth_);
        return;
    }
    // This may still be NaN when neither width is set; measureAt() then measures the lines
    // unwrapped.
    measureAt(!std::isnan(explicitWidth()) ? explicitWidth() : explicitMaxWidth());
}

void TextControl::measureAt(double w) {
    TextField& field = *textField();
    double pl = padding("paddingLeft"), pr = padding("paddingRight");
    double mw = 0, mh = 0;
    if (!std::isnan(w)) {
        // The field needs its width before it is measured, because the wrapping there decides the
        // height. With w 200 and paddings of 10 on both sides, the field is 180 wide.
        field.setFieldSize(std::max(0.0, w - pl - pr), field.fieldHeight());
        measureField(mw, mh);
    } else {
        // Wrapping is off just for the measuring, so that the width is that of the unwrapped
        // lines, and is then put back as it was.
        bool wrap = field.wordWrap();
        field.setWordWrap(false);
        measureField(mw, mh);
        field.setWordWrap(wrap);
    }
    setMeasuredWidth(mw + pl + pr);
    setMeasuredHeight(mh + padding("paddingTop") + padding("paddingBottom"));
    if (std::isnan(explicitWidth())) {
        setMeasuredMinWidth(kDefaultMinWidth);
        setMeasuredMinHeight(kDefaultMinHeight);
    } else {
        setMeasuredMinWidth(measuredWidth());
        setMeasuredMinHeight(measuredHeight());
    }
}

void TextControl::updateDisplayList(double w, double h) {
    if (!textField()) return;
    if (takesContainerWidth()) {
        // Only a new width asks for another pass. The same width the next time falls through and
        // places the text, which ends the cycle.
        bool fresh = std::isnan(lastWidth_) || lastWidth_ != w;
        lastWidth_ = w;
        if (fresh) {
            // Measure again at the width the parent gave; the next layout places the text.
            invalidateSize();
            invalidateDisplayList();
            return;
        }
    }
    lastWidth_ = w;
    TextField& field = *textField();
    double pl = padding("paddingLeft");
    field.setX(pl);
    field.setY(padding("paddingTop"));
    field.setFieldSize(std::max(0.0, w - pl - padding("paddingRight")), h);
    // Whole pixels are compared, so a fraction alone does not count: 100.2 against a measured
    // 100.9 changes nothing, 99.9 against 100 turns wrapping on.
    if (std::floor(w) < std::floor(measuredWidth())) field.setWordWrap(true);
}

}  // namespace kalvo::platform
