#pragma once

#include <memory>

#include "framework/shopWorld/view/WorldShopPreviewComponent.h"

namespace kalvo {

class BasePetProfile;
class LazyImage;

// The preview of a pet: the product's picture of the pet, or, for the user's own pet, the
// picture of its pet profile.
class PetPreview : public WorldShopPreviewComponent {
public:
    static constexpr double PICTURE_WIDTH = 150;
    static constexpr double PICTURE_HEIGHT = 175;
    static constexpr std::string_view PICTURE_FILE = "/thumb/preview_300.png";

    PetPreview();
    ~PetPreview() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setLineItem(std::shared_ptr<ILineItem> lineItem) override;
    const std::shared_ptr<BasePetProfile>& petProfile() const { return petProfile_; }
    void setPetProfile(std::shared_ptr<BasePetProfile> profile);
    void setIsPurchaseEnabled(bool enabled) { setReady(enabled); }
    const std::shared_ptr<LazyImage>& preview() const { return preview_; }
    const std::shared_ptr<platform::UIComponent>& bubbleAnchor() const { return bubbleAnchor_; }
    // The address of the picture shown for a pet profile or, without one, for the line item.
    static Text pictureUrl(const BasePetProfile* profile, const ILineItem* lineItem);

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;
    void rolledOver() override;
    void rolledOut() override;

private:
    void ownPetArrived(const std::shared_ptr<ILineItem>& lineItem);

    std::shared_ptr<LazyImage> preview_;
    std::shared_ptr<platform::UIComponent> bubbleAnchor_;
    std::shared_ptr<BasePetProfile> petProfile_;
    bool pictureChanged_ = false;
};

}  // namespace kalvo
