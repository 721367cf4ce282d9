/*
 * Shows a badge picture over a background chosen by kind. The setters only record the new value,
 * raise a flag and ask for a commit. commitProperties then swaps the background and the picture,
 * and measure and updateDisplayList work from the background in place.
 */
#include "module/groups/view/BadgeDisplay.h"

#include "core/or/ResourceRefImpl.h"
#include "module/groups/view/GroupArtSupport.h"
#include "platform/ui/controls/Image.h"

namespace kalvo::groups {

void BadgeDisplay::setBadgeImage(std::shared_ptr<ResourceRef> ref) {
    if (ref == badgeImage_) return;
    badgeImage_ = std::move(ref);
    imageChanged_ = true;
    invalidateProperties();
}

void BadgeDisplay::setIsProgressable(bool v) {
    // Without a background yet, even an unchanged value goes on to request one.
    if (v == isProgressable_ && background_) return;
    isProgressable_ = v;
    backgroundChanged_ = true;
    invalidateProperties();
}

void BadgeDisplay::createChildren() {
    image_ = std::make_shared<platform::Image>();
    image_->setActualSize(IMAGE_SIZE, IMAGE_SIZE);
    addChild(image_);
}

void BadgeDisplay::makeBackground() {
    if (background_ && background_->parent().get() == this) removeChild(background_);
    background_ = makeGroupArt(isProgressable_ ? "BadgeBgBronze" : "BadgesBgOneOff");
    // Index 0 puts it behind the picture, which createChildren has already added.
    if (background_) addChildAt(background_, 0);
    invalidateSize();
    invalidateDisplayList();
}

void BadgeDisplay::commitProperties() {
    UIComponent::commitProperties();
    // When no art was found, the next commit tries again; until then measure falls back to 50 x
    // 50.
    if (backgroundChanged_ || !background_) {
        backgroundChanged_ = false;
        makeBackground();
    }
    if (imageChanged_) {
        imageChanged_ = false;
        // Clearing the reference keeps the picture on show.
        auto ref = std::dynamic_pointer_cast<ResourceRefImpl>(badgeImage_);
        if (ref)
            if (auto loader = ref->getLoader(std::static_pointer_cast<Object>(ref)))
                image_->setSource(Value(std::static_pointer_cast<Object>(loader)));
    }
}

void BadgeDisplay::measure() {
    setMeasuredWidth(background_ ? background_->width() : IMAGE_SIZE);
    setMeasuredHeight(background_ ? background_->height() : IMAGE_SIZE);
}

void BadgeDisplay::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    const double bw = background_ ? background_->width() : w;
    const double bh = background_ ? background_->height() : h;
    image_->setActualSize(IMAGE_SIZE, IMAGE_SIZE);
    // Centred, then shifted: on a 100 x 100 background the picture sits at x = 23, and at y = 26
    // for a progressable badge or 29 otherwise.
    image_->setX((bw - IMAGE_SIZE) / 2 - 2);
    image_->setY((bh - IMAGE_SIZE) / 2 + (isProgressable_ ? 1 : 4));
}

}  // namespace kalvo::groups
