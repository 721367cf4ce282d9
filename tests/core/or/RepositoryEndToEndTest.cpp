/*
 * Runs the client's own resolver, cache and publisher against a simulated repository. A read asks
 * the resolver, the next frame sends a getRefs call, the reply's address is fetched from the
 * simulated server and the decoded object ends the wait. Names have to be put into the repository
 * before a test reads them. Since answers arrive through the loop, tests wait on a condition, and
 * some also let calls in flight finish before they end.
 */
#include <memory>
#include <string>

#include "core/cache/InstanceCache.h"
#include "core/or/ObjectByUriLoader.h"
#include "core/or/ObjectPublisher.h"
#include "core/or/ObjectRefImpl.h"
#include "core/or/ReferenceResolver.h"
#include "core/or/ResourceAttachmentImpl.h"
#include "core/or/ResourceRefImpl.h"
#include "core/or/RoomPreviewSaver.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/services/AccountingServices.gen.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/value/ArrayCollection.h"
#include "support/client/RPCTestFixture.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo::rpctest {
namespace {

using kalvo::testing::RepositoryService;

class RepositoryEndToEndTest : public RPCManagerTest {
protected:
    // The repository is built first, so its handlers are installed before start() is called. The
    // aliases are bound before it too, so that replies decode into the client's own reference
    // classes instead of the plain wire ones.
    RepositoryEndToEndTest() : repository(world, "s1.kalvo.test") {
        // Start-up binds the client's reference classes to the wire aliases.
        runtime.classes().registerAlias(ObjectRef::ALIAS, ObjectRefImpl::classInfoStatic());
        runtime.classes().registerAlias(ResourceRef::ALIAS, ResourceRefImpl::classInfoStatic());
        runtime.classes().registerAlias(ResourceAttachment::ALIAS, ResourceAttachmentImpl::classInfoStatic());
        start();
        // The service is looked up when the resolver needs it. The cast gives null if the manager
        // returns an object of another type.
        resolver = std::make_shared<ReferenceResolver>(*loop, [this] {
            return std::dynamic_pointer_cast<ObjectRepository>(manager->getRemoteService(Text("ObjectRepository")));
        });
        // Start-up gives the one resolver to every class that asks it.
        InstanceCache::setResolver(resolver);
        ObjectByUriLoader::setResolver(resolver);
        ResourceRefImpl::setResolver(resolver);
        cache = std::make_shared<InstanceCache>(manager);
        ObjectRefImpl::setInstanceCache(cache);
    }
    // The resolver sends at frame ticks, which a manual clock only gives when moved.
    bool waitFrames(const std::function<bool()>& until) {
        // Up to 400 rounds, each moving one frame and then running the loop with a limit of 25, so
        // a request made in one round can be sent and answered in a later one. The condition is
        // called many times, and once more for the result, so it shouldn't have side effects.
        for (int i = 0; i < 400 && !until(); ++i) {
            loop->runFrames(1);
            loop->runUntil(until, 25);
        }
        return until();
    }
    static std::string amf(const Value& v) {
        platform::Amf3Writer w(Runtime::current().classes());
        w.writeValue(v);
        return std::string(w.bytes().begin(), w.bytes().end());
    }

