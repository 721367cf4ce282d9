/*
 * Checks paging through past contest results without a server, by recording every service request
 * and answering it by hand through its responder. Each step runs in a fixed order: the pager
 * issues a request, the test checks its arguments, then feeds back a result or a fault and looks
 * at what the pager now holds. Request numbers run on through the whole test, so an added or
 * dropped request shifts all later indexes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "domain/Shared.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/avatarContest/model/PastContestsPageableData.h"
#include "platform/events/Event.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "support/client/RecordingRPCManager.h"
#include "support/ui/UITestStage.h"

namespace kalvo {
namespace {

// A page of `count` finished contests, ids from `first`, of `total` in all.
Value page(int32_t first, int32_t count, int32_t total) {
    auto p = std::make_shared<Page>();
    auto items = std::make_shared<ArrayCollection>();
    for (int32_t i = 0; i < count; ++i) {
        auto r = std::make_shared<PastContestResult>();
        r->setContestId(first + i);
        items->addItem(Value(std::static_pointer_cast<Object>(r)));
    }
    p->setItems(items);
    // The size is the number of items in this page, so the short last page reports 4 rather than
    // 9.
    p->setSize(count);
    p->setTotal(total);
    return Value(std::static_pointer_cast<Object>(p));
}

Value answer(Value result) {
    return Value(std::make_shared<platform::ResultEvent>(std::move(result), nullptr, nullptr));
}

TEST(PastContestsPageableData, PagesOfNineFromTheFirstAtOnceForwardToTheShortLastAndBack) {
    testing::UITestStage ui;
    auto calls = std::make_shared<testing::RecordingRPCManager>();
    auto service = std::make_shared<AvatarContestService>();
    // The service is handed a weak pointer, so the local shared pointer has to outlive the paging
    // below.
    service->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls));
    auto pages = AbstractPageableData::create<PastContestsPageableData>(service);
    int changes = 0;
    auto sub = pages->addEventListener(Text(platform::Event::CHANGE), [&](platform::Event&) { ++changes; });

    // Returns the two arguments of request n, the zero-based page index and the page size; at()
    // throws if that request was never made.
    auto asked = [&](std::size_t n) {
        const auto& call = calls->calls.at(n);
        EXPECT_EQ(call.destination, "AvatarContestService");
        EXPECT_EQ(call.operation, "getPastContestResults");
        return std::vector<int32_t>{platform::toInt32(call.args.at(0)), platform::toInt32(call.args.at(1))};
    };
    auto ids = [&] {
        std::vector<int32_t> out;
        for (const Value& v : pages->data()->items()) out.push_back(v.as<PastContestResult>()->contestId());
        return out;
    };
    // Creating the pager has already sent the first request, before any paging call.
    ASSERT_EQ(calls->calls.size(), 1u);
    EXPECT_EQ(asked(0), (std::vector<int32_t>{0, 9}));
    calls->calls[0].responder->result(answer(page(1, 9, 22)));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pages->data()->length(), 9u);
    // 22 results at 9 a page make 9 + 9 + 4, so three pages with 2 as the last index.
    EXPECT_EQ(pages->totalPages(), 3);

    pages->pageForward();
    EXPECT_EQ(asked(1), (std::vector<int32_t>{1, 9}));
    calls->calls[1].responder->result(answer(page(10, 9, 22)));
    pages->pageForward();
    EXPECT_EQ(asked(2), (std::vector<int32_t>{2, 9}));
    calls->calls[2].responder->result(answer(page(19, 4, 22)));
    EXPECT_EQ(ids(), (std::vector<int32_t>{19, 20, 21, 22}));
    EXPECT_EQ(pages->currentPage(), 2);
    // The last page: forward asks for nothing more.
    pages->pageForward();
    EXPECT_EQ(calls->calls.size(), 3u);

    pages->pageBackward();
    // Going back asks for page 1 again, although it was answered earlier.
    EXPECT_EQ(asked(3), (std::vector<int32_t>{1, 9}));
    // A failed page leaves nothing shown and still tells the view.
    const int before = changes;
    calls->calls[3].responder->fault(Value());
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(pages->data()->length(), 0u);
}

}  // namespace
}  // namespace kalvo
