#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {
class ArrayCollectionPageableData;
class PageableDataList;
class PageableDataPager;
namespace platform {
class Label;
}
namespace uikit {
class Button;
}
}  // namespace kalvo

namespace kalvo::snapshot {

// The friend picker of the booth window: a headline, the own friends in the world (not the
// invitation entry, not the network contacts who are no users) by level, highest first, one page
// of 30-pixel rows at a time, and a back button ("back"). The friends are read once, by whoever
// makes the picker (the window, from its mediator).
class AddFriendComponent : public platform::Canvas {
public:
    static constexpr double ROW_HEIGHT = 30;
    static constexpr double HEADLINE_HEIGHT = 30;
    static constexpr double BAR_HEIGHT = 40;

    explicit AddFriendComponent(const ValueList& ownFriends = {});
    ~AddFriendComponent() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The rows that fit a picker of that height, at least one.
    static int32_t pageSizeFor(double height);

    const std::shared_ptr<ArrayCollection>& filteredFriends() const { return filteredFriends_; }
    const std::shared_ptr<ArrayCollectionPageableData>& filteredSocialNetworkFriendInfo() const { return paged_; }
    const std::shared_ptr<PageableDataList>& friendList() const { return list_; }
    const std::shared_ptr<uikit::Button>& backButton() const { return back_; }
    const std::shared_ptr<platform::Label>& headline() const { return headline_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void init(const ValueList& ownFriends);
    void update(double height);

    std::shared_ptr<ArrayCollection> filteredFriends_ = std::make_shared<ArrayCollection>();
    std::shared_ptr<ArrayCollectionPageableData> paged_;
    int32_t pageSize_ = 0;
    std::shared_ptr<platform::Label> headline_;
    std::shared_ptr<PageableDataList> list_;
    std::shared_ptr<PageableDataPager> pager_;
    std::shared_ptr<uikit::Button> back_;
    std::vector<Subscription> parts_;
    // The headline follows the bundle, which may arrive after the picker was made.
    Subscription texts_;
};

}  // namespace kalvo::snapshot
