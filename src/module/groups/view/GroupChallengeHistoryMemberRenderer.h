#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class ProfileImage;
namespace platform {
class Canvas;
class CachedImage;
class Label;
class Shape;
}  // namespace platform
}  // namespace kalvo

namespace kalvo::groups {

class IGroupsViewHost;
class BadgeDisplay;
class ContributionBar;

// One member's line, 50 high, in an unfolded challenge of the history: placing, profile picture,
// name, group role, a bar of the member's contribution over the group's score, and the
// challenge's picture. Its entry is a record of placing, member, totalScore, challengeImage,
// lines and autoWin.
class GroupChallengeHistoryMemberRenderer : public platform::UIComponent {
public:
    static constexpr double ROW_HEIGHT = 50;
    static constexpr double BADGE_SCALE = 0.463;
    static constexpr double BADGE_UP = 5;

    GroupChallengeHistoryMemberRenderer();
    ~GroupChallengeHistoryMemberRenderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view (see IGroupsViewHost).
    void setHost(std::shared_ptr<IGroupsViewHost> host) { host_ = std::move(host); }

    const Value& data() const { return data_; }
    void setData(Value entry);
    bool portrait() const { return portrait_; }
    void setPortrait(bool v);

    const std::shared_ptr<BadgeDisplay>& badge() const { return badge_; }
    bool showsLines() const { return lines_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void updateInformation();
    void assignBaseProfile();

    Value data_;
    bool portrait_ = false;
    bool lines_ = false;
    std::shared_ptr<platform::Label> placing_, name_, rank_;
    std::shared_ptr<ProfileImage> profileImage_;
    std::shared_ptr<ContributionBar> bar_;
    std::shared_ptr<platform::Canvas> iconHolder_;
    std::shared_ptr<platform::CachedImage> icon_;
    std::shared_ptr<BadgeDisplay> badge_;
    std::shared_ptr<IGroupsViewHost> host_;
};

}  // namespace kalvo::groups
