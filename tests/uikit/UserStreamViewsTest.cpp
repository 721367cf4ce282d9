/*
 * Checks that refreshShownOnlineStates joins the ids shown by several stream views into a single
 * request to the profile host, and makes no request when there are no ids. Stub views supply fixed
 * id lists, a stub host records the requests it receives, and a table of cases compares both the
 * recorded requests and the returned flag.
 */
#include <gtest/gtest.h>

#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "runtime/mvc/ControllerMediator.h"
#include "uikit/controller/IUserStreamViewMediator.h"

namespace kalvo {
namespace {

class StreamView : public Mediator, public IUserStreamViewMediator {
public:
    explicit StreamView(std::vector<int32_t> shown) : shown_(std::move(shown)) {}
    Text getMediatorName() const override { return Text("StreamView"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }
    void initialize() override {}
    void dispose() override {}
    int32_t headerHeight() const override { return 0; }
    int32_t itemHeight() const override { return 0; }
    int32_t streamLength() const override { return static_cast<int32_t>(shown_.size()); }
    std::vector<int32_t> shownNonFriendProfileIds() const override { return shown_; }

private:
    std::vector<int32_t> shown_;
};

// Appends one inner list per call, so the test sees how many requests were made as well as the ids
// and their order in each.
class OnlineStates : public IProfileHost::Unbuilt {
public:
    void invalidateOnlineStates(std::shared_ptr<Array> ids, bool) override {
        std::vector<int32_t> asked;
        for (const Value& v : ids->items()) asked.push_back(static_cast<int32_t>(v.asNumber()));
        refreshes.push_back(asked);
    }
    std::vector<std::vector<int32_t>> refreshes;
};

TEST(UserStreamViews, TheBarRefreshesTheJoinedIdsAndAsksNothingWhenEveryListIsEmpty) {
    struct Case {
        std::vector<std::vector<int32_t>> views;
        std::vector<std::vector<int32_t>> refreshes;
    };
    const Case cases[] = {
        {{}, {}},
        {{{}, {}}, {}},
        {{{7}}, {{7}}},
        {{{1, 2}, {}, {2, 3}}, {{1, 2, 2, 3}}},
    };
    for (const auto& c : cases) {
        UserStreamViews views;
        for (const auto& ids : c.views) views.push_back(std::make_shared<StreamView>(ids));
        // The null entry must be skipped; in the first case it is the only entry.
        views.push_back(nullptr);
        OnlineStates cache;
        // The lists {1, 2}, {} and {2, 3} give one request for 1, 2, 2, 3: order is kept and the
        // repeated 2 stays.
        EXPECT_EQ(refreshShownOnlineStates(views, cache), !c.refreshes.empty());
        EXPECT_EQ(cache.refreshes, c.refreshes);
    }
}

}  // namespace
}  // namespace kalvo
