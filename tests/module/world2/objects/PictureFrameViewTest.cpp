#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/adapter/ClipFiles.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/DomainTypeBridges.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/room/Geometry.gen.h"
#include "module/world2/objects/PartDisplays.h"
#include "module/world2/objects/RoomObjectEvents.h"
#include "module/world2/objects/World2ConstraintPartImpl.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2UserImageObjectImpl.h"
#include "module/world2/objects/controller/World2ObjectMediator.h"
#include "module/world2/objects/view/UserImagePanel.h"
#include "module/world2/objects/view/World2PartSprite.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/net/HttpClient.h"
#include "support/PictureBytes.h"
#include "support/client/CoreTest.h"
#include "support/ui/Named.h"
#include "support/world/TestWorld.h"
#include "support/world/UserPictures.h"
#include "support/world/services/RepositoryService.h"
#include "uikit/ClientTypeBridges.h"

namespace kalvo {
namespace {

using platform::MouseEvent;
using testing::RepositoryService;
using testing::TestWorld;
using testing::UserPictures;

constexpr const char* kHost = "s1.kalvo.test";
// Shows up in picture paths padded to nine digits and cut in threes: 1234567 becomes 001/234/567.
// The line item prefixes the file name, giving 98765_userImage.png.
constexpr int32_t kOwner = 1234567;
constexpr int32_t kLineItem = 98765;

// The windows layer: what the GUI manager was asked, with the windows it shows.
class Windows : public testing::LambdaMediator, public IGuiManager::Unbuilt {
public:
    Windows() : LambdaMediator(Text("GuiManager"), {&IGuiManager::desc}) {}
    void addWindow(std::shared_ptr<KalvoWindow> window, bool) override {
        calls.push_back("add");
        layer->addChild(window);
    }
    void removeWindow(std::shared_ptr<KalvoWindow> window, bool) override {
        calls.push_back("remove");
        // The call is recorded even when the window is not in this layer; the parent check keeps
        // removeChild from being asked to remove a child the layer does not hold.
        if (window->parent() == layer) layer->removeChild(window);
    }
    // Recorded without moving anything; the tests expect it straight after each "add".
    void moveWindowIfCloseButtonHidden(std::shared_ptr<KalvoWindow>) override { calls.push_back("move"); }
    std::vector<std::string> calls;
    std::shared_ptr<platform::Sprite> layer = std::make_shared<platform::Sprite>();
};

// Bases are built in declaration order and destroyed in reverse. Listing this one before CoreTest
// is what keeps the world alive while CoreTest is torn down; as a plain fixture member it would be
// destroyed first.
struct WorldFirst {
    TestWorld world;  // outlives the client's runtime
};

// A picture frame of the owner's room in an item of line item 98765, whose image part carries the
// frame's picture as the room file gives it; the pictures are in the test world's repository.
class PictureFrameViewTest : public WorldFirst, public testing::CoreTest {
protected:
    // The comma expression makes the world listen on kHost before the repository is constructed
    // with it.
    PictureFrameViewTest() : repository((world.addListener(kHost), world), kHost) {
        EventLoop::install(runtime, loop);
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerClientTypeBridges(TypeBridges::of(runtime));
        world.connect(HttpClient::of(runtime));
        World2PartSprite::registerMakers(PartDisplays::getInstance());
        // Clip files read as data: a plain 40 x 20 clip.
        ClipFiles::getInstance().addSource([](const std::vector<uint8_t>& bytes) -> std::optional<ClipFile> {
            const std::string name = RepositoryService::clipName(bytes);
            // An empty name means the bytes are not one of the repository's clips, so this source
            // declines them. The lambda captures nothing and so does not depend on the fixture's
            // lifetime.
            if (name.empty()) return std::nullopt;
            ClipFile file;
            file.root.className = Text(name);
            ClipItem box;
            box.box = {0, 0, 40, 20};
            file.root.items = {box};
            return file;
        });
        // The window layer gets its context before a frame exists, so it is already there when a
        // click asks for a window.
        facade->createContext(contexts::GuiManager, Text(), {}, {windows});
        room = std::make_shared<World2RoomImpl>();
        room->setIsrn(Text("0-" + std::to_string(kOwner) + "-0"));
        room->setObjects(std::make_shared<ArrayCollection>());
        container = std::make_shared<World2ObjectContainerImpl>();
        container->setUid(Text("C1"));
        auto position = std::make_shared<P2D>();
        container->setPosition(position);
        auto inventory = std::make_shared<InventoryInfo>();
        inventory->setLineItemId(kLineItem);
        container->setInventoryInfo(inventory);
        container->setParent(room);
        room->objects()->addItem(Value(std::static_pointer_cast<Object>(container)));
    }
    ~PictureFrameViewTest() override {
        // Contexts go first, while the fixture's members still exist. The condition below never
        // holds, so the loop runs to its limit of 50 and work queued by the deletions can still
        // finish.
        for (auto& context : contexts) context->deleteContext();
        loop->runUntil([] { return false; }, 50);
    }

