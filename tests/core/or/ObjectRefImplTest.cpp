/*
 * Runs object references against a name lookup and a download that the test answers by hand. A
 * read without data throws a pending error and leaves a responder in the resolver; answering that
 * with an address puts a set of callbacks in downloads, and completing those with AMF bytes wakes
 * the readers. The stages have to be answered in that order, since downloads stays empty until the
 * address is known. The fixture connects its parts through static setters on the classes under
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cache/InstanceCache.h"
#include "core/or/IReferenceResolver.h"
#include "core/or/ObjectByUriLoader.h"
#include "core/or/ObjectRefImpl.h"
#include "domain/support/PropertyChangeEvent.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"
#include "runtime/proxy/ObjectPoolManager.h"

namespace kalvo {
namespace {

// Keeps the responder and returns false, the return for a name with no known answer yet, so a read
// stays pending until the test calls the responder.
class FakeResolver : public IReferenceResolver {
public:
    std::vector<std::shared_ptr<IResponder>> asked;
    bool resolve(const Text&, std::shared_ptr<IResponder> r) override {
        asked.push_back(std::move(r));
        return false;
    }
    void invalidate(const Text&) override {}
};

class RecordingManager : public IKalvoRPCManager {
public:
    std::vector<std::string> calls;
    void callRemoteMethod(Text d, Text o, std::shared_ptr<IResponder>, Args args) override {
        // Written as service.operation(first argument), such as
        // ObjectRepository.invalidate(object:/Gone). A recorded call needs at least one argument.
        calls.push_back(d.str() + "." + o.str() + "(" + args[0].asText().str() + ")");
    }
    void callRemoteMethodUninterceptable(Text d, Text o, std::shared_ptr<IResponder> r, Args a) override {
        callRemoteMethod(d, o, std::move(r), a);
    }
};

struct Handle : InstanceCache::Download {};

class ObjectRefImplTest : public ::testing::Test {
protected:
    ObjectRefImplTest() {
        EventLoop::install(runtime, std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 1));
        resolver = std::make_shared<FakeResolver>();
        InstanceCache::setResolver(resolver);
        ObjectByUriLoader::setResolver(resolver);
        // The manager pointer is left empty and the second argument takes over the start of a
        // download: it stores the callbacks and hands back an idle handle. Bytes, status and
        // completion therefore come from the test.
        cache = std::make_shared<InstanceCache>(std::weak_ptr<IKalvoRPCManager>{},
                                                [this](const Text&, int32_t, InstanceCache::DownloadCallbacks cb) {
                                                    downloads.push_back(std::move(cb));
                                                    return std::make_unique<Handle>();
                                                });
        ObjectRefImpl::setInstanceCache(cache);
        manager = std::make_shared<RecordingManager>();
        ObjectRefImpl::setRPCManager(manager);
    }
    // A list is used instead of a number because it has an identity: a test can tell whether two
    // references hold the same object or equal copies.
    std::string amfOfList() {
        platform::Amf3Writer w(Runtime::current().classes());
        w.writeValue(Value(std::static_pointer_cast<Object>(makeArray({Value(7)}))));
        return std::string(w.bytes().begin(), w.bytes().end());
    }
    // Reads and expects the pending error; returns it after adding a responder.
    ItemPendingError readPending(ObjectRefImpl& ref, const std::string& tag) {
        try {
            ref.getData();
        } catch (ItemPendingError& e) {
            // The tag goes into log with the outcome, so the entries show the order in which
            // waiting readers were woken.
            e.addResponder(makeResponder([this, tag](const Value&) { log.push_back(tag + ":result"); },
                                         [this, tag](const Value&) { log.push_back(tag + ":fault"); }));
            return e;
        }
        ADD_FAILURE() << "not pending";
        return ObjectPoolManager::getItemPendingError();
    }

    Runtime runtime;
    std::shared_ptr<FakeResolver> resolver;
    std::shared_ptr<InstanceCache> cache;
    std::shared_ptr<RecordingManager> manager;
    std::vector<InstanceCache::DownloadCallbacks> downloads;
    std::vector<std::string> log;
};

TEST_F(ObjectRefImplTest, ReadersWaitOnTheReferencesOwnErrorAndShareTheObject) {
    auto ref = std::make_shared<ObjectRefImpl>("object:/X");
    auto first = readPending(*ref, "a");
    EXPECT_EQ(first.message().str(), "object instance not available yet uri: object:/X");
    auto second = readPending(*ref, "b");
    EXPECT_TRUE(first.sameAs(second));
    ASSERT_EQ(resolver->asked.size(), 1u);

    // The address moves the reference from lookup to download. Completing the download runs both
    // responders in the order they were added.
    resolver->asked[0]->result(Value(Text("http://f/x")));
    ASSERT_EQ(downloads.size(), 1u);
    downloads[0].complete(amfOfList());
    EXPECT_EQ(log, (std::vector<std::string>{"a:result", "b:result"}));
    const Value data = ref->getData();
    ASSERT_TRUE(data.as<Array>());
    EXPECT_TRUE(ref->hasData());

    // Attached references to one file share the object; an unattached one holds a copy.
    auto attached = std::make_shared<ObjectRefImpl>("object:/X");
    EXPECT_EQ(attached->getData().asObject(), data.asObject());
    auto unattached = std::make_shared<ObjectRefImpl>("object:/X", true);
    const Value copy = unattached->getData();
    ASSERT_TRUE(copy.as<Array>());
    EXPECT_NE(copy.asObject(), data.asObject());
    EXPECT_EQ(downloads.size(), 1u);
}

TEST_F(ObjectRefImplTest, AFaultClearsTheDataAndInvalidatesTheName) {
    auto ref = std::make_shared<ObjectRefImpl>("object:/Gone");
    readPending(*ref, "a");
    // The lookup fails before a download exists. The reference is left without data and reports
    // the name through the manager, and a later read asks the resolver again instead of repeating
    // the old error.
    resolver->asked[0]->fault(Value());
    EXPECT_EQ(log, std::vector<std::string>{"a:fault"});
    EXPECT_FALSE(ref->hasData());
    EXPECT_EQ(manager->calls, std::vector<std::string>{"ObjectRepository.invalidate(object:/Gone)"});
    readPending(*ref, "again");  // the next read starts a new fetch
    EXPECT_EQ(resolver->asked.size(), 2u);
}

TEST_F(ObjectRefImplTest, TheStatusOfAFetchByNameReachesTheReference) {
    auto ref = std::make_shared<ObjectRefImpl>("object:/X");
    std::vector<int> statuses;
    auto sub = ref->addEventListener(Text(HTTPStatusEvent::HTTP_STATUS),
                                     [&](Event& e) { statuses.push_back(static_cast<HTTPStatusEvent&>(e).status); });
    readPending(*ref, "a");
    resolver->asked[0]->result(Value(Text("http://f/x")));
    // The status arrives before completion and has to pass from the download's callbacks through
    // the cache to the reference, which stores it and sends one event.
    downloads[0].httpStatus(203);
    downloads[0].complete(amfOfList());
    EXPECT_EQ(ref->httpStatus(), 203);
    EXPECT_EQ(statuses, std::vector<int>{203});
}

TEST_F(ObjectRefImplTest, WritingADifferentValueNotifiesBindings) {
    auto local = std::make_shared<ObjectRefImpl>();
    EXPECT_TRUE(local->getData().isUndefined());
    std::vector<std::string> changes;
    auto sub = local->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), [&](Event& e) {
        auto& change = static_cast<PropertyChangeEvent&>(e);
        changes.push_back(change.property().str() + ":" + toDisplayText(change.oldValue()).str() + "->" +
                          toDisplayText(change.newValue()).str());
    });
    local->writeData(Value(3));
    local->writeData(Value(3.0));  // the same number: no event
    local->setData(Value(4));      // stored quietly
    local->writeData(Value(5));
    EXPECT_EQ(local->getData().asNumber(), 5);
    // The quiet 4 shows up as the old value of the last event, which proves it was stored:
    // undefined->3, no entry for 3.0 or 4, then 4->5.
    EXPECT_EQ(changes, (std::vector<std::string>{"data:undefined->3", "data:4->5"}));
}

}  // namespace
}  // namespace kalvo
