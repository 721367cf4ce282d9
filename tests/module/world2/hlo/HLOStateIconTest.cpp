#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/hlo/HLOStateIconImpl.h"
#include "core/hlo/HLOStateIconSprite.h"
#include "core/mapping/Mapping.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "module/world2/hlo/HLOStateIconResolver.h"
#include "module/world2/hlo/controller/HLOStateIconMediator.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/display/Sprite.h"
#include "platform/net/HttpClient.h"
#include "support/ui/BubbleFixture.h"
#include "support/ui/Named.h"
#include "support/world/StateIconPictures.h"
#include "support/world/TestWorld.h"

namespace kalvo {
namespace {

constexpr const char* kHost = "s1.kalvo.test";
constexpr uint32_t kFloor = 0x00FF00;

// A view member named "Mediator": the room's context shows the room view through it, an
// object's context its view.
class ViewMember : public Mediator {
public:
    explicit ViewMember(Value view) : Mediator(std::move(view)) {}
    Text getMediatorName() const override { return Text("Mediator"); }
    void initialize() override {}
    void dispose() override {}
};

// The real resolver, with every ask and whether it was pending recorded.
class CountingResolver : public IHLOStateIconResolver {
public:
    explicit CountingResolver(Text sku) : real(std::make_shared<HLOStateIconResolver>(std::move(sku))) {}
    platform::DisplayObjectPtr getHLOStateIcon(const Text& state) override {
        asked.push_back(state.str());
        pending = false;
        try {
            return real->getHLOStateIcon(state);
        } catch (ItemPendingError&) {
            pending = true;
            throw;
        }
    }
    std::shared_ptr<HLOStateIconResolver> real;
    std::vector<std::string> asked;
    bool pending = false;
};

struct WorldFirst {
    testing::TestWorld world;  // outlives the client's runtime
};

// A room with an id whose view (at 100, 50 on the stage) holds a functional item's 40 x 30 view
// at (200, 150); the item's context holds the item, its view and the state icon mediator. The
// test world serves the state-icon pictures.
class HLOStateIconTest : public WorldFirst, public testing::WindowTest {
protected:
    HLOStateIconTest() {
        world.addListener(kHost);
        testing::StateIconPictures::serve(world, "/res/");
        world.connect(platform::HttpClient::of(ui.runtime()));
        Mapping::getInstance().resourceBasePath =
            "http://" + std::string(kHost) + ":" + std::to_string(world.port(kHost)) + "/res/";

        roomView->move(100, 50);
        roomView->setWidth(600);
        roomView->setHeight(400);
        layer->addChild(roomView);
        objectView->setWidth(40);
        objectView->setHeight(30);
        objectView->graphics().beginFill(0x808080);
        objectView->graphics().drawRect(0, 0, 40, 30);
        objectView->graphics().endFill();
        objectView->move(200, 150);
        roomView->addChild(objectView);

        room->setIsrn(Text("1-3100"));
        client.facade().createContext(
            Text("com.kalvo.world.room1-3100"), Text(), {std::dynamic_pointer_cast<IProxy>(room)},
            {std::make_shared<ViewMember>(Value(std::static_pointer_cast<Object>(roomView)))});
        auto info = std::make_shared<InventoryInfoImpl>();
        info->setSku(Text("lamp-1"));
        container->setInventoryInfo(info);
        container->setUid(Text("C1"));
        container->setParent(room);
        object->setUid(Text("O1"));
        object->setTransients(makeObject());
        object->setParent(container);
        ui.runFrames(1);
    }

    void open() {
        mediator =
            std::make_shared<HLOStateIconMediator>([this](const std::shared_ptr<IContextFacade>&, const Text& sku) {
                resolver = std::make_shared<CountingResolver>(sku);
                return resolver;
            });
        context = client.facade().createContext(
            Text("com.kalvo.world.room1-3100::C1_O1"), Text(), {std::dynamic_pointer_cast<IProxy>(object)},
            {std::make_shared<ViewMember>(Value(std::static_pointer_cast<Object>(objectView))), mediator});
    }

    // Sets the item's status and raises "updateState"; waits while the picture loads.
    void update(const char* state, int32_t helpDelta = HLObjectStatus::NO_HELP_DELTA) {
        auto status = std::make_shared<HLObjectStatus>();
        status->setState(std::make_shared<HLOState>(Text(state)));
        status->setHelpDelta(helpDelta);
        object->transients()->set(Text("status"), Value(std::static_pointer_cast<Object>(status)));
        context->dispatchEvent(std::make_shared<Event>(Text(HLOStateIconMediator::UPDATE_STATE)));
        ASSERT_TRUE(ui.loop().runUntil([&] { return !resolver->pending; }, 10000)) << state;
        ui.runFrames(1);
    }

