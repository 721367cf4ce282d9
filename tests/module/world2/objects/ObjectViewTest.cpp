/*
 * Runs room objects, their part displays and their mediators against a test repository on a manual
 * clock, and checks what is shown, reported and let go. The fixture connects the client runtime to
 * the test world, registers part displays and a clip source, and offers helpers that build parts,
 * objects, containers and contexts. A test either makes a World2ObjectSprite directly or lets a
 * World2ObjectMediator obtain one through an object context. Timers and transfers move on when the
 * loop is run, by wait() or loop->advance(), so a test decides when a part can report. Many checks
 * rest on acknowledgedCount(), which counts the reports an object display has received from its
 * parts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/adapter/ClipFiles.h"
#include "core/adapter/ClipLibrary.h"
#include "core/features/FeatureHost.h"
#include "core/loader/QueuedLoader.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "module/world2/objects/PartDisplays.h"
#include "module/world2/objects/RoomObjectEvents.h"
#include "module/world2/objects/World2AvatarContainerPartImpl.h"
#include "module/world2/objects/World2InteractivePartImpl.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2ObjectImpl.h"
#include "module/world2/objects/World2PartImpl.h"
#include "module/world2/objects/controller/World2ObjectMediator.h"
#include "module/world2/objects/view/World2ObjectSprite.h"
#include "module/world2/objects/view/World2PartSprite.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/MovieClip.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/net/HttpClient.h"
#include "support/PictureBytes.h"
#include "support/client/ClipTestSupport.h"
#include "support/client/CoreTest.h"
#include "support/client/LogTestSupport.h"
#include "support/world/TestWorld.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo {
namespace {

using testing::RepositoryService;
using testing::TestWorld;

// Used both for the world's listener and for the repository, so the public URLs the repository
// hands out lead back to that listener.
constexpr const char* kHost = "s1.kalvo.test";

std::shared_ptr<P2D> at(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

// Makes a zigzag: x grows by 10 and y alternates between 0 and 10. For n = 4 the points are (0,0),
// (10,10), (20,0) and (30,10).
std::shared_ptr<ArrayCollection> points(int n) {
    auto list = std::make_shared<ArrayCollection>();
    for (int i = 0; i < n; ++i) list->addItem(Value(std::static_pointer_cast<Object>(at(i * 10, i % 2 * 10))));
    return list;
}

// Called without an argument it gives a part with nothing to load, which reports by timer instead
// of after a transfer. The Part parameter selects the interactive and seat variants.
template <class Part = World2PartImpl>
std::shared_ptr<Part> partWith(std::shared_ptr<Object> resource = nullptr) {
    auto part = std::make_shared<Part>();
    part->setOffset(at(0, 0));
    part->setResource(std::move(resource));
    return part;
}

// The uid is "o1" for each object made here, so a test that needs a different one sets it
// afterwards. An empty vector gives an empty child list, not a null one.
std::shared_ptr<World2ObjectImpl> objectWith(std::vector<std::shared_ptr<Object>> parts) {
    auto object = std::make_shared<World2ObjectImpl>();
    object->setUid(Text("o1"));
    auto list = std::make_shared<ArrayCollection>();
    for (auto& p : parts) list->addItem(Value(p));
    object->setChildren(list);
    return object;
}

// Bases are constructed in the order they are listed and destroyed in reverse. Keeping the world
// in the first base, not in a fixture member, therefore wraps its lifetime around that of
// CoreTest.
struct WorldFirst {
    TestWorld world;  // outlives the client's runtime
};

// A client runtime on a manual clock whose loads reach the test world's repository, with the
// part displays registered and a clip source that reads the repository's clip files.
class ObjectViewTest : public WorldFirst, public testing::CoreTest {
protected:
    // The comma expression adds the listener for kHost first and then passes the world on, so the
    // listener exists before the repository is constructed.
    ObjectViewTest() : repository((world.addListener(kHost), world), kHost) {
        EventLoop::install(runtime, loop);
        world.connect(HttpClient::of(runtime));
        World2PartSprite::registerMakers(PartDisplays::getInstance());
        // The clip name found in the bytes decides what is built. Bytes without a name, such as
        // those of a picture, are declined with nullopt. "door" gives the door clip, and other
        // names give a root with a single box.
        ClipFiles::getInstance().addSource([](const std::vector<uint8_t>& bytes) -> std::optional<ClipFile> {
            const std::string name = RepositoryService::clipName(bytes);
            if (name.empty()) return std::nullopt;
            ClipFile file;
            if (name == "door") {
                file.root = testing::doorClip("test::Door");
                return file;
            }
            file.root.className = Text(name);
            ClipItem box;
            box.box = {0, 0, 40, 20};
            file.root.items = {box};
            // The extra definition reuses the same root, so a part that shows the "object" class
            // can be told from one that shows the file's root only by comparing instances.
            if (name == "withObject") file.definitions["object"] = file.root;
            return file;
        });
        // Binds the class name given to doorClip above to a TestClip, so a loaded "door" file is
        // built with that behaviour instead of as a bare clip.
        ClipLibrary::getInstance().registerBehaviour(Text("test::Door"),
                                                     [] { return std::make_shared<testing::TestClip>(); });
        room = std::make_shared<World2RoomImpl>();
        room->setObjects(std::make_shared<ArrayCollection>());
    }
    ~ObjectViewTest() override {
        // Let held files go, so no transfer is in flight when the runtime ends.
        for (const auto& uri : held) repository.release(uri);
        // The condition is never true, so the loop runs up to its limit of 50 and gives the
        // released replies time to arrive.
        loop->runUntil([] { return false; }, 50);
    }

    // When the repository has no public URL for the uri, the ref keeps its uri alone instead of
    // being given an empty address.
    std::shared_ptr<ResourceRefImpl> stored(const std::string& uri) {
        auto ref = std::make_shared<ResourceRefImpl>(Text(uri));
        const std::string url = repository.publicUrlOf(uri);
        if (!url.empty()) ref->setPublicUrl(Text(url));
        return ref;
    }
    // Noting the uri lets the destructor release whatever a test leaves held. A uri the test has
    // released itself is simply released again there.
    void hold(const std::string& uri) {
        repository.hold(uri);
        held.push_back(uri);
    }
    // A container of the room (listed or not) with one object of the given parts.
    std::shared_ptr<World2ObjectImpl> placed(const std::string& uid, bool listed,
                                             std::vector<std::shared_ptr<Object>> parts) {
        auto container = std::make_shared<World2ObjectContainerImpl>();
        container->setUid(Text(uid));
        container->setPosition(at(0, 0));
        // The parent is set for unlisted containers too: such a container knows its room, but the
        // room's list does not contain it. The queue test depends on that difference.
        container->setParent(room);
        auto object = objectWith(std::move(parts));
        // Nothing here sets the object's own parent. Tests reach the container through
        // object->parent(), so that link has to come from putting the object into the container's
        // collection.
        container->setObjects(
            std::make_shared<ArrayCollection>(ValueList{Value(std::static_pointer_cast<Object>(object))}));
        if (listed) room->objects()->addItem(Value(std::static_pointer_cast<Object>(container)));
        // The caller receives only the object. Without this entry an unlisted container would be
        // destroyed on return, and the object's weak link to it would be empty.
        containers.push_back(container);
        return object;
    }
    // An object context holding object as "Model" and mediator as "Mediator".
    std::shared_ptr<IContextFacade> contextOf(const std::shared_ptr<World2Object>& object,
                                              const std::shared_ptr<World2ObjectMediator>& mediator) {
        // The counter keeps context names apart although the objects mostly share the uid "o1":
        // the first is "com.kalvo.world.room1::c1_o1", the next "com.kalvo.world.room1::c2_o1".
        // Once the call returns, mediator->view() can be used.
        return facade->createContext(Text("com.kalvo.world.room1::c" + std::to_string(++contexts) + "_o1"), Text(),
                                     {std::dynamic_pointer_cast<IProxy>(object)}, {mediator});
    }
    // Gives false when the limit passes before the condition holds, so callers assert on the
    // result instead of going on with a half-loaded display.
    bool wait(const std::function<bool()>& until) { return loop->runUntil(until, 10000); }

    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 7);
    RepositoryService repository;
    std::shared_ptr<World2RoomImpl> room;
    std::vector<std::string> held;
    std::vector<std::shared_ptr<World2ObjectContainerImpl>> containers;  // objects know theirs weakly
    int contexts = 0;
};

// Records what an object display and its part displays announce, with the display's visibility.
struct Heard {
    std::vector<std::string> events;
    std::vector<Subscription> subscriptions;
    // The listeners capture this and the display by reference. A Heard must therefore stay where
    // it is after this call, and the display must live as long as its parts can report. Children
    // added later are not followed.
    void follow(World2ObjectSprite& display) {
        for (auto type : {RoomObjectEvents::DISPLAY_INVALIDATED, RoomObjectEvents::DISPLAY_COMPLETE})
            subscriptions.push_back(
                display.addEventListener(Text(type), [this, type](Event&) { events.push_back(std::string(type)); }));
        for (int i = 0; i < display.numChildren(); ++i)
            subscriptions.push_back(display.getChildAt(i)->addEventListener(
                Text(RoomObjectEvents::WORLD_PART_RESOURCE_LOADED), [this, &display](Event&) {
                    // Visibility is read at the moment of the report, which shows whether the
                    // display had already revealed itself before this listener ran.
                    events.push_back(display.visible() ? "report (visible)" : "report (invisible)");
                }));
    }
};

// Empty and "." segments are dropped before the first directory is judged, so "//User" and
// "/./User" are both user files, while "/Objects//./User/x.swf" belongs to Objects and is an
// operator file. A ".." is refused, not resolved. A name without a directory, like "/NEW", counts
// as an operator file.
TEST(RepositoryFileKind, UserFilesAreJudgedOnTheNormalisedName) {
    struct Row {
        const char* uri;
        RepositoryFileKind kind;
    } rows[] = {
        {"resource:/User/001/234/567/anim.swf", RepositoryFileKind::User},
        {"resource://User/001/anim.swf", RepositoryFileKind::User},
        {"resource:/./User/anim.swf", RepositoryFileKind::User},
        {"resource:/Objects//./User/x.swf", RepositoryFileKind::Operator},
        {"resource:/Objects/../User/anim.swf", RepositoryFileKind::Refused},
        {"resource:/Objects/lamp.swf", RepositoryFileKind::Operator},
        {"resource:/NEW", RepositoryFileKind::Operator},
    };
    for (const auto& row : rows) EXPECT_EQ(repositoryFileKind(row.uri), row.kind) << row.uri;
}

// Eight held loads occupy the queue, so the loads made afterwards have to wait and are started by
// priority. Each filler released later lets exactly one of them start, which makes the order
// visible in the repository's request list.
TEST_F(ObjectViewTest, WithTheQueueFullPartsStartByContainerIndexAndTheShadowLast) {
    std::vector<std::shared_ptr<QueuedLoader>> fillers;
    for (int i = 0; i < 8; ++i) {
        const std::string uri = "resource:/fill/" + std::to_string(i) + ".png";
        hold(uri);
        repository.putPicture(uri, 2, 2, 0x000000);
        fillers.push_back(std::make_shared<QueuedLoader>());
        // Far above the priorities of the parts, which lie around 50, so the fillers go first.
        fillers.back()->setQueuePriority(5000);
        fillers.back()->load(URLRequest(repository.publicUrlOf(uri)));
    }
    // All eight requests must have arrived before a part is made; otherwise a part could take a
    // free place in the queue and start out of turn.
    ASSERT_TRUE(wait([&] { return repository.fileRequests().size() == 8; }));
    for (const char* uri : {"resource:/parts/a.png", "resource:/parts/b.png", "resource:/parts/c.png",
                            "resource:/parts/unlisted.png", "resource:/shadow.png"}) {
        hold(uri);
        repository.putPicture(uri, 4, 4, 0x00FF00);
    }
    auto first = placed("c0", true, {partWith(stored("resource:/parts/a.png"))});
    // Has no parts and loads nothing. It is here to move the next container to index 2.
    placed("c1", true, {});
    auto third = placed("c2", true, {partWith(stored("resource:/parts/c.png"))});
    auto unlisted = placed("cx", false, {partWith(stored("resource:/parts/unlisted.png"))});
    auto shadow = std::make_shared<World2Shadow>();
    shadow->setResource(stored("resource:/shadow.png"));
    first->parent()->setShadow(shadow);

    // Made in the reverse of the order the queue must start them.
    auto mediator = std::make_shared<World2ObjectMediator>();
    contextOf(first, mediator);
    auto layer = std::make_shared<Sprite>();
    mediator->setShadowContainer(layer);
    // This is an initializer_list whose backing array lives until the end of the test, so both
    // sprites stay alive while their loads wait in the queue.
    auto displays = {World2ObjectSprite::make<World2ObjectSprite>(unlisted),
                     World2ObjectSprite::make<World2ObjectSprite>(third)};
    for (auto& display : displays) {
        auto* part = dynamic_cast<World2PartSprite*>(display->getChildAt(0).get());
        ASSERT_NE(part, nullptr);
        // The priority is 50 plus the container's index in the room's list. Index 2 gives 52,
        // index 0 gives 50 (checked below), and a container missing from the list has index -1 and
        // gives 49.
        EXPECT_EQ(part->queuePriority(), display->object() == unlisted ? 49 : 52);
    }
    EXPECT_EQ(dynamic_cast<World2PartSprite&>(*mediator->view()->getChildAt(0)).queuePriority(), 50);

    // Releasing one filler frees one place, so the request count goes 9, 10, 11, 12. Waiting after
    // each release keeps two waiting loads from starting together, which would blur their order.
    for (int i = 0; i < 4; ++i) {
        repository.release("resource:/fill/" + std::to_string(i) + ".png");
        ASSERT_TRUE(wait([&] { return repository.fileRequests().size() == 9u + i; })) << i;
    }
    const auto requests = repository.fileRequests();
    // The first eight requests are the fillers; the rest must follow the priorities 52, 50, 49,
    // with the shadow after them.
    EXPECT_EQ(std::vector<std::string>(requests.begin() + 8, requests.end()),
              (std::vector<std::string>{"resource:/parts/c.png", "resource:/parts/a.png",
                                        "resource:/parts/unlisted.png", "resource:/shadow.png"}));
}

TEST_F(ObjectViewTest, AnObjectAppearsAtItsLastReportAndItsContextCompletesOnce) {
    auto part = partWith();
    auto object = objectWith({part, partWith()});
    auto mediator = std::make_shared<World2ObjectMediator>();
    auto context = contextOf(object, mediator);
    ASSERT_EQ(context->currentState().str(), "initialized");
    Heard heard;
    heard.follow(*mediator->view());
    int stateChanges = 0;
    auto onState = context->addEventListener(Text("enterState"), [&](Event&) { ++stateChanges; });

    // Parts without resource report after 1000 ms.
    loop->advance(999);
    // One millisecond before the timers are due nothing has been announced, so the next step of 1
    // ms marks the exact moment.
    EXPECT_TRUE(heard.events.empty());
    EXPECT_FALSE(mediator->view()->visible());
    loop->advance(1);
    // Both parts report in the same step. The first report leaves the display hidden. On the
    // second the display's own handler runs before the one in Heard: it announces both events and
    // shows the display, so that report is recorded as visible.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"report (invisible)", "displayInvalidated", "displayComplete",
                                                      "report (visible)"}));
    EXPECT_TRUE(mediator->view()->visible());
    EXPECT_EQ(context->currentState().str(), "complete");

    // A later report (a new resource) repeats the events, not the state.
    heard.events.clear();
    part->setResource(nullptr);
    // This ref has neither uri nor public URL, so there is nothing to load and the report comes by
    // timer again. The two assignments lead to one further report, which is why the count checked
    // below is 3 and not 4.
    part->setResource(std::make_shared<ResourceRefImpl>());
    loop->advance(1000);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"displayInvalidated", "displayComplete", "report (visible)"}));
    EXPECT_EQ(context->currentState().str(), "complete");
    // The count was started after the context had reached "initialized", so the single change is
    // the step to "complete". The second round of events must not enter that state again.
    EXPECT_EQ(stateChanges, 1);
    EXPECT_EQ(mediator->view()->acknowledgedCount(), 3);
}

// With no parts there is no last report to wait for, so the display cannot start hidden. It also
// means that no completion event comes and the context does not reach "complete"; code must not
// wait for that state on an empty object.
TEST_F(ObjectViewTest, AnObjectWithoutPartsIsVisibleAtOnceAndStaysInitialized) {
    auto mediator = std::make_shared<World2ObjectMediator>();
    auto context = contextOf(objectWith({}), mediator);
    Heard heard;
    heard.follow(*mediator->view());
    EXPECT_TRUE(mediator->view()->visible());
    // Well beyond the 1000 ms after which a part without a resource would have reported.
    loop->advance(5000);
    EXPECT_TRUE(heard.events.empty());
    EXPECT_EQ(context->currentState().str(), "initialized");
}

// A part that shows nothing must still report, because the object stays hidden until its last part
// has done so. One broken or refused file would otherwise keep the whole object invisible.
TEST_F(ObjectViewTest, PicturesShowFailuresAndRefusedUserClipsStillReport) {
    repository.putPicture("resource:/Pictures/red.png", 30, 20, 0xFF0000);
    repository.putFailing("resource:/Broken.png");
    repository.putClip("resource:/User/001/234/567/anim.swf", "plain");
    // The doubled slash and the "." segment are another spelling of the user directory, so this
    // clip must be treated like the one above it.
    repository.putClip("resource://User/./001/234/567/other.swf", "plain");
    repository.putClip("resource:/Clips/lamp.swf", "withObject");
    repository.putClip("resource:/Clips/../User/001/anim.swf", "plain");
    auto picture = partWith(stored("resource:/Pictures/red.png"));
    auto broken = partWith(stored("resource:/Broken.png"));
    auto userClip = partWith(stored("resource:/User/001/234/567/anim.swf"));
    auto spelledUserClip = partWith(stored("resource://User/./001/234/567/other.swf"));
    auto clip = partWith(stored("resource:/Clips/lamp.swf"));
    auto climbing = partWith(stored("resource:/Clips/../User/001/anim.swf"));
    auto object = objectWith({picture, broken, userClip, spelledUserClip, clip, climbing});
    auto display = World2ObjectSprite::make<World2ObjectSprite>(object);
    Heard heard;
    heard.follow(*display);

    // Counts the picture, the failed file, the two user clips and the operator clip. The sixth
    // part has no transfer to wait for and reports by timer.
    ASSERT_TRUE(wait([&] { return display->acknowledgedCount() == 5; }));
    // The name that climbs out of its directory is never asked for; it reports as nothing to load.
    loop->advance(1000);
    EXPECT_EQ(display->acknowledgedCount(), 6);
    EXPECT_TRUE(display->visible());
    for (const auto& uri : repository.fileRequests()) EXPECT_EQ(uri.find(".."), std::string::npos) << uri;

    auto child = [&](int i) { return std::static_pointer_cast<DisplayObjectContainer>(display->getChildAt(i)); };
    // A picture: the loader is the child, and nothing takes the mouse.
    ASSERT_EQ(child(0)->numChildren(), 1);
    auto* loader = dynamic_cast<Loader*>(child(0)->getChildAt(0).get());
    ASSERT_NE(loader, nullptr);
    EXPECT_DOUBLE_EQ(loader->width(), 30);
    // The picture was stored as 0xFF0000 without alpha; getPixel32 returns it opaque, with 0xFF in
    // the top byte.
    EXPECT_EQ(dynamic_cast<Bitmap&>(*loader->content()).bitmapData()->getPixel32(5, 5), 0xFFFF0000u);
    EXPECT_FALSE(child(0)->mouseEnabled());
    EXPECT_FALSE(child(0)->mouseChildren());
    // Children 1 to 3 are the broken file and the two user clips: each has reported, yet none has
    // put anything on the display.
    EXPECT_EQ(child(1)->numChildren(), 0);
    EXPECT_EQ(child(2)->numChildren(), 0);
    EXPECT_EQ(child(3)->numChildren(), 0);
    // An operator clip shows the instance of its "object" class.
    ASSERT_EQ(child(4)->numChildren(), 1);
    auto shown = child(4)->getChildAt(0);
    EXPECT_NE(dynamic_cast<MovieClip*>(shown.get()), nullptr);
    EXPECT_NE(shown, dynamic_cast<World2PartSprite&>(*child(4)).loader()->content());
    EXPECT_EQ(child(5)->numChildren(), 0);
}

// Three points give no polygon and four give one. The polygon sits at the front of children(),
// behind the parts, but numChildren(), getChildAt() and getChildIndex() leave it out. Index 0 thus
// stays the first part, and part indexes match those of the object's child list whether or not a
// polygon exists.
TEST_F(ObjectViewTest, AHitPolygonNeedsFourPointsAndHidesFromIndexOperations) {
    for (int n : {3, 4}) {
        auto object = objectWith({partWith(), partWith()});
        object->setHitArea(points(n));
        auto display = World2ObjectSprite::make<World2ObjectSprite>(object);
        EXPECT_EQ(display->numChildren(), 2) << n;
        EXPECT_EQ(display->getChildAt(0), object->children()->getItemAt(0).as<World2PartImpl>()->viewComponent()) << n;
        if (n == 3) {
            EXPECT_EQ(display->hitPolygon(), nullptr);
            EXPECT_EQ(display->children().size(), 2u);
            continue;
        }
        ASSERT_NE(display->hitPolygon(), nullptr);
        EXPECT_EQ(display->children().front(), display->hitPolygon());
        EXPECT_FALSE(display->hitPolygon()->visible());
        EXPECT_EQ(display->hitArea(), display->hitPolygon());
        // The polygon really is a child, yet the index lookup answers -1, as it would for a
        // stranger.
        EXPECT_EQ(display->getChildIndex(display->hitPolygon()), -1);
        // A part inserted beyond the end is appended; a removed one leaves its place.
        auto added = partWith();
        // Index 2 is the end of a list of two. The display follows the list's change by itself and
        // puts the new part's view at the same index.
        object->children()->addItemAt(Value(std::static_pointer_cast<Object>(added)), 2);
        EXPECT_EQ(display->numChildren(), 3);
        EXPECT_EQ(display->getChildAt(2), added->viewComponent());
        // Holding the pointer keeps the display alive after it leaves the parent, so its disposal
        // can still be checked.
        auto removed = std::dynamic_pointer_cast<World2PartSprite>(display->getChildAt(0));
        object->children()->removeItemAt(0);
        EXPECT_EQ(display->numChildren(), 2);
        EXPECT_TRUE(removed->disposed());
        EXPECT_EQ(display->children().front(), display->hitPolygon());
        // A null host is rejected with an Error. The call is made on a fresh display, so the one
        // checked above is not touched.
        EXPECT_THROW(World2ObjectSprite::make<World2ObjectSprite>(object)->setHost(nullptr), Error);
    }
}

// The rows show an order of precedence. A host that needs interactivity puts the mouse on the
// object itself, even over passivity. Next, passivity turns both flags off. Then an interactive
// part or a seat passes the mouse to the children and takes it from the object. Last, an
// interactive display or the object's own flag enables the object alone. In the fourth row display
// and flag both ask for the mouse, but the interactive part decides: mouseEnabled false,
// mouseChildren true.
TEST_F(ObjectViewTest, TheInteractivityRuleReadsTheDisplayItsPartsAndTheFlags) {
    enum class Kind { Plain, Interactive, Seat };
    struct Row {
        const char* name;
        bool interactiveDisplay;
        Kind part;
        bool interactivity, passivity, proxy;
        bool mouseEnabled, mouseChildren;
    } rows[] = {
        {"a plain object", false, Kind::Plain, false, false, false, false, false},
        {"an object that asks", false, Kind::Plain, true, false, false, true, false},
        {"an interactive display", true, Kind::Plain, false, false, false, true, false},
        {"an interactive part wins", true, Kind::Interactive, true, false, false, false, true},
        {"a seat keeps sitters clickable", false, Kind::Seat, false, false, false, false, true},
        {"passivity", true, Kind::Seat, true, true, false, false, false},
        {"an editing host over passivity", false, Kind::Interactive, false, true, true, true, false},
    };
    for (const auto& row : rows) {
        std::shared_ptr<Object> part;
        if (row.part == Kind::Plain) part = partWith();
        if (row.part == Kind::Interactive) part = partWith<World2InteractivePartImpl>();
        if (row.part == Kind::Seat) part = partWith<World2AvatarContainerPartImpl>();
        auto object = objectWith({part});
        // Set before the display exists, so the display has to read it from the object, whereas
        // the interactivity flag below changes while the display is already listening.
        object->setExplicitMousePassivity(row.passivity);
        auto display = row.interactiveDisplay ? World2ObjectSprite::make<World2InteractiveObjectSprite>(object)
                                              : World2ObjectSprite::make<World2ObjectSprite>(object);
        display->setProxyNeedsInteractivity(row.proxy);
        // The flag's change event applies the rule again.
        object->setExplicitMouseInteractivity(row.interactivity);
        EXPECT_EQ(display->mouseEnabled(), row.mouseEnabled) << row.name;
        EXPECT_EQ(display->mouseChildren(), row.mouseChildren) << row.name;
    }
}

TEST_F(ObjectViewTest, ASeatPartDisplayReportsForEveryChildAdded) {
    auto seat = partWith<World2AvatarContainerPartImpl>();
    auto display = World2ObjectSprite::make<World2ObjectSprite>(objectWith({seat}));
    auto seatDisplay = std::static_pointer_cast<DisplayObjectContainer>(display->getChildAt(0));
    seatDisplay->addChild(std::make_shared<Sprite>());
    seatDisplay->addChildAt(std::make_shared<Sprite>(), 0);
    // Each added child counts as a report, wherever it is inserted. The seat has no resource, so
    // its own timed report follows at 1000 ms and makes three. The count can thus exceed the
    // number of parts, and code must not treat the two as equal.
    EXPECT_EQ(display->acknowledgedCount(), 2);
    loop->advance(1000);
    EXPECT_EQ(display->acknowledgedCount(), 3);
}

// Both parts load the same kind of clip and differ in one flag. Without it the clip gets a child
// context of its own; with it the clip is represented by a mediator in the object's context. A
// display has one or the other, and the remaining accessor returns null.
TEST_F(ObjectViewTest, AClipIsAdoptedIntoAChildContextOrIntoTheObjectsOwnAndLetGoWithTheView) {
    repository.putClip("resource:/Clips/door.swf", "door");
    repository.putClip("resource:/Clips/door2.swf", "door");
    auto child = partWith(stored("resource:/Clips/door.swf"));
    auto own = partWith(stored("resource:/Clips/door2.swf"));
    own->setAdoptIntoObjectContext(true);
    auto object = objectWith({child, own});
    auto mediator = std::make_shared<World2ObjectMediator>();
    auto context = contextOf(object, mediator);
    ASSERT_TRUE(wait([&] { return mediator->view()->acknowledgedCount() == 2; }));

    auto childDisplay = std::dynamic_pointer_cast<World2PartSprite>(mediator->view()->getChildAt(0));
    auto ownDisplay = std::dynamic_pointer_cast<World2PartSprite>(mediator->view()->getChildAt(1));
    ASSERT_NE(childDisplay->adoptedChildContext(), nullptr);
    // Copied now, because the child context is gone by the time its name is looked up again.
    const std::string name = childDisplay->adoptedChildContext()->getContext().str();
    // The name extends the object context's URI and ends in the display's uuid, so displays of
    // different parts do not collide.
    EXPECT_EQ(name, context->getContextUri().str() + "::part.0." + childDisplay->uuid().str());
    EXPECT_EQ(childDisplay->adopterMember(), nullptr);
    ASSERT_NE(ownDisplay->adopterMember(), nullptr);
    EXPECT_EQ(ownDisplay->adoptedChildContext(), nullptr);
    const Text adopterName = ownDisplay->adopterMember()->getMediatorName();
    EXPECT_EQ(context->retrieveMediator(adopterName), ownDisplay->adopterMember());
    EXPECT_EQ(context->currentState().str(), "complete");

    // Deleting the object's context disposes the view, its part displays and what they adopted.
    context->deleteContext();
    EXPECT_FALSE(facade->contextExists(Text(name)));
    EXPECT_TRUE(childDisplay->disposed());
    EXPECT_EQ(ownDisplay->adopterMember(), nullptr);
    // The part model outlives its view, so its link to the disposed display must be cleared.
    EXPECT_EQ(child->viewComponent(), nullptr);
}

TEST_F(ObjectViewTest, OutsideAddressesBytesAndResourceChangesLoadAndReport) {
    repository.putPicture("resource:/Pictures/wide.png", 40, 10, 0x0000FF);
    repository.putPicture("resource:/Pictures/tall.png", 10, 40, 0x00FF00);
    repository.putClip("resource:/Clips/door.swf", "door");
    const std::string wide = repository.publicUrlOf("resource:/Pictures/wide.png");
    // The hook rewrites an outside address before it is loaded. "%{files.wide}" becomes a real
    // URL, "%{files.none}" becomes empty and so leaves nothing to load, and other addresses pass
    // through unchanged.
    World2PartSprite::replacePlaceholders() = [wide](const Text& url) {
        if (url.view() == "%{files.wide}") return Text(wide);
        if (url.view() == "%{files.none}") return Text();
        return url;
    };
    auto outside = [](const char* url) {
        auto ref = std::make_shared<ExternalResourceRef>();
        ref->setPublicUrl(Text(url));
        return ref;
    };
    // Needs 25 pixels for 5 by 5. These bytes are handed to the part directly, without a file in
    // the repository.
    auto png = testing::makePng(5, 5, std::vector<uint32_t>(25, 0xFFFFFFFFu));
    auto bytes = std::make_shared<ByteRef>();
    bytes->setData(std::make_shared<ByteArray>(std::vector<uint8_t>(png.begin(), png.end())));
    auto changing = partWith(stored("resource:/Pictures/tall.png"));
    auto stopped = partWith(stored("resource:/Clips/door.swf"));
    auto display = World2ObjectSprite::make<World2ObjectSprite>(objectWith(
        {partWith(outside("%{files.wide}")), partWith(bytes), changing, stopped, partWith(outside("%{files.none}"))}));
    // Four parts have content to bring in. The fifth has an empty address and waits for its timer,
    // so the object must still be hidden at this point.
    ASSERT_TRUE(wait([&] { return display->acknowledgedCount() == 4; }));
    auto shownWidth = [&](int i) {
        auto part = std::static_pointer_cast<DisplayObjectContainer>(display->getChildAt(i));
        // -1 stands for a part without content, which a width of 0 could not express clearly.
        return part->numChildren() == 0 ? -1.0 : part->getChildAt(0)->width();
    };
    EXPECT_DOUBLE_EQ(shownWidth(0), 40);
    EXPECT_DOUBLE_EQ(shownWidth(1), 5);
    EXPECT_DOUBLE_EQ(shownWidth(2), 10);
    // Clips stand on their first frame while "reducedAnimations" is on.
    auto clip = std::dynamic_pointer_cast<MovieClip>(
        std::static_pointer_cast<DisplayObjectContainer>(display->getChildAt(3))->getChildAt(0));
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_FALSE(display->visible());
    // An outside address replaced by nothing reports as nothing to load.
    loop->advance(1000);
    EXPECT_EQ(display->acknowledgedCount(), 5);
    EXPECT_TRUE(display->visible());

    // A new resource takes the old content away at once and reports once more when it shows.
    changing->setResource(stored("resource:/Pictures/wide.png"));
    // Checked before the loop runs again: the old picture is removed by the assignment itself, not
    // when the new one arrives.
    EXPECT_DOUBLE_EQ(shownWidth(2), -1);
    ASSERT_TRUE(wait([&] { return display->acknowledgedCount() == 6; }));
    EXPECT_DOUBLE_EQ(shownWidth(2), 40);

    features::disable(features::reducedAnimations);
    // A new ref to the same file makes the part load a fresh clip after the feature was switched
    // off, and that clip plays.
    stopped->setResource(stored("resource:/Clips/door.swf"));
    ASSERT_TRUE(wait([&] { return display->acknowledgedCount() == 7; }));
    clip = std::dynamic_pointer_cast<MovieClip>(
        std::static_pointer_cast<DisplayObjectContainer>(display->getChildAt(3))->getChildAt(0));
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->isPlaying());
    // Takes the hook out again, so its placeholders do not stay installed after this test.
    World2PartSprite::replacePlaceholders() = nullptr;
}

TEST_F(ObjectViewTest, AFailingListenerOfTheCompletionIsLoggedAndTheObjectStillShows) {
    auto log = std::make_shared<testing::RecordingTarget>();
    Log::instance().addTarget(log);
    // The single part has no resource, so its report at 1000 ms is also the last one and triggers
    // the event whose listener throws. The display has to catch that error, log it and still
    // become visible.
    auto display = World2ObjectSprite::make<World2ObjectSprite>(objectWith({partWith()}));
    auto failing = display->addEventListener(Text(RoomObjectEvents::DISPLAY_INVALIDATED),
                                             [](Event&) { throw Error("a sorter that breaks"); });
    loop->advance(1000);
    EXPECT_TRUE(display->visible());
    // Guards the call to back() below, which is undefined on an empty list.
    ASSERT_FALSE(log->lines.empty());
    EXPECT_NE(log->lines.back().find("Error invalidating dsplay!"), std::string::npos) << log->lines.back();
    Log::instance().removeTarget(*log);
}

// The view member of one object, recording what the room context tells it.
class RecordingMediator : public World2ObjectMediator {
public:
    // Neither override calls the base class, so the room's state changes are recorded here in
    // place of the base handling.
    void roomEntersState(const Text& state) override { heard.push_back("enter " + state.str()); }
    void roomExitsState(const Text& state) override { heard.push_back("exit " + state.str()); }
    std::vector<std::string> heard;
};

// Follows one mediator from creation to disposal. The room's context is made first, so the
// mediator finds it when it is registered and is told the current state straight away.
TEST_F(ObjectViewTest, TheMediatorPlacesTheDisplayFollowsTheRoomsStatesAndLetsGoOnDispose) {
    auto roomContext = facade->createContext(Text("com.kalvo.world::Room1"), Text(), {room});
    auto object = placed("c0", true, {});
    auto mediator = std::make_shared<RecordingMediator>();
    auto context = contextOf(object, mediator);
    ASSERT_EQ(mediator->heard.size(), 1u);  // the room's current state, once
    auto first = std::make_shared<Sprite>();
    auto second = std::make_shared<Sprite>();
    mediator->setContainer(first);
    mediator->setContainer(second);
    EXPECT_EQ(first->numChildren(), 0);
    // Setting a second container moves the display; it does not appear in both.
    EXPECT_EQ(second->getChildAt(0), mediator->view());

    roomContext->setCurrentState(Text("editing"));
    // substr(6) cuts off "enter " and leaves the name of the first state. If that record were
    // "enter initialized", the expected pair would be "exit initialized" and "enter editing": the
    // old state is left before the new one is entered.
    EXPECT_EQ(std::vector<std::string>(mediator->heard.begin() + 1, mediator->heard.end()),
              (std::vector<std::string>{"exit " + mediator->heard[0].substr(6), "enter editing"}));

    // Fading: the mouse goes at once, the alpha over 1 s after 2 s; the display stays.
    ColorTransform tint;
    tint.redOffset = 200;
    mediator->setColorTransform(tint, true);
    EXPECT_FALSE(mediator->view()->mouseEnabled());
    EXPECT_FALSE(mediator->view()->mouseChildren());
    EXPECT_DOUBLE_EQ(mediator->view()->colorTransform().redOffset, 200);
    // 1900 ms is still within the wait of 2 s, so the alpha is untouched. Another 1200 ms makes
    // 3100 ms, past the end of the fade at 3 s.
    loop->advance(1900);
    EXPECT_DOUBLE_EQ(mediator->view()->alpha(), 1);
    loop->advance(1200);
    EXPECT_DOUBLE_EQ(mediator->view()->alpha(), 0);
    EXPECT_EQ(second->getChildAt(0), mediator->view());

    const std::size_t heardBefore = mediator->heard.size();
    // Keeps the display alive beyond the context, so that the cleared link to its object can be
    // checked.
    auto view = mediator->view();
    context->deleteContext();
    EXPECT_EQ(second->numChildren(), 0);
    EXPECT_EQ(view->object(), nullptr);
    // The room lives on after the object's context is deleted. An unchanged count shows that the
    // mediator no longer listens to it.
    roomContext->setCurrentState(Text("viewing"));
    EXPECT_EQ(mediator->heard.size(), heardBefore);
}

// A container may hold several objects but has one shadow, so the mediator of its first object
// draws it and the others show none. The shadow's place is the container's position plus the
// shadow's offset: (10,20) and (3,4) give (13,24), and after the move to (30,40) they give
// (33,44).
TEST_F(ObjectViewTest, OnlyTheFirstObjectShowsTheShadowWhichFollowsTheContainer) {
    auto png = testing::makePng(6, 4, std::vector<uint32_t>(24, 0xFF0000FFu));
    auto bytes = std::make_shared<ByteRef>();
    bytes->setData(std::make_shared<ByteArray>(std::vector<uint8_t>(png.begin(), png.end())));
    auto shadow = std::make_shared<World2Shadow>();
    shadow->setResource(bytes);
    shadow->setOffset(at(3, 4));
    auto object = placed("c0", true, {});
    auto container = containers.back();
    auto next = objectWith({});
    next->setUid(Text("o2"));
    container->objects()->addItem(Value(std::static_pointer_cast<Object>(next)));
    container->setPosition(at(10, 20));
    container->setShadow(shadow);
    auto firstMediator = std::make_shared<World2ObjectMediator>();
    auto nextMediator = std::make_shared<World2ObjectMediator>();
    contextOf(object, firstMediator);
    contextOf(next, nextMediator);
    auto layer = std::make_shared<Sprite>();

    nextMediator->setShadowContainer(layer);
    EXPECT_EQ(nextMediator->shadow(), nullptr);
    firstMediator->setShadowContainer(layer);
    // Setting the same layer again must not add a second shadow.
    firstMediator->setShadowContainer(layer);
    ASSERT_EQ(layer->numChildren(), 1);
    auto shown = firstMediator->shadow();
    EXPECT_EQ(layer->getChildAt(0), shown);
    EXPECT_DOUBLE_EQ(shown->x(), 13);
    EXPECT_DOUBLE_EQ(shown->y(), 24);
    // The position is already right before the picture has arrived; the width is known once the
    // content is there.
    ASSERT_TRUE(wait([&] { return shown->content() != nullptr; }));
    EXPECT_DOUBLE_EQ(shown->width(), 6);

    container->setPosition(at(30, 40));
    EXPECT_DOUBLE_EQ(shown->x(), 33);
    EXPECT_DOUBLE_EQ(shown->y(), 44);
    // A new shadow replaces the old one on the same layer; none leaves the layer empty.
    auto other = std::make_shared<World2Shadow>();
    other->setResource(bytes);
    container->setShadow(other);
    ASSERT_EQ(layer->numChildren(), 1);
    EXPECT_NE(layer->getChildAt(0), shown);
    // The new shadow was given no offset, so it stands at the container's own x of 30.
    EXPECT_DOUBLE_EQ(firstMediator->shadow()->x(), 30);
    container->setShadow(nullptr);
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_EQ(firstMediator->shadow(), nullptr);
}

// The user clip is rejected while the user picture is allowed. The last row would lead to that
// same picture if its ".." were resolved, but such a name is refused.
TEST_F(ObjectViewTest, AShadowFromAUserDirectoryIsNeverShownAsAClip) {
    repository.putClip("resource:/User/001/234/567/shadow.swf", "plain");
    repository.putPicture("resource:/User/001/234/567/shadow.png", 8, 2, 0x000000);
    struct Row {
        const char* uri;
        bool shown;
    } rows[] = {{"resource:/User/001/234/567/shadow.swf", false},
                {"resource:/User/001/234/567/shadow.png", true},
                {"resource:/Shadows/../User/001/234/567/shadow.png", false}};
    for (const auto& row : rows) {
        // The number of containers so far gives each row its own uid: c0, c1, c2.
        auto object = placed(std::string("c") + std::to_string(containers.size()), true, {});
        auto shadow = std::make_shared<World2Shadow>();
        shadow->setResource(stored(row.uri));
        containers.back()->setShadow(shadow);
        auto mediator = std::make_shared<World2ObjectMediator>();
        contextOf(object, mediator);
        auto layer = std::make_shared<Sprite>();
        mediator->setShadowContainer(layer);
        // A refused resource can end in two ways: no shadow is made at all, or one is made and its
        // load ends without content. Both count as not shown.
        if (!mediator->shadow()) {
            EXPECT_FALSE(row.shown) << row.uri;
            continue;
        }
        auto info = mediator->shadow()->contentLoaderInfo();
        bool ended = false;
        // The load cannot end until wait() runs the loop, so a listener added after the layer was
        // set still hears the completion.
        auto onEnd = info->addEventListener(Text(Event::COMPLETE), [&](Event&) { ended = true; });
        ASSERT_TRUE(wait([&] { return ended; })) << row.uri;
        EXPECT_EQ(mediator->shadow()->content() != nullptr, row.shown) << row.uri;
    }
}

// The display keeps a default and an over transform and shows the one that matches the pointer.
// The object has neither parts nor container, so the colours checked here come from these two
// alone.
TEST_F(ObjectViewTest, AnInteractiveObjectBrightensWhileThePointerIsOverIt) {
    auto mediator = std::make_shared<World2InteractiveObjectMediator>();
    contextOf(objectWith({}), mediator);
    auto view = mediator->view();
    EXPECT_NE(dynamic_cast<IInteractive*>(view.get()), nullptr);
    EXPECT_TRUE(view->mouseEnabled());
    view->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::MOUSE_OVER)));
    EXPECT_DOUBLE_EQ(view->colorTransform().greenOffset, 25);
    // A new default waits for the pointer to leave; a new over-transform shows at once.
    mediator->setDefaultTransform(1, 1, 1, 0.5);
    EXPECT_DOUBLE_EQ(view->colorTransform().alphaMultiplier, 1);
    mediator->setOverTransform(1, 1, 1, 1, 60);
    // The pointer is still over the object, so the new red offset of 60 replaces the earlier look
    // without another mouse event.
    EXPECT_DOUBLE_EQ(view->colorTransform().redOffset, 60);
    view->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::MOUSE_OUT)));
    // Leaving brings out the default set earlier: its alpha of 0.5 appears now, and the red offset
    // goes back to 0.
    EXPECT_DOUBLE_EQ(view->colorTransform().alphaMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(view->colorTransform().redOffset, 0);
    mediator->resetDefaultTransform();
    EXPECT_TRUE(view->colorTransform().isIdentity());
}

TEST_F(ObjectViewTest, AContainerWhoseItemMovedElsewhereIsTintedAndFadesOut) {
    auto shown = placed("c0", true, {partWith()});
    // Has no context and therefore no display. The highlight goes through the container's objects
    // and must cope with one that has nothing to tint.
    auto unshown = objectWith({partWith()});
    containers.back()->objects()->addItem(Value(std::static_pointer_cast<Object>(unshown)));
    auto mediator = std::make_shared<World2ObjectMediator>();
    contextOf(shown, mediator);
    World2RoomImpl::highlightAndRemoveObjectContainer(containers.back());
    const auto tint = mediator->view()->colorTransform();
    // A strong red offset with multipliers left at 1 reddens the picture while keeping its
    // shading, and the alpha is left to the fade.
    EXPECT_DOUBLE_EQ(tint.redOffset, 200);
    EXPECT_DOUBLE_EQ(tint.greenOffset, 1);
    EXPECT_DOUBLE_EQ(tint.blueOffset, 1);
    EXPECT_DOUBLE_EQ(tint.alphaOffset, 0);
    EXPECT_DOUBLE_EQ(tint.redMultiplier, 1);
    EXPECT_FALSE(mediator->view()->mouseEnabled());
    // Past the 2 s wait and the 1 s fade, so the display has become fully transparent.
    loop->advance(3100);
    EXPECT_DOUBLE_EQ(mediator->view()->alpha(), 0);
}

}  // namespace
}  // namespace kalvo
