/*
 * Builds a dialog that fills its parent and centres a box with an image, a headline and a copy
 * text. The setters store a value, mark it pending, invalidate and announce the change;
 * commitProperties passes it on to the controls. Values set before creation are put in while the
 * children are built. A language change marks both texts pending, so the next commit asks their
 * providers again.
 */
#include "uikit/view/windows/BaseDialog.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Stage.h"
#include "platform/ui/resources/ResourceManager.h"
#include "texts/Texts.gen.h"
#include "uikit/view/KitHost.h"

namespace kalvo {

namespace {

// The stage height as the kit host's screen reports it; without one, the dialog's own stage's.
double stageHeightNow(const DisplayObject& dialog) {
    if (auto screen = kit::screen()) {
        double h = screen->stageHeight();
        // A height that is not finite is passed over in favour of the dialog's own stage.
        if (std::isfinite(h)) return h;
    }
    if (const Stage* stage = dialog.stage()) return stage->stageHeight();
    // With 0 the caller's std::max still yields at least MIN_MAX_BOX_HEIGHT.
    return 0;
}

// Both are switched together, because a control that is only invisible would still take up room in
// the box.
void setShown(UIComponent& c, bool shown) {
    c.setVisible(shown);
    c.setIncludeInLayout(shown);
}

}  // namespace

BaseDialog::BaseDialog() {
    setPercentWidth(100);
    setPercentHeight(100);
    setHorizontalScrollPolicy(ScrollPolicy::Off);
    setVerticalScrollPolicy(ScrollPolicy::Off);
    setStyleName(Text("blackBackgroundWithAlphaDialog"));
    // The subscription ends with the dialog, so the listener never outlives it.
    localeChanges_ =
        texts::resources().addEventListener(Text(ResourceManager::CHANGE), [this](Event&) { localeChanged(); });
}

BaseDialog::~BaseDialog() = default;

void BaseDialog::setHeadline(DialogTextProviderPtr provider) {
    if (provider == headline_) return;
    // Taken before the member is overwritten, as the change event carries both the old and the new
    // provider.
    Value old = headline_ ? Value(std::static_pointer_cast<Object>(headline_)) : Value::null();
    headline_ = std::move(provider);
    headlinePending_ = true;
    invalidateProperties();
    dispatchPropertyChange(Text("headline"), old,
                           headline_ ? Value(std::static_pointer_cast<Object>(headline_)) : Value::null());
}

void BaseDialog::setCopyText(DialogTextProviderPtr provider) {
    if (provider == copyText_) return;
    Value old = copyText_ ? Value(std::static_pointer_cast<Object>(copyText_)) : Value::null();
    copyText_ = std::move(provider);
    copyTextPending_ = true;
    invalidateProperties();
    dispatchPropertyChange(Text("copyText"), old,
                           copyText_ ? Value(std::static_pointer_cast<Object>(copyText_)) : Value::null());
}

void BaseDialog::setIsTextSelectable(bool v) {
    if (v == isTextSelectable_) return;
    isTextSelectable_ = v;
    selectablePending_ = true;
    invalidateProperties();
    // The early return leaves only a real change, so the old value must be the opposite of the new
    // one.
    dispatchPropertyChange(Text("isTextSelectable"), Value(!v), Value(v));
}

void BaseDialog::setDialogImageSource(const Value& source) {
    if (strictEquals(source, dialogImageSource_)) return;
    Value old = dialogImageSource_;
    dialogImageSource_ = source;
    imagePending_ = true;
    invalidateProperties();
    dispatchPropertyChange(Text("dialogImageSource"), old, source);
}

void BaseDialog::createChildren() {
    Canvas::createChildren();
    vBoxContainer_ = std::make_shared<VBox>();
    vBoxContainer_->setStyle(Text("horizontalCenter"), Value(0));
    vBoxContainer_->setStyle(Text("verticalCenter"), Value(0));
    vBoxContainer_->setStyle(Text("paddingTop"), Value(BOX_PADDING));
    vBoxContainer_->setStyle(Text("paddingBottom"), Value(BOX_PADDING));
    vBoxContainer_->setStyle(Text("horizontalAlign"), Value("center"));
    vBoxContainer_->setStyleName(Text("hintPopup"));
    // Read once: a later resize of the stage does not change it.
    vBoxContainer_->setMaxHeight(std::max(MIN_MAX_BOX_HEIGHT, stageHeightNow(*this) - STAGE_MARGIN));
    addChild(vBoxContainer_);
    // The order of these three calls is the order from top to bottom in the box, and each needs
    // vBoxContainer_ to exist.
    addImage();
    addHeadline();
    addCopy();
}

TextControlPtr BaseDialog::makeText(const Text& styleName) const {
    auto text = std::make_shared<TextControl>();
    text->setStyle(Text("textAlign"), Value("center"));
    text->setStyle(Text("paddingLeft"), Value(TEXT_PADDING));
    text->setStyle(Text("paddingRight"), Value(TEXT_PADDING));
    text->setWidth(TEXT_WIDTH);
    if (!styleName.empty()) text->setStyleName(styleName);
    // Reads the current flag, so a value set before the controls exist takes effect here.
    text->setSelectable(isTextSelectable_);
    return text;
}

void BaseDialog::fill(TextControl& control, const DialogTextProvider& provider) {
    setShown(control, true);
    // The provider is asked on each call and no resolved text is kept, which lets a language
    // change through. The result is set as HTML text, so markup in it is interpreted.
    control.setHtmlText(provider.resolve());
}

void BaseDialog::addImage() {
    // Made even without a source, so that an image set later appears above the texts without
    // rearranging the children.
    image_ = std::make_shared<ResourceImage>();
    showImage();
    vBoxContainer_->addChild(image_);
}

void BaseDialog::showImage() {
    // Undefined and null both count as no image, which hides the control and takes it out of the
    // layout.
    const bool has = !dialogImageSource_.isUndefined() && !dialogImageSource_.isNull();
    setShown(*image_, has);
    image_->setSource(dialogImageSource_);
}

void BaseDialog::addHeadline() {
    headlineText_ = makeText(Text("yellowFont16Bold"));
    if (headline_) {
        fill(*headlineText_, *headline_);
        // Already filled, so the next commit need not resolve the same text again.
        headlinePending_ = false;
    }
    vBoxContainer_->addChild(headlineText_);
}

void BaseDialog::addCopy() {
    copyTextControl_ = makeText(Text());
    if (copyText_) {
        fill(*copyTextControl_, *copyText_);
        copyTextPending_ = false;
    }
    vBoxContainer_->addChild(copyTextControl_);
}

void BaseDialog::commitProperties() {
    Canvas::commitProperties();
    // The flag stays raised until both the control and a provider exist, so a headline set before
    // creation is not lost.
    if (headlinePending_ && headlineText_ && headline_) {
        fill(*headlineText_, *headline_);
        headlinePending_ = false;
    }
    if (copyTextPending_ && copyTextControl_ && copyText_) {
        fill(*copyTextControl_, *copyText_);
        copyTextPending_ = false;
    }
    if (selectablePending_) {
        if (headlineText_) headlineText_->setSelectable(isTextSelectable_);
        if (copyTextControl_) copyTextControl_->setSelectable(isTextSelectable_);
        // Can be cleared even when no control exists yet, since makeText reads the flag itself.
        selectablePending_ = false;
    }
    if (imagePending_ && image_) {
        showImage();
        imagePending_ = false;
    }
}

// Marks both texts without checking for providers; commitProperties skips a text that has none.
void BaseDialog::localeChanged() {
    headlinePending_ = true;
    copyTextPending_ = true;
    invalidateProperties();
}

}  // namespace kalvo
