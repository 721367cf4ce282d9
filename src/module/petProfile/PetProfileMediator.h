#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "module/petProfile/IPetCardHost.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class CallProxy;
namespace platform {
class Function;
}  // namespace platform
using platform::Function;
class IProduct;
class IUserData;
class MinimizedItem;
class PetProfileProxy;
class PetProfileWindow;
class ShopProductInfoOpener;
class TrickButton;

// The member "PetProfileMediator" of one pet's window context: loads the pet's profiles, shows
// the window beside the pet, keeps the model's presence and the tricks' locks current, sends a
// chosen trick as a chat line, feeds the chosen food (one request at a time), tells the room of
// a new name, opens the shop for a pet like this one, and minimises, restores and closes.
class PetProfileMediator : public ControllerMediator, public IPetProfile, public IPetCardHost {
public:
    static constexpr std::string_view NAME = "PetProfileMediator";
    static constexpr const char* CHANGED_MESSAGE_TYPE = "com.kalvo.service.room.message.BasePetProfileChangedMessage";
    static constexpr const char* FEED_LIMIT_EXCEEDED = "IllegalState.FeedLimitExceeded";
    static constexpr const char* MINIMIZED_ICON = "com.kalvo.uikit.assets::IconPets18x18";
    static constexpr const char* WORLD_SHOP = "WorldShop";

    // The trick list: the command numbers shared with the pet controller and the server.
    static constexpr int32_t DOWN = 0, SIT = 1, WALK = 2, COME_HERE = 3, PLAY_DEAD = 4, FOLLOW_ME = 5, DONT_FOLLOW = 6,
                             JUMP = 7, BEG = 8, SPEAK = 9, BASKET = 10;
    // The icon of a command's button ("PetProfileDown", ...).
    static std::string_view trickIcon(int32_t command);

    PetProfileMediator();
    ~PetProfileMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IPetProfile::desc}; }
    void initialize() override;
    void dispose() override;

    // IPetProfile
    void maximizePetProfileWindow() override;
    void closePetProfileWindow() override;

    // IPetCardHost: the card's and the food shop's ways out of the window.
    std::shared_ptr<CallProxy> profileCache() override;
    std::shared_ptr<IUserData> authUser() override;
    bool strokePet(const Text& petId, std::shared_ptr<IResponder> responder) override;
    void openPetShop(const Text& petId) override;
    void openPetGiftShop(std::shared_ptr<PetProfile> pet) override;
    void showProfile(int32_t profileId) override;
    void withShopFactory(std::function<void(std::shared_ptr<CallProxy>)> use) override;

    // Adds the window and places it.
    void openProfile();
    void minimize();

    const std::shared_ptr<PetProfileWindow>& window() const { return window_; }
    const std::shared_ptr<MinimizedItem>& minimizedItem() const { return minimizedItem_; }
    const std::vector<std::shared_ptr<TrickButton>>& trickButtons() const { return trickButtons_; }
    const std::shared_ptr<TrickButton>& followButton() const { return followButton_; }
    bool petTricksUICreated() const { return petTricksUICreated_; }
    bool feeding() const { return feeding_; }

private:
    void askFeedLimit(Text petProfileId, std::shared_ptr<IResponder> answer);
    void doInitalization();
    void initFailed();
    void buildWindow();
    void place();
    void listenToWindow();
    void buildTricks();
    void updateUnlocks();
    void setFollowMode();
    void watchFollowing(bool on);
    void trickClicked(const std::shared_ptr<TrickButton>& button);
    void feedPet(platform::Event& event);
    void feedAnswered(bool ok, const Value& answer);
    void announceName(platform::Event& event);
    void directPurchase(platform::Event& event);
    void skuArrived(const Text& userName, const Value& answer);
    void restore();
    void closeFromBar();
    void deleteContext();
    void presence(bool inRoom);
    Text petName() const;
    bool isOwnPet() const;

    std::shared_ptr<PetProfileWindow> window_;
    std::shared_ptr<PetProfileProxy> model_;
    std::shared_ptr<IUserData> user_;
    std::shared_ptr<CallProxy> chat_;
    std::shared_ptr<MinimizedItem> minimizedItem_;
    std::shared_ptr<ShopProductInfoOpener> productInfoOpener_;
    std::vector<std::shared_ptr<TrickButton>> trickButtons_;
    std::shared_ptr<TrickButton> followButton_;
    std::shared_ptr<Function> watch_;
    bool petTricksUICreated_ = false;
    bool feeding_ = false;
    bool disposed_ = false;
    std::vector<Subscription> windowListening_;
    std::vector<Subscription> trickListening_;
    std::vector<Subscription> itemListening_;
    Subscription levelWatch_;
    Subscription followWatch_;
    Subscription tricksCreated_;
};

}  // namespace kalvo
