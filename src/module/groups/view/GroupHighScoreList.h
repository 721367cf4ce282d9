#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo::platform {
class List;
}

namespace kalvo::groups {

class GroupMemberTabView;

// A high-score list of groups (with league dividers on the global list) under a header of four
// cells; the list makes rows only for what is in view and scrolls to the shown group's row when
// new data arrive.
class GroupHighScoreList : public platform::Canvas {
public:
    static constexpr double HEADER_HEIGHT = 28;

    GroupHighScoreList();
    ~GroupHighScoreList() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<platform::ArrayCollection>& data() const { return data_; }
    void setData(std::shared_ptr<platform::ArrayCollection> rows);
    bool portrait() const { return portrait_; }
    void setPortrait(bool v);

    // The position of the first row of the shown group, -1 for none.
    static int activeIndex(const platform::ArrayCollection& rows);

    const std::shared_ptr<platform::List>& list() const { return list_; }
    const std::vector<std::shared_ptr<GroupMemberTabView>>& headers() const { return headers_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<platform::ArrayCollection> data_;
    bool dataChanged_ = false;
    bool portrait_ = false;
    bool portraitChanged_ = false;
    std::vector<std::shared_ptr<GroupMemberTabView>> headers_;
    std::shared_ptr<platform::List> list_;
};

}  // namespace kalvo::groups
