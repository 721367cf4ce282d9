/*
 * Drives ObjectByUriLoader through its two steps: a resolver turns the object's uri into a public
 * address, then the instance cache is asked for the object there. Both partners are fakes, so the
 * test decides when and how each step answers. Whatever the path, the loader must send exactly one
 * event, available or unavailable, with the reference and the cache's HTTP status, and then let go
 * of the reference.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/cache/InstanceCache.h"
#include "core/or/IReferenceResolver.h"
#include "core/or/ObjectByUriLoader.h"
#include "domain/content/References.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Runtime.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/proxy/ObjectPoolManager.h"

namespace kalvo {
namespace {

// Keeps the responder instead of answering, so a test can play the server's reply later by calling
// result() or fault() on it.
class FakeResolver : public IReferenceResolver {
public:
    std::vector<std::pair<std::string, std::shared_ptr<IResponder>>> asked;
    bool resolve(const Text& uri, std::shared_ptr<IResponder> r) override {
        asked.emplace_back(uri.str(), std::move(r));
        return false;
    }
    void invalidate(const Text&) override {}
};

// Gives the object at once, or throws the pending error the test holds.
class FakeCache : public IInstanceCache {
public:
    // Empty means the cache has the object; set, it is thrown to say that the object is still on
    // its way.
    std::optional<ItemPendingError> pending;
    std::vector<std::string> asked;
    int32_t status = 0;
    Value getObject(const Text& url, int32_t priority) override {
        asked.push_back(url.str() + "@" + std::to_string(priority));
        // Throws a copy, yet the test later finds the loader's responder through its own pending
        // error, so the copies have to share their responders.
        if (pending) throw *pending;
        return Value(Text("object"));
    }
    Value getObjectByRef(const std::shared_ptr<ObjectRef>&, int32_t) override { return Value(); }
    void invalidate(const std::shared_ptr<ObjectRef>&) override {}
    int32_t httpStatus() const override { return status; }
};

struct Report {
    std::string type;
    Value object;
    Value httpStatus;
};

class ObjectByUriLoaderTest : public ::testing::Test {
protected:
    ObjectByUriLoaderTest() {
        EventLoop::install(runtime, loop);
        resolver = std::make_shared<FakeResolver>();
        ObjectByUriLoader::setResolver(resolver);
    }
    // Listeners can be added only after create() has returned, so an event sent during create()
    // would be missed. This is why the loader has to report later, even when it knows at once that
    // it will fail.
    std::shared_ptr<ObjectByUriLoader> start(const std::shared_ptr<ObjectRef>& ref) {
        auto loader = ObjectByUriLoader::create(ref, {}, cache, 7);
        for (auto type : {ObjectByUriLoader::OBJECT_AVAILABLE, ObjectByUriLoader::OBJECT_UNAVAILABLE}) {
            subs.push_back(loader->addEventListener(Text(type), [this](Event& e) {
                // The cast is unchecked and relies on both event types being sent as
                // KalvoVMDataEvent.
                auto& data = static_cast<KalvoVMDataEvent&>(e).data;
                reports.push_back({e.type().str(), data.asObject()->get("object"), data.asObject()->get("httpStatus")});
            }));
        }
        return loader;
    }

    Runtime runtime;
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 1);
    std::shared_ptr<FakeResolver> resolver;
    std::shared_ptr<FakeCache> cache = std::make_shared<FakeCache>();
    std::vector<Subscription> subs;
    std::vector<Report> reports;
};

// In Cached the cache has the object at once. In the two Pending cases the cache throws and the
// outcome follows from its responder. In Empty and Fault the resolve itself fails, so the
// reference never gets a public address.
TEST_F(ObjectByUriLoaderTest, ReportsOnceWhatTheResolveAndTheCacheGave) {
    enum class Answer { Cached, PendingResult, PendingFault, Empty, Fault };
    const struct {
        Answer answer;
        std::string type;
        std::string publicUrl;
    } cases[] = {
        {Answer::Cached, "objectAvailable", "http://f/x"},
        {Answer::PendingResult, "objectAvailable", "http://f/x"},
        {Answer::PendingFault, "objectUnavailable", "http://f/x"},
        {Answer::Empty, "objectUnavailable", ""},
        {Answer::Fault, "objectUnavailable", ""},
    };
    for (const auto& c : cases) {
        // The fixture is shared by all rows, so the records of the previous row must go. Its
        // listeners stay, so a late second event from an earlier loader would also break the count
        // of one below.
        reports.clear();
        resolver->asked.clear();
        cache->asked.clear();
        // Set for the successful rows too: the event passes on whatever status the cache holds,
        // independent of the outcome.
        cache->status = 404;
        cache->pending.reset();
        const bool pending = c.answer == Answer::PendingResult || c.answer == Answer::PendingFault;
        if (pending) cache->pending = ObjectPoolManager::getItemPendingError("data pending");

        auto ref = std::make_shared<ObjectRef>();
        ref->setUri("object:/X");
        auto loader = start(ref);
        ASSERT_EQ(resolver->asked.size(), 1u);
        EXPECT_EQ(resolver->asked[0].first, "object:/X");
        if (c.answer == Answer::Fault)
            resolver->asked[0].second->fault(Value());
        else
            resolver->asked[0].second->result(Value(Text(c.answer == Answer::Empty ? "" : "http://f/x")));
        if (pending) {
            // A pending error is not a failure; nothing may be reported until its responder is
            // called.
            EXPECT_TRUE(reports.empty());
            EXPECT_EQ(cache->asked, std::vector<std::string>{"http://f/x@7"});
            for (const auto& r : cache->pending->responders()) {
                if (c.answer == Answer::PendingResult)
                    r->result(Value());
                else
                    r->fault(Value());
            }
        }
        ASSERT_EQ(reports.size(), 1u) << c.type;
        EXPECT_EQ(reports[0].type, c.type);
        // The event carries the reference that was given to the loader, not the text "object" that
        // the cache returned.
        EXPECT_EQ(reports[0].object.asObject(), ref);
        EXPECT_EQ(reports[0].httpStatus.asNumber(), 404);
        EXPECT_EQ(ref->publicUrl().str(), c.publicUrl);
        EXPECT_EQ(loader->objectRef(), nullptr);  // let go after its event
    }
}

TEST_F(ObjectByUriLoaderTest, WithoutResolverItIsUnavailableInALaterTurn) {
    ObjectByUriLoader::setResolver(nullptr);
    auto ref = std::make_shared<ObjectRef>();
    ref->setUri("object:/X");
    // Has to happen before start(), which hands the cache to the loader.
    cache.reset();  // without a cache the status reads 0
    auto loader = start(ref);
    // Still empty right after start(): the failure is already certain, but it is sent from the
    // loop so that the listeners can hear it.
    EXPECT_TRUE(reports.empty());
    ASSERT_TRUE(loop->runUntil([&] { return !reports.empty(); }, 1000));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].type, "objectUnavailable");
    EXPECT_EQ(reports[0].httpStatus.asNumber(), 0);
}

}  // namespace
}  // namespace kalvo
