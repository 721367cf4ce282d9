#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/shop/Shop.gen.h"
#include "module/giftShop/controller/BaseGiftShopMediator.h"

namespace kalvo {
class PetProfile;
}

namespace kalvo::giftShop {

// The member of "com.kalvo::PetGiftShop": gifts to another user's pet. Every page request asks
// for the pet's type besides the category's tag; the window names the pet and its owner once
// their profiles are there. `send` stays off while a gift is out.
class PetGiftShopMediator : public BaseGiftShopMediator, public IPetGiftShop {
public:
    static constexpr std::string_view NAME = "PetGiftShopMediator";
    static constexpr std::string_view AUTOMATION_NAME = "PetGiftShopCanvas";

    PetGiftShopMediator();
    ~PetGiftShopMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IPetGiftShop::desc}; }
    void initialize() override;
    void dispose() override;

    // --- IPetGiftShop
    void setPetReceiver(std::shared_ptr<PetProfile> pet) override;

    const std::shared_ptr<PetProfile>& receiverPetBaseProfileInfo() const { return pet_; }

    std::shared_ptr<ShopType> getShopType() const override;
    void setProductTagNodes(std::shared_ptr<Nodes> nodes) override;
    std::shared_ptr<Nodes> getProductTagNodes() const override;
    std::vector<std::shared_ptr<ProductTag>> getAdditionalTags(const std::shared_ptr<Object>& node) override;
    Text getPetType() const override;
    void changeShopCategory(ShopCategoryChangeEvent& event) override;
    void handleGiftProductSelection(const Value& resultEvent, std::shared_ptr<IProduct> product) override;
    bool sendGift(Event* event) override;

private:
    void creationComplete(Event& event);
    void onCategoryChange(Event& event);
    void readPetName(std::shared_ptr<PetProfile> pet);
    void readOwnerName(std::shared_ptr<PetProfile> pet);

    std::shared_ptr<PetProfile> pet_;
    Subscription created_;
};

}  // namespace kalvo::giftShop