    RepositoryService repository;
    std::shared_ptr<ReferenceResolver> resolver;
    std::shared_ptr<InstanceCache> cache;
};

TEST_F(RepositoryEndToEndTest, NamesOfOneFrameResolveInOneCallAndObjectsLoad) {
    repository.put("object:/A", amf(Value(Text("first"))));
    repository.put("object:/B", amf(Value(Text("second"))));
    auto a = std::make_shared<ObjectRefImpl>("object:/A");
    auto b = std::make_shared<ObjectRefImpl>("object:/B");
    int answered = 0;
    // Both reads happen before a frame passes, which is what puts the two names in one call. The
    // responders are added before the loop runs, so the answers can't be missed.
    for (auto& ref : {a, b}) {
        try {
            ref->getData();
            ADD_FAILURE() << "not pending";
        } catch (ItemPendingError& e) {
            e.addResponder(makeResponder([&](const Value&) { ++answered; }, [](const Value&) {}));
        }
    }
    ASSERT_TRUE(waitFrames([&] { return answered == 2; }));
    EXPECT_EQ(repository.getRefsCalls(), (std::vector<std::vector<std::string>>{{"object:/A", "object:/B"}}));
    EXPECT_EQ(a->getData().asText().str(), "first");
    EXPECT_EQ(b->getData().asText().str(), "second");
    EXPECT_EQ(a->publicUrl().str(), repository.publicUrlOf("object:/A"));
}

TEST_F(RepositoryEndToEndTest, AnUnknownNameFailsAndIsInvalidatedAtTheRepository) {
    // The failed reference sends its invalidate through this manager, which the fixture doesn't
    // set.
    ObjectRefImpl::setRPCManager(manager);
    auto gone = std::make_shared<ObjectRefImpl>("object:/Gone");
    bool failed = false;
    try {
        gone->getData();
    } catch (ItemPendingError& e) {
        e.addResponder(makeResponder([](const Value&) {}, [&](const Value&) { failed = true; }));
    }
    ASSERT_TRUE(waitFrames([&] { return failed; }));
    // The client fails first and the invalidate reaches the repository afterwards, so it needs a
    // wait of its own.
    ASSERT_TRUE(waitFrames([&] { return !repository.invalidated().empty(); }));
    EXPECT_EQ(repository.invalidated(), std::vector<std::string>{"object:/Gone"});
    // Let the invalidate's answer arrive, so no call is in flight at the end.
    ASSERT_TRUE(
        wait([&] { return world.callCount("ObjectRepository", "invalidate") == 1 && loop->pendingLaterTasks() == 0; }));
    // The condition is never true, so the loop runs for its full limit of 200 and late work can
    // settle.
    loop->runUntil([] { return false; }, 200);
}

TEST_F(RepositoryEndToEndTest, ThePublisherUploadsTheFileBytesAndTheObject) {
    repository.put("resource:/tmp/pic.png", "PNGBYTES");
    auto pic = std::make_shared<ResourceRefImpl>("resource:/tmp/pic.png");
    pic->setPublicUrl(Text(repository.publicUrlOf("resource:/tmp/pic.png")));
    auto holder = std::make_shared<ArrayCollection>(ValueList{Value(std::static_pointer_cast<Object>(pic))});
    pic->setAttachmentData(nullptr);
    // Marked changed by the client: a relative address whose content has to be uploaded.
    std::shared_ptr<Heard> heard;
    std::shared_ptr<IResponder> r;
    heard = responderFor(r);
    ObjectPublisher::publish(
        {std::make_shared<ObjectStoreDescription>("/Room/1", Value(std::static_pointer_cast<Object>(pic)), true)},
        manager, r);
    ASSERT_TRUE(wait([&] { return heard->done(); }));
    ASSERT_TRUE(heard->result) << heard->faultCode();
    const auto stores = repository.stores();
    ASSERT_EQ(stores.size(), 1u);
    ASSERT_EQ(stores[0].size(), 1u);
    EXPECT_EQ(stores[0][0].kind, "resource");
    EXPECT_EQ(stores[0][0].name, "pic.png");
    // PNGBYTES has 8 characters, so the size shows that the content itself was fetched from the
    // old address and sent, not just the reference.
    EXPECT_EQ(stores[0][0].bytes, 8u);
    // A starts-with check: the path is the description's base plus the file name, and what follows
    // the underscore is left open.
    EXPECT_EQ(stores[0][0].uri.rfind("resource:/Room/1/pic.png_", 0), 0u);
    EXPECT_FALSE(pic->isUploadPending());
}

TEST_F(RepositoryEndToEndTest, ANewRoomGetsItsTemplatePreviewAsThumbnail) {
    repository.put("resource:/RoomTemplates/Preview/loft", "JPEGBYTES");
    PlainRoomDescription room;
    room.setSku("loft");
    room.setRoomBasePath("/User/000/000/042/Rooms/1");
    RoomPreviewSaver::save(room, manager);
    // A template without a preview picture: nothing is stored for it.
    PlainRoomDescription bare;
    bare.setSku("bare");
    bare.setRoomBasePath("/User/000/000/042/Rooms/2");
    // Saved before a frame has passed, so its preview name travels with the first one. The
    // repository has no entry for it, so no store may follow.
    RoomPreviewSaver::save(bare, manager);

    ASSERT_TRUE(waitFrames([&] { return !repository.stores().empty(); }));
    const auto stores = repository.stores();
    ASSERT_EQ(stores.size(), 1u);
    ASSERT_EQ(stores[0].size(), 1u);
    EXPECT_EQ(stores[0][0].kind, "resource");
    // The target is the room's base path with /Thumb added, without a suffix like the publisher's.
    // The 9 bytes checked below are the length of JPEGBYTES.
    EXPECT_EQ(stores[0][0].uri, "resource:/User/000/000/042/Rooms/1/Thumb");
    EXPECT_TRUE(stores[0][0].allowUpdate);
    EXPECT_FALSE(stores[0][0].managed);
    EXPECT_EQ(stores[0][0].bytes, 9u);
    EXPECT_EQ(repository.getRefsCalls().size(), 1u);  // both names went in one frame's batch
    // Let the store's answer arrive, so no call is in flight at the end.
    ASSERT_TRUE(wait([&] { return loop->pendingLaterTasks() == 0; }));
    loop->runUntil([] { return false; }, 200);
}

}  // namespace
}  // namespace kalvo::rpctest
