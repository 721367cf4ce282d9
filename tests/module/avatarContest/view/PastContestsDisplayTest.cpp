/*
 * Checks which page requests the display of finished contests sends as it is shown, paged with its
 * arrows, taken off the stage and put back. Requests go from the tile through the service to a
 * manager that only records them; the test answers through the responder of the recorded call and
 * then reads the ids of the tile's items.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "domain/Shared.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/avatarContest/model/ExtendedAvatarContestInfo.h"
#include "module/avatarContest/model/PastContestsPageableData.h"
#include "module/avatarContest/view/ContestViewFixture.h"
#include "module/avatarContest/view/PastContestsDisplay.h"
#include "module/avatarContest/view/PastContestsItemRenderer.h"
#include "platform/display/MouseEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "support/ui/Named.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo {
namespace {

// A page of `count` finished contests without logos, ids from `first`, of `total` in all.
Value page(int32_t first, int32_t count, int32_t total) {
    // The page is wrapped in a result event, the form in which the responder takes an answer. For
    // page(19, 4, 22) it holds the ids 19 to 22 and the size 4, the short last page.
    auto p = std::make_shared<Page>();
    auto items = std::make_shared<ArrayCollection>();
    for (int32_t i = 0; i < count; ++i) {
        auto r = std::make_shared<PastContestResult>();
        r->setContestId(first + i);
        items->addItem(Value(std::static_pointer_cast<Object>(r)));
    }
    p->setItems(items);
    p->setSize(count);
    p->setTotal(total);
    return Value(std::make_shared<platform::ResultEvent>(Value(std::static_pointer_cast<Object>(p)), nullptr, nullptr));
}

class PastContestsDisplayTest : public testing::ContestViewFixture {
protected:
    PastContestsDisplayTest() {
        // The service is handed only a weak pointer, so the fixture's own member keeps the
        // recorder alive.
        service->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls));
        display->pastStylesContestTile()->setService(service);
    }
    // Gives page number and page size of the nth request, counted from 0; at() throws if there
    // were fewer.
    std::vector<int32_t> asked(std::size_t n) const {
        const auto& call = calls->calls.at(n);
        EXPECT_EQ(call.operation, "getPastContestResults");
        return {platform::toInt32(call.args.at(0)), platform::toInt32(call.args.at(1))};
    }
    std::vector<int32_t> ids() const {
        std::vector<int32_t> out;
        for (const auto& item : display->pastStylesContestTile()->items())
            out.push_back(item->pastContestResult()->contestId());
        return out;
    }
    // Dispatched on the part itself, so neither its place nor its size matters.
    static void click(platform::DisplayObject& part) {
        part.dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    }

    std::shared_ptr<testing::RecordingRPCManager> calls = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<AvatarContestService> service = std::make_shared<AvatarContestService>();
    std::shared_ptr<PastContestsDisplay> display = std::make_shared<PastContestsDisplay>();
};

TEST_F(PastContestsDisplayTest, TheFirstVisitAsksForThePageOfNineAndTheArrowsPage) {
    ui.add(display);
    ui.validate();
    ASSERT_EQ(calls->calls.size(), 1u);
    EXPECT_EQ(asked(0), (std::vector<int32_t>{0, 9}));
    calls->calls[0].responder->result(page(1, 9, 22));
    ui.validate();
    EXPECT_EQ(ids(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Three to a row.
    const auto& items = display->pastStylesContestTile()->items();
    // Items 0 to 2 share a row, and item 3 begins the next one below item 0.
    EXPECT_EQ(items[0]->y(), items[2]->y());
    EXPECT_LT(items[2]->y(), items[3]->y());
    EXPECT_EQ(items[0]->x(), items[3]->x());

    click(*testing::named<LazyImage>(*display, "forewardButton"));
    ASSERT_EQ(calls->calls.size(), 2u);
    // The first argument is the number of the page, not an offset: 1 here, not 9.
    EXPECT_EQ(asked(1), (std::vector<int32_t>{1, 9}));
    calls->calls[1].responder->result(page(10, 9, 22));
    click(*testing::named<LazyImage>(*display, "forewardButton"));
    // The third page completes the total: 9 and 9 and 4 make 22.
    calls->calls[2].responder->result(page(19, 4, 22));
    ui.validate();
    EXPECT_EQ(ids(), (std::vector<int32_t>{19, 20, 21, 22}));
    click(*testing::named<LazyImage>(*display, "backwardButton"));
    // Going back from page 2 asks for page 1 again, though it was answered before.
    EXPECT_EQ(asked(3), (std::vector<int32_t>{1, 9}));

    // Leaving and coming back shows the list kept; a dropped list starts again on page 0.
    ui.stage().removeChild(display);
    ui.add(display);
    EXPECT_EQ(calls->calls.size(), 4u);
    ui.stage().removeChild(display);
    // Without its data the tile has nothing to keep, so the next visit has to ask.
    display->pastStylesContestTile()->setTilePageableData(nullptr);
    ui.add(display);
    ASSERT_EQ(calls->calls.size(), 5u);
    EXPECT_EQ(asked(4), (std::vector<int32_t>{0, 9}));
}

}  // namespace
}  // namespace kalvo
