/*
 * Shows a room template as a picture centred at its own size, with a bubble on roll-over. Setting
 * a line item builds a new image for the product's sku, makes the template ready without waiting
 * for the image to load, and then checks the restriction. An item may come before the component
 * has its children, so the image is added either when it is made or in createChildren.
 */
#include "framework/shopWorld/view/RoomScenePreviewComponent.h"

#include <cmath>
#include <string>

#include "core/or/ResourceRefImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "platform/value/ClassObject.h"
#include "uikit/view/images/LazyImage.h"
#include "uikit/view/images/UserroomDefaultPic120.h"

namespace kalvo {

RoomScenePreviewComponent::RoomScenePreviewComponent() = default;
RoomScenePreviewComponent::~RoomScenePreviewComponent() = default;

void RoomScenePreviewComponent::createChildren() {
    WorldShopPreviewComponent::createChildren();
    bubbleAnchor_ = std::make_shared<platform::UIComponent>();
    bubbleAnchor_->setWidth(2);
    bubbleAnchor_->setHeight(2);
    addChild(bubbleAnchor_);
    // A picture made before the children existed is added here, at the back, behind the bubble
    // anchor. The parent test keeps it from being added twice.
    if (picture_ && picture_->parentRaw() != this) addChildAt(picture_, 0);
}

void RoomScenePreviewComponent::setLineItem(std::shared_ptr<ILineItem> lineItem) {
    lineItem_ = std::move(lineItem);
    setReady(false);
    if (lineItem_) {
        makePicture();
        // The picture may still load; the template can be bought all the same.
        setReady(true);
    }
    // Comes last, after readiness is settled, and also runs when the item was cleared.
    evaluateRestriction();
}

void RoomScenePreviewComponent::makePicture() {
    // The old image leaves the display list before its pointer is dropped; afterwards nothing here
    // could find it to remove it.
    if (picture_ && picture_->parentRaw() == this) removeChild(picture_);
    picture_.reset();
    const auto product = lineItem_->product();
    // Without a product there is no picture, yet setLineItem still makes the item ready.
    if (!product) return;
    picture_ = std::make_shared<LazyQueuedImage>();
    picture_->setScaleContent(true);
    // The image shows this skin when its source cannot be loaded.
    picture_->setStyle(Text("brokenImageSkin"), classValue(UserroomDefaultPic120::classInfoStatic()));
    picture_->setStyle(Text("borderStyle"), Value(Text("none")));
    // The sku names the picture: a sku "loft" asks for "resource:/RoomTemplates/Preview/loft".
    pictureRef_ = std::make_shared<ResourceRefImpl>(Text(std::string(PICTURE_PATH) + product->sku().str()));
    auto owner = std::dynamic_pointer_cast<Object>(product);
    if (auto loader = pictureRef_->getLoader(owner))
        picture_->setSource(Value(std::static_pointer_cast<Object>(loader)));
    // Before initialization the image just waits in picture_ for createChildren.
    if (initialized()) addChildAt(picture_, 0);
    invalidateDisplayList();
}

void RoomScenePreviewComponent::updateDisplayList(double w, double h) {
    WorldShopPreviewComponent::updateDisplayList(w, h);
    if (!picture_) return;
    const double pw = picture_->getExplicitOrMeasuredWidth();
    const double ph = picture_->getExplicitOrMeasuredHeight();
    picture_->setActualSize(pw, ph);
    // The picture is not fitted to the area: one 400 wide in an area of 300 gets x = -50 and
    // reaches past both sides equally.
    picture_->move(std::round((w - pw) / 2), std::round((h - ph) / 2));
}

void RoomScenePreviewComponent::rolledOver() {
    removeShownBubble();
    // The offset is passed here and not in the pet preview, whose bubble uses the default.
    showBubble(bubbleAnchor_, "bubbleRightBottom", getBubbleText(), BUBBLE_OFFSET);
}

void RoomScenePreviewComponent::rolledOut() {
    removeShownBubble();
}

}  // namespace kalvo
