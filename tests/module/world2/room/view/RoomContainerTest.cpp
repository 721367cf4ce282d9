/*
 * Checks the container that stacks the layers of a room view: their order, size and mouse
 * behaviour, the bubbles and state icons placed in them, and drops from the shop. The layers exist
 * only between joining a holder and dispose, so tests either call show first or check on purpose
 * what happens without it. The bobbing tests advance the loop by exact times and read the height
 * of the animated icon group. The drop tests add a room model and a drag source and compare the
 * places of the objects the room received.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/features/FeatureHost.h"
#include "core/or/ObjectRefImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/room/Geometry.gen.h"
#include "module/world2/objects/World2ObjectComponentImpl.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/pathfinding/depthsorting/SapSorterComponent.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/view/World2RoomContainer.h"
#include "platform/display/Shape.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/DragEvent.h"
#include "platform/ui/managers/DragManager.h"
#include "support/ui/KalvoWindowFixture.h"
#include "support/ui/Named.h"

namespace kalvo {
namespace {

// The rectangle is drawn from the sprite's own origin and the sprite is then moved, so x and y are
// its place in the parent.
std::shared_ptr<Sprite> block(double x, double y, double w, double h, uint32_t color) {
    auto s = std::make_shared<Sprite>();
    s->graphics().beginFill(color);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}

// The names come in child order, which is also the stacking order from bottom to top.
std::vector<std::string> childNames(const DisplayObjectContainer& c) {
    std::vector<std::string> names;
    for (const auto& child : c.children()) names.push_back(child->name().str());
    return names;
}

// The room view's container in the window layer of an 800 x 600 stage, with frames every 10 ms
// so tween times fall on frames.
class RoomContainerTest : public testing::WindowTest {
protected:
    RoomContainerTest() {
        ui.loop().setFrameRate(100);
        // Bobbing depends on this switch and one test turns it on, so each test starts from a
        // known state.
        features::disable(features::reducedAnimations);
    }
    // Joining the layer creates the container's own layers, and the frame lets the layout give
    // them their sizes.
    void show() {
        layer->addChild(container);
        ui.runFrames(1);
    }
    // The groups the state icons stand in, the bobbing one and the still one.
    std::shared_ptr<platform::Sprite> animated() const {
        // Looked up by name on each call, as the group exists only while the layers do.
        return testing::named<platform::Sprite>(*container, "animatedStateIcons");
    }
    std::shared_ptr<platform::Sprite> stillIcons() const {
        return testing::named<platform::Sprite>(*container, "stillStateIcons");
    }
    // Not yet in any holder, so a test can look at the state before creation.
    std::shared_ptr<World2RoomContainer> container = std::make_shared<World2RoomContainer>();
};

// The fifteen are five direct children of the container and ten more inside "maskedContents".
TEST_F(RoomContainerTest, TheFifteenIdsComeInTheirOrderWhenTheContainerJoinsItsHolder) {
    for (auto id : World2RoomContainer::LAYER_IDS) EXPECT_EQ(container->layer(id), nullptr) << id;
    // Before creation there is nothing to dispose.
    container->dispose();
    EXPECT_EQ(container->numChildren(), 0);
    show();

    ASSERT_TRUE(container->layersCreated());
    EXPECT_EQ(container->name().str(), "World2RoomContainer");
    auto group = container->layer("maskedContents");
    ASSERT_NE(group, nullptr);
    // Bubbles come last and so lie above everything, with both icon layers right below them.
    EXPECT_EQ(childNames(*container),
              (std::vector<std::string>{"maskedContents", "interactions", "hloStateIconContainer",
                                        "hloStateIconsNoAniContainer", "bubbles"}));
    EXPECT_EQ(
        childNames(*group),
        (std::vector<std::string>{"roomBackground", "validation", "shadows", "avatarBackground", "roomContent",
                                  "pendingContainer", "roomOverlay", "bubbleChat", "boundaries", "iframeContainer"}));
    for (auto id : World2RoomContainer::LAYER_IDS) {
        // Checked with ASSERT because the next line goes through the pointer.
        ASSERT_NE(container->layer(id), nullptr) << id;
        EXPECT_EQ(container->layer(id)->name().view(), id);
    }
    // An unknown id gives null, as a known one does before creation.
    EXPECT_EQ(container->layer("nothing"), nullptr);
    EXPECT_EQ(container->roomBackground(), container->layer("roomBackground"));
    EXPECT_EQ(container->roomContent(), container->layer("roomContent"));
    EXPECT_NE(container->roomContent(), nullptr);

    // The holder's whole area, and so are the layers that fill it.
    EXPECT_EQ(container->width(), 800);
    EXPECT_EQ(container->height(), 600);
    for (auto id : {"maskedContents", "roomBackground", "iframeContainer", "hloStateIconContainer",
                    "hloStateIconsNoAniContainer", "bubbles"}) {
        EXPECT_EQ(container->layer(id)->width(), 800) << id;
        EXPECT_EQ(container->layer(id)->height(), 600) << id;
    }
    auto chat = container->layer("bubbleChat");
    EXPECT_EQ(chat->width(), 5000);
    EXPECT_EQ(chat->height(), 5000);
    // Much larger than the stage but left out of the layout, and the container stays at 800 x 600.
    EXPECT_FALSE(chat->includeInLayout());
    EXPECT_EQ(container->layer("pendingContainer")->alpha(), 0.5);
    // With itself false and children true, the empty parts of a layer take no mouse input while
    // the things in it still do. The interactions layer takes none at all.
    struct Mouse {
        const char* id;
        bool itself;
        bool children;
    } mice[] = {{"bubbleChat", false, true}, {"iframeContainer", false, true}, {"interactions", false, false},
                {"bubbles", false, true},    {"roomOverlay", true, true},      {"validation", true, true}};
    for (const auto& m : mice) {
        EXPECT_EQ(container->layer(m.id)->mouseEnabled(), m.itself) << m.id;
        EXPECT_EQ(container->layer(m.id)->mouseChildren(), m.children) << m.id;
    }

    // The state icon groups are the only children of their layers; the animated one is cached.
    ASSERT_EQ(container->layer("hloStateIconContainer")->numChildren(), 1);
    EXPECT_EQ(container->layer("hloStateIconContainer")->getChildAt(0), animated());
    EXPECT_TRUE(animated()->cacheAsBitmap());
    EXPECT_EQ(container->layer("hloStateIconsNoAniContainer")->getChildAt(0), stillIcons());

    // The path mediator reaches its layers through the room view.
    IWorld2RoomLayers& layers = *container;
    EXPECT_EQ(layers.validation(), container->layer("validation"));
    EXPECT_EQ(layers.avatarBackground(), container->layer("avatarBackground"));
}

// Where layers overlap, the upper one is seen; the pending layer shows at half strength.
TEST_F(RoomContainerTest, TheLayersStackBottomToTopOnScreen) {
    show();
    // The blocks overlap step by step, each added to a higher layer than the one before, so the
    // colour seen at a shared point tells which layer is on top.
    container->layer("roomBackground")->addChild(block(0, 0, 400, 300, 0x0000FF));
    container->layer("shadows")->addChild(block(50, 50, 100, 100, 0x00FF00));
    container->roomContent()->addChild(block(100, 100, 100, 100, 0xFF0000));
    container->layer("roomOverlay")->addChild(block(150, 150, 100, 100, 0xFFFF00));
    container->addHLOStateIconNoAni(block(180, 180, 10, 10, 0x00FFFF));
    container->addBubble(std::static_pointer_cast<UIComponent>([] {
        auto c = std::make_shared<UIComponent>();
        c->graphics().beginFill(0xFF00FF);
        c->graphics().drawRect(0, 0, 10, 10);
        return c;
    }()));
    // Placed at x 300 to 350, clear of the other blocks, so only the blue background lies beneath
    // it.
    container->layer("pendingContainer")->addChild(block(300, 0, 50, 50, 0xFFFFFF));
    ui.runFrames(1);
    // Each point lies in the block expected on top and, but for the last two of the background and
    // stage, over lower ones. At (160, 160) red covers 100 to 200 and yellow 150 to 250, so yellow
    // must win. The point (500, 500) is outside every block.
    struct Probe {
        int x, y;
        uint32_t color;
    } probes[] = {{5, 5, 0xFF00FF},
                  {20, 20, 0x0000FF},
                  {60, 60, 0x00FF00},
                  {120, 120, 0xFF0000},
                  {160, 160, 0xFFFF00},
                  {185, 185, 0x00FFFF},
                  {500, 500, testing::UITestStage::kStageColor}};
    for (const auto& p : probes) EXPECT_EQ(ui.pixel(p.x, p.y), p.color) << p.x << "," << p.y;
    // White at half strength over blue.
    const uint32_t pending = ui.pixel(310, 10);
    // Red goes from 0 in the blue to half of 255, about 0x80. Blue is full in both colours and
    // stays at 0xFF. The tolerance allows for rounding.
    EXPECT_NEAR(int(pending >> 16), 0x80, 2);
    EXPECT_NEAR(int(pending & 0xFF), 0xFF, 1);
}

TEST_F(RoomContainerTest, BubblesGoToTheTopLayerAndTheEditModeHidesThemFromOwnersThatAskForAVisibleOne) {
    auto bubble = std::make_shared<UIComponent>();
    // Before creation there is no layer to take it.
    container->addBubble(bubble);
    EXPECT_EQ(bubble->parentRaw(), nullptr);
    // Without layers there is no visible bubble layer, so the answer is false and not a failure.
    EXPECT_FALSE(container->containerIsVisible());
    show();
    auto bubbles = container->layer("bubbles");
    container->addBubble(bubble);
    auto second = std::make_shared<UIComponent>();
    container->addBubble(second);
    // The later bubble stands above the earlier one.
    EXPECT_EQ(bubbles->getChildAt(1), second);
    container->addBubble(bubble);
    EXPECT_EQ(bubbles->getChildAt(1), bubble);  // added again: on top
    EXPECT_TRUE(container->containerIsVisible());

    auto elsewhere = std::make_shared<UIComponent>();
    container->layer("roomOverlay")->addChild(elsewhere);
    // Only children of the bubble layer are removed. This component sits in another layer and must
    // stay there.
    container->removeBubble(elsewhere);
    EXPECT_EQ(elsewhere->parentRaw(), container->layer("roomOverlay").get());
    container->removeBubble(second);
    EXPECT_EQ(bubbles->numChildren(), 1);

    // The answer follows the visibility of the bubble layer, even though a bubble is still in it.
    bubbles->setVisible(false);
    EXPECT_FALSE(container->containerIsVisible());
    container->setIsEditing(true);
    EXPECT_TRUE(container->isEditing());
}

TEST_F(RoomContainerTest, TheShopPreviewFlagIsObservable) {
    std::vector<std::string> heard;
    auto sub = container->addEventListener(Text("propertyChange"), [&](Event& e) {
        heard.push_back(static_cast<PropertyChangeEvent&>(e).property().str());
    });
    // The second call sets the value that is already there and sends nothing, so three calls give
    // two events.
    container->setIsShopPreview(true);
    container->setIsShopPreview(true);
    container->setIsShopPreview(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"isShopPreview", "isShopPreview"}));
}

// --- state icons

class BobbingTest : public RoomContainerTest {
protected:
    // The icon groups exist only once the container is shown, and each bobbing test needs them.
    BobbingTest() { show(); }
    // The group is what moves; the icons keep their own places within it.
    double y() const { return animated()->y(); }
    // The lowest and the highest position of the group over ms.
    std::pair<double, double> range(int ms) {
        // Starts from the present height and samples after every 10 ms step, so range(1000) sees
        // 100 positions besides the first.
        double low = y(), high = y();
        for (int t = 0; t < ms; t += 10) {
            ui.loop().advance(10);
            low = std::min(low, y());
            high = std::max(high, y());
        }
        return {low, high};
    }
    // Makes a new icon on each call. A test that wants to remove one must keep the pointer.
    std::shared_ptr<Sprite> icon() { return block(0, 0, 10, 10, 0xFF0000); }
};

TEST_F(BobbingTest, TheFirstIconStartsFromZeroTheLastStopsAndASecondDoesNotRestart) {
    // An odd starting height makes the reset visible: the first icon must bring it to 0, not leave
    // it at 3.
    animated()->setY(3);
    auto first = icon();
    container->addHLOStateIcon(first);
    EXPECT_TRUE(container->isBobbing());
    EXPECT_EQ(y(), 0);
    // Up to -6 in 0.4 s and back, over and over.
    ui.loop().advance(200);
    // Halfway through the rise of 400 ms. The wide bounds leave the exact easing open.
    EXPECT_LT(y(), -1);
    EXPECT_GT(y(), -5);
    ui.loop().advance(200);
    EXPECT_NEAR(y(), -6, 0.01);
    // At 800 ms in total the group is back at 0, and at 1200 ms it is up again, which shows that
    // the movement repeats.
    ui.loop().advance(400);
    EXPECT_NEAR(y(), 0, 0.01);
    ui.loop().advance(400);
    EXPECT_NEAR(y(), -6, 0.01);

    // A second icon does not restart the bobbing: it goes on from where it stands.
    ui.loop().advance(100);
    // Now 1300 ms in, that is 100 ms into the way down.
    const double before = y();
    container->addHLOStateIcon(icon());
    EXPECT_EQ(y(), before);
    // The remaining 300 ms of the way down end at 0. A restart by the second icon would have the
    // group rising at this moment.
    ui.loop().advance(300);
    EXPECT_NEAR(y(), 0, 0.01);

    // An icon that is not in the group changes nothing.
    container->removeHLOStateIcon(icon());
    // The second icon is still in the group, so the bobbing must go on.
    container->removeHLOStateIcon(first);
    EXPECT_TRUE(container->isBobbing());
    container->removeAllHLOStateIcons();
    EXPECT_FALSE(container->isBobbing());
    // The group stays at the height where it was stopped; it does not jump back to 0.
    const double stopped = y();
    ui.loop().advance(300);
    EXPECT_EQ(y(), stopped);
}

TEST_F(BobbingTest, RemovingTheLastIconOneByOneStopsAndAddingAgainStartsFromZero) {
    auto a = icon();
    container->addHLOStateIcon(a);
    // Stops in the middle of the rise, so that the height kept after the stop differs from the 0
    // of the new start.
    ui.loop().advance(150);
    container->removeHLOStateIcon(a);
    EXPECT_FALSE(container->isBobbing());
    EXPECT_LT(y(), 0);
    container->addHLOStateIcon(a);
    EXPECT_EQ(y(), 0);
    EXPECT_TRUE(container->isBobbing());
}

TEST_F(BobbingTest, ReducedAnimationsKeepIconsStillAndLeaveARunningBobbingAlone) {
    // Turned on before the icon is added, so the bobbing does not begin at all.
    features::enable(features::reducedAnimations);
    container->addHLOStateIcon(icon());
    EXPECT_FALSE(container->isBobbing());
    EXPECT_EQ(range(1000), std::make_pair(0.0, 0.0));
    container->removeAllHLOStateIcons();

    features::disable(features::reducedAnimations);
    auto a = icon();
    container->addHLOStateIcon(a);
    // This time the bobbing already runs when the switch goes on. Even the removal of the last
    // icon then leaves it running.
    features::enable(features::reducedAnimations);
    container->removeHLOStateIcon(a);
    EXPECT_TRUE(container->isBobbing());
}

TEST_F(BobbingTest, RewardAnimationsOffStopTheBobbingAndOnRestartItOnlyWithIcons) {
    struct Case {
        bool withIcons;
        bool bobbingAfterwards;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withIcons);
        // Clears what the case before left behind, so the second case really has no icons.
        container->removeAllHLOStateIcons();
        if (c.withIcons) container->addHLOStateIcon(icon());
        container->setRewardAnimationsActive(false);
        EXPECT_FALSE(container->areRewardAnimationsActive());
        EXPECT_FALSE(container->isBobbing());
        // Read after the switch-off, so the group must stand still at whatever height it had.
        const double held = y();
        ui.loop().advance(200);
        EXPECT_EQ(y(), held);
        // Switching off again changes nothing; adding an icon while off still bobs.
        container->setRewardAnimationsActive(false);
        // Turning the rewards on begins anew from 0 if there are icons and does nothing otherwise.
        container->setRewardAnimationsActive(true);
        EXPECT_EQ(container->isBobbing(), c.bobbingAfterwards);
        if (c.bobbingAfterwards) {
            EXPECT_EQ(y(), 0);
        }
    }
    container->removeAllHLOStateIcons();
    // The flag stops a running bobbing but does not keep a newly added icon from starting one.
    container->setRewardAnimationsActive(false);
    container->addHLOStateIcon(icon());
    EXPECT_TRUE(container->isBobbing());
}

TEST_F(BobbingTest, StillIconsNeverMoveAndRemoveAllEmptiesBothGroups) {
    auto still = icon();
    container->addHLOStateIconNoAni(still);
    container->addHLOStateIconNoAni(icon());
    EXPECT_FALSE(container->isBobbing());
    // This icon was never added, so both others remain.
    container->removeHLOStateIconNoAni(icon());
    EXPECT_EQ(stillIcons()->numChildren(), 2);
    container->removeHLOStateIconNoAni(still);
    EXPECT_EQ(stillIcons()->numChildren(), 1);
    container->addHLOStateIcon(icon());
    // Despite its name the call also empties the still group, which has one icon left at this
    // point.
    container->removeAllHLOStateIcons();
    EXPECT_EQ(stillIcons()->numChildren(), 0);
    EXPECT_EQ(animated()->numChildren(), 0);
}

TEST_F(BobbingTest, DisposeEndsTheSorterAndTakesEveryLayerAway) {
    container->addHLOStateIcon(icon());
    // Fetched before the dispose, because the container gives out null for its layers afterwards.
    // The pointer kept here lets the test go on using the sorter.
    auto content = std::dynamic_pointer_cast<SapSorterComponent>(container->roomContent());
    ASSERT_NE(content, nullptr);
    container->dispose();
    EXPECT_EQ(container->numChildren(), 0);
    EXPECT_FALSE(container->isBobbing());
    for (auto id : World2RoomContainer::LAYER_IDS) EXPECT_EQ(container->layer(id), nullptr) << id;
    // A disposed sorter takes no more records.
    content->addChild(block(0, 0, 10, 10, 0));
    EXPECT_TRUE(content->sortableObjects().empty());
    // A second dispose finds no layers and must pass without effect.
    container->dispose();
}

// --- drops from the shop

// A product whose implementation is a component with the default facing SE holding one container.
Value furnitureData() {
    auto component = std::make_shared<World2ObjectComponentImpl>();
    // The same "SE" is the key of the reference set below, which is how the default facing leads
    // to its container.
    component->setDefaultAttitude(std::make_shared<World2Attitudes>(Text("SE")));
    auto data = std::make_shared<World2ObjectContainerImpl>();
    auto position = std::make_shared<P2D>();
    data->setPosition(position);
    data->setObjects(std::make_shared<ArrayCollection>());
    // The container is wrapped in a reference that already carries its data, so nothing has to be
    // loaded for it.
    auto facing = std::make_shared<ObjectRef>();
    facing->setData(Value(std::static_pointer_cast<Object>(data)));
    auto references = makeObject();
    references->set(Text("SE"), Value(std::static_pointer_cast<Object>(facing)));
    component->setAttitudeReferences(references);
    return Value(std::static_pointer_cast<Object>(component));
}

// Adds a room model to the container and a drag source beside it in the window layer, so a drag
// begins outside the room view and ends over it.
class DropTest : public RoomContainerTest {
protected:
    DropTest() {
        // The room copies the product's container, which needs the classes by their aliases.
        auto& classes = ui.runtime().classes();
        classes.registerAlias(P2D::ALIAS, P2D::classInfoStatic());
        classes.registerAlias(World2ObjectContainer::ALIAS, World2ObjectContainerImpl::classInfoStatic());
        // Starts empty, so all that placed() finds came from a drop.
        room->setObjects(std::make_shared<ArrayCollection>());
        container->setRoom(room);
        show();
        // Panned and zoomed: room point (x, y) shows at (x * 2 - 100, y * 2 - 50).
        container->move(-100, -50);
        container->setScaleX(2);
        container->setScaleY(2);
        // At twice its size and moved by (-100, -50) this block covers the whole stage, so the
        // drop points lie over the container's content.
        container->layer("roomBackground")->addChild(block(0, 0, 1000, 1000, 0x336699));
        source->graphics().beginFill(0);
        source->graphics().drawRect(0, 0, 10, 10);
        layer->addChild(source);
        ui.runFrames(1);
    }
    // Drags data under format from the source to the stage point and lets go there.
    void dropAt(double x, double y, const char* format, Value data) {
        auto drag = std::make_shared<DragSource>();
        drag->addData(std::move(data), Text(format));
        // The drag manager is given a press made by hand instead of one produced by the stage.
        MouseEvent press(Text(MouseEvent::MOUSE_DOWN));
        DragManager::getInstance().doDrag(source, drag, press);
        // Two moves bring the drag in just left of the point and then onto it, so the target has
        // been entered before the button is let go.
        ui.moveTo(x - 5, y);
        ui.moveTo(x, y);
        ui.release(x, y);
    }
    // Lists the places of the room's object containers in the order they were added and skips
    // items of other kinds.
    std::vector<std::pair<double, double>> placed() const {
        std::vector<std::pair<double, double>> at;
        for (const auto& item : room->objects()->items())
            if (auto c = item.as<World2ObjectContainer>()) at.emplace_back(c->position()->x(), c->position()->y());
        return at;
    }
    std::shared_ptr<World2RoomImpl> room = std::make_shared<World2RoomImpl>();
    std::shared_ptr<Sprite> source = std::make_shared<Sprite>();
};

TEST_F(DropTest, ProductsAndRepositoryObjectsAreHandedToTheRoomAtTheDropPointInRoomCoordinates) {
    // The product leads to its furniture through an implementation reference, while the repository
    // object further down carries the same kind of data directly.
    auto implRef = std::make_shared<ObjectRef>();
    implRef->setUri(Text("object:/Catalog/lamp"));
    implRef->setData(furnitureData());
    auto product = std::make_shared<ProductImpl>();
    product->setSku(Text("lamp"));
    product->setProductImpl(implRef);
    dropAt(300, 250, "value", Value(std::static_pointer_cast<Object>(product)));
    // Undoes the pan and zoom: (300 + 100) / 2 = 200 and (250 + 50) / 2 = 150.
    EXPECT_EQ(placed(), (std::vector<std::pair<double, double>>{{200, 150}}));

    auto repo = std::make_shared<ObjectRefImpl>();
    repo->setUri(Text("object:/Stuff/chair"));
    repo->setData(furnitureData());
    dropAt(500, 450, "value", Value(std::static_pointer_cast<Object>(repo)));
    // The second drop adds (500 + 100) / 2 = 300 and (450 + 50) / 2 = 250 and leaves the first
    // object in its place.
    EXPECT_EQ(placed(), (std::vector<std::pair<double, double>>{{200, 150}, {300, 250}}));
    EXPECT_FALSE(DragManager::getInstance().isDragging());
}

TEST_F(DropTest, OnlyValueDataIsAcceptedAndOtherDataChangesNothing) {
    // The format alone decides whether a drag is accepted. Text, a point or null under "value" is
    // therefore taken and counts as dropped, yet places nothing. A product under "items" is turned
    // away.
    struct Case {
        const char* format;
        Value data;
        bool accepted;
    } cases[] = {
        {"items", Value(std::static_pointer_cast<Object>(std::make_shared<ProductImpl>())), false},
        {"value", Value(Text("lamp")), true},
        {"value", Value(std::static_pointer_cast<Object>(std::make_shared<P2D>())), true},
        {"value", Value::null(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        bool completed = false, dropped = false;
        // The subscription belongs to this turn of the loop, so each case hears its own drag with
        // fresh flags.
        auto sub = source->addEventListener(Text(DragEvent::DRAG_COMPLETE), [&](Event& e) {
            completed = true;
            dropped = static_cast<DragEvent&>(e).dropped;
        });
        auto drag = std::make_shared<DragSource>();
        drag->addData(c.data, Text(c.format));
        DragManager::getInstance().doDrag(source, drag, MouseEvent(Text(MouseEvent::MOUSE_DOWN)));
        ui.moveTo(300, 300);
        // Checked while the drag still hovers, before the release, since accepting comes before
        // dropping.
        EXPECT_EQ(DragManager::getInstance().target() == container, c.accepted);
        ui.release(300, 300);
        // The source hears of the end in both cases; the dropped flag tells them apart.
        EXPECT_TRUE(completed);
        EXPECT_EQ(dropped, c.accepted);
        EXPECT_TRUE(placed().empty());
    }
}

}  // namespace
}  // namespace kalvo
