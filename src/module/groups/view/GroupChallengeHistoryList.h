#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo::platform {
class VBox;
}

namespace kalvo::groups {

class ExpandingItemRenderer;

// The past challenges of a group, one unfoldable row each, one under the other sharing their
// borders, in a vertically scrolling area.
class GroupChallengeHistoryList : public platform::Canvas {
public:
    GroupChallengeHistoryList();
    ~GroupChallengeHistoryList() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<platform::ArrayCollection>& dataProvider() const { return data_; }
    // A different list reaches the rows at the next update; the same list again does nothing.
    void setDataProvider(std::shared_ptr<platform::ArrayCollection> items);
    bool portrait() const { return portrait_; }
    void setPortrait(bool v);
    // Closes every row.
    void resetItems();

    const std::vector<std::shared_ptr<ExpandingItemRenderer>>& rows() const { return rows_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<platform::ArrayCollection> data_;
    bool dataChanged_ = false;
    bool portrait_ = false;
    bool portraitChanged_ = false;
    std::shared_ptr<platform::VBox> box_;
    std::vector<std::shared_ptr<ExpandingItemRenderer>> rows_;
};

}  // namespace kalvo::groups
