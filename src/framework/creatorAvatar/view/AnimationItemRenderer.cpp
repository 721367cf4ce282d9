/*
 * Shows an animation name as an icon beside a localized label. setData stores the text, marks it
 * changed and requests a property pass; commitProperties then looks up the icon and label
 * together.
 */
#include "framework/creatorAvatar/view/AnimationItemRenderer.h"

#include <string>

#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "platform/value/Coerce.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/images/LazyImage.h"
#include "uikit/view/images/MarkgroupAssets.h"

namespace kalvo {

AnimationItemRenderer::AnimationItemRenderer()
    : row_(std::make_shared<platform::HBox>()),
      img_(std::make_shared<LazyImage>()),
      lbl_(std::make_shared<platform::Label>()) {
    setPercentWidth(100);
    setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    row_->setStyle(Text("verticalAlign"), Value(Text("middle")));
    row_->setStyle(Text("horizontalGap"), Value(5));
}

void AnimationItemRenderer::createChildren() {
    Container::createChildren();
    row_->addChild(img_);
    row_->addChild(lbl_);
    addChild(row_);
}

void AnimationItemRenderer::setData(const Value& value) {
    const Text text = value.isNullish() ? Text() : coerceText(value);
    // Nullness is compared separately, so going between null and empty text counts as a change
    // even if the two compare equal.
    if (text == data_ && text.isNull() == data_.isNull()) return;
    // Taken before data_ is overwritten, since the event below carries both the old and the new
    // value.
    const Value old = data_.isNull() ? Value::null() : Value(data_);
    data_ = text;
    dataChanged_ = true;
    invalidateProperties();
    dispatchEvent(platform::PropertyChangeEvent::createUpdateEvent(this, Text("data"), old,
                                                                   data_.isNull() ? Value::null() : Value(data_)));
}

void AnimationItemRenderer::commitProperties() {
    Container::commitProperties();
    // Property passes requested for other reasons end here, without creating a new icon.
    if (!dataChanged_) return;
    dataChanged_ = false;
    const std::string name = data_.isNull() ? std::string() : data_.str();
    const ClassInfo* icon = name.empty() ? nullptr : MarkgroupAssets::getAnimationByType(name);
    // A missing icon sets a null source, so the picture of the previous name does not remain.
    img_->setSource(icon ? Value(icon->factory()()) : Value::null());
    // Returns before the lookup, which would otherwise use the bare prefix as its key.
    if (name.empty()) {
        lbl_->setText(Text(""));
        return;
    }
    // For example, "dance" looks up "animation_dance".
    const std::string key = "animation_" + name;
    const Text text = findText(texts::shopAvatar::BUNDLE, key);
    // A name without a text shows nothing rather than its key.
    lbl_->setText(text.isNull() ? Text("") : text);
}

}  // namespace kalvo
