/*
 * Exercises the activity stream's model directly, without a view or a server: its two lists, the
 * anchor for the next page, the flag for more items and the newest hidden entry. A fixture puts
 * the model and a small loader in one context, and the loader feeds finished pages into the model
 * it finds by proxy name. Both lists run from newest to oldest, with placeholders held in place by
 * their timestamps. A manual clock makes those dates exact.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "domain/Shared.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "framework/activityStream/ActivityMessagingData.h"
#include "framework/activityStream/ActivityPostFeedbackItem.h"
#include "framework/activityStream/OtherCommentBoxItem.h"
#include "module/activity/BaseActivityMediator.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Error.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

using Ids = std::vector<std::string>;

// 2027-01-15T12:00:00Z.
constexpr double kJanuary = 1800014400000.0;

// The page handling of the stream's loaders, on the stream of that context.
class Loader : public BaseActivityMediator {
public:
    Text getMediatorName() const override { return Text("Loader"); }
    Text getModelProxyName() const override { return Text(ActivityMessagingData::NAME); }
};

// Another user's stream (owner 1002) in its context, on a manual clock in January.
class ActivityMessagingDataTest : public testing::CoreTest {
protected:
    ActivityMessagingDataTest() {
        // The loop goes in first, so that anything dated while the context is created reads the
        // manual clock.
        EventLoop::install(runtime, loop);
        model->setStreamOwner(1002);
        facade->createContext(Text("com.kalvo.alert::Activity_1002"), Text(), {model}, {loader});
    }
    // Shuts the contexts down while the loop and the clock, members of this class, still exist.
    ~ActivityMessagingDataTest() override { facade->getContextManager().shutdown(); }

    // Without the comment flag the content is a gift, so a page of such entries must leave the
    // comments list alone.
    static std::shared_ptr<ActivityEnvelope> entry(const char* id, double time, bool comment = false,
                                                   bool published = true) {
        auto e = std::make_shared<ActivityEnvelope>();
        e->setId(Text(id));
        e->setTimestamp(time);
        e->setIsPublished(published);
        if (comment)
            e->setContent(Value(std::make_shared<CommentActivity>()));
        else
            e->setContent(Value(std::make_shared<GiftAcceptedActivity>()));
        return e;
    }
    static Ids ids(const DictionaryCollection& list) {
        Ids out;
        for (const Value& v : list.items()) out.push_back(v.as<ActivityEnvelope>()->id().str());
        return out;
    }
    // The last item is the entry the next page is asked after; "none" stands for null.
    std::string anchor() const {
        auto last = model->lastActivityItem();
        return last ? last->id().str() : "none";
    }
    Value page(int count) const {
        ValueList entries;
        // Entry i lies i + 1 seconds before kJanuary, so page(50) ends with e49 as the oldest.
        for (int i = 0; i < count; ++i)
            entries.push_back(Value(entry(("e" + std::to_string(i)).c_str(), kJanuary - 1000.0 * (i + 1))));
        return Value(std::make_shared<Array>(std::move(entries)));
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(kJanuary);
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(clock, 1);
    std::shared_ptr<ActivityMessagingData> model = std::make_shared<ActivityMessagingData>();
    std::shared_ptr<Loader> loader = std::make_shared<Loader>();
};

TEST_F(ActivityMessagingDataTest, AFreshStreamHoldsTheCommentBoxAndShowMoreInBothLists) {
    for (const auto& list : {model->allList(), model->commentsList()}) {
        EXPECT_EQ(ids(*list), (Ids{"commentBox", "showMore"}));
        // A time of 1990 ms is far older than an entry from January, which keeps show-more at the
        // end.
        EXPECT_EQ(list->getItemAt(1).as<ActivityEnvelope>()->timestamp(), 1990);
    }
    // One box object is shared by the two lists, so its state is the same in either view.
    EXPECT_EQ(model->allList()->getItemAt(0).asObject(), model->commentsList()->getItemAt(0).asObject());
    auto box = model->allList()->getItemAt(0).as<ActivityEnvelope>()->content().as<OtherCommentBoxItem>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->streamOwner(), 1002);
    EXPECT_EQ(model->activityList(), model->allList());
    EXPECT_EQ(anchor(), "none");
    EXPECT_TRUE(model->hasMoreItems());
}

// A page as full as asked keeps the show-more entry and sets the anchor; a shorter one ends the
// list. A fault ends the loading and changes nothing.
TEST_F(ActivityMessagingDataTest, APageSetsTheMoreFlagByItsSize) {
    struct Case {
        int received;
        bool more;
        std::string anchor;
    };
    // 50 received of 50 leaves 50 entries plus the comment box and show-more, 52 in all; 49 leaves
    // 49 plus the box, 50 in all, and no anchor.
    for (const Case& c : {Case{50, true, "e49"}, Case{49, false, "none"}}) {
        SCOPED_TRACE(c.received);
        // Walks a copy, since removing entries changes the list; the page entries are the ones
        // whose ids start with "e".
        for (const Value& v : ValueList(model->allList()->items()))
            if (v.as<ActivityEnvelope>()->id().view().starts_with("e"))
                model->removeActivityItem(v.as<ActivityEnvelope>());
        model->setHasMoreItems(true);
        loader->loadStreamResult(page(c.received), {.commentsOnly = false, .itemsCount = 50});
        EXPECT_TRUE(loader->isInitiallyLoaded());
        EXPECT_EQ(model->hasMoreItems(), c.more);
        EXPECT_EQ(anchor(), c.anchor);
        EXPECT_EQ(model->allList()->length(), static_cast<std::size_t>(c.received) + (c.more ? 2 : 1));
        EXPECT_EQ(ids(*model->commentsList()), (Ids{"commentBox", "showMore"}));
    }
    loader->loadStreamFault(Value::null(), {.commentsOnly = true, .itemsCount = 20});
    EXPECT_EQ(ids(*model->commentsList()), (Ids{"commentBox", "showMore"}));
    EXPECT_THROW(BaseActivityMediator().getModelProxyName(), Error);
}

TEST_F(ActivityMessagingDataTest, OneCommentIsOneInstanceInBothListsAndLeavesBoth) {
    auto comment = entry("c1", kJanuary - 5, true);
    model->addActivityItem(comment);
    // A second envelope with the same id goes to the comments list, but the list must take the
    // instance already held, so that a later change shows in both.
    model->addActivityItem(entry("c1", kJanuary - 5, true), true);
    EXPECT_EQ(model->commentsList()->getItemAt(1).asObject(), comment);
    EXPECT_EQ(comment->owner(), 1002);
    // An id already held is not added again nor replaced.
    model->addActivityItem(entry("c1", kJanuary, true));
    EXPECT_EQ(ids(*model->allList()), (Ids{"commentBox", "c1", "showMore"}));
    model->removeActivityItem(comment);
    EXPECT_EQ(ids(*model->allList()), (Ids{"commentBox", "showMore"}));
    EXPECT_EQ(ids(*model->commentsList()), (Ids{"commentBox", "showMore"}));
}

TEST_F(ActivityMessagingDataTest, TheNewestUnpublishedCommentIsNextAndPublishingItMovesOn) {
    // Added as 1, 3, 2, so the newest has to be found by time and not by the order of adding.
    auto one = entry("h1", 1, true, false), three = entry("h3", 3, true, false), two = entry("h2", 2, true, false);
    for (const auto& e : {one, three, two}) model->addActivityItem(e);
    EXPECT_EQ(model->nextHiddenItem(), three);
    // Publishing is done on the entry alone; the model must move on without being told.
    three->setIsPublished(true);
    EXPECT_EQ(model->nextHiddenItem(), two);
    // The comments view has its own; switching follows it, and the list and flag with it.
    model->setHasMoreItems(false, true);
    model->setView(Text(ActivityListTypes::SHOW_COMMENTS));
    EXPECT_EQ(model->activityList(), model->commentsList());
    // The hidden comments were added to the full list only, so the comments view has none.
    EXPECT_EQ(model->nextHiddenItem(), nullptr);
    EXPECT_FALSE(model->hasMoreItems());
    model->setView(Text(ActivityListTypes::SHOW_ALL));
    EXPECT_EQ(model->activityList(), model->allList());
    EXPECT_EQ(model->nextHiddenItem(), two);
    EXPECT_TRUE(model->hasMoreItems());
    two->setIsPublished(true);
    EXPECT_EQ(model->nextHiddenItem(), one);
}

TEST_F(ActivityMessagingDataTest, PostFeedbackComesOnceRightUnderTheCommentBoxDatedDecember) {
    model->addActivityItem(entry("a1", kJanuary));
    model->showPostFeedback();
    model->showPostFeedback();
    // December lies after a1 and before the box's date, which puts the feedback between them.
    EXPECT_EQ(ids(*model->allList()), (Ids{"commentBox", "postFeedback", "a1", "showMore"}));
    auto feedback = model->allList()->getItemAt(1).as<ActivityEnvelope>();
    EXPECT_EQ(feedback->content().as<ActivityPostFeedbackItem>()->user(), 1002);
    // 2027-12-15T12:00:00Z, and the box a year after now.
    EXPECT_EQ(feedback->timestamp(), 1828872000000.0);
    EXPECT_EQ(model->allList()->getItemAt(0).as<ActivityEnvelope>()->timestamp(), 1831550400000.0);
    // The anchor is never a placeholder.
    model->removeActivityItem(model->allList()->getItemAt(2).as<ActivityEnvelope>());
    // The box and the feedback are still in the list here, but neither may serve as the starting
    // point of a page.
    EXPECT_EQ(anchor(), "none");
}

TEST(ActivityMessagingDataCalendar, MonthsKeepTheDayWhereTheMonthHasIt) {
    struct Case {
        double from;
        int months;
        double to;
    };
    const double jan31 = 1801396800000.0;                       // 2027-01-31T12:00:00Z
    // February 2027 ends on the 28th, so January 31 plus one month stops there instead of running
    // into March; December and the next January have a 31st and keep it.
    for (const Case& c : {Case{jan31, 1, 1803816000000.0},      // 2027-02-28T12:00:00Z
                          Case{jan31, -1, 1798718400000.0},     // 2026-12-31T12:00:00Z
                          Case{jan31, 12, 1832932800000.0}}) {  // 2028-01-31T12:00:00Z
        EXPECT_EQ(ActivityMessagingData::addMonths(c.from, c.months), c.to) << c.months;
    }
}

}  // namespace
}  // namespace kalvo
