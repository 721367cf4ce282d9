/*
 * Exercises the helpers that read a value which may still be loading. An Item stands for such a
 * value: its getter throws until loaded is set, and the helpers turn that into a fallback, a false
 * result or a responder added to the item's pending list. The tests then call those responders by
 * hand, since no real load runs here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/value/Pending.h"

namespace kalvo::platform {
namespace {

// A getter whose data is loading throws the pending-data error of that item.
struct Item {
    // Shared by the errors this item throws, so responders from several reads gather in one list.
    std::shared_ptr<PendingState> pending = std::make_shared<PendingState>();
    bool loaded = false;
    int value = 42;
    int get() const {
        if (!loaded) throw ItemPendingError(pending);
        return value;
    }
};

TEST(PendingTest, ReadOrGivesTheValueOrTheFallbackWhileLoading) {
    Item item;
    EXPECT_EQ(readOr([&] { return item.get(); }, -1), -1);
    EXPECT_TRUE(item.pending->responders.empty());  // nobody waits
    item.loaded = true;
    EXPECT_EQ(readOr([&] { return item.get(); }, -1), 42);

    bool ran = false;
    item.loaded = false;
    // The getter throws before the assignment, so ran is still false here.
    EXPECT_FALSE(readIfLoaded([&] { ran = item.get() == 42; }));
    item.loaded = true;
    EXPECT_TRUE(readIfLoaded([&] { ran = item.get() == 42; }));
    EXPECT_TRUE(ran);
}

TEST(PendingTest, ReadOrRetryRegistersTheRetryOnlyWhileLoading) {
    Item item;
    int read = 0, again = 0, faults = 0;
    // A pending read throws before the addition, so read only changes once the item is loaded.
    const auto readItem = [&] { read += item.get(); };
    EXPECT_FALSE(readOrRetry(
        readItem, [&](const Value&) { ++again; }, [&](const Value&) { ++faults; }));
    ASSERT_EQ(item.pending->responders.size(), 1u);
    // Calling both channels of the one responder shows that result and fault each reach their own
    // callback.
    item.pending->responders[0]->result(Value());
    item.pending->responders[0]->fault(Value());
    EXPECT_EQ(again, 1);
    EXPECT_EQ(faults, 1);

    auto given = makeResponder(nullptr);
    EXPECT_FALSE(readOrRetry(readItem, given));
    ASSERT_EQ(item.pending->responders.size(), 2u);
    EXPECT_EQ(item.pending->responders[1], given);  // the caller's own responder, not a copy

    item.loaded = true;
    // The read succeeds, so this retry is not registered and the list stays at two.
    EXPECT_TRUE(readOrRetry(readItem, [&](const Value&) { ++again; }));
    EXPECT_EQ(read, 42);
    EXPECT_EQ(item.pending->responders.size(), 2u);
}

TEST(PendingTest, OtherErrorsPassThroughEveryForm) {
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which gives readOr no value to return.
    const auto fails = []() -> int { throw std::runtime_error("broken"); };
    EXPECT_THROW(readOr(fails, 0), std::runtime_error);
    EXPECT_THROW(readIfLoaded(fails), std::runtime_error);
    EXPECT_THROW(readOrRetry(fails, makeResponder(nullptr)), std::runtime_error);
    EXPECT_THROW(readOrRetry(fails, [](const Value&) {}), std::runtime_error);
}

}  // namespace
}  // namespace kalvo::platform
