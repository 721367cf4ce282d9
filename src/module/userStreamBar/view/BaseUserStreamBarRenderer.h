#pragma once

#include <cstdint>
#include <memory>

#include "platform/loop/EventLoop.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListItemRenderer.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class IUserStreamRowHost;
class UserStreamBarItemWrapper;

// A row of a side bar's list: the name of the row's user. When the pointer has rested on it for
// a moment it raises the bubbling `ITEM_STAYING_OVER`, and when the user's compact profile reads
// deleted it raises `USER_DELETED`; both carry the row's wrapper.
class BaseUserStreamBarRenderer : public platform::Label, public IListItemRenderer {
public:
    static constexpr int64_t STAY_OVER_MS = 300;
    static constexpr double ROW_HEIGHT = 24;

    BaseUserStreamBarRenderer();
    ~BaseUserStreamBarRenderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& data() const override { return data_; }
    // A wrapper, or a friend's entry of the own friend list (made into a wrapper here).
    void setData(const Value& item) override;
    const std::shared_ptr<UserStreamBarItemWrapper>& itemWrapper() const { return wrapper_; }
    // Who answers the row's questions: the bar's mediator, through the list that made the row.
    // Without one the row shows what it has, as without a profile cache.
    void setHost(std::weak_ptr<const IUserStreamRowHost> host) { host_ = std::move(host); }

private:
    void listenToPointer();
    void showUser();
    void onRollOver();
    void onRollOut();
    void stayedOver();

    Value data_;
    std::shared_ptr<UserStreamBarItemWrapper> wrapper_;
    platform::PendingTimer stayTimer_;
    // The row's profile failed to load: the row no longer waits for it.
    bool profileUnavailable_ = false;
    std::vector<Subscription> listeners_;
    std::weak_ptr<const IUserStreamRowHost> host_;
};

}  // namespace kalvo
