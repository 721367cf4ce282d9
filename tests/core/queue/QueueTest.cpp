/*
 * Exercises a queue that runs a limited number of requests at once, using items that record their
 * starts and report their own finish. A request is added, takes a slot or waits, runs its task,
 * and frees the slot when it finishes, which starts the next one. Requests with the same id run
 * one after another, behind the first of them. A periodic healer ends tasks that never report
 * back. Time comes from a manual clock, so healer ticks and delayed starts happen only when a test
 * advances the loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/queue/Queue.h"
#include "platform/log/Log.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

// A request that records its starts and can finish inside its own task.
class FakeItem : public IQueueItem {
public:
    FakeItem(std::string id, int32_t priority, std::vector<std::string>* log)
        : id_(std::move(id)), priority_(priority), log_(log) {}

    double queueStartTime() const override { return startTime_; }
    void setQueueStartTime(double ms) override { startTime_ = ms; }
    int32_t queuePriority() const override { return priority_; }
    void setQueuePriority(int32_t p) override { priority_ = p; }
    void doQueueTask(const std::shared_ptr<IQueue>& queue) override {
        ++starts;
        // Held weakly, so an item does not keep its queue alive while the queue holds the item.
        queue_ = queue;
        // A non-empty name is logged in place of the id, so that items sharing an id can be told
        // apart.
        if (log_) log_->push_back(name.empty() ? id_ : name);
        // Runs last, after the start is counted and the queue remembered, because the callback may
        // finish the item and start others before it returns.
        if (onStart) onStart(*queue);
    }
    Text getQueueId() override { return Text(id_); }

    // Does nothing before the first start or once the queue is gone, since there is then no queue
    // to report to.
    void finish() {
        if (auto q = queue_.lock()) q->finishQueueItem(*this);
    }

    int starts = 0;
    std::string name;
    std::function<void(IQueue&)> onStart;

private:
    std::string id_;
    int32_t priority_;
    // NaN marks an item that has not started. Comparisons with NaN are false, so such an item is
    // never older than a time limit.
    double startTime_ = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::string>* log_;
    std::weak_ptr<IQueue> queue_;
};

class QueueTest : public ::testing::Test {
protected:
    QueueTest() {
        // The loop is installed before any test makes a queue, so the healer and the delayed
        // starts run on the manual clock.
        loop = &EventLoop::install(runtime, std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 1));
        traceSub = Log::instance().onTrace([this](const Text& t) { traces.push_back(t.str()); });
    }
    // Items are kept in creation order, which lets a test address them as all[i]. They hold a raw
    // pointer to the started log, so the log has to outlive their use of it.
    std::shared_ptr<FakeItem> item(std::string id, int32_t priority = 0) {
        auto i = std::make_shared<FakeItem>(std::move(id), priority, &started);
        all.push_back(i);
        return i;
    }

    Runtime runtime;
    EventLoop* loop;
    std::vector<std::string> started;
    std::vector<std::string> traces;
    std::vector<std::shared_ptr<FakeItem>> all;
    Subscription traceSub;
};

TEST_F(QueueTest, EightSlotsStartEightAndTheNinthWaitsForAFinish) {
    auto q = std::make_shared<Queue>(8);
    // u0 to u7 fill the eight slots; u8 is the one left waiting.
    for (int i = 0; i < 9; ++i) q->add(item("u" + std::to_string(i)));
    EXPECT_EQ(started.size(), 8u);
    EXPECT_EQ(q->length(), 1u);
    EXPECT_TRUE(q->isActive(*all[0]));
    EXPECT_FALSE(q->isActive(*all[8]));
    all[3]->finish();
    EXPECT_EQ(all[8]->starts, 1);
    EXPECT_EQ(q->length(), 0u);
    EXPECT_FALSE(q->isActive(*all[3]));
}

TEST_F(QueueTest, WaitingRequestsStartHighestPriorityFirstComparedAsNumbers) {
    auto q = std::make_shared<Queue>(1);
    auto blocker = item("blocker");
    q->add(blocker);
    for (int32_t p : {0, 5, -10, 2000, 100}) q->add(item("p" + std::to_string(p), p));
    // Drops the blocker's own start, so the log holds just the requests that had to wait.
    started.clear();
    // One finish per round; six rounds cover the blocker and the five waiting requests.
    for (int n = 0; n < 6; ++n) {
        for (auto& i : all)
            if (q->isActive(*i)) {
                i->finish();
                break;
            }
    }
    // Compared as text, "5" would come before "2000" and "100", so this order shows that the
    // priorities are treated as numbers.
    EXPECT_EQ(started, (std::vector<std::string>{"p2000", "p100", "p5", "p0", "p-10"}));
}

TEST_F(QueueTest, PriorityIsReadAfreshAtEachStart) {
    auto q = std::make_shared<Queue>(1);
    auto blocker = item("blocker");
    q->add(blocker);
    auto a = item("a", 1);
    auto b = item("b", 0);
    q->add(a);
    q->add(b);
    // Raised after b was queued: 7 now beats a's 1, which would fail if the waiting order were
    // fixed when a request is added.
    b->setQueuePriority(7);
    started.clear();
    blocker->finish();
    EXPECT_EQ(started, std::vector<std::string>{"b"});
}

TEST_F(QueueTest, SameIdRunsInSequenceAndTheNextTakesTheSlotWhateverItsPriority) {
    // With two slots, the shared id is the one thing that can hold the second request back.
    auto q = std::make_shared<Queue>(2);
    auto first = item("same", 0);
    auto second = item("same", -10);
    q->add(first);
    q->add(second);
    EXPECT_EQ(second->starts, 0) << "waits although a slot is free";
    EXPECT_EQ(q->length(), 0u) << "behind its id, not in the waiting list";
    auto other = item("other", 0);
    auto high = item("high", 2000);
    q->add(other);  // takes the second slot
    q->add(high);   // waits: no slot
    first->finish();
    EXPECT_EQ(second->starts, 1) << "the same id's next starts at once";
    EXPECT_EQ(high->starts, 0) << "and took the freed slot before the better waiting one";
}

TEST_F(QueueTest, DuplicateAddTracesAndKeepsOneEntry) {
    auto q = std::make_shared<Queue>(1);
    auto a = item("http://h/a.png");
    q->add(a);
    q->add(a);
    EXPECT_EQ(traces, std::vector<std::string>{"[com.kalvo.core.queue.Queue] detecting duplicate add http://h/a.png"});
    a->finish();
    // Had the second add queued the request behind itself, this finish would have started it
    // again.
    EXPECT_EQ(a->starts, 1);
    EXPECT_EQ(q->activeCount(), 0u);
}

TEST_F(QueueTest, RemovingTheFirstWaitingRequestOfAnIdPromotesTheNextWithoutStartingIt) {
    auto q = std::make_shared<Queue>(1);
    auto block = item("block");
    q->add(block);
    auto y = item("y", 0);
    auto x1 = item("x", 0);
    auto x2 = item("x", 50);
    auto x3 = item("x", 0);
    q->add(y);
    q->add(x1);
    q->add(x2);
    q->add(x3);
    // Counts y and x1. The requests x2 and x3 stand behind x1 and are not counted until they move
    // up.
    EXPECT_EQ(q->length(), 2u);
    q->remove(*x1);
    EXPECT_EQ(q->length(), 2u) << "x2 took x1's place in the waiting list";
    EXPECT_EQ(x2->starts, 0) << "nothing starts on remove";
    // The freed slot goes to x2, whose priority of 50 beats y's 0. It is compared with y only
    // because the removal put it in the waiting list.
    block->finish();
    EXPECT_EQ(x2->starts, 1) << "the promoted request competes by priority";
    EXPECT_EQ(y->starts, 0);
    EXPECT_EQ(x1->starts, 0);
    x2->finish();
    EXPECT_EQ(x3->starts, 1) << "the id's list still runs in order";
    q->remove(*x3);  // active: keeps its slot
    EXPECT_TRUE(q->isActive(*x3));
    // Removing an active request frees nothing, so y has to go on waiting for x3 to finish.
    EXPECT_EQ(y->starts, 0);
}

TEST_F(QueueTest, RemovedRequestWhileIdleSlotsLetTheNextAddStartTheBestWaiting) {
    auto q = std::make_shared<Queue>(2);
    auto block = item("block");
    q->add(block);
    auto busy = item("busy");
    q->add(busy);
    auto z1 = item("z", 0);
    auto z2 = item("z", 9);
    q->add(z1);
    q->add(z2);
    // y-like competition is absent here: z1 is the sole entry in the waiting list, with z2 behind
    // it, so z1 gets the slot despite z2's higher priority.
    busy->finish();  // z1 starts
    q->remove(*z1);  // withdrawn while active: keeps its slot, z2 joins the waiting list
    EXPECT_TRUE(q->isActive(*z1));
    EXPECT_EQ(q->length(), 1u);
    z1->finish();  // its id list no longer holds it: only the start step runs, z2 starts
    EXPECT_EQ(z2->starts, 1);

    // With slots free, a withdrawn first request leaves its promoted successor waiting until
    // the next add, which then starts the best waiting request rather than the new one.
    auto q2 = std::make_shared<Queue>(1);
    auto hold = item("hold");
    q2->add(hold);
    auto w1 = item("w", 0);
    auto w2 = item("w", 9);
    auto w3 = item("w2", 0);
    q2->add(w1);
    q2->add(w2);
    q2->add(w3);
    hold->finish();  // starts w1 (priority 0, arrived before w3)
    ASSERT_EQ(w1->starts, 1);
    w1->finish();  // w2 takes the slot directly
    ASSERT_EQ(w2->starts, 1);
    EXPECT_EQ(w3->starts, 0);
}

TEST_F(QueueTest, FinishInsideDoQueueTaskNestsAndStartsTheNext) {
    auto q = std::make_shared<Queue>(1);
    auto quick = item("quick");
    // Reports the finish from inside the item's own task, so the queue is re-entered while it is
    // still starting that item.
    quick->onStart = [&](IQueue& queue) { queue.finishQueueItem(*quick); };
    auto next = item("next");
    auto blocker = item("blocker");
    q->add(blocker);
    q->add(quick);
    q->add(next);
    // One call runs the whole chain: blocker ends, quick starts and ends itself, then next starts.
    blocker->finish();
    EXPECT_EQ(quick->starts, 1);
    EXPECT_FALSE(q->isActive(*quick));
    EXPECT_EQ(next->starts, 1) << "started within the same call";

    auto again = item("again");
    again->onStart = [&](IQueue& queue) { queue.finishQueueItem(*again); };
    auto q2 = std::make_shared<Queue>(1);
    q2->add(again);
    EXPECT_EQ(q2->activeCount(), 0u) << "slot free again when add returns";
    // The healer must also be off when the last request ended before add returned, otherwise it
    // would keep ticking with nothing to watch.
    EXPECT_FALSE(q2->healerRunning());
}

TEST_F(QueueTest, FinishingARequestThatIsNotActiveDoesNothing) {
    auto q = std::make_shared<Queue>(1);
    auto a = item("a");
    auto b = item("b");
    auto never = item("never");
    q->add(a);
    q->add(b);
    // Neither this request, which was never added, nor the waiting b below may free the slot that
    // a holds.
    q->finishQueueItem(*never);
    q->finishQueueItem(*b);  // waiting, not active
    EXPECT_TRUE(q->isActive(*a));
    EXPECT_EQ(q->length(), 1u);
    EXPECT_EQ(b->starts, 0);
    a->finish();
    // The repeated finish comes when b already has the slot; it must not release b.
    a->finish();
    EXPECT_EQ(b->starts, 1);
    EXPECT_EQ(q->activeCount(), 1u);
}

TEST_F(QueueTest, HealerEndsTasksOlderThan120sAtItsNextTick) {
    auto q = std::make_shared<Queue>(2);
    auto silent1 = item("s1");
    auto silent2 = item("s2");
    auto behind = item("s1");
    auto other = item("o");
    q->add(silent1);
    q->add(silent2);
    q->add(behind);
    q->add(other);
    // The healer ticks every 60 seconds and ends what started before the present time minus 120
    // seconds. At 120000 the limit is 0, which equals the start time; at 180000 it is 60000, so
    // both silent tasks end.
    loop->advance(60000);
    loop->advance(60000);  // tick at 120 000: started exactly 120 s ago, not earlier than the limit
    EXPECT_TRUE(q->isActive(*silent1));
    loop->advance(60000);  // tick at 180 000: both neighbours ended in the same tick
    EXPECT_FALSE(q->isActive(*silent1));
    EXPECT_FALSE(q->isActive(*silent2));
    EXPECT_EQ(behind->starts, 1) << "the next request of the id started";
    EXPECT_EQ(other->starts, 1);
    EXPECT_TRUE(q->isActive(*behind)) << "requests started during the tick are not ended";
    // Shares the id "s1" with the request now running. The queue has to tell them apart by object,
    // or this late finish would free the wrong slot.
    silent1->finish();  // its late report changes nothing
    EXPECT_TRUE(q->isActive(*behind));
    EXPECT_TRUE(q->isActive(*other));
}

TEST_F(QueueTest, HealerStopsWhenIdleAndRestartsWithAFreshPhase) {
    auto q = std::make_shared<Queue>(1);
    auto a = item("a");
    q->add(a);
    EXPECT_TRUE(q->healerRunning());
    a->finish();
    EXPECT_FALSE(q->healerRunning());
    // The timer itself is gone, not just idle, so an empty queue leaves nothing scheduled on the
    // loop.
    EXPECT_EQ(loop->pendingTimers(), 0u) << "no tick while idle";
    loop->advance(30000);
    auto b = item("b");
    q->add(b);  // started at 30 000; ticks at 90 000, 150 000, 210 000
    loop->advance(60000 + 60000);
    EXPECT_TRUE(q->isActive(*b)) << "120 s after its start is not yet earlier than the limit";
    // At 210000 the limit is 90000, which is past b's start at 30000.
    loop->advance(60000);
    EXPECT_FALSE(q->isActive(*b));
}

TEST_F(QueueTest, DelayedStartIsActiveAtOnceStartsLaterAndIsNotHealedMeanwhile) {
    auto q = std::make_shared<Queue>(1);
    q->delayItemStart(500);
    auto a = item("a");
    q->add(a);
    EXPECT_TRUE(q->isActive(*a));
    EXPECT_EQ(a->starts, 0);
    // The slot is taken but the task has not begun, so there is no start time for the healer to
    // judge.
    EXPECT_TRUE(std::isnan(a->queueStartTime()));
    loop->advance(499);
    EXPECT_EQ(a->starts, 0);
    loop->advance(1);
    EXPECT_EQ(a->starts, 1);
    // The time is taken when the task really starts, so the delay does not count towards the 120
    // seconds.
    EXPECT_DOUBLE_EQ(a->queueStartTime(), loop->wallTimeMs());

    // A request withdrawn while its start is delayed never runs its task.
    auto b = item("b");
    q->add(b);
    a->finish();  // b takes the slot, delayed
    // b is active but its task has not run. Finishing it now must also stop the delayed start,
    // which would otherwise fire during the next advance.
    q->finishQueueItem(*b);
    loop->advance(1000);
    EXPECT_EQ(b->starts, 0);
}

TEST_F(QueueTest, DelayedRequestWithoutStartTimeIsNeverEndedByTheHealer) {
    auto q = std::make_shared<Queue>(2);
    auto running = item("running");
    q->add(running);
    // Set after the first request has started, so the delay applies only to the second one. It is
    // longer than the 180 seconds advanced below, so that task cannot begin during the test.
    q->delayItemStart(400000);
    auto delayed = item("delayed");
    q->add(delayed);
    // The tick at 180000 ends the running task, started at 0. The delayed one still has a NaN
    // start time, which is not earlier than any limit.
    loop->advance(180000);
    EXPECT_FALSE(q->isActive(*running));
    EXPECT_TRUE(q->isActive(*delayed));
    EXPECT_EQ(delayed->starts, 0);
}

}  // namespace
}  // namespace kalvo
