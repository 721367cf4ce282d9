#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo::platform {
class VBox;
}

namespace kalvo::groups {

class GroupChallengeHistoryMemberRenderer;

// The members' lines of an unfolded history row, one under the other sharing their borders;
// higher than its height it scrolls.
class GroupChallengeHistoryMemberList : public platform::Canvas {
public:
    GroupChallengeHistoryMemberList();
    ~GroupChallengeHistoryMemberList() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<platform::ArrayCollection>& data() const { return data_; }
    // A different list is shown at the next update; the same list again changes nothing.
    void setData(std::shared_ptr<platform::ArrayCollection> entries);
    bool portrait() const { return portrait_; }
    void setPortrait(bool v);

    const std::vector<std::shared_ptr<GroupChallengeHistoryMemberRenderer>>& rows() const { return rows_; }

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
    std::vector<std::shared_ptr<GroupChallengeHistoryMemberRenderer>> rows_;
};

}  // namespace kalvo::groups
