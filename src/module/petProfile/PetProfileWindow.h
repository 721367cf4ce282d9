#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/util/Subscription.h"
#include "platform/value/Responder.h"
#include "uikit/view/windows/AvatarContextWindow.h"

namespace kalvo {

class IPetCardHost;
class PetFoodShopUI;
class PetProfileProxy;
class PetProfileUI;
namespace platform {
class Label;
}
namespace uikit {
class Button;
class Canvas;
}  // namespace uikit

// The window of one pet's profile, 380 x 295: the pet's card ("profileState"), the trick list
// ("trickState"), the food shop ("feedState", opened only once the server reports no waiting
// time) and the notice that the pet has eaten enough ("overfeededState"). The pet leaving the
// room brings the card back. The mediator fills it and handles what it raises.
class PetProfileWindow : public AvatarContextWindow {
public:
    static constexpr double WIDTH = 380;
    static constexpr double HEIGHT = 295;
    static constexpr const char* PROFILE_STATE = "profileState";
    static constexpr const char* TRICK_STATE = "trickState";
    static constexpr const char* FEED_STATE = "feedState";
    static constexpr const char* OVERFEEDED_STATE = "overfeededState";
    static constexpr const char* TRICKS_CREATED = "petTricksUICreationComplete";
    static constexpr const char* TRICKS_ADDED = "petTricksUIAddedToStage";
    static constexpr const char* TRICKS_REMOVED = "petTricksUIRemovedFromStage";
    static constexpr const char* ICON = "com.kalvo.uikit.assets::IconPets24x24";

    PetProfileWindow();
    ~PetProfileWindow() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<PetProfileProxy>& profileProxy() const { return profileProxy_; }
    void setProfileProxy(std::shared_ptr<PetProfileProxy> proxy);
    // Hands the card and the food shop what they reach beyond the window.
    void setCardHost(const std::weak_ptr<IPetCardHost>& host);
    bool isOwnPetProfile() const { return isOwnPetProfile_; }
    void setIsOwnPetProfile(bool v);
    int32_t timeLeftToNextFeed() const { return timeLeftToNextFeed_; }
    void setTimeLeftToNextFeed(int32_t minutes);
    // Whole hours, a colon and the minutes in two digits: 61 gives "1:01".
    static Text getTimeLeft(int32_t minutes);

    // Switches the view; the food shop first asks the server whether the pet may eat.
    void changeState(const Text& target);
    // Asks the server how long the pet must wait for its next meal: the mediator gives the way.
    using FeedLimitSource = std::function<void(Text petProfileId, std::shared_ptr<IResponder> answer)>;
    void setFeedLimitSource(FeedLimitSource source) { feedLimitSource_ = std::move(source); }

    const std::shared_ptr<PetProfileUI>& petProfileUI() const { return petProfileUI_; }
    const std::shared_ptr<uikit::Canvas>& petTricksUI() const { return petTricksUI_; }
    const std::shared_ptr<PetFoodShopUI>& foodShop() const { return foodShop_; }
    const std::shared_ptr<uikit::Canvas>& overfeedOverlay() const { return overfeedOverlay_; }
    const std::shared_ptr<platform::Label>& overfeedText() const { return overfeedText_; }
    const std::shared_ptr<uikit::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<uikit::Button>& backButton2() const { return backButton2_; }
    const std::shared_ptr<uikit::Button>& closeButton2() const { return closeButton2_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void feedLimitArrived(const Value& answer);
    FeedLimitSource feedLimitSource_;
    void modelChanged();
    void showOverfeedText();

    std::shared_ptr<PetProfileProxy> profileProxy_;
    bool isOwnPetProfile_ = false;
    int32_t timeLeftToNextFeed_ = 0;
    std::shared_ptr<uikit::Canvas> views_;
    std::shared_ptr<PetProfileUI> petProfileUI_;
    std::shared_ptr<platform::Label> petTricksLabel_;
    std::shared_ptr<uikit::Canvas> petTricksUI_;
    std::shared_ptr<PetFoodShopUI> foodShop_;
    std::shared_ptr<uikit::Canvas> overfeedOverlay_;
    std::shared_ptr<platform::Label> overfeedText_;
    std::shared_ptr<uikit::Button> backButton_, backButton2_, closeButton2_;
    bool tricksCreated_ = false;
    std::vector<Subscription> listening_;
    std::vector<Subscription> modelWatch_;
};

}  // namespace kalvo
