#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "module/userStreamBar/controller/BaseUserStreamSubViewMediator.h"

namespace kalvo {

namespace platform {
class Event;
}
class FriendListController;
class FriendListDataProxy;
class FriendListView;
class MatchesController;
class MatchesDataProxy;
class MatchesView;

// The member "MatchesViewMediator": the "Do you know ..." sub-view. It makes the matches' data
// and controller, its view, and stacks the view in the bar.
class MatchesViewMediator : public BaseUserStreamSubViewMediator {
public:
    static constexpr std::string_view NAME = "MatchesViewMediator";

    MatchesViewMediator();
    ~MatchesViewMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    // The shown matches' users, in row order.
    std::vector<int32_t> shownNonFriendProfileIds() const override;

    const std::shared_ptr<MatchesView>& view() const { return view_; }
    const std::shared_ptr<MatchesController>& controller() const { return controller_; }
    const std::shared_ptr<MatchesDataProxy>& data() const { return proxy_; }

private:
    void onRefresh();
    void onUserDeleted(platform::Event& event);

    std::shared_ptr<MatchesDataProxy> proxy_;
    std::shared_ptr<MatchesController> controller_;
    std::shared_ptr<MatchesView> view_;
};

// The member "FriendListViewMediator": the friends sub-view; its header link opens the own
// profile on its friends tab.
class FriendListViewMediator : public BaseUserStreamSubViewMediator {
public:
    static constexpr std::string_view NAME = "FriendListViewMediator";

    FriendListViewMediator();
    ~FriendListViewMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    const std::shared_ptr<FriendListView>& view() const { return view_; }

private:
    void onOpenUserFriends();

    std::shared_ptr<FriendListDataProxy> proxy_;
    std::shared_ptr<FriendListController> controller_;
    std::shared_ptr<FriendListView> view_;
};

}  // namespace kalvo
