#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {
class CheckBox;
namespace platform {
class CachedImage;
class Label;
}  // namespace platform
}  // namespace kalvo

namespace kalvo::groups {

class IGroupsViewHost;
class BadgeDisplay;
class ContributionBar;
class GroupChallengeHistoryData;
class GroupChallengeHistoryMemberList;

// One past challenge of the history: a header with the outcome in one sentence (with the end
// date and the opponent), the challenge's picture and the group's score in a bar coloured by the
// outcome; its details check box unfolds the members' contributions below.
class ExpandingItemRenderer : public platform::Canvas {
public:
    static constexpr double HEADER_HEIGHT = 50;
    static constexpr double MEMBER_HEIGHT = 50;
    static constexpr double constMemberListHeight = 220;
    static constexpr double BADGE_SCALE = 0.463;
    static constexpr double BADGE_UP = 5;
    static constexpr const char* NORMAL = "normal";
    static constexpr const char* HOVERED = "hovered";

    ExpandingItemRenderer();
    ~ExpandingItemRenderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view and its parts (see IGroupsViewHost).
    void setHost(std::shared_ptr<IGroupsViewHost> host);

    const std::shared_ptr<GroupChallengeHistoryData>& data() const { return data_; }
    void setData(std::shared_ptr<GroupChallengeHistoryData> item);
    bool portrait() const { return portrait_; }
    void setPortrait(bool v);
    // Closes the row.
    void resetView();
    bool expanded() const;
    double dynamicMemberListHeight() const { return dynamicMemberListHeight_; }
    // The member list's height while open: a line a member, scrolling beyond the fixed height.
    double memberListHeight() const;

    // The header's sentence as shown, and the bundle key it came from.
    const Text& resultText() const;
    const Text& resultKey() const { return resultKey_; }
    const Text& state() const { return state_; }
    const std::shared_ptr<platform::Label>& resultLabel() const { return result_; }
    const std::shared_ptr<BadgeDisplay>& badge() const { return badge_; }
    const std::shared_ptr<GroupChallengeHistoryMemberList>& historyList() const { return members_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void listenToParts();
    void updateInformationOnHeader();
    void onChallengeImageChanged();
    void onImage();
    void setState(const char* state);
    void detailsToggled();

    std::shared_ptr<GroupChallengeHistoryData> data_;
    bool portrait_ = false;
    double dynamicMemberListHeight_ = 0;
    Text resultKey_;
    Text state_{NORMAL};
    std::shared_ptr<platform::Label> result_;
    std::shared_ptr<platform::Canvas> iconHolder_;
    std::shared_ptr<platform::CachedImage> icon_;
    std::shared_ptr<BadgeDisplay> badge_;
    std::shared_ptr<ContributionBar> bar_;
    std::shared_ptr<CheckBox> showDetails_;
    std::shared_ptr<GroupChallengeHistoryMemberList> members_;
    Subscription imageListening_;
    std::vector<Subscription> listening_;
    std::shared_ptr<IGroupsViewHost> host_;
};

}  // namespace kalvo::groups
