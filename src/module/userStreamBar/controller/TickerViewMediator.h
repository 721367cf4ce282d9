#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"
#include "uikit/controller/IUserStreamViewMediator.h"

namespace kalvo {

namespace platform {
class Event;
}
class TickerController;
class TickerDataProxy;
class TickerView;
class UserStreamBarSubViewDescriptor;

// The member "TickerViewMediator" of "com.kalvo::UserStreamBar": the ticker's sub-view. It makes
// the ticker's data and controller, its view, and stacks the view in the bar.
class TickerViewMediator : public Mediator, public IUserStreamViewMediator {
public:
    static constexpr std::string_view NAME = "TickerViewMediator";

    TickerViewMediator();
    ~TickerViewMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }
    void initialize() override;
    void dispose() override;

    int32_t headerHeight() const override { return 0; }
    int32_t itemHeight() const override { return 0; }
    int32_t streamLength() const override { return 0; }
    // The users of the shown rows, each once in row order, friends left out.
    std::vector<int32_t> shownNonFriendProfileIds() const override;

    const std::shared_ptr<TickerView>& view() const { return view_; }
    const std::shared_ptr<TickerController>& controller() const { return controller_; }

private:
    void onUserDeleted(platform::Event& event);
    void onTickerDataSet(platform::Event& event);
    void onOpenUserStream();
    void onListScrolled();
    void onTickerCollectionChanged(platform::Event& event);

    std::shared_ptr<TickerDataProxy> proxy_;
    std::shared_ptr<TickerController> controller_;
    std::shared_ptr<UserStreamBarSubViewDescriptor> description_;
    std::shared_ptr<TickerView> view_;
    std::vector<Subscription> viewListeners_;
};

}  // namespace kalvo
