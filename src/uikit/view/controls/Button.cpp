/*
 * Sets the kit's look and sizes on top of the platform button, and adds close buttons and a button
 * whose label comes from the locale bundles. The bundle and key setters only mark the label as
 * pending; commitProperties resolves it in the next property pass, while a locale change resolves
 * it at once through the subscription.
 */
#include "uikit/view/controls/Button.h"

#include "core/features/FeatureHost.h"
#include "texts/Texts.gen.h"

namespace kalvo::uikit {

Button::Button() {
    setStyleName(Text("StandardButton"));
    setMinWidth(MIN_WIDTH);
    setHeight(HEIGHT);
    setUseHandCursor(true);
    setButtonMode(true);
}

void Button::setEnabled(bool v) {
    platform::Button::setEnabled(v);
    setAlpha(v ? 1 : DISABLED_ALPHA);
    setUseHandCursor(v);
}

void Button::updateDisplayList(double w, double h) {
    platform::Button::updateDisplayList(w, h);
    // Runs after the base layout so that this y is the one that stands. A field 18 high in a
    // button 24 high gets y = (24 - 18) / 2 + 1 = 4.
    if (const auto& field = textField()) field->setY((h - field->height()) / 2 + 1);
}

CloseButton::CloseButton(bool useMobileSkin)
    : CloseButton(useMobileSkin, "roundCloseButtonSkinMobile", "roundCloseButtonSkin") {}

CloseButton::CloseButton(bool useMobileSkin, const char* mobileStyle, const char* style) {
    const bool mobile = useMobileSkin && features::on(features::lessIsMoreUI);
    const double side = mobile ? MOBILE_SIZE : SIZE;
    setStyleName(Text(mobile ? mobileStyle : style));
    // The fixed size replaces the standard button's minimum width and height.
    setMinWidth(side);
    setWidth(side);
    setHeight(side);
}

CloseButtonRed::CloseButtonRed(bool useMobileSkin)
    : CloseButton(useMobileSkin, "roundRedCloseButtonSkinMobile", "roundRedCloseButtonSkin") {}

ResourceBoundedButton::ResourceBoundedButton(const Text& bundle, const Text& labelKey) {
    setButtonLabelResource(labelKey);
    setResourceBundleName(bundle);
    ResourceManager& resources = texts::resources();
    // Held weakly so that the button does not keep the manager alive; resolveLabel locks it and
    // gives an empty label once it is gone.
    resources_ = std::static_pointer_cast<ResourceManager>(resources.shared_from_this());
    // The subscription ends with the button, so the listener never outlives it.
    localeChanges_ = resources.addEventListener(Text(ResourceManager::CHANGE), [this](Event&) { resolveLabel(); });
}

void ResourceBoundedButton::setResourceBundleName(const Text& bundle) {
    bundle_ = bundle;
    labelPending_ = true;
    invalidateProperties();
}

void ResourceBoundedButton::setButtonLabelResource(const Text& key) {
    key_ = key;
    labelPending_ = true;
    invalidateProperties();
}

void ResourceBoundedButton::commitProperties() {
    if (labelPending_) {
        // Cleared before resolving, so setting both bundle and key before a pass costs one lookup.
        // The base commit follows and already sees the new label.
        labelPending_ = false;
        resolveLabel();
    }
    Button::commitProperties();
}

void ResourceBoundedButton::resolveLabel() {
    Text text;
    if (auto resources = resources_.lock(); resources && !bundle_.empty() && !key_.empty())
        text = resources->getString(bundle_, key_);
    setLabel(text.isNull() ? Text("") : text);
}

}  // namespace kalvo::uikit
