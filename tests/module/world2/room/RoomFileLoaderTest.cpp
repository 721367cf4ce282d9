/*
 * Runs World2RoomLoader against a simulated repository and checks what reaches its controller: a
 * room through setRoom() or a cancelled room change. A test stores encoded bytes under the room
 * file's address with putRoom() or the repository's own calls, then load() starts the loader and
 * turns the loop until there is an outcome or a bundle is pending. The controller, the property
 * bundles and the simulated log service record what they are asked, and the tests read those
 * records. A pending bundle is answered by the test itself, through the responders the loader left
 * on the shared PendingState.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/or/ObjectRefImpl.h"
#include "core/or/ReferenceResolver.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/DomainTypeBridges.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/services/AccountingServices.gen.h"
#include "domain/services/Services.gen.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/World2RoomLoader.h"
#include "module/world2/room/controller/World2RoomControllerBase.h"
#include "platform/net/HttpClient.h"
#include "platform/value/Error.h"
#include "support/client/RPCTestFixture.h"
#include "support/world/RoomBuilder.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo {
namespace {

using testing::RoomBuilder;
using testing::typedObject;

constexpr const char* kIsrn = "0-42-1";
constexpr const char* kBasePath = "/Rooms/0/42/1";
// Has to be the address that roomFileName() makes of kBasePath. The tests store the file under
// this one while load() asks by the other, so changing one alone leaves the loader without a file.
constexpr const char* kRoomFile = "object:/Rooms/0/42/1/Room";

class RecordingController : public World2RoomControllerBase {
public:
    RecordingController() : World2RoomControllerBase(std::make_shared<RoomInfo>(), Text(), 42, Text("uct")) {}
    // The room is recorded before the throw, so a set-up that fails still shows up in rooms. A
    // test can then expect one room and one cancel for the same load.
    void setRoom(std::shared_ptr<World2RoomImpl> room) override {
        rooms.push_back(std::move(room));
        if (failSetUp) throw Error(Text("the room's set-up failed"));
    }
    void cancelRoomChange(bool) override { ++cancels; }
    std::vector<std::shared_ptr<World2RoomImpl>> rooms;
    int cancels = 0;
    bool failSetUp = false;
};

// Property bundles: the ones named loaded, every other one still loading, its pending error kept.
class Bundles : public testing::LambdaMediator, public Recording<IPropertyManager> {
public:
    Bundles() : LambdaMediator(Text("PropertyManager"), {&IPropertyManager::desc}) {}
    // Returning normally means the bundle is there; throwing ItemPendingError means it has to be
    // awaited. The name is noted before either, so asked also counts the bundles that were already
    // loaded.
    void ensureBundle(Text name) override {
        asked.push_back(name.str());
        if (name == "loaded") return;
        // The error and the pending list share one state. Responders added through the error can
        // therefore be reached later by the test, which decides when and how the bundle answers.
        pending.push_back(std::make_shared<PendingState>());
        throw ItemPendingError(pending.back());
    }
    std::vector<std::string> asked;
    std::vector<std::shared_ptr<PendingState>> pending;
};

Value points(ValueList items) {
    return RoomBuilder::list(std::move(items));
}

// A room file with the members given (no configuration: the loader does not read it).
Value roomFile(std::vector<std::pair<const char*, Value>> members) {
    return typedObject(World2Room::ALIAS, std::move(members));
}

class RoomFileLoaderTest : public rpctest::RPCManagerTest {
protected:
    RoomFileLoaderTest() : repository(world, "s1.kalvo.test") {
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        auto& classes = runtime.classes();
        classes.registerAlias(World2Room::ALIAS, World2RoomImpl::classInfoStatic());
        classes.registerAlias(P2D::ALIAS, P2D::classInfoStatic());
        classes.registerClass(EmailService::classInfoStatic());
        start();
        // The repository service is looked up through the manager when the resolver calls this
        // function, not when the fixture is built.
        resolver = std::make_shared<ReferenceResolver>(*loop, [this] {
            return std::dynamic_pointer_cast<ObjectRepository>(manager->getRemoteService(Text("ObjectRepository")));
        });
        ResourceRefImpl::setResolver(resolver);
        world.setHandler("EmailService", "log", [](const testing::WorldCall&) { return testing::WorldReply::ok(); });
        bundles = std::make_shared<Bundles>();
        facade->createContext(Text(contexts::PropertyManager), Text(), {}, {bundles});
    }
    // The resolver sends at frame ticks, which a manual clock only gives when moved.
    bool waitFrames(const std::function<bool()>& until) {
        for (int i = 0; i < 400 && !until(); ++i) {
            loop->runFrames(1);
            loop->runUntil(until, 25);
        }
        return until();
    }
    // The trailing bytes are appended after the encoded room as they are, without being part of
    // the object.
    void putRoom(const Value& room, const std::string& trailing = {}) {
        repository.put(kRoomFile, RoomBuilder::bytes(room, runtime.classes()) + trailing);
    }
    // Loads the room file and waits until the controller heard the outcome.
    void load() {
        // Both outcomes are added up, so either one ends the wait, and results of an earlier load
        // in the same test do not. After one good load the sum is 1, and the second load waits for
        // 2.
        const std::size_t before = controller->rooms.size() + static_cast<std::size_t>(controller->cancels);
        World2RoomLoader::load(controller, Text(kIsrn), World2RoomLoader::roomFileName(Text(kBasePath)), Text("7"), 3);
        // A pending bundle ends the wait too, because the room cannot come before the test answers
        // it. An entry left in pending from an earlier load would end it at once, so a test that
        // loads again has to clear that list first.
        ASSERT_TRUE(waitFrames([&] {
            return controller->rooms.size() + static_cast<std::size_t>(controller->cancels) > before ||
                   !bundles->pending.empty();
        }));
    }
    // Lets a log call nobody waits for come back, so a record would have arrived by now.
    void settle() {
        ASSERT_TRUE(wait([&] { return HttpClient::of(runtime).activeTransfers() == 0; }));
        // The condition is never true, so the loop runs for the whole span and anything that came
        // in with the last transfer can be handled.
        loop->runUntil([] { return false; }, 50);
    }
    std::vector<std::string> logRecords() const {
        std::vector<std::string> out;
        for (const auto& call : world.calls("EmailService", "log")) out.push_back(call.arguments);
        return out;
    }

    testing::RepositoryService repository;
    std::shared_ptr<ReferenceResolver> resolver;
    std::shared_ptr<RecordingController> controller = std::make_shared<RecordingController>();
    std::shared_ptr<Bundles> bundles;
};

// The first file claims the id 9-9-9, yet the room must carry the id given to the loader. It has
// no placeable area, so one is made from the walkable area; the second file brings its own, which
// has to survive.
TEST_F(RoomFileLoaderTest, AGoodFileIsHandedOnWithTheRoomIdAndACopiedPlaceableAreaAndIsResolvedAfreshEachTime) {
    // Bytes after the room's object are not the room's.
    putRoom(roomFile({{"walkableArea", points({RoomBuilder::point(1, 2), RoomBuilder::point(3, 4)})},
                      {"isrn", Value(Text("9-9-9"))}}),
            std::string("\x0a\x0b\x01", 3));
    load();
    ASSERT_EQ(controller->rooms.size(), 1u);
    EXPECT_EQ(controller->cancels, 0);
    const auto room = controller->rooms[0];
    EXPECT_EQ(room->isrn().str(), kIsrn);
    ASSERT_TRUE(room->placeableArea());
    ASSERT_EQ(room->placeableArea()->length(), 2u);
    // The copy has to be deep: neither the collection nor its points may be shared. Emptying the
    // walkable area below therefore leaves the two placeable points in place.
    EXPECT_NE(room->placeableArea().get(), room->walkableArea().get());
    EXPECT_NE(room->placeableArea()->getItemAt(0).asObject().get(),
              room->walkableArea()->getItemAt(0).asObject().get());
    EXPECT_EQ(room->placeableArea()->getItemAt(1).as<P2D>()->y(), 4);
    room->walkableArea()->removeAll();
    EXPECT_EQ(room->placeableArea()->length(), 2u);

    // An empty walkable area is a room all the same; a placeable area of its own is kept.
    putRoom(roomFile({{"walkableArea", points({})}, {"placeableArea", points({RoomBuilder::point(5, 6)})}}));
    load();
    ASSERT_EQ(controller->rooms.size(), 2u);
    EXPECT_EQ(controller->rooms[1]->walkableArea()->length(), 0u);
    EXPECT_EQ(controller->rooms[1]->placeableArea()->length(), 1u);
    EXPECT_TRUE(logRecords().empty());
    // Counts each mention of the room file over all recorded requests, as one request can carry
    // several addresses. Two loads must give 2; a 1 would mean that the second load reused the
    // first resolution.
    std::size_t resolutions = 0;
    for (const auto& call : repository.getRefsCalls())
        for (const auto& uri : call) resolutions += uri == kRoomFile;
    EXPECT_EQ(resolutions, 2u);
}

// Each case goes through one load on the same fixture. A bundle that fails is treated like one
// that arrives: the room is handed over either way, and just a failing set-up cancels the change.
TEST_F(RoomFileLoaderTest, BundlesAreAwaitedAndAFailingOneDoesNotHoldTheRoomBack) {
    struct Case {
        const char* name;
        ValueList bundles;
        bool fail;       // how the loading bundle answers
        bool failSetUp;  // the controller's set-up throws inside the hand-over
    };
    const ValueList loadedAndLoading = {Value(Text("loaded")), Value(Text("loading"))};
    const std::vector<Case> cases = {
        {"none awaited", {}, false, false},
        {"one loading that arrives", loadedAndLoading, false, false},
        {"one loading that fails", loadedAndLoading, true, false},
        {"a set-up that fails at once", {}, false, true},
        {"a set-up that fails after a wait", loadedAndLoading, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The records outlive a case, so they are emptied before the next one. For pending this
        // also matters to load(), which would otherwise return before the loader had done
        // anything.
        controller->rooms.clear();
        controller->cancels = 0;
        controller->failSetUp = c.failSetUp;
        bundles->pending.clear();
        bundles->asked.clear();
        putRoom(roomFile({{"walkableArea", points({})}, {"bundles", RoomBuilder::list(c.bundles)}}));
        load();
        EXPECT_EQ(bundles->asked.size(), c.bundles.size());
        if (!bundles->pending.empty()) {
            EXPECT_TRUE(controller->rooms.empty());
            // Looking at the first state is enough, since a case has at most one bundle that is
            // not loaded. The loop is not run between these answers and the checks below, so the
            // hand-over has to happen inside the responder's call.
            for (const auto& r : bundles->pending[0]->responders) {
                if (c.fail)
                    r->fault(Value());
                else
                    r->result(Value());
            }
        }
        // Exactly one room, also when the set-up threw: the loader may not offer the room a second
        // time. The cancel count then shows that the exception was turned into a cancelled change,
        // both straight away and after a wait.
        ASSERT_EQ(controller->rooms.size(), 1u);
        EXPECT_EQ(controller->cancels, c.failSetUp ? 1 : 0);
    }
}

// Every case must end in one cancel and no room. The cases differ in whether a log record is sent
// as well: where record is null, the test checks that none arrives.
TEST_F(RoomFileLoaderTest, AFileThatCannotBeLoadedOrIsNoRoomCancelsTheRoomChangeWithItsRecord) {
    struct Case {
        const char* name;
        std::function<void()> serve;
        const char* record;  // the short message of the server log record, or none
        // Further fragments the record must contain. They are looked at just for cases that expect
        // a record.
        std::vector<std::string> lines;
    };
    // The 3 is the last argument that load() hands to the loader.
    const std::string domainLines = std::string("domain: 3");
    const std::vector<Case> cases = {
        // First: a file served once stays served.
        {"a public URL that fails",
         [&] { repository.putFailing(kRoomFile); },
         World2RoomLoader::CANNOT_LOAD.data(),
         {domainLines, std::string("uri: ") + kRoomFile, "url: http"}},
        {"no walkable area",
         [&] {
             putRoom(roomFile({{"placeableArea", points({})}}));
         },
         World2RoomLoader::NULL_WALKABLE_AREA.data(),
         {std::string("isrn: ") + kIsrn, " error: "}},
        {"a name without a public URL",
         [&] { repository.putBroken(kRoomFile); },
         World2RoomLoader::CANNOT_LOAD.data(),
         {std::string("isrn: ") + kIsrn, domainLines, std::string("uri: ") + kRoomFile, "url: ", "error: "}},
        // Room files are outside bytes: whatever they hold, the load ends in a clear failure.
        {"a walkable area of the wrong kind",
         [&] {
             putRoom(roomFile({{"walkableArea", Value(Text("x"))}}));
         },
         nullptr,
         {}},
        {"a bundle name of the wrong kind",
         [&] {
             putRoom(roomFile({{"walkableArea", points({})}, {"bundles", RoomBuilder::list({Value(7)})}}));
         },
         nullptr,
         {}},
        {"an object that is no room", [&] { putRoom(RoomBuilder::point(1, 1)); }, nullptr, {}},
        {"bytes that are no object",
         [&] { repository.put(kRoomFile, std::string("\x0a\x0b\xff\xff", 4)); },
         nullptr,
         {}},
        {"no bytes", [&] { repository.put(kRoomFile, std::string()); }, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controller->cancels = 0;
        // The log calls add up over the cases, so each case compares with the count from before
        // its own load.
        const std::size_t recordsBefore = logRecords().size();
        c.serve();
        load();
        EXPECT_EQ(controller->cancels, 1);
        EXPECT_TRUE(controller->rooms.empty());
        if (!c.record) {
            // That nothing was logged can be checked only after open transfers are done; a count
            // taken straight after the cancel could miss a record still on its way.
            settle();
            EXPECT_EQ(logRecords().size(), recordsBefore);
            continue;
        }
        ASSERT_TRUE(wait([&] { return logRecords().size() == recordsBefore + 1; }));
        const std::string record = logRecords().back();
        // These fragments are common to all records. They are searched for one by one, so their
        // order and the text between them do not matter.
        for (const std::string& part : std::vector<std::string>{c.record, "IllegalState.CorruptRoom", "Warning",
                                                                "class: World2RoomLoader", "profileId: "})
            EXPECT_NE(record.find(part), std::string::npos) << part << " in " << record;
        for (const auto& line : c.lines) EXPECT_NE(record.find(line), std::string::npos) << line << " in " << record;
    }
}

}  // namespace
}  // namespace kalvo
