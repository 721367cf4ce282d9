/*
 * Checks how the display of a background tile loads its picture or clip, follows its model and
 * reports itself through events on the room's context. The fixture connects the client's HTTP to a
 * test world, so a test stores files in the repository, builds a tile model, makes its display and
 * pumps the event loop until the expected notices arrive. Each tile event becomes one line of
 * text, which lets a test compare content and order in one assertion. Files can be held back and
 * released, which gives the tests access to the time between the start and the end of a load.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "core/adapter/ClipFiles.h"
#include "core/loader/QueuedLoader.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/content/References.gen.h"
#include "domain/room/Geometry.gen.h"
#include "module/world2/objects/view/World2PartSprite.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/World2TileImpl.h"
#include "module/world2/room/events/TileEvent.h"
#include "module/world2/room/view/RoomBackground.h"
#include "module/world2/room/view/World2TileSprite.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/net/HttpClient.h"
#include "support/PictureBytes.h"
#include "support/client/CoreTest.h"
#include "support/world/TestWorld.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo {
namespace {

using testing::RepositoryService;
using testing::TestWorld;

// The listener is added under this name and the repository is built with it, so both must use the
// same one.
constexpr const char* kHost = "s1.kalvo.test";
// Serves as the room's isrn and as the end of its context's name, and so turns up in each expected
// notice.
constexpr const char* kIsrn = "0-1001-0";

std::shared_ptr<P2D> at(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

// What the room's context heard, one line per notice.
struct Notices {
    std::vector<std::string> lines;
    // Kept as a member so that the listeners last as long as the lines they fill.
    std::vector<Subscription> subs;
    // Writes each event as type, place, size, isrn and new place, for example "tilePositionChanged
    // 15,25 30x20 0-1001-0 -5,300". The listeners capture this object's address, so it must not be
    // copied or moved once it listens.
    void listen(IContextFacade& context) {
        for (auto type : {TileEvent::TILE_ADDED, TileEvent::TILE_REMOVED, TileEvent::TILE_POSITION_CHANGED})
            subs.push_back(context.addEventListener(Text(type), [this](Event& e) {
                auto& t = static_cast<TileEvent&>(e);
                // NaN is caught first because converting it to int is undefined. Other values lose
                // their fraction, so 100.7 is written as 100.
                auto n = [](double v) { return std::isnan(v) ? std::string("NaN") : std::to_string(int(v)); };
                lines.push_back(t.type().str() + " " + n(t.x) + "," + n(t.y) + " " + n(t.width) + "x" + n(t.height) +
                                " " + t.isrn.str() + " " + n(t.newX) + "," + n(t.newY));
            }));
    }
};

// A base listed first is built first and destroyed last. As a plain member of the fixture the
// world would be destroyed before the CoreTest base, and with it before the runtime.
struct WorldFirst {
    TestWorld world;  // outlives the client's runtime
};

// Tile displays of a room in its context, loading from the test world's repository on a manual
// clock; clip files show a box of 40 x 20, and "withObject" defines the class "object".
class BackgroundTilesTest : public WorldFirst, public testing::CoreTest {
protected:
    // The comma expression adds the listener to the world before the repository is built on it.
    BackgroundTilesTest() : repository((world.addListener(kHost), world), kHost) {
        // The runtime gets the loop that the tests pump themselves, so loads go forward while a
        // test is inside wait, settle or runUntil.
        EventLoop::install(runtime, loop);
        world.connect(HttpClient::of(runtime));
        ClipFiles::getInstance().addSource([](const std::vector<uint8_t>& bytes) -> std::optional<ClipFile> {
            const std::string name = RepositoryService::clipName(bytes);
            if (name.empty()) return std::nullopt;
            // Bytes without a clip name were answered with nullopt above, so a picture does not
            // end up here as a clip.
            ClipFile file;
            file.root.className = Text(name);
            ClipItem box;
            box.box = {0, 0, 40, 20};
            file.root.items = {box};
            // Copied after the items are set, so the class "object" has the same 40 x 20 box as
            // the clip itself.
            if (name == "withObject") file.definitions["object"] = file.root;
            return file;
        });
        // The room gets its isrn before the context is made, and the context's name ends in the
        // same isrn. A tile's notices travel through its room to this context.
        room->setIsrn(Text(kIsrn));
        room->setBackgrounds(std::make_shared<ArrayCollection>());
        roomContext = facade->createContext(Text(std::string(contexts::WorldRoom) + kIsrn), Text(), {room});
        notices.listen(*roomContext);
    }
    ~BackgroundTilesTest() override {
        // Whatever a test still holds is let go and the loop turns once more, so pending answers
        // are handled while the members they may touch still exist. A uri that the test released
        // itself is released again here.
        for (const auto& uri : held) repository.release(uri);
        loop->runUntil([] { return false; }, 50);
    }

    std::shared_ptr<ResourceRefImpl> stored(const std::string& uri) {
        auto ref = std::make_shared<ResourceRefImpl>(Text(uri));
        const std::string url = repository.publicUrlOf(uri);
        // Without a public URL from the repository the reference keeps its uri alone.
        if (!url.empty()) ref->setPublicUrl(Text(url));
        return ref;
    }
    // Remembers the uri as well, so that the destructor can release it even when a failed
    // assertion ends the test early.
    void hold(const std::string& uri) {
        repository.hold(uri);
        held.push_back(uri);
    }
    // Place and resource are set before a display is made from the tile, so they do not count as
    // changes. With inRoom false the tile has no parent. The fixture keeps the model for the whole
    // test, whatever the display itself holds.
    std::shared_ptr<World2TileImpl> tile(std::shared_ptr<Object> resource, double x, double y, bool inRoom = true) {
        auto t = std::make_shared<World2TileImpl>();
        t->setPosition(at(x, y));
        t->setResource(std::move(resource));
        if (inRoom) t->setParent(room);
        tiles.push_back(t);
        return t;
    }
    // False means that the limit ran out before the condition held, which is why callers wrap it
    // in ASSERT_TRUE.
    bool wait(const std::function<bool()>& until) { return loop->runUntil(until, 10000); }
    // Lets every transfer finish and its answer be handed on.
    void settle() {
        wait([&] { return HttpClient::of(runtime).activeTransfers() == 0; });
        // The condition is never true, so the loop runs for the full 50. Tests that expect silence
        // need this, or they would look before a late answer had its chance.
        loop->runUntil([] { return false; }, 50);
    }
    // The width of each child that is not a loader.
    static std::vector<double> shown(const World2TileSprite& display) {
        // Loaders are left out because one can stay among the children after its content has
        // loaded. An empty result therefore means that no picture or clip is shown.
        std::vector<double> widths;
        for (const auto& child : display.children())
            if (!dynamic_cast<Loader*>(child.get())) widths.push_back(child->width());
        return widths;
    }

    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 7);
    RepositoryService repository;
    std::shared_ptr<World2RoomImpl> room = std::make_shared<World2RoomImpl>();
    std::shared_ptr<IContextFacade> roomContext;
    std::vector<std::shared_ptr<World2TileImpl>> tiles;
    std::vector<std::string> held;
    // Declared last and so destroyed first: the subscriptions end before the context they listen
    // to is let go.
    Notices notices;
};

TEST_F(BackgroundTilesTest, EveryKindOfReferenceLoadsAtTheTopPriorityAndIsAnnouncedOnceShown) {
    repository.putPicture("resource:/Tiles/red.png", 30, 20, 0xFF0000);
    repository.putPicture("resource:/Tiles/green.png", 50, 10, 0x00FF00);
    const std::string green = repository.publicUrlOf("resource:/Tiles/green.png");
    // The hook is static and shared by all tile displays. It replaces exactly one text and hands
    // every other URL through unchanged.
    World2PartSprite::replacePlaceholders() = [green](const Text& url) {
        return url.view() == "%{tiles.green}" ? Text(green) : url;
    };
    auto outside = std::make_shared<ExternalResourceRef>();
    outside->setPublicUrl(Text("%{tiles.green}"));
    // 5 x 7 pixels make the 35 entries, each an opaque blue in ARGB order.
    auto png = testing::makePng(5, 7, std::vector<uint32_t>(35, 0xFF0000FFu));
    auto bytes = std::make_shared<ByteRef>();
    bytes->setData(std::make_shared<ByteArray>(std::vector<uint8_t>(png.begin(), png.end())));
    // The repository pictures are stored by RGB colour but read back with full alpha, so 0xFF0000
    // is expected as 0xFFFF0000. Bytes are already at hand and bypass the queue, hence queued is
    // false for them.
    struct Case {
        const char* name;
        std::shared_ptr<Object> resource;
        bool queued;
        double width, height;
        uint32_t color;
    } cases[] = {
        {"repository", stored("resource:/Tiles/red.png"), true, 30, 20, 0xFFFF0000u},
        {"outside", outside, true, 50, 10, 0xFF00FF00u},
        {"bytes", bytes, false, 5, 7, 0xFF0000FFu},
    };
    int x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, since the wait below ends as soon as any line is there.
        notices.lines.clear();
        // Places of 100, 200 and 300 tell the cases apart in the notices.
        x += 100;
        auto display = World2TileSprite::make(tile(c.resource, x, 40));
        EXPECT_EQ(display->x(), x);
        EXPECT_EQ(display->y(), 40);
        ASSERT_NE(display->ldr(), nullptr);
        // The loader is shown at once.
        EXPECT_EQ(display->getChildAt(0), display->ldr());
        auto* queued = dynamic_cast<QueuedLoader*>(display->ldr().get());
        EXPECT_EQ(queued != nullptr, c.queued);
        if (queued) {
            EXPECT_EQ(queued->queuePriority(), 2000);
        }
        ASSERT_TRUE(wait([&] { return !notices.lines.empty(); }));
        EXPECT_EQ(notices.lines,
                  (std::vector<std::string>{"tileadded " + std::to_string(x) + ",40 " + std::to_string(int(c.width)) +
                                            "x" + std::to_string(int(c.height)) + " 0-1001-0 NaN,NaN"}));
        // By the time of the notice the display has let go of its loader and noted the room and
        // size it was announced with.
        EXPECT_EQ(display->ldr(), nullptr);
        EXPECT_EQ(display->parentWhileAdded(), room);
        EXPECT_EQ(display->widthWhileAdded(), c.width);
        EXPECT_EQ(display->heightWhileAdded(), c.height);
        // The picture itself, moved out of its loader.
        auto picture = std::dynamic_pointer_cast<Bitmap>(display->getChildAt(display->numChildren() - 1));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->bitmapData()->getPixel32(2, 2), c.color);
    }
    // Set back so that later tests see URLs without this replacement.
    World2PartSprite::replacePlaceholders() = nullptr;
}

TEST_F(BackgroundTilesTest, AMoveIsAnnouncedOnlyAfterTheLoadWithTheOldPlaceAndTheNew) {
    repository.putPicture("resource:/Tiles/red.png", 30, 20, 0xFF0000);
    // Held back so that the first move surely falls into the time of the load.
    hold("resource:/Tiles/red.png");
    auto model = tile(stored("resource:/Tiles/red.png"), 10, 20);
    auto display = World2TileSprite::make(model);
    // Before the picture arrives the display only moves.
    model->setPosition(at(15, 25));
    EXPECT_EQ(display->x(), 15);
    EXPECT_EQ(display->y(), 25);
    loop->runUntil([] { return false; }, 50);
    EXPECT_TRUE(notices.lines.empty());

    repository.release("resource:/Tiles/red.png");
    ASSERT_TRUE(wait([&] { return notices.lines.size() == 1; }));
    // Each move reports the place before it and the place after it: 15,25 to -5,300, then -5,300
    // to 7,8. The first line already has 15,25 because the earlier move came before the
    // announcement.
    model->setPosition(at(-5, 300));
    model->setPosition(at(7, 8));
    EXPECT_EQ(display->x(), 7);
    EXPECT_EQ(notices.lines, (std::vector<std::string>{"tileadded 15,25 30x20 0-1001-0 NaN,NaN",
                                                       "tilePositionChanged 15,25 30x20 0-1001-0 -5,300",
                                                       "tilePositionChanged -5,300 30x20 0-1001-0 7,8"}));
    // The removal is reported with the last place, 7,8, and makes the fourth line after one added
    // and two moved.
    display->dispose();
    EXPECT_EQ(notices.lines.back(), "tileremoved 7,8 30x20 0-1001-0 NaN,NaN");
    EXPECT_EQ(display->numChildren(), 0);
    EXPECT_EQ(display->tile(), nullptr);
    EXPECT_EQ(display->parentWhileAdded(), nullptr);
    // Detached: the tile's moves no longer reach it.
    model->setPosition(at(1, 1));
    EXPECT_EQ(display->x(), 7);
    EXPECT_EQ(notices.lines.size(), 4u);
}

// Covers three ways to load: a repository reference, an outside URL and bytes that need no
// transfer. In each case the display is disposed in the same turn in which it was made.
TEST_F(BackgroundTilesTest, DisposingBeforeThePictureArrivesSendsNothingAndStopsTheLoad) {
    repository.putPicture("resource:/Tiles/red.png", 30, 20, 0xFF0000);
    repository.putPicture("resource:/Tiles/blue.png", 30, 20, 0x0000FF);
    hold("resource:/Tiles/red.png");
    hold("resource:/Tiles/blue.png");
    auto outside = std::make_shared<ExternalResourceRef>();
    outside->setPublicUrl(Text(repository.publicUrlOf("resource:/Tiles/blue.png")));
    auto png = testing::makePng(5, 5, std::vector<uint32_t>(25, 0xFFFFFFFFu));
    auto bytes = std::make_shared<ByteRef>();
    bytes->setData(std::make_shared<ByteArray>(std::vector<uint8_t>(png.begin(), png.end())));
    // Keeps the disposed displays alive, so that a picture landing late would show up in the last
    // check.
    std::vector<std::shared_ptr<World2TileSprite>> displays;
    for (std::shared_ptr<Object> resource :
         std::vector<std::shared_ptr<Object>>{stored("resource:/Tiles/red.png"), outside, bytes}) {
        auto display = World2TileSprite::make(tile(resource, 0, 0));
        ASSERT_NE(display->ldr(), nullptr);
        display->dispose();
        EXPECT_EQ(display->ldr(), nullptr);
        EXPECT_EQ(display->numChildren(), 0);
        displays.push_back(display);
    }
    // The answers are let through now. Without this the silence would prove nothing, as the held
    // files could not arrive anyway.
    repository.release("resource:/Tiles/red.png");
    repository.release("resource:/Tiles/blue.png");
    settle();
    EXPECT_TRUE(notices.lines.empty());
    for (const auto& d : displays) EXPECT_EQ(d->numChildren(), 0);
}

// A load overtaken by a change of resource is stopped: the old picture never lands over the new.
TEST_F(BackgroundTilesTest, AResourceChangeEmptiesTheDisplayAndDropsTheEarlierLoad) {
    // The three widths, 30, 80 and 10, tell which picture is on show.
    repository.putPicture("resource:/Tiles/slow.png", 30, 20, 0xFF0000);
    repository.putPicture("resource:/Tiles/wide.png", 80, 20, 0x00FF00);
    repository.putPicture("resource:/Tiles/tall.png", 10, 90, 0x0000FF);
    hold("resource:/Tiles/slow.png");
    auto model = tile(stored("resource:/Tiles/slow.png"), 0, 0);
    auto display = World2TileSprite::make(model);
    // The first load is still held at this point, so the change overtakes it.
    model->setResource(stored("resource:/Tiles/wide.png"));
    EXPECT_TRUE(shown(*display).empty());
    ASSERT_TRUE(wait([&] { return notices.lines.size() == 1; }));
    // Released after the new picture has landed. Had the old load survived, it would come in last
    // and add a width of 30.
    repository.release("resource:/Tiles/slow.png");
    settle();
    EXPECT_EQ(shown(*display), (std::vector<double>{80}));
    EXPECT_EQ(notices.lines, (std::vector<std::string>{"tileadded 0,0 80x20 0-1001-0 NaN,NaN"}));

    // After the load, a change shows the new picture alone and announces it again.
    model->setResource(stored("resource:/Tiles/tall.png"));
    // The old picture goes at once, before the new one has arrived. No "tileremoved" is sent for
    // it: the second notice is another "tileadded".
    EXPECT_TRUE(shown(*display).empty());
    ASSERT_TRUE(wait([&] { return notices.lines.size() == 2; }));
    EXPECT_EQ(shown(*display), (std::vector<double>{10}));
    EXPECT_EQ(notices.lines[1], "tileadded 0,0 10x90 0-1001-0 NaN,NaN");
}

TEST_F(BackgroundTilesTest, ATileWithoutARoomOrContextShowsItsPictureSilently) {
    repository.putPicture("resource:/Tiles/red.png", 30, 20, 0xFF0000);
    auto loose = World2TileSprite::make(tile(stored("resource:/Tiles/red.png"), 0, 0, false));
    auto elsewhere = std::make_shared<World2RoomImpl>();
    auto other = tile(stored("resource:/Tiles/red.png"), 0, 0, false);
    // This room has no context of its own, so the tile has a parent but nobody to tell.
    other->setParent(elsewhere);
    auto outOfContext = World2TileSprite::make(other);
    // There is no notice to wait for here, so the wait looks at the children instead.
    ASSERT_TRUE(wait([&] { return shown(*loose).size() == 1 && shown(*outOfContext).size() == 1; }));
    settle();
    EXPECT_TRUE(notices.lines.empty());
    EXPECT_EQ(loose->parentWhileAdded(), nullptr);
    loose->dispose();
    outOfContext->dispose();
    EXPECT_TRUE(notices.lines.empty());
}

TEST_F(BackgroundTilesTest, ClipsShowTheirObjectClassAndUserFilesAreNeverShownAsClips) {
    repository.putClip("resource:/Tiles/plain.swf", "plain");
    repository.putClip("resource:/Tiles/lamp.swf", "withObject");
    repository.putClip("resource:/User/001/234/567/tile.swf", "withObject");
    // The path starts under Tiles but climbs into User, so a check of its beginning alone would
    // not catch it.
    repository.putClip("resource:/Tiles/../User/001/tile.swf", "plain");
    auto plain = World2TileSprite::make(tile(stored("resource:/Tiles/plain.swf"), 0, 0));
    auto withObject = World2TileSprite::make(tile(stored("resource:/Tiles/lamp.swf"), 0, 0));
    auto user = World2TileSprite::make(tile(stored("resource:/User/001/234/567/tile.swf"), 0, 0));
    auto climbing = World2TileSprite::make(tile(stored("resource:/Tiles/../User/001/tile.swf"), 0, 0));
    // No loader is even made for this path, while the plain User path is judged only by what is
    // shown in the end.
    EXPECT_EQ(climbing->ldr(), nullptr);
    ASSERT_TRUE(wait([&] { return notices.lines.size() == 2; }));
    settle();
    // Still two after everything has settled: the plain clip and the lamp, none from the User
    // files.
    EXPECT_EQ(notices.lines.size(), 2u);
    for (const auto& uri : repository.fileRequests()) EXPECT_EQ(uri.find(".."), std::string::npos) << uri;

    // The plain clip's content moved out of its loader.
    ASSERT_EQ(plain->numChildren(), 2);
    auto* loader = dynamic_cast<Loader*>(plain->getChildAt(0).get());
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->numChildren(), 0);
    EXPECT_NE(dynamic_cast<MovieClip*>(plain->getChildAt(1).get()), nullptr);
    // A new instance of "object", next to the loader that still shows the clip.
    ASSERT_EQ(withObject->numChildren(), 2);
    auto* clipLoader = dynamic_cast<Loader*>(withObject->getChildAt(0).get());
    ASSERT_NE(clipLoader, nullptr);
    EXPECT_NE(clipLoader->content(), nullptr);
    EXPECT_NE(withObject->getChildAt(1), clipLoader->content());
    EXPECT_NE(dynamic_cast<MovieClip*>(withObject->getChildAt(1).get()), nullptr);
    EXPECT_TRUE(shown(*user).empty());
    // Not even a loader remains.
    EXPECT_EQ(user->numChildren(), 0);
}

TEST_F(BackgroundTilesTest, TheBackgroundLayerMeasuresTheAreaItsTilesCover) {
    repository.putPicture("resource:/Tiles/a.png", 100, 50, 0xFF0000);
    repository.putPicture("resource:/Tiles/b.png", 60, 80, 0x00FF00);
    auto background = std::make_shared<RoomBackground>();
    EXPECT_EQ(background->contentWidth(), 0u);
    // The first tile reaches 100 x 50. The second ends at 100.7 + 60 = 160.7 across and 0.5 + 80 =
    // 80.5 down, so it decides both sides.
    struct Placed {
        const char* uri;
        double x, y;
    } placed[] = {{"resource:/Tiles/a.png", 0, 0}, {"resource:/Tiles/b.png", 100.7, 0.5}};
    std::vector<std::shared_ptr<World2TileImpl>> models;
    for (const auto& p : placed) {
        models.push_back(tile(stored(p.uri), p.x, p.y));
        background->addChild(World2TileSprite::make(models.back()));
    }
    // A tile has its real size only once its picture is there, so both must be announced before
    // measuring.
    ASSERT_TRUE(wait([&] { return notices.lines.size() == 2; }));
    // The fraction is dropped: 100.7 + 60 and 0.5 + 80.
    EXPECT_EQ(background->contentWidth(), 160u);
    EXPECT_EQ(background->contentHeight(), 80u);
    // The measured sizes are read after a validation and keep the fraction that the content sizes
    // drop.
    background->validateNow();
    EXPECT_DOUBLE_EQ(background->measuredWidth(), 160.7);
    EXPECT_DOUBLE_EQ(background->measuredMinHeight(), 80.5);
    // A moved tile changes the size at the next validation.
    models[1]->setPosition(at(300, 0));
    background->validateNow();
    // The moved tile now ends at 300 + 60 = 360.
    EXPECT_EQ(background->contentWidth(), 360u);
    EXPECT_DOUBLE_EQ(background->measuredWidth(), 360);
}

}  // namespace
}  // namespace kalvo
