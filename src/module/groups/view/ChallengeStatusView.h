#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/loop/Timer.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class CallProxy;
class IProduct;
class ISimpleBubble;
class LazyQueuedImage;
namespace platform {
class ByteArray;
class HBox;
class Image;
class Label;
}  // namespace platform
}  // namespace kalvo

namespace kalvo::groups {

class IGroupsViewHost;
class BadgeDisplay;
class GroupChallengeData;
class GroupChallengeRewardBubble;
class GroupImageView;

// The weekly challenge box of the info tab: the challenge text, the objective's picture, both
// groups' pictures and scores, the last result, the reward (group coins with a table of rewards
// in a bubble, and a reward product) and a countdown. When the countdown has run out and ten
// more seconds have passed it asks for the overview again ("reloadChallengeOverview").
class ChallengeStatusView : public platform::Canvas {
public:
    static constexpr double PICTURE_SIZE = 104;
    static constexpr double AUTO_WIN_SIZE = 106;
    static constexpr double OBJECTIVE_SIZE = 30;
    static constexpr int64_t TICK_MS = 1000;
    static constexpr uint32_t RELOAD_TICKS = 10;

    ChallengeStatusView();
    ~ChallengeStatusView() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view (see IGroupsViewHost).
    void setHost(std::shared_ptr<IGroupsViewHost> host) { host_ = std::move(host); }

    const std::shared_ptr<GroupChallengeData>& groupChallengeData() const { return data_; }
    void setGroupChallengeData(std::shared_ptr<GroupChallengeData> data);
    bool portrait() const { return portrait_; }
    void setPortrait(bool v);
    const std::shared_ptr<platform::ByteArray>& groupImageByteArray() const { return groupImage_; }
    void setGroupImageByteArray(std::shared_ptr<platform::ByteArray> bytes);
    uint32_t remainingTimeValue() const { return remainingTimeValue_; }
    void setRemainingTimeValue(uint32_t seconds);
    // Ends the countdown: no reload is asked for afterwards.
    void dispose();

    // The digits with a "." before every group of three from the right: 1234567 "1.234.567".
    static Text formatContributions(uint32_t value);

    // What tests and the info panel look at.
    const std::shared_ptr<IProduct>& rewardProduct() const { return rewardProduct_; }
    const Text& lastResultText() const { return lastResultText_; }
    const Text& challengeTextValue() const;
    bool challengeTextCentred() const { return challengeTextCentred_; }
    bool countdownTicking() const { return ticking_ != nullptr; }
    bool waitingForReload() const { return reloading_ != nullptr; }
    const std::shared_ptr<ISimpleBubble>& rewardBubble() const { return rewardBubble_; }
    const std::shared_ptr<BadgeDisplay>& badge() const { return badge_; }
    const std::shared_ptr<platform::Label>& challengeText() const { return challengeText_; }
    const std::shared_ptr<platform::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<LazyQueuedImage>& productImage() const { return productImage_; }
    const std::shared_ptr<platform::Label>& statusOwnText() const { return statusOwnText_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void listenToParts();
    void showImage();
    void loadRewardProduct();
    void readRewardProduct(const std::shared_ptr<CallProxy>& pool, const std::shared_ptr<CallProxy>& cache);
    void updateLastResult();
    Text computeChallengeText() const;
    void applyLayout();
    void updateRowTexts();
    void tick();
    void reloadDue();
    void stopTimers();
    void openRewardBubble();
    void closeRewardBubble();
    void productRollOver(bool over);

    std::shared_ptr<GroupChallengeData> data_;
    bool portrait_ = false;
    std::shared_ptr<platform::ByteArray> groupImage_;
    uint32_t remainingTimeValue_ = 0;
    std::shared_ptr<IProduct> rewardProduct_;
    Text lastResultText_{""};
    bool challengeTextCentred_ = false;
    bool dataChanged_ = false;
    uint64_t productRequest_ = 0;

    std::unique_ptr<platform::Timer> ticking_, reloading_;
    Subscription timerListening_;
    Subscription imageWait_;
    std::shared_ptr<ISimpleBubble> rewardBubble_;
    std::shared_ptr<BadgeDisplay> badge_;

    std::shared_ptr<platform::Canvas> ownImageCanvas_;
    std::shared_ptr<GroupImageView> ownGroupImageView_;
    std::shared_ptr<platform::Canvas> challengeTextCanvas_;
    std::shared_ptr<platform::Label> challengeText_;
    std::shared_ptr<platform::Canvas> objectiveHolder_;
    std::shared_ptr<LazyQueuedImage> challengeImage_;
    std::shared_ptr<platform::HBox> remainingTimeTextCanvas_;
    std::shared_ptr<platform::Label> timeLabel_, rewardLabel_;
    std::shared_ptr<platform::Image> coinsImage_;
    std::shared_ptr<LazyQueuedImage> productImage_;
    std::shared_ptr<platform::Label> canceledText_;
    std::shared_ptr<platform::HBox> statusTextCanvas_;
    std::shared_ptr<platform::Label> statusOwnText_, statusVSText_, statusOtherText_;
    std::shared_ptr<platform::Canvas> otherImageCanvas_;
    std::shared_ptr<GroupImageView> otherGroupImageView_;
    std::shared_ptr<platform::Image> autoWinImage_;
    std::vector<Subscription> listening_;
    std::shared_ptr<IGroupsViewHost> host_;
};

}  // namespace kalvo::groups
