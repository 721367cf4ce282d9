#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "platform/value/NodeBlockCache.h"
#include "platform/value/Object.h"

namespace kalvo::platform {
namespace {

TEST(NodeBlockCacheTest, BlocksAreAlignedDisjointAndReusedPerSizeClass) {
    NodeChunkStore store;
    NodeBlockCache cache(&store);
    // Enough blocks to need more than one chunk; every one is written in full to catch overlap.
    std::vector<std::pair<std::byte*, std::size_t>> blocks;
    for (std::size_t i = 0; i < 6000; ++i) {
        const std::size_t size = 1 + (i * 37) % kMaxNodeSize;
        auto* p = static_cast<std::byte*>(cache.allocate(size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % kNodeGranule, 0u);
        std::memset(p, static_cast<int>(i & 0xFF), size);
        blocks.emplace_back(p, size);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (std::size_t k = 0; k < blocks[i].second; ++k)
            ASSERT_EQ(blocks[i].first[k], static_cast<std::byte>(i & 0xFF)) << "block " << i << " overwritten";

    // A freed block comes back for a size of its class, newest first, and not for another class.
    void* a = cache.allocate(40);
    void* b = cache.allocate(48);
    cache.free(a, 40);
    cache.free(b, 48);
    EXPECT_EQ(cache.allocate(33), b);
    EXPECT_EQ(cache.allocate(48), a);
    void* c = cache.allocate(64);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    for (auto& [p, size] : blocks) cache.free(p, size);
}

TEST(NodeBlockCacheTest, RetiredCacheHandsItsBlocksToTheNextThread) {
    NodeChunkStore store;
    std::set<void*> freedByFirst;
    std::thread([&] {
        NodeBlockCache first(&store);
        for (int i = 0; i < 100; ++i) freedByFirst.insert(first.allocate(100));
        for (void* p : freedByFirst) first.free(p, 100);
        first.retire();
        // After retiring, frees and allocations still work, through the store.
        void* late = first.allocate(100);
        EXPECT_TRUE(freedByFirst.count(late));
        first.free(late, 100);
    }).join();
    NodeBlockCache second(&store);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(freedByFirst.count(second.allocate(100))) << i;
    EXPECT_FALSE(freedByFirst.count(second.allocate(100)));
}

TEST(NodeBlockCacheTest, GraphsBuiltOnOneThreadAndFreedOnAnother) {
    // Nodes cross threads with the values that hold them (a reply decoded off the main thread).
    std::vector<Value> made;
    std::thread([&] {
        for (int i = 0; i < 2000; ++i) {
            auto o = makeObject();
            o->set("name", Value("node-" + std::to_string(i)));
            o->set("items", Value(makeArray({Value(i), Value("x")})));
            made.push_back(Value(o));
        }
    }).join();
    for (int i = 0; i < 2000; i += 499) {
        const auto& o = made[static_cast<std::size_t>(i)].asObject();
        EXPECT_EQ(o->get("name").asText().view(), "node-" + std::to_string(i));
        EXPECT_EQ(o->get("items").as<Array>()->items()[0].asInt(), i);
    }
    made.clear();
    auto again = makeObject();
    again->set("k", Value("v"));
    EXPECT_EQ(again->get("k").asText(), "v");
}

}  // namespace
}  // namespace kalvo::platform