    std::shared_ptr<ResourceRefImpl> stored(const std::string& uri) {
        auto ref = std::make_shared<ResourceRefImpl>(Text(uri));
        const std::string url = repository.publicUrlOf(uri);
        // A URI the repository has no URL for leaves the reference without a public URL, so
        // pictures must be put into the repository before this is called.
        if (!url.empty()) ref->setPublicUrl(Text(url));
        return ref;
    }
    // The frame in its context, its view built; the part carries picture (or nothing).
    std::shared_ptr<World2UserImageObjectMediator> frameShowing(const std::shared_ptr<Object>& picture) {
        frame = std::make_shared<World2UserImageObjectImpl>();
        frame->initDefaults();
        // The count of contexts so far keeps uids apart within one test: F0, then F1, giving
        // context names ending in C1_F0 and C1_F1.
        frame->setUid(Text("F" + std::to_string(contexts.size())));
        part = std::make_shared<World2ConstraintPartImpl>();
        part->initDefaults();
        part->setResource(picture);
        frame->setChildren(std::make_shared<ArrayCollection>(ValueList{Value(std::static_pointer_cast<Object>(part))}));
        // Replaces the container's objects, so the new frame is its sole content. Contexts of
        // earlier frames stay open until the test or the destructor deletes them.
        container->setObjects(
            std::make_shared<ArrayCollection>(ValueList{Value(std::static_pointer_cast<Object>(frame))}));
        frame->setParent(container);
        auto view = std::make_shared<World2UserImageObjectMediator>();
        contexts.push_back(facade->createContext(Text("com.kalvo.world.room::C1_" + frame->uid().str()), Text(),
                                                 {std::dynamic_pointer_cast<IProxy>(frame)}, {view}));
        // With the floor as parent, a click that the view lets bubble is counted there. The count
        // restarts with each new frame.
        floor->addChild(view->view());
        floorClicks = 0;
        floorClick = floor->addEventListener(Text(MouseEvent::CLICK), [this](Event&) { ++floorClicks; });
        return view;
    }
    bool wait(const std::function<bool()>& until) { return loop->runUntil(until, 10000); }
    static void click(World2UserImageObjectMediator& view) {
        view.view()->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::CLICK)));
    }
    // The colour at (x, y) of what display draws.
    static uint32_t pixelOf(const platform::DisplayObject& display, int x, int y) {
        // Starts fully transparent, so a spot where nothing was drawn reads 0 and cannot pass for
        // an opaque colour such as 0xFF3366CC. Coordinates must lie within 0 to 79.
        auto picture = std::make_shared<platform::BitmapData>(80, 80, true, 0);
        picture->draw(display);
        return picture->getPixel32(x, y);
    }
    bool panelShown(World2UserImageObjectMediator& view) {
        // The null test comes first because the other two dereference the panel. Requiring the
        // picture as well makes a wait on this last until the window has its image, not just until
        // it is added.
        return view.panel() && view.panel()->parent() == windows->layer && view.panel()->userImage();
    }

    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 7);
    RepositoryService repository;
    std::shared_ptr<Windows> windows = std::make_shared<Windows>();
    std::shared_ptr<World2RoomImpl> room;
    std::shared_ptr<World2ObjectContainerImpl> container;
    std::shared_ptr<World2UserImageObjectImpl> frame;
    std::shared_ptr<World2ConstraintPartImpl> part;
    std::shared_ptr<platform::Sprite> floor = std::make_shared<platform::Sprite>();
    Subscription floorClick;
    int floorClicks = 0;
    std::vector<std::shared_ptr<IContextFacade>> contexts;
};

