/*
 * Drives InstanceCache without a network: FakeFiles stands in for downloads and FakeResolver for
 * the lookup from names to URLs, and both just record what was asked until the test answers. A
 * read that cannot be answered yet throws ItemPendingError, to which the helpers attach a
 * responder that writes into Seen. The test then calls the stored callbacks, which run the
 * responders straight away, and compares the log. Together the cases cover sharing, eviction,
 * failure, invalidation and built-in objects.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/cache/InstanceCache.h"
#include "core/or/IReferenceResolver.h"
#include "core/or/ObjectByUriLoader.h"
#include "domain/content/References.gen.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Runtime.h"
#include "runtime/proxy/ObjectPoolManager.h"

namespace kalvo {
namespace {

// Downloads the test finishes by hand.
struct FakeFiles {
    struct Running {
        std::string url;
        InstanceCache::DownloadCallbacks callbacks;
        bool* cancelled;
    };
    // Destroying the handle is how the cache stops a download, so the destructor raises the flag.
    // The flag is held by shared pointer, and the copy in flags lets a test read it after the
    // handle is gone.
    struct Handle : InstanceCache::Download {
        std::shared_ptr<bool> cancelled = std::make_shared<bool>(false);
        ~Handle() override { *cancelled = true; }
    };
    std::vector<Running> started;
    std::vector<std::shared_ptr<bool>> flags;

    InstanceCache::Downloader downloader() {
        // The lambda keeps a pointer to this FakeFiles, which must therefore stay in place for as
        // long as a cache can start downloads.
        return [this](const Text& url, int32_t, InstanceCache::DownloadCallbacks cb) {
            auto h = std::make_unique<Handle>();
            flags.push_back(h->cancelled);
            started.push_back({url.str(), std::move(cb), h->cancelled.get()});
            return h;
        };
    }
    int count(const std::string& url) const {
        int n = 0;
        for (const auto& r : started) n += r.url == url;
        return n;
    }
};

class FakeResolver : public IReferenceResolver {
public:
    std::vector<std::pair<std::string, std::shared_ptr<IResponder>>> asked;
    std::vector<std::string> invalidated;
    bool resolve(const Text& uri, std::shared_ptr<IResponder> r) override {
        // The responder is kept and not called, so a name stays unresolved until the test calls
        // result or fault on it.
        asked.emplace_back(uri.str(), std::move(r));
        return false;
    }
    void invalidate(const Text& uri) override { invalidated.push_back(uri.str()); }
};

// Encodes a value as the bytes a server would deliver. It uses the class table of the current
// Runtime, so one must exist.
std::string amf(const Value& v) {
    platform::Amf3Writer w(Runtime::current().classes());
    w.writeValue(v);
    return std::string(w.bytes().begin(), w.bytes().end());
}

struct Seen {
    std::vector<std::string> log;
    std::vector<Value> results;
    std::vector<std::shared_ptr<FaultEvent>> faults;
    // The tag tells the readers apart in the log, so a test can check both who was answered and in
    // which order. The callbacks keep a pointer to this Seen, which must outlive them.
    std::shared_ptr<IResponder> responder(const std::string& tag) {
        return makeResponder(
            [this, tag](const Value& v) {
                log.push_back(tag + ":result");
                results.push_back(v.as<ResultEvent>()->result);
            },
            [this, tag](const Value& v) {
                log.push_back(tag + ":fault");
                faults.push_back(v.as<FaultEvent>());
            });
    }
};

class InstanceCacheTest : public ::testing::Test {
protected:
    InstanceCacheTest() {
        // A manual clock keeps time still, so nothing in these tests depends on how fast they run.
        EventLoop::install(runtime, std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 1));
        resolver = std::make_shared<FakeResolver>();
        InstanceCache::setResolver(resolver);
        ObjectByUriLoader::setResolver(resolver);
        cache = std::make_shared<InstanceCache>(std::weak_ptr<IKalvoRPCManager>{}, files.downloader());
    }
    // Reads url, expecting the pending error, and waits with a responder.
    ItemPendingError pending(const Text& url, const std::string& tag) {
        try {
            cache->getObject(url);
        } catch (ItemPendingError& e) {
            // The caught error is the one the cache shares between readers of the address. Adding
            // the responder to it registers with the cache, and the copy returned still refers to
            // the same pending state.
            e.addResponder(seen.responder(tag));
            return e;
        }
        ADD_FAILURE() << "no pending error for " << url.str();
        // ADD_FAILURE does not leave the function, so some error object has to be returned; the
        // pool supplies an unused one.
        return ObjectPoolManager::getItemPendingError();
    }
    ItemPendingError pendingByRef(const std::shared_ptr<ObjectRef>& ref, const std::string& tag) {
        try {
            cache->getObjectByRef(ref);
        } catch (ItemPendingError& e) {
            e.addResponder(seen.responder(tag));
            return e;
        }
        ADD_FAILURE() << "no pending error for " << ref->uri().str();
        return ObjectPoolManager::getItemPendingError();
    }

    Runtime runtime;
    // Members are destroyed in reverse order, so files, declared before cache, is still there when
    // the cache lets go of its downloads.
    FakeFiles files;
    std::shared_ptr<FakeResolver> resolver;
    std::shared_ptr<InstanceCache> cache;
    Seen seen;
};

TEST_F(InstanceCacheTest, TwoReadersShareOneDownloadAndOneObject) {
    EXPECT_TRUE(cache->getObject("").isUndefined());
    auto first = pending("http://f/a", "one");
    EXPECT_EQ(first.message().str(), "data http://f/a pending");
    // The second read joins the pending one: same error, still one download, and one completion
    // answers both in the order they registered.
    auto second = pending("http://f/a", "two");
    EXPECT_TRUE(first.sameAs(second));
    ASSERT_EQ(files.started.size(), 1u);

    files.started[0].callbacks.httpStatus(200);
    files.started[0].callbacks.complete(amf(Value(Text("hello"))));
    EXPECT_EQ(seen.log, (std::vector<std::string>{"one:result", "two:result"}));
    EXPECT_EQ(seen.results[0].asText().str(), "hello");
    EXPECT_EQ(cache->httpStatus(), 200);
    EXPECT_TRUE(first.responders().empty());  // given back to the pool

    // Cached now: answered at once, no download.
    EXPECT_EQ(cache->getObject("http://f/a").asText().str(), "hello");
    EXPECT_EQ(files.started.size(), 1u);
}

TEST_F(InstanceCacheTest, TheOldestOf201AddressesIsDownloadedAgain) {
    // The loop loads 0 to 200, which is 201 addresses and one more than the cache keeps. The last
    // one pushes out address 0, and address 1 remains.
    for (int i = 0; i <= 200; ++i) {
        const Text url("http://f/" + std::to_string(i));
        pending(url, "x");
        files.started.back().callbacks.complete(amf(Value(i)));
    }
    EXPECT_FALSE(cache->isCached("http://f/0"));
    EXPECT_TRUE(cache->isCached("http://f/1"));
    pending("http://f/0", "again");
    EXPECT_EQ(files.count("http://f/0"), 2);
}

TEST_F(InstanceCacheTest, FailuresFaultEveryReaderAndAreNotCached) {
    pending("http://f/bad", "bad");
    // The transfer itself succeeds, but the bytes cannot be decoded. The reader gets a fault just
    // as it does for the stream error below, with a different text.
    files.started[0].callbacks.complete(std::string("\x0a\xff\xff", 3));
    pending("http://f/io", "io");
    files.started[1].callbacks.ioError("stream error");
    ASSERT_EQ(seen.faults.size(), 2u);
    EXPECT_EQ(seen.faults[0]->fault->faultCode.str(), "Server.Processing");
    EXPECT_EQ(seen.faults[0]->fault->faultString.str(), "InstanceCache deserialization error");
    EXPECT_EQ(seen.faults[1]->fault->faultString.str(), "InstanceCache ioError stream error");

    pending("http://f/bad", "retry");
    // Counting two downloads shows that the failure was not stored: the retry goes out again
    // instead of being answered with the old fault.
    EXPECT_EQ(files.count("http://f/bad"), 2);
}

TEST_F(InstanceCacheTest, ANameIsResolvedLoadedAndThenKnown) {
    auto ref = std::make_shared<ObjectRef>();
    ref->setUri("object:/X");
    auto e1 = pendingByRef(ref, "a");
    auto e2 = pendingByRef(ref, "b");
    EXPECT_TRUE(e1.sameAs(e2));
    EXPECT_EQ(e1.message().str(), "data uri object:/X pending");
    ASSERT_EQ(resolver->asked.size(), 1u);

    // Answering the resolver moves the read to its second stage: the URL is written into the
    // reference and the download starts within this call. Both readers wait through the two stages
    // on one error.
    resolver->asked[0].second->result(Value(Text("http://f/x")));
    EXPECT_EQ(ref->publicUrl().str(), "http://f/x");
    ASSERT_EQ(files.started.size(), 1u);
    files.started[0].callbacks.complete(amf(Value(42)));
    EXPECT_EQ(seen.log, (std::vector<std::string>{"a:result", "b:result"}));
    EXPECT_EQ(seen.results[0].asNumber(), 42);

    // A fresh reference to the name gets the URL without asking the resolver.
    auto again = std::make_shared<ObjectRef>();
    again->setUri("object:/X");
    EXPECT_EQ(cache->getObjectByRef(again).asNumber(), 42);
    EXPECT_EQ(again->publicUrl().str(), "http://f/x");
    EXPECT_EQ(resolver->asked.size(), 1u);
}

TEST_F(InstanceCacheTest, AnUnavailableNameFaultsAndIsAskedAgainNextTime) {
    auto ref = std::make_shared<ObjectRef>();
    ref->setUri("object:/Gone");
    pendingByRef(ref, "a");
    // The name has no URL, so the reader faults without a download. The cache also tells the
    // resolver to forget the name, which is why the next read asks again.
    resolver->asked[0].second->fault(Value());
    ASSERT_EQ(seen.faults.size(), 1u);
    auto message = std::dynamic_pointer_cast<platform::AsyncMessage>(seen.faults[0]->message);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->body.asText().str(), "unavailable publicUrl null object:/Gone");
    EXPECT_EQ(resolver->invalidated, std::vector<std::string>{"object:/Gone"});

    pendingByRef(ref, "b");
    EXPECT_EQ(resolver->asked.size(), 2u);
}

TEST_F(InstanceCacheTest, InvalidateDuringADownloadDropsItsResult) {
    auto ref = std::make_shared<ObjectRef>();
    ref->setUri("object:/X");
    // The URL is set by hand so that invalidating the reference can find the download running
    // under that address.
    ref->setPublicUrl("http://f/x");
    pending("http://f/x", "old");
    cache->invalidate(ref);
    EXPECT_TRUE(ref->publicUrl().empty());
    EXPECT_TRUE(*files.flags[0]);  // the superseded download was stopped

    pending("http://f/x", "new");
    // The callbacks of the stopped download can still be called. Their bytes must neither reach
    // the new reader nor fill the cache, or the new reader would be given the state from before
    // the invalidation.
    files.started[0].callbacks.complete(amf(Value(Text("stale"))));  // late bytes of the old one
    EXPECT_TRUE(seen.log.empty());
    EXPECT_FALSE(cache->isCached("http://f/x"));
    files.started[1].callbacks.complete(amf(Value(Text("fresh"))));
    // The reader tagged "old" appears nowhere: it gets neither a result nor a fault once its
    // download is dropped.
    EXPECT_EQ(seen.log, std::vector<std::string>{"new:result"});
    EXPECT_EQ(seen.results[0].asText().str(), "fresh");
}

TEST_F(InstanceCacheTest, BuiltInNamesGiveAFreshObjectEachTime) {
    auto list = makeArray({Value(1)});
    cache->addEmbeddedObjects({{Text("object:/Builtin"), amf(Value(std::static_pointer_cast<Object>(list)))}});
    auto ref = std::make_shared<ObjectRef>();
    ref->setUri("object:/Builtin");
    const Value a = cache->getObjectByRef(ref);
    const Value b = cache->getObjectByRef(ref);
    ASSERT_TRUE(a.as<Array>());
    // The stored bytes are decoded on each read, so a caller that changes its array does not
    // change the next caller's.
    EXPECT_NE(a.asObject(), b.asObject());
    EXPECT_TRUE(files.started.empty());
    EXPECT_TRUE(resolver->asked.empty());
}

}  // namespace
}  // namespace kalvo
