#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class ColorProgressBar;
class IPetCardHost;
class EditTextValueButton;
class IBaseProfileInfo;
class LazyImage;
class LazyQueuedImage;
class PawWithNumber;
class PetCategoryButton;
class PetProfileProxy;
class PetProfileUpdateForm;
namespace platform {
class Label;
}
namespace uikit {
class LinkLabel;
}

// The card of one pet in its window: sex, name (renamed in place on the own pet), type, owner
// (a link to the owner's profile), picture, level with experience, happiness, energy, age and
// strokes, and the category buttons stroke, feed, shop and tricks. It follows the pet profile
// object of the cache, so care values show as the room sends them. Feed and tricks ask the window
// for a view ("changeState"); purchases and renames go up as bubbling events.
class PetProfileUI : public platform::UIComponent {
public:
    static constexpr const char* CHANGE_STATE = "changeState";
    static constexpr const char* IS_PET_IN_ROOM_CHANGED = "isPetInRoomChanged";
    static constexpr const char* PET_NAME_EDITED = "petNameEdited";
    static constexpr double NAME_WIDTH = 130;
    static constexpr int32_t FEED_LEVEL = 10;
    // Strokes a user gives a pet a day, for the stroke button's count.
    static constexpr int32_t STROKES_PER_DAY = 10;
    // The experience bar's range.
    static constexpr double XP_RANGE = 1000;
    static constexpr double RENAME_GAP = 5;

    PetProfileUI();
    ~PetProfileUI() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<PetProfileProxy>& profileProxy() const { return profileProxy_; }
    void setProfileProxy(std::shared_ptr<PetProfileProxy> proxy);
    // Where the card's links and actions go; held weakly (the host owns the window).
    void setHost(std::weak_ptr<IPetCardHost> host);
    bool isOwnPetProfile() const { return isOwnPetProfile_; }
    void setIsOwnPetProfile(bool v);
    bool isPetInRoom() const { return isPetInRoom_; }
    // Every assignment raises "isPetInRoomChanged", an unchanged value too.
    void setIsPetInRoom(bool v);
    const std::shared_ptr<PetProfileUpdateForm>& form() const { return form_; }
    const std::shared_ptr<IBaseProfileInfo>& baseAuthUser() const { return baseAuthUser_; }
    bool isStroking() const { return isStroking_; }

    // Lets go of the model, the signed-on user and the form.
    void close();

    // The user's actions, as the controls call them.
    void stroke();
    void feed();
    void tricks();
    void openShop();
    void pictureClicked();
    void purchaseImageClicked();
    void ownerClicked();
    void editClicked();
    void nameStored();

    // --- parts
    const std::shared_ptr<platform::Label>& petname() const { return petname_; }
    const std::shared_ptr<EditTextValueButton>& editButton() const { return editButton_; }
    const std::shared_ptr<platform::Label>& petTypeLabel() const { return petType_; }
    const std::shared_ptr<uikit::LinkLabel>& petOwnerName() const { return petOwnerName_; }
    const std::shared_ptr<LazyQueuedImage>& preview() const { return preview_; }
    const std::shared_ptr<LazyImage>& purchaseImage() const { return purchaseImage_; }
    const std::shared_ptr<PawWithNumber>& levelPaw() const { return levelPaw_; }
    const std::shared_ptr<ColorProgressBar>& xpBar() const { return xpBar_; }
    const std::shared_ptr<ColorProgressBar>& happinessBar() const { return happinessBar_; }
    const std::shared_ptr<ColorProgressBar>& energyBar() const { return energyBar_; }
    const std::shared_ptr<platform::Label>& ageValue() const { return ageValue_; }
    const std::shared_ptr<platform::Label>& strokedValue() const { return strokedValue_; }
    const std::shared_ptr<PetCategoryButton>& strokeButton() const { return strokeButton_; }
    const std::shared_ptr<PetCategoryButton>& feedButton() const { return feedButton_; }
    const std::shared_ptr<PetCategoryButton>& shopButton() const { return shopButton_; }
    const std::shared_ptr<PetCategoryButton>& trickButton() const { return trickButton_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void watchModel();
    void refresh();
    void updateButtons();
    void placeRenameControl();
    void setStroking(bool v);
    void loadBaseAuthUser();
    void showOwnerName();
    void directPurchase();
    int32_t ownerId() const;
    void listenClick(const std::shared_ptr<platform::UIComponent>& control, void (PetProfileUI::*action)());

    std::shared_ptr<PetProfileProxy> profileProxy_;
    std::weak_ptr<IPetCardHost> host_;
    bool isOwnPetProfile_ = true;
    bool isPetInRoom_ = true;
    std::shared_ptr<PetProfileUpdateForm> form_;
    std::shared_ptr<IBaseProfileInfo> baseAuthUser_;
    bool isStroking_ = false;
    bool closed_ = false;
    bool authUserAsked_ = false;

    std::shared_ptr<platform::Label> gender_, petname_, petType_, ownerCaption_;
    std::shared_ptr<EditTextValueButton> editButton_;
    std::shared_ptr<uikit::LinkLabel> petOwnerName_;
    std::shared_ptr<LazyQueuedImage> preview_;
    std::shared_ptr<LazyImage> purchaseImage_, happinessIcon_, energyIcon_;
    std::shared_ptr<PawWithNumber> levelPaw_;
    std::shared_ptr<ColorProgressBar> xpBar_, happinessBar_, energyBar_;
    std::shared_ptr<platform::Label> ageLabel_, ageValue_, strokedLabel_, strokedValue_;
    std::shared_ptr<PetCategoryButton> strokeButton_, feedButton_, shopButton_, trickButton_;
    std::vector<Subscription> controls_;
    std::vector<Subscription> modelWatch_;
    std::vector<Subscription> petWatch_;
    Subscription formWatch_;
    Subscription userLevelWatch_;
};

}  // namespace kalvo