TEST_F(PictureFrameViewTest, TheFrameShowsItsStoredPictureAndAClickOpensItInTheWindow) {
    const std::string uri = UserPictures::put(repository, kOwner, kLineItem, 30, 20, 0x3366CC);
    ASSERT_EQ(uri, "resource:/User/001/234/567/userImage/98765_userImage.png");
    auto view = frameShowing(stored(uri));
    // The frame took the part's picture as its own, and the part's display shows it.
    ASSERT_TRUE(frame->userImage());
    EXPECT_FALSE(part->resource());
    // Loading needs the loop to run, so the pixel is read after the view has acknowledged its one
    // part.
    ASSERT_TRUE(wait([&] { return view->view()->acknowledgedCount() == 1; }));
    EXPECT_EQ(pixelOf(*view->view(), 10, 10), 0xFF3366CCu);

    click(*view);
    EXPECT_EQ(floorClicks, 0) << "the click walked the avatar";
    ASSERT_TRUE(wait([&] { return panelShown(*view); }));
    EXPECT_EQ(windows->calls, (std::vector<std::string>{"add", "move"}));
    // Kept to compare with the panel after reopening, and to check its parent once the context is
    // gone.
    auto panel = view->panel();
    EXPECT_EQ(pixelOf(*panel->userImage(), 5, 5), 0xFF3366CCu);
    EXPECT_DOUBLE_EQ(panel->userImage()->width(), 30);

    // Closing takes the window away; the next click shows it again, with one picture.
    panel->close();
    EXPECT_EQ(panel->parent(), nullptr);
    click(*view);
    ASSERT_TRUE(wait([&] { return panelShown(*view); }));
    EXPECT_EQ(view->panel(), panel) << "the window is reused";
    // Reopening must replace the earlier picture; adding a second one beside it would give 2 here.
    EXPECT_EQ(testing::named<platform::Canvas>(*panel, "imageArea")->numChildren(), 1);
    // First click: add, move. Close: remove. Second click: add, move.
    EXPECT_EQ(windows->calls, (std::vector<std::string>{"add", "move", "remove", "add", "move"}));

    // Taking the frame away closes its window.
    contexts.back()->deleteContext();
    // Dropped from the list so that the fixture's destructor does not delete the same context
    // again.
    contexts.pop_back();
    EXPECT_EQ(panel->parent(), nullptr);
    EXPECT_EQ(windows->calls.back(), "remove");
}

TEST_F(PictureFrameViewTest, AChosenPictureAClipAndAFailedLoadOpenNothing) {
    struct Row {
        const char* what;
        std::function<std::shared_ptr<ResourceRefImpl>()> picture;
    };
    // Line items 1 and 2 give the two cases separate URIs. Both are registered before the rows
    // run, since the public URL is looked up when a row's function is called.
    repository.putClip(UserPictures::uriOf(kOwner, 1), "clip");
    repository.putFailing(UserPictures::uriOf(kOwner, 2));
    const Row rows[] = {
        {"a clip", [&] { return stored(UserPictures::uriOf(kOwner, 1)); }},
        {"a missing file", [&] { return stored(UserPictures::uriOf(kOwner, 2)); }},
    };
    for (const Row& row : rows) {
        auto view = frameShowing(row.picture());
        // The count reaches 1 for a clip and for a failed load too: it marks the end of the
        // attempt, not a picture on show. The child count below tells the two apart.
        ASSERT_TRUE(wait([&] { return view->view()->acknowledgedCount() == 1; })) << row.what;
        // A user's clip is never shown in the frame either.
        EXPECT_EQ(
            std::static_pointer_cast<platform::DisplayObjectContainer>(view->view()->getChildAt(0))->numChildren(), 0)
            << row.what;
        click(*view);
        // Proves that the click did start a load. Without this, a click that was ignored would
        // also pass the checks for no panel.
        ASSERT_TRUE(view->loader()) << row.what;
        ASSERT_TRUE(wait([&] { return !view->loader(); })) << row.what;
        // Gives a window that opens late the time to appear before its absence is checked.
        loop->advance(100);
        EXPECT_FALSE(view->panel()) << row.what;
        // The record is shared by both rows and never cleared, so it must still be empty after the
        // second.
        EXPECT_TRUE(windows->calls.empty()) << row.what;
    }

    // A picture chosen and not yet saved: its bytes are shown in the frame, a click loads nothing.
    auto view = frameShowing(nullptr);
    auto chosen = std::make_shared<ResourceRefImpl>(Text(ResourceRefImpl::CREATIONURI));
    auto data = std::make_shared<ByteArray>();
    // Sixteen opaque green pixels fill the 4 x 4 image, so the point (1, 1) read below lies inside
    // it.
    const auto png = testing::makePng(4, 4, std::vector<uint32_t>(16, 0xFF00FF00u));
    for (uint8_t b : png) data->writeByte(b);
    chosen->setAttachmentData(data);
    frame->showUserImage(chosen);
    frame->markUserImageUpdated();
    ASSERT_TRUE(wait([&] { return pixelOf(*view->view(), 1, 1) == 0xFF00FF00u; }));
    click(*view);
    // Checked straight after the click, at the point where the rows above already had a loader.
    EXPECT_FALSE(view->loader());
    loop->advance(100);
    EXPECT_FALSE(view->panel());
    EXPECT_EQ(floorClicks, 0);
}

}  // namespace
}  // namespace kalvo
