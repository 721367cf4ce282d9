#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class MatchesDataProxy;
class SearchService;
class UserStreamBarItemWrapper;

// The member "MatchesController": fills the "Do you know ..." list from a pool of suggested users
// that the search service proposes, 100 at a time. Friends and deleted users are left out, one
// suggestion is rotated in per room entered, and the shown matches' online states are kept.
class MatchesController : public ControllerMediator, public IOnlineStatusListener, public IRoomChangeListener {
public:
    static constexpr std::string_view NAME = "MatchesController";
    static constexpr int32_t POOL_SIZE = 100;
    static constexpr int32_t SHOWN_MATCHES = 10;
    static constexpr std::size_t RELOAD_AT_POOL_SIZE = 20;
    // A failing request is asked again after 5 s, each wait twice the last, at most 5 minutes
    // apart, and five times in a row at most; the next room entry starts afresh.
    static constexpr int64_t FIRST_RETRY_MS = 5000;
    static constexpr int64_t LONGEST_RETRY_MS = 5 * 60 * 1000;
    static constexpr int MAX_RETRIES = 5;

    MatchesController();
    ~MatchesController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IOnlineStatusListener::desc, &IRoomChangeListener::desc};
    }
    void initialize() override;
    void dispose() override;

    void setData(std::shared_ptr<MatchesDataProxy> data) { data_ = std::move(data); }
    const std::shared_ptr<MatchesDataProxy>& data() const { return data_; }
    const Text& token() const { return token_; }

    void refreshMatches();
    void removeItemWrapperFromList(const std::shared_ptr<UserStreamBarItemWrapper>& wrapper);

    void onlineStatusUpdated(std::shared_ptr<Array> profileIds) override;
    void enterRoom(Text roomId) override;
    void changeRoom(Text, Text) override {}
    void currentRoomInfo(Text) override {}
    void leaveRoom(Text) override {}
    void leaveBlacklisted() override {}
    void roomChangeCanceled(Text) override {}

private:
    void load(bool noReload);
    void matchesArrived(bool noReload, const Value& answer);
    void matchesFailed(const Value& fault);
    void retry();
    void fill(bool noReload = false);
    void friendsChanged(platform::Event& event);
    bool isFriend(int32_t id) const;
    void registerBusInterests(bool on);

    std::shared_ptr<MatchesDataProxy> data_;
    std::shared_ptr<SearchService> searchService_;
    std::shared_ptr<ArrayCollection> friends_;
    Text token_ = Text("");
    std::set<int32_t> deletedProfileIds_;
    int retries_ = 0;
    platform::PendingTimer retryTimer_;
    Subscription friendsListener_;
    bool busInterests_ = false;
};

// The member "FriendListController": the friends sub-view needs no behaviour of its own.
class FriendListController : public ControllerMediator {
public:
    static constexpr std::string_view NAME = "FriendListController";
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }
    void initialize() override {}
    void dispose() override {}
};

}  // namespace kalvo
