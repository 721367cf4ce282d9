#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class GroupChallengeMember;
class GroupChallengeObjectiveType;
class IBaseProfileInfo;
class IBubble;
class ProfileImage;
namespace platform {
class Image;
class Label;
}  // namespace platform
}  // namespace kalvo

namespace kalvo::groups {

class IGroupsViewHost;
// One of the best contributors of the last challenge: the profile picture with the rank's
// picture and number in its corner, and the name. Hovering shows the contribution (and, where
// set, the reward) in a bubble; a click opens the member's profile.
class GroupHighscoreTop3Renderer : public platform::Canvas {
public:
    static constexpr double AREA_SIZE = 46;
    static constexpr double NAME_WIDTH = 180;

    GroupHighscoreTop3Renderer();
    ~GroupHighscoreTop3Renderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view (see IGroupsViewHost).
    void setHost(std::shared_ptr<IGroupsViewHost> host) { host_ = std::move(host); }

    const std::shared_ptr<GroupChallengeMember>& data() const { return data_; }
    void setData(std::shared_ptr<GroupChallengeMember> member);
    uint32_t rank() const { return rank_; }
    void setRank(uint32_t rank);
    std::shared_ptr<GroupChallengeObjectiveType> lastGroupChallengeObjectiveType;
    bool showRewardInfo = false;

    const std::shared_ptr<IBaseProfileInfo>& profile() const { return profile_; }
    // The picture of a rank: gold, silver and bronze for 1 to 3, none else.
    static const char* getRankIcon(uint32_t rank);
    // The text the bubble shows for the member now set.
    Text bubbleText() const;
    const std::shared_ptr<IBubble>& bubble() const { return bubble_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void listenToParts();
    void fetchBaseProfileInfo();
    void rolledOver();
    void closeBubble();
    void clicked();

    std::shared_ptr<GroupChallengeMember> data_;
    uint32_t rank_ = 0;
    std::shared_ptr<IBaseProfileInfo> profile_;
    std::shared_ptr<IBubble> bubble_;
    std::shared_ptr<platform::Canvas> area_;
    std::shared_ptr<ProfileImage> profileImage_;
    std::shared_ptr<platform::Image> rankImage_;
    std::shared_ptr<platform::Label> rankLabel_, name_;
    std::vector<Subscription> listening_;
    std::shared_ptr<IGroupsViewHost> host_;
};

}  // namespace kalvo::groups
