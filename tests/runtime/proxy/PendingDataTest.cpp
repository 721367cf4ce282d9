/*
 * Tests how readers wait for an item that is not there yet. Provider throws copies of one pooled
 * ItemPendingError until complete() stores the data, calls the responders and releases the error.
 * Copies of an error share one state, so a responder added to one copy is found through another,
 * and a release shows in both. The remaining tests cover the reuse of released errors and a
 * responder that repeats a call at most once.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/value/Runtime.h"
#include "runtime/proxy/ItemPendingResponder.h"
#include "runtime/proxy/ObjectPoolManager.h"

namespace kalvo {
namespace {

// A provider whose item is missing until complete() runs (in a later turn, as the protocol wants).
class Provider {
public:
    int fetches = 0;
    std::optional<ItemPendingError> pending;
    Value data;

    // Data wins if present. Otherwise the first miss takes an error from the pool and later misses
    // throw that same one, so two readers cost one fetch.
    Value item() {
        if (!data.isUndefined()) return data;
        if (!pending) {
            ++fetches;
            pending = ObjectPoolManager::getItemPendingError(Text("object instance not available yet uri: x"));
        }
        throw *pending;
    }
    // Requires that item() has thrown before, since pending is read unchecked. The data is stored
    // and pending cleared before the responders run, because they call item() again and must get
    // the value. The release comes last, as it empties the responder list.
    void complete(Value v) {
        data = std::move(v);
        auto err = *pending;
        pending.reset();
        for (const auto& r : err.responders()) r->result(Value());
        ObjectPoolManager::releaseItemPendingError(err);
    }
};

TEST(PendingDataTest, TwoReadersOfOnePendingItemShareOneErrorAndAreCalledInOrder) {
    Runtime rt;
    Provider provider;
    std::vector<std::string> calls;
    std::optional<ItemPendingError> seen[2];
    for (int reader = 0; reader < 2; ++reader) {
        try {
            provider.item();
            FAIL() << "the item was there";
        } catch (const ItemPendingError& e) {
            seen[reader] = e;
            // The caught error is const, so the responder is added through a copy, which reaches
            // the state that the provider's error shares.
            ItemPendingError(e).addResponder(makeResponder([&calls, reader, &provider](const Value&) {
                calls.push_back("reader " + std::to_string(reader) + " reads " +
                                std::to_string(provider.item().asInt()));
            }));
        }
    }
    EXPECT_TRUE(seen[0]->sameAs(*seen[1]));
    EXPECT_STREQ(seen[1]->what(), "object instance not available yet uri: x");
    EXPECT_EQ(provider.fetches, 1);
    provider.complete(Value(42));
    EXPECT_EQ(calls, (std::vector<std::string>{"reader 0 reads 42", "reader 1 reads 42"}));
    // Released: back to the default message, no responders, whatever copy one looks at.
    EXPECT_EQ(seen[0]->message(), "data pending");
    EXPECT_TRUE(seen[0]->responders().empty());
}

TEST(PendingDataTest, PoolGivesDataPendingByDefaultAndReusesReleasedErrors) {
    Runtime rt;
    auto& pool = ObjectPoolManager::getInstance();
    EXPECT_EQ(ObjectPoolManager::getItemPendingError().message(), "data pending");
    EXPECT_EQ(ObjectPoolManager::getItemPendingError(Text("")).message(), "data pending");
    // Raw pointers, used for comparing addresses: a shared pointer kept here would count as a
    // holder and prevent the reuse tested below.
    const PendingState* state = nullptr;
    const PendingState* otherState = nullptr;
    {
        auto e = ObjectPoolManager::getItemPendingError(Text("data uri a pending"));
        e.addResponder(makeResponder([](const Value&) {}));
        state = e.state().get();
        ObjectPoolManager::releaseItemPendingError(e);
        ObjectPoolManager::releaseItemPendingError(e);  // a second release must not pool it twice
        // The two errors dropped at the start of the test are not counted, as dropping an error
        // does not return it to the pool.
        EXPECT_EQ(pool.freeCount(), 1u);
        // A reader that still keeps the released error: it is not handed out for another item.
        auto other = ObjectPoolManager::getItemPendingError(Text("data uri b pending"));
        EXPECT_NE(other.state().get(), state);
        other.addResponder(makeResponder([](const Value&) {}));
        otherState = other.state().get();
        ObjectPoolManager::releaseItemPendingError(other);
    }
    // Once nobody holds them, released errors are reused, the last released first.
    auto again = ObjectPoolManager::getItemPendingError();
    EXPECT_EQ(again.state().get(), otherState);
    EXPECT_TRUE(again.responders().empty());
    // The variable above still holds otherState, so the next request gets the other released error
    // and leaves the pool empty.
    EXPECT_EQ(ObjectPoolManager::getItemPendingError().state().get(), state);
    EXPECT_EQ(pool.freeCount(), 0u);

    Runtime other;  // each runtime has its own pool
    EXPECT_NE(&ObjectPoolManager::getInstance(), &pool);
}

struct Reader : Object {
    std::vector<Value> received;
    void reload(Args args) { received.assign(args.begin(), args.end()); }
};

TEST(PendingDataTest, ItemPendingResponderRepeatsTheCallWithItsBoundArguments) {
    auto reader = std::make_shared<Reader>();
    // The target comes in as an argument; capturing the reader here would keep it alive for as
    // long as the lambda exists.
    auto call = [](const ObjectPtr& target, Args args) { static_cast<Reader&>(*target).reload(args); };
    ItemPendingResponder r(reader, call, {Value("uri"), Value(2)});
    r.result(Value("ignored"));
    ASSERT_EQ(reader->received.size(), 2u);
    EXPECT_EQ(reader->received[0].asText(), "uri");
    EXPECT_EQ(reader->received[1].asInt(), 2);
    reader->received.clear();
    r.result(Value());  // one wait only: everything was dropped
    EXPECT_TRUE(reader->received.empty());

    ItemPendingResponder faulted(reader, call, {Value(1)});
    faulted.fault(Value("no"));
    faulted.result(Value());
    EXPECT_TRUE(reader->received.empty());

    auto gone = std::make_shared<Reader>();
    bool called = false;
    ItemPendingResponder late(gone, [&called](const ObjectPtr&, Args) { called = true; });
    // The responder does not keep its target alive. Once the last owner is gone, the result must
    // be dropped without a call.
    gone.reset();
    late.result(Value());
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace kalvo
