/*
 * Checks how a resource reference hands out loaders to owners and when those start. A request with
 * no known address returns an idle loader and asks the resolver; the test's answer then gives the
 * waiting loaders the address, or on failure a placeholder or an error, depending on the loader's
 * class. A request with a known address or with attached bytes starts without a lookup. The queue
 * and the persistent cache just record what reaches them, so the tests look at those lists and at
 * the loaders' requests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/loader/LoaderSettings.h"
#include "core/loader/PersistentCache.h"
#include "core/loader/QueuedLoader.h"
#include "core/loader/QueuedURLLoader.h"
#include "core/or/IReferenceResolver.h"
#include "core/or/ResourceRefImpl.h"
#include "core/queue/IQueue.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

class AskingResolver : public IReferenceResolver {
public:
    std::vector<std::shared_ptr<IResponder>> asked;
    // False leaves the request open; the test settles it later by calling the stored responder, or
    // leaves it pending.
    bool resolve(const Text&, std::shared_ptr<IResponder> r) override {
        asked.push_back(std::move(r));
        return false;
    }
    void invalidate(const Text&) override {}
};

// Holds what is queued without running it, so a test sees which loads were started.
class RecordingQueue : public IQueue {
public:
    std::vector<std::shared_ptr<IQueueItem>> items;
    void add(const std::shared_ptr<IQueueItem>& item) override { items.push_back(item); }
    void remove(const IQueueItem& item) override {
        // Matched by address, since the caller passes a reference to the item and not its shared
        // pointer.
        std::erase_if(items, [&](const auto& i) { return i.get() == &item; });
    }
    void finishQueueItem(const IQueueItem& item) override { remove(item); }
    bool isActive(const IQueueItem&) const override { return false; }
    uint32_t length() const override { return static_cast<uint32_t>(items.size()); }
    void delayItemStart(uint32_t) override {}
};

// Records which downloads were handed to the persistent cache.
class RecordingPersistentCache : public PersistentCache {
public:
    std::vector<std::string> urls;

protected:
    // The two overloads are told apart by the prefix, and urls keeps the order of the calls. The
    // base class isn't called, so nothing is looked up or stored here.
    void cacheLoad(const Text&, const URLRequest& r, LoaderInfo&, const Text&) override {
        urls.push_back("display " + r.url);
    }
    void cacheLoad(const Text&, const URLRequest& r, URLLoader&, const Text&) override {
        urls.push_back("url " + r.url);
    }
};

// A caller's class with its own load operations (as a material of the 3D renderer has).
struct Material {
    // Holds both kinds of load in call order: an address as it is, bytes by their count, so three
    // bytes give bytes:3.
    std::vector<std::string> loads;
    void load(const URLRequest& r) { loads.push_back(r.url); }
    void loadBytes(std::vector<uint8_t> b) { loads.push_back("bytes:" + std::to_string(b.size())); }
};

class ResourceRefImplLoaderTest : public ::testing::Test {
protected:
    ResourceRefImplLoaderTest() {
        EventLoop::install(runtime, std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 1));
        resolver = std::make_shared<AskingResolver>();
        ResourceRefImpl::setResolver(resolver);
        queue = std::make_shared<RecordingQueue>();
        // Loaders find the queue and the persistent cache through shared settings, so both have to
        // be in place before a test asks for a loader.
        LoaderSettings::get().loadingQueue = queue;
        persistent = std::make_shared<RecordingPersistentCache>();
        PersistentCache::setInstance(persistent);
    }
    // Queued loaders hold their queue, so the queue lets go of them first.
    ~ResourceRefImplLoaderTest() override { queue->items.clear(); }
    static std::string urlOf(const LoaderPtr& loader) {
        auto queued = std::dynamic_pointer_cast<QueuedLoader>(loader);
        return queued && queued->request() ? queued->request()->url : std::string("<none>");
    }
    Runtime runtime;
    std::shared_ptr<AskingResolver> resolver;
    std::shared_ptr<RecordingQueue> queue;
    std::shared_ptr<RecordingPersistentCache> persistent;
};

TEST_F(ResourceRefImplLoaderTest, InjectedClassGivesNoLoaderAndAsksNothing) {
    auto ref = std::make_shared<ResourceRefImpl>(Text("resource:/a.png"));
    ref->setInjectedClass(Text("DefaultIcon"));
    auto owner = std::make_shared<Object>();
    // With an injected class there is nothing to download, so the result is null and callers have
    // to allow for that.
    EXPECT_EQ(ref->getLoader(owner), nullptr);
    EXPECT_TRUE(resolver->asked.empty());
}

TEST_F(ResourceRefImplLoaderTest, OwnersBeforeResolutionShareOneResolveAndKeepTheirLoader) {
    auto ref = std::make_shared<ResourceRefImpl>(Text("resource:/a.png"));
    auto a = std::make_shared<Object>();
    auto b = std::make_shared<Object>();
    auto first = ref->getLoader(a, 50);
    ASSERT_NE(first, nullptr);
    // The same owner gets its loader back, another owner gets its own, and both wait on a single
    // lookup.
    EXPECT_EQ(ref->getLoader(a, 50), first);
    EXPECT_NE(ref->getLoader(b), first);
    EXPECT_EQ(resolver->asked.size(), 1u);

    int failed = 0;
    auto sub = ref->addEventListener(Text("resolveFailed"), [&](Event&) { ++failed; });
    // With no loader left to inform, the failure still has to end the resolving state and send its
    // event.
    ref->disassociateObjectAndLoader(a);
    ref->disassociateObjectAndLoader(b);
    resolver->asked[0]->fault(Value());
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(ref->isResolving());
    EXPECT_TRUE(ref->heldUrl().empty());
}

TEST_F(ResourceRefImplLoaderTest, AnswerStartsEveryWaitingLoaderWithTheAddress) {
    auto ref = std::make_shared<ResourceRefImpl>(Text("resource:/pics/a.png"));
    auto a = std::make_shared<Object>();
    auto b = std::make_shared<Object>();
    auto la = ref->getLoader(a, 2000);
    auto lb = ref->getLoader(b, 50);
    EXPECT_EQ(urlOf(la), "<none>");
    int changed = 0;
    auto sub = ref->addEventListener(Text("publicUrlChanged"), [&](Event&) { ++changed; });
    ASSERT_EQ(resolver->asked.size(), 1u);
    // One answer starts both loaders. The priority given to getLoader is kept during the wait: la
    // still has its 2000 afterwards.
    resolver->asked[0]->result(Value("http://cdn.example/a_1.png"));
    EXPECT_EQ(ref->heldUrl().str(), "http://cdn.example/a_1.png");
    EXPECT_EQ(changed, 2);  // the value's own event and the one after the answer
    EXPECT_EQ(urlOf(la), "http://cdn.example/a_1.png");
    EXPECT_EQ(urlOf(lb), "http://cdn.example/a_1.png");
    EXPECT_EQ(queue->items.size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<QueuedLoader>(la)->queuePriority(), 2000);

    // Resolved: a new owner loads at once, without asking again.
    auto c = std::make_shared<Object>();
    EXPECT_EQ(urlOf(ref->getLoader(c)), "http://cdn.example/a_1.png");
    EXPECT_EQ(resolver->asked.size(), 1u);
}

TEST_F(ResourceRefImplLoaderTest, FailedResolvePointsLoadersAtThePlaceholderAndCanBeRetried) {
    ResourceRefImpl::setPlaceholderUrl(Text("//www.example/favicon.ico"));
    auto ref = std::make_shared<ResourceRefImpl>(Text("resource:/a b.png"));
    auto a = std::make_shared<Object>();
    auto la = ref->getLoader(a);
    int failed = 0;
    auto sub = ref->addEventListener(Text("resolveFailed"), [&](Event&) { ++failed; });
    resolver->asked.at(0)->fault(Value());
    EXPECT_EQ(failed, 1);
    // The placeholder gets the name as its query, percent-encoded: the colon becomes %3A, the
    // slash %2F and the space %20. heldUrl stays empty, so the placeholder isn't taken for the
    // real address and resolve() can ask again.
    EXPECT_EQ(urlOf(la), "//www.example/favicon.ico?resource%3A%2Fa%20b.png");
    EXPECT_TRUE(ref->heldUrl().empty());
    ref->resolve();
    EXPECT_EQ(resolver->asked.size(), 2u);
}

TEST_F(ResourceRefImplLoaderTest, OwnerGoneOrDisassociatedGetsNoLoad) {
    auto ref = std::make_shared<ResourceRefImpl>(Text("resource:/a.png"));
    auto kept = std::make_shared<Object>();
    auto dropped = std::make_shared<Object>();
    auto lk = ref->getLoader(kept);
    auto ld = ref->getLoader(dropped);
    auto gone = std::make_shared<Object>();
    auto lg = ref->getLoader(gone);
    // Drops the test's own pointer. The loader staying idle afterwards shows that the reference
    // holds its owners weakly and skips one that is gone.
    gone.reset();
    ref->disassociateObjectAndLoader(dropped);
    resolver->asked.at(0)->result(Value("http://cdn.example/a.png"));
    EXPECT_EQ(urlOf(lk), "http://cdn.example/a.png");
    EXPECT_EQ(urlOf(ld), "<none>");
    EXPECT_EQ(urlOf(lg), "<none>");
    // Three loaders waited and one owner is left, hence one queued load.
    EXPECT_EQ(queue->items.size(), 1u);
    // Disassociating makes the next request a fresh loader.
    EXPECT_NE(ref->getLoader(dropped), ld);
}

TEST_F(ResourceRefImplLoaderTest, LoaderClassesOutsideTheQueueGoToThePersistentCacheFirst) {
    // Nothing listens on port 1; the loop never runs here, so no download ends.
    const std::string address = "http://127.0.0.1:1/room.bin";
    auto ref = std::make_shared<ResourceRefImpl>(Text("resource:/room.bin"));
    // With the address set up front there is no lookup to wait for, so the getLoader calls below
    // start loading before they return.
    ref->setPublicUrl(Text(address));
    auto owner = std::make_shared<Object>();

    auto raw = ref->getLoader<URLLoader>(owner);
    ASSERT_NE(raw, nullptr);
    EXPECT_TRUE(raw->isLoading());
    EXPECT_EQ(ref->getLoader<URLLoader>(owner), raw);

    // The temporary owner is gone at the end of this statement. The load has been started by then,
    // so it isn't dropped as it would be while waiting for an answer.
    auto queuedUrl = ref->getLoader<QueuedURLLoader>(std::make_shared<Object>(), 100);
    ASSERT_NE(queuedUrl, nullptr);
    EXPECT_EQ(queuedUrl->request()->url, address);
    EXPECT_EQ(queuedUrl->queuePriority(), 100);

    auto display = ref->getLoader<Loader>(std::make_shared<Object>());
    ASSERT_TRUE(display->context());
    EXPECT_FALSE(display->context()->checkPolicyFile);  // the installed application asks for none
    EXPECT_TRUE(display->isLoading());

    // Queued loaders reach the persistent cache in their own turn, not here.
    EXPECT_EQ(persistent->urls, (std::vector<std::string>{"url " + address, "display " + address}));
    // The one entry is the QueuedURLLoader; the plain loaders bypass the queue.
    EXPECT_EQ(queue->items.size(), 1u);

    // The owner asks for another class: its loader is replaced.
    auto replaced = ref->getLoader<QueuedURLLoader>(owner);
    // The two pointers have different types, so they are compared as plain addresses. raw is still
    // held, so its address can't have been reused.
    EXPECT_NE(std::static_pointer_cast<void>(replaced), std::static_pointer_cast<void>(raw));
}

TEST_F(ResourceRefImplLoaderTest, URLLoadersWaitForTheResolveAndStartOnce) {
    auto ref = std::make_shared<ResourceRefImpl>(Text("resource:/rooms/r1"));
    auto owner = std::make_shared<Object>();
    auto loader = ref->getLoader<QueuedURLLoader>(owner);
    EXPECT_FALSE(loader->request());
    ASSERT_EQ(resolver->asked.size(), 1u);
    resolver->asked[0]->result(Value("http://cdn.example/r1"));
    EXPECT_EQ(loader->request()->url, "http://cdn.example/r1");

    // Asked again (a second owner's view, say): the started loader is not loaded twice.
    ref->resolve();
    // resolve() asks again even though an address is held. The second answer must pass over the
    // loader that has started, or the queue would grow to 2.
    ASSERT_EQ(resolver->asked.size(), 2u);
    EXPECT_NO_THROW(resolver->asked[1]->result(Value("http://cdn.example/r1")));
    EXPECT_EQ(queue->items.size(), 1u);

    // A failed resolve fails the URL loaders that still wait, and points display loaders at
    // the placeholder; a caller's class hears nothing.
    auto other = std::make_shared<ResourceRefImpl>(Text("resource:/missing"));
    auto waiting = other->getLoader<QueuedURLLoader>(owner);
    std::string failure;
    Subscription failing = waiting->addEventListener(
        Text(IOErrorEvent::IO_ERROR), [&](Event& e) { failure = static_cast<IOErrorEvent&>(e).text.str(); });
    // Joins the lookup that waiting started: requests 0 and 1 belong to ref, so number 2 serves
    // both loaders of this reference.
    auto material = other->getLoader<Material>(std::make_shared<Object>());
    resolver->asked.at(2)->fault(Value());
    // The error text carries the resource name, as there is no address to report.
    EXPECT_EQ(failure, "Stream error, URL: resource:/missing");
    EXPECT_FALSE(waiting->request());
    EXPECT_TRUE(material->loads.empty());
}

TEST_F(ResourceRefImplLoaderTest, ACallersClassLoadsTheAddressOrTheBytes) {
    auto ref = std::make_shared<ResourceRefImpl>(Text("resource:/tex.png"));
    auto owner = std::make_shared<Object>();
    int made = 0;
    // The last argument builds the loader and is used once: the next request by the same owner
    // finds the existing one, so made stays 1.
    auto material = ref->getLoader<Material>(owner, 0, nullptr, [&] {
        ++made;
        return std::make_shared<Material>();
    });
    EXPECT_EQ(ref->getLoader<Material>(owner), material);
    EXPECT_EQ(made, 1);
    resolver->asked.at(0)->result(Value("http://cdn.example/tex.png"));
    EXPECT_EQ(material->loads, std::vector<std::string>{"http://cdn.example/tex.png"});

    // Content made on the client and not stored yet: the bytes are loaded, nothing resolves.
    auto snapshot = std::make_shared<ResourceRefImpl>();
    // Bytes without an address are enough to load, so loadBytes is called inside getLoader and the
    // number of lookups stays at the 1 made for the texture.
    snapshot->setAttachmentData(std::make_shared<ByteArray>(std::vector<uint8_t>{1, 2, 3}));
    auto fromBytes = snapshot->getLoader<Material>(owner);
    EXPECT_EQ(fromBytes->loads, std::vector<std::string>{"bytes:3"});
    EXPECT_EQ(resolver->asked.size(), 1u);
}

TEST_F(ResourceRefImplLoaderTest, LoadingContextsFollowTheSandbox) {
    auto snapshot = std::make_shared<ResourceRefImpl>();
    snapshot->setAttachmentData(std::make_shared<ByteArray>(std::vector<uint8_t>{1, 2, 3}));
    // Set before the loader is made, because the context is built inside getLoader and takes this
    // domain as the parent of its new one.
    LoaderSettings::get().contentDomain = std::make_shared<ApplicationDomain>();

    // The installed application: bytes go into a new code domain under the outside-content
    // one, and code import stays off.
    auto installed = snapshot->getLoader<Loader>(std::make_shared<Object>());
    ASSERT_TRUE(installed->context());
    EXPECT_EQ(installed->context()->applicationDomain->parentDomain(), LoaderSettings::get().contentDomain);
    EXPECT_FALSE(installed->context()->allowCodeImport);

    // The sandbox type decides the context: here a byte load gets none, while an address load gets
    // one that asks for the policy file.
    LoaderSettings::get().sandboxType = SandboxType::Remote;
    EXPECT_FALSE(snapshot->getLoader<Loader>(std::make_shared<Object>())->context());
    // From a web server, an address load asks for the host's policy file.
    auto ref = std::make_shared<ResourceRefImpl>(Text("resource:/a.png"));
    ref->setPublicUrl(Text("http://127.0.0.1:1/a.png"));
    EXPECT_TRUE(ref->getLoader<Loader>(std::make_shared<Object>())->context()->checkPolicyFile);
}

TEST_F(ResourceRefImplLoaderTest, PublicUrlIsNotWrittenButOtherFieldsAre) {
    auto ref = std::make_shared<ResourceRefImpl>(Text("resource:/a.png"));
    ref->setPublicUrl(Text("http://cdn.example/secret-path.png"));
    platform::Amf3Writer w(Runtime::current().classes());
    w.writeValue(Value(std::static_pointer_cast<Object>(ref)));
    const std::string bytes(w.bytes().begin(), w.bytes().end());
    // The address is looked for by field name and by value, so it can't slip in under another
    // name. The last two checks prove that the search works: AMF3 writes strings as UTF-8, and the
    // uri and another field name are found.
    EXPECT_EQ(bytes.find("publicUrl"), std::string::npos);
    EXPECT_EQ(bytes.find("secret-path"), std::string::npos);
    EXPECT_NE(bytes.find("resource:/a.png"), std::string::npos);
    EXPECT_NE(bytes.find("isTrashed"), std::string::npos);
}

}  // namespace
}  // namespace kalvo
