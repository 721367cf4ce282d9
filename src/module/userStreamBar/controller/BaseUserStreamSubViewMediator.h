#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"
#include "uikit/controller/IUserStreamViewMediator.h"

namespace kalvo {

namespace platform {
class List;
}
class UserStreamBarSubViewDescriptor;

// What every list sub-view of the side bar answers the bar: no header, row or length sizes, and
// no shown non-friends unless the sub-view says otherwise. Scrolling its list hides the bubble.
class BaseUserStreamSubViewMediator : public Mediator, public IUserStreamViewMediator {
public:
    static constexpr std::string_view NAME = "BaseUserStreamSubViewMediator";

    BaseUserStreamSubViewMediator();
    ~BaseUserStreamSubViewMediator() override;

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }
    void dispose() override;

    int32_t headerHeight() const override { return 0; }
    int32_t itemHeight() const override { return 0; }
    int32_t streamLength() const override { return 0; }
    std::vector<int32_t> shownNonFriendProfileIds() const override { return {}; }

    const std::shared_ptr<UserStreamBarSubViewDescriptor>& description() const { return description_; }

protected:
    // Hides the bubble whenever the list scrolls.
    void watchScrolling(platform::List& list);
    // Stacks the view in the bar of this context, which may start before or after this member.
    void addToBar();

    std::shared_ptr<UserStreamBarSubViewDescriptor> description_;
    std::vector<Subscription> viewListeners_;

private:
    void listScrolled();
};

}  // namespace kalvo
