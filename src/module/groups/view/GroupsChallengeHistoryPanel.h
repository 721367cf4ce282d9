#pragma once

#include <memory>

#include "platform/ui/containers/Canvas.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo::platform {
class Image;
class Label;
}  // namespace kalvo::platform

namespace kalvo::groups {

class IGroupsViewHost;
class GroupChallengeHistoryList;

// The history tab: the group's past challenges under a headline, or, without any, a picture
// and a text that differ between the user's own group and another.
class GroupsChallengeHistoryPanel : public platform::Canvas {
public:
    GroupsChallengeHistoryPanel();
    ~GroupsChallengeHistoryPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view and its parts (see IGroupsViewHost).
    void setHost(std::shared_ptr<IGroupsViewHost> host);

    const std::shared_ptr<platform::ArrayCollection>& challengeHistoryDataArray() const { return data_; }
    void setChallengeHistoryDataArray(std::shared_ptr<platform::ArrayCollection> list);
    bool isOwnGroup() const { return isOwnGroup_; }
    void setIsOwnGroup(bool v);
    bool portrait() const { return portrait_; }
    void setPortrait(bool v);
    // Closes every unfolded row.
    void reset();

    bool showsEmptyState() const;
    const std::shared_ptr<platform::Label>& statisticsText() const { return statisticsText_; }
    const std::shared_ptr<GroupChallengeHistoryList>& historyList() const { return historyList_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<platform::ArrayCollection> data_;
    bool isOwnGroup_ = false;
    bool portrait_ = false;
    std::shared_ptr<platform::Label> statisticsText_;
    std::shared_ptr<GroupChallengeHistoryList> historyList_;
    std::shared_ptr<platform::Canvas> coffeeCanvas_;
    std::shared_ptr<platform::Label> coffeeText_;
    std::shared_ptr<platform::Image> coffeeImage_;
    std::shared_ptr<IGroupsViewHost> host_;
};

}  // namespace kalvo::groups