    std::shared_ptr<testing::TestRoomContainer> roomView = std::make_shared<testing::TestRoomContainer>();
    CanvasPtr objectView = std::make_shared<Canvas>();
    std::shared_ptr<World2RoomImpl> room = std::make_shared<World2RoomImpl>();
    std::shared_ptr<World2ObjectContainerImpl> container = std::make_shared<World2ObjectContainerImpl>();
    std::shared_ptr<World2PersistableObjectImpl> object = std::make_shared<World2PersistableObjectImpl>();
    std::shared_ptr<HLOStateIconMediator> mediator;
    std::shared_ptr<CountingResolver> resolver;
    std::shared_ptr<IContextFacade> context;
};

TEST(HLOStateIconImplTest, ItsDisplayIsANewSpriteAtTheIconsOffsetEachTime) {
    platform::Runtime runtime;
    auto icon = std::make_shared<HLOStateIconImpl>();
    icon->initDefaults();
    auto offset = std::make_shared<P2D>();
    offset->setX(3);
    offset->setY(-4);
    icon->setOffset(offset);
    auto first = std::dynamic_pointer_cast<HLOStateIconSprite>(icon->createDisplay());
    auto second = std::dynamic_pointer_cast<HLOStateIconSprite>(icon->createDisplay());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->icon(), icon);
    EXPECT_EQ(first->x(), 3);
    EXPECT_EQ(first->y(), -4);
    // Without a resource there is nothing to show.
    EXPECT_EQ(first->numChildren(), 0);
}

// The icon follows the item's states: shown, hidden for HELP, REWARD_ACTIVE and DISABLED with a
// help delta, shown again; a state asked once is not asked again while it stands, and a state
// without a picture hides the earlier icon.
TEST_F(HLOStateIconTest, TheIconFollowsTheStatesAndAStandingStateIsNotAskedAgain) {
    open();
    ASSERT_TRUE(resolver);
    EXPECT_EQ(resolver->real->sku(), "lamp-1");
    struct Step {
        const char* state;
        int32_t helpDelta;
        bool shown;
        std::vector<std::string> asked;  // the asks of this step
    };
    const int32_t none = HLObjectStatus::NO_HELP_DELTA;
    const std::vector<Step> steps = {
        // Pending while the picture loads, then asked again and shown.
        {"FLOOR", none, true, {"FLOOR", "FLOOR"}},
        {"FLOOR", none, true, {}},
        {"HELP", none, false, {}},
        {"FLOOR", none, true, {"FLOOR"}},
        {"DISABLED", 5, false, {}},
        {"FLOOR", none, true, {"FLOOR"}},
        {"REWARD_ACTIVE", none, false, {}},
        {"FLOOR", none, true, {"FLOOR"}},
        // No picture for CEILING: its load fails and the icon stays hidden.
        {"CEILING", none, false, {"CEILING", "CEILING"}},
        {"CEILING", none, false, {}},
        {"FINAL", none, true, {"FINAL", "FINAL"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.state) + " " + std::to_string(s.helpDelta));
        resolver->asked.clear();
        update(s.state, s.helpDelta);
        EXPECT_EQ(resolver->asked, s.asked);
        EXPECT_EQ(mediator->iconShown(), s.shown);
        EXPECT_EQ(testing::allNamed(roomView->layer().contentPane(), "mark").size(), s.shown ? 1u : 0u);
    }
    // One icon at a time in the mark, the one of the latest state.
    auto mark = testing::named<UIComponent>(*roomView, "mark");
    ASSERT_EQ(mark->numChildren(), 1);
    auto sprite = std::dynamic_pointer_cast<HLOStateIconSprite>(mark->getChildAt(0));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->icon()->id(), "FINAL");

    client.facade().deleteContext(context->getContext());
    EXPECT_FALSE(mediator->iconShown());
}

// Without an anchor the icon stands at the middle of the item view's top edge; with one, at the
// anchor point of the content clip. Both drawn there.
TEST_F(HLOStateIconTest, TheIconStandsAtTheTopMiddleOfTheViewOrAtTheClipsAnchor) {
    struct Case {
        const char* name;
        bool anchored;
        double x, y;  // where the mark stands in the room view
    };
    auto clip = std::make_shared<Sprite>();
    clip->setX(10);
    clip->setY(20);
    objectView->addChild(clip);
    for (const Case& c : {Case{"no anchor", false, 220, 150}, Case{"anchor (5, 6) of the clip", true, 215, 176}}) {
        SCOPED_TRACE(c.name);
        open();
        if (c.anchored) {
            context->setValue(Text("anchorX"), Value(5));
            context->setValue(Text("anchorY"), Value(6));
            context->setValue(Text("adoptee"), Value(std::static_pointer_cast<Object>(clip)));
        } else {
            context->setValue(Text("anchorX"), Value(std::nan("")));
        }
        update("FLOOR");
        ASSERT_TRUE(mediator->iconShown());
        auto mark = testing::named(*roomView, "mark");
        EXPECT_EQ(mark->x(), c.x);
        EXPECT_EQ(mark->y(), c.y);
        // The 20 x 10 green picture from there, on the stage.
        const int sx = static_cast<int>(100 + c.x), sy = static_cast<int>(50 + c.y);
        EXPECT_EQ(ui.pixel(sx + 1, sy + 1), kFloor);
        EXPECT_EQ(ui.pixel(sx + 18, sy + 8), kFloor);
        EXPECT_NE(ui.pixel(sx - 2, sy + 1), kFloor);
        EXPECT_NE(ui.pixel(sx + 1, sy - 2), kFloor);
        client.facade().deleteContext(context->getContext());
        ui.runFrames(1);
        EXPECT_NE(ui.pixel(sx + 1, sy + 1), kFloor) << "gone with its context";
    }
}

TEST_F(HLOStateIconTest, AnItemOutsideARoomWithAnIdGetsNoIcon) {
    room->setIsrn(Text(""));
    open();
    EXPECT_FALSE(context->retrieveMediator(Text(HLOStateIconMediator::NAME)));
    EXPECT_FALSE(resolver);
}

}  // namespace
}  // namespace kalvo
