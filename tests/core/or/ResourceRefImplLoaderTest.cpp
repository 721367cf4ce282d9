#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/loader/LoaderSettings.h"
#include "core/loader/QueuedLoader.h"
#include "core/or/IReferenceResolver.h"
#include "core/or/ResourceRefImpl.h"
#include "core/queue/IQueue.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

class AskingResolver : public IReferenceResolver {
public:
    std::vector<std::shared_ptr<IResponder>> asked;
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
        std::erase_if(items, [&](const auto& i) { return i.get() == &item; });
    }
    void finishQueueItem(const IQueueItem& item) override { remove(item); }
    bool isActive(const IQueueItem&) const override { return false; }
    uint32_t length() const override { return static_cast<uint32_t>(items.size()); }
    void delayItemStart(uint32_t) override {}
};

class ResourceRefImplLoaderTest : public ::testing::Test {
protected:
    ResourceRefImplLoaderTest() {
        EventLoop::install(runtime, std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 1));
        resolver = std::make_shared<AskingResolver>();
        ResourceRefImpl::setResolver(resolver);
        queue = std::make_shared<RecordingQueue>();
        LoaderSettings::get().loadingQueue = queue;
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
};

TEST_F(ResourceRefImplLoaderTest, InjectedClassGivesNoLoaderAndAsksNothing) {
    auto ref = std::make_shared<ResourceRefImpl>(Text("resource:/a.png"));
    ref->setInjectedClass(Text("DefaultIcon"));
    auto owner = std::make_shared<Object>();
    EXPECT_EQ(ref->getLoader(owner), nullptr);
    EXPECT_TRUE(resolver->asked.empty());
}

TEST_F(ResourceRefImplLoaderTest, OwnersBeforeResolutionShareOneResolveAndKeepTheirLoader) {
    auto ref = std::make_shared<ResourceRefImpl>(Text("resource:/a.png"));
    auto a = std::make_shared<Object>();
    auto b = std::make_shared<Object>();
    auto first = ref->getLoader(a, 50);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ref->getLoader(a, 50), first);
    EXPECT_NE(ref->getLoader(b), first);
    EXPECT_EQ(resolver->asked.size(), 1u);

    int failed = 0;
    auto sub = ref->addEventListener(Text("resolveFailed"), [&](Event&) { ++failed; });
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
    gone.reset();
    ref->disassociateObjectAndLoader(dropped);
    resolver->asked.at(0)->result(Value("http://cdn.example/a.png"));
    EXPECT_EQ(urlOf(lk), "http://cdn.example/a.png");
    EXPECT_EQ(urlOf(ld), "<none>");
    EXPECT_EQ(urlOf(lg), "<none>");
    EXPECT_EQ(queue->items.size(), 1u);
    // Disassociating makes the next request a fresh loader.
    EXPECT_NE(ref->getLoader(dropped), ld);
}

TEST_F(ResourceRefImplLoaderTest, PublicUrlIsNotWrittenButOtherFieldsAre) {
    auto ref = std::make_shared<ResourceRefImpl>(Text("resource:/a.png"));
    ref->setPublicUrl(Text("http://cdn.example/secret-path.png"));
    platform::Amf3Writer w(Runtime::current().classes());
    w.writeValue(Value(std::static_pointer_cast<Object>(ref)));
    const std::string bytes(w.bytes().begin(), w.bytes().end());
    EXPECT_EQ(bytes.find("publicUrl"), std::string::npos);
    EXPECT_EQ(bytes.find("secret-path"), std::string::npos);
    EXPECT_NE(bytes.find("resource:/a.png"), std::string::npos);
    EXPECT_NE(bytes.find("isTrashed"), std::string::npos);
}

}  // namespace
}  // namespace kalvo
