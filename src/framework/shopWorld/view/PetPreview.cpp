/*
 * Shows a pet as a flat picture and decides when it may be bought. Setting a line item checks the
 * restriction first; an item not in possession is ready at once, while an owned one waits for its
 * pet profile, and the whole step runs again when that profile has loaded. Changes to the picture
 * are only flagged, and the next commitProperties works out the address and hands it to the image.
 */
#include "framework/shopWorld/view/PetPreview.h"

#include <cmath>
#include <string>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/builder/PathBuilder.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Pending.h"
#include "uikit/model/ProductUtils.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo {

PetPreview::PetPreview() = default;
PetPreview::~PetPreview() = default;

void PetPreview::createChildren() {
    WorldShopPreviewComponent::createChildren();
    preview_ = std::make_shared<LazyImage>();
    preview_->setMouseEnabled(false);
    preview_->setWidth(PICTURE_WIDTH);
    preview_->setHeight(PICTURE_HEIGHT);
    addChild(preview_);
    // An invisible point of one pixel that gives the bubble a place to hang on; updateDisplayList
    // keeps it at the left edge, at half height.
    bubbleAnchor_ = std::make_shared<platform::UIComponent>();
    bubbleAnchor_->setWidth(1);
    bubbleAnchor_->setHeight(1);
    bubbleAnchor_->setVisible(false);
    addChild(bubbleAnchor_);
}

void PetPreview::setLineItem(std::shared_ptr<ILineItem> lineItem) {
    lineItem_ = std::move(lineItem);
    // Off until the branches below have what they need, so a return without a user or profile
    // cache leaves the pet not ready.
    setReady(false);
    if (!lineItem_) {
        setPetProfile(nullptr);
        return;
    }
    // A pet the user may not buy is refused at once, as a room template is, not only after the
    // first roll-over.
    evaluateRestriction();
    if (!lineItem_->inPossession()) {
        pictureChanged_ = true;
        invalidateProperties();
        setReady(true);
        return;
    }
    auto shown = host();
    auto user = shown ? shown->ownUser() : nullptr;
    auto profiles = shown ? shown->profiles() : std::nullopt;
    if (!user || !profiles) return;
    // The key of an owned pet joins the owner's profile id and the item's id: owner 7 and item 42
    // give "7-42".
    const Text petId(std::to_string(user->profileId()) + "-" + std::to_string(lineItem_->id()));
    auto item = lineItem_;
    auto weak = platform::weakOf(this);
    platform::readOrRetry(
        [&] {
            // While the profile is loading this read does not complete, so the pet is not made
            // ready before its profile is there.
            setPetProfile(profiles->getBasePetProfile(petId));
            setReady(true);
        },
        weakly(weak, &PetPreview::ownPetArrived, item));
}

// Starts over with the same item, so the restriction is checked again and the read now finds the
// loaded profile.
void PetPreview::ownPetArrived(const std::shared_ptr<ILineItem>& lineItem) {
    // A pet profile for a line item shown no longer is dropped.
    if (lineItem != lineItem_) return;
    setLineItem(lineItem);
}

// Null is allowed and makes pictureUrl fall back on the line item. The image changes at the next
// commit, not here.
void PetPreview::setPetProfile(std::shared_ptr<BasePetProfile> profile) {
    petProfile_ = std::move(profile);
    pictureChanged_ = true;
    invalidateProperties();
}

// The profile's directory is used as it stands, while the product's is a storage reference whose
// first three characters are cut: "s3:pets/cat" becomes "pets/cat/thumb/preview_300.png" before
// the address is built. A null text means there is no picture.
Text PetPreview::pictureUrl(const BasePetProfile* profile, const ILineItem* lineItem) {
    if (profile) return Text(profile->avatarDir().str() + std::string(PICTURE_FILE));
    const auto product = lineItem ? lineItem->product() : nullptr;
    if (!product || !ProductUtils::hasAttributeValue(product.get(), "shared.avatarDir")) return Text();
    const Value dir = ProductUtils::getAttributeValue(product.get(), "shared.avatarDir");
    const std::string reference = dir.isText() ? dir.asText().str() : std::string();
    // A storage reference: "s3:" and the path.
    if (reference.size() < 3) return Text();
    return PathBuilder::buildS3Url(Text(reference.substr(3) + std::string(PICTURE_FILE)));
}

void PetPreview::commitProperties() {
    WorldShopPreviewComponent::commitProperties();
    // The flag survives a commit that comes before the image exists, so a picture chosen early is
    // set by a later one.
    if (!pictureChanged_ || !preview_) return;
    pictureChanged_ = false;
    const Text url = pictureUrl(petProfile_.get(), lineItem_.get());
    // Without an address the source is set to null, which takes the former picture away.
    preview_->setSource(url.empty() ? Value::null() : Value(url));
}

void PetPreview::updateDisplayList(double w, double h) {
    WorldShopPreviewComponent::updateDisplayList(w, h);
    if (preview_) {
        preview_->setActualSize(PICTURE_WIDTH, PICTURE_HEIGHT);
        // Centred at a fixed size: an area of 300 by 235 puts the picture at 75, 30.
        preview_->move(std::round((w - PICTURE_WIDTH) / 2), std::round((h - PICTURE_HEIGHT) / 2));
    }
    if (bubbleAnchor_) bubbleAnchor_->move(0, std::round(h / 2));
}

void PetPreview::rolledOver() {
    // A bubble still open is taken down first, so two roll-overs in a row do not leave two.
    removeShownBubble();
    showBubble(bubbleAnchor_, "bubbleRightBottom", getBubbleText());
}

void PetPreview::rolledOut() {
    removeShownBubble();
}

}  // namespace kalvo
