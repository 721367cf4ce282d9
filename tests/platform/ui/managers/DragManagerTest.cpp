/*
 * Tests the drag data container alone, then whole drags driven by simulated pointer moves and
 * releases. The fixture's listeners turn each drag event into a line in heard, and the zone's
 * listener also accepts the drag from within dragEnter. The tests then compare those lines, so the
 * order of events is checked as well as their presence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/ui/DragEvent.h"
#include "platform/ui/DragSource.h"
#include "platform/ui/managers/DragManager.h"
#include "platform/value/Error.h"
#include "support/ui/UITestStage.h"

namespace kalvo::platform {
namespace {

using testing::UITestStage;

SpritePtr box(const char* name, double x, double y, double w, double h) {
    auto s = std::make_shared<Sprite>();
    s->setName(Text(name));
    s->graphics().beginFill(0x808080);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}

TEST(DragSource, FormatsKeepTheirOrderAndAReplacedFormatItsPlace) {
    DragSource source;
    source.addData(Value(1), Text("value"));
    source.addData(Value(Text("x")), Text("items"));
    // Adding "value" again swaps its data from 1 to 2 but leaves it ahead of "items". Lookup is
    // case sensitive, and an absent format gives undefined.
    source.addData(Value(2), Text("value"));
    EXPECT_EQ(source.formats(), (std::vector<Text>{Text("value"), Text("items")}));
    EXPECT_TRUE(source.hasFormat("items"));
    EXPECT_FALSE(source.hasFormat("Value"));
    EXPECT_TRUE(strictEquals(source.dataForFormat("value"), Value(2)));
    EXPECT_TRUE(source.dataForFormat("other").isUndefined());
}

// A drop zone holding a child, a separate box, and the initiator, on a 400 x 300 stage. Each
// object records the drag events it gets; the zone accepts drags that carry "value".
class DragManagerTest : public ::testing::Test {
protected:
    DragManagerTest() {
        // The inner box goes on stage through the zone, so only the other three are added to ui.
        // Its coordinates are therefore the zone's, and move and scale with it.
        zone->addChild(inner);
        for (auto& o : {zone, other, initiator}) ui.add(o);
        for (auto& o : {zone, inner, other, initiator})
            for (const char* type : {DragEvent::DRAG_ENTER, DragEvent::DRAG_OVER, DragEvent::DRAG_EXIT,
                                     DragEvent::DRAG_DROP, DragEvent::DRAG_COMPLETE})
                subs.push_back(o->addEventListener(Text(type), [this, type, o = o.get()](Event& e) {
                    // The cast relies on the loop above listening for DragEvent types only. The
                    // lambda holds a raw object pointer, so an object's listener does not keep
                    // that object alive.
                    auto& d = static_cast<DragEvent&>(e);
                    std::string line = o->name().str() + " " + type;
                    if (std::string_view(type) == DragEvent::DRAG_DROP)
                        line += " " + std::to_string(int(d.localX)) + "," + std::to_string(int(d.localY));
                    if (std::string_view(type) == DragEvent::DRAG_COMPLETE) line += d.dropped ? " dropped" : " not";
                    heard.push_back(line);
                    // Only the zone accepts, and only while its dragEnter is being dispatched. The
                    // other objects record the offer and let it pass.
                    if (o == zone.get() && std::string_view(type) == DragEvent::DRAG_ENTER && d.dragSource &&
                        d.dragSource->hasFormat("value"))
                        DragManager::getInstance().acceptDragDrop(zone);
                }));
    }
    // Begins a drag without a real press: the event is made by hand at (355, 255), inside the
    // initiator. The image offset is always (3, 4), and the default format is the one the zone
    // accepts.
    void start(const char* format = "value", DisplayObjectPtr image = nullptr) {
        auto source = std::make_shared<DragSource>();
        source->addData(Value(1), Text(format));
        MouseEvent press(Text(MouseEvent::MOUSE_DOWN));
        press.stageX = 355;
        press.stageY = 255;
        DragManager::getInstance().doDrag(initiator, source, press, std::move(image), 3, 4);
    }

    UITestStage ui{400, 300};
    SpritePtr zone = box("zone", 0, 0, 200, 200);
    SpritePtr inner = box("inner", 50, 50, 20, 20);
    SpritePtr other = box("other", 250, 0, 100, 100);
    SpritePtr initiator = box("initiator", 350, 250, 10, 10);
    std::vector<std::string> heard;
    // Declared last, so the subscriptions are destroyed before heard and the sprites that their
    // listeners refer to.
    std::vector<Subscription> subs;
};

TEST_F(DragManagerTest, TheZoneAcceptsFromInsideGetsOverAndExitAndTakesTheDropInItsOwnSpace) {
    // The zone now covers stage x from -100 to 300, and the inner box x from 0 to 40. Stage (50,
    // 10) becomes (50 + 100) / 2 = 75 in the zone's space, hence the drop at 75,10.
    zone->setScaleX(2);
    zone->setX(-100);
    start();
    EXPECT_TRUE(DragManager::getInstance().isDragging());
    // Over the child: offered to it first, then to its parent, which accepts.
    ui.moveTo(21, 60);
    ui.moveTo(120, 60);
    ui.moveTo(300, 50);
    ui.moveTo(50, 10);
    // The release moves the pointer there first.
    ui.release(50, 10);
    // Moving onto other offers it the drag before the zone hears its exit. The inner box and other
    // get no dragExit, as they never accepted.
    EXPECT_EQ(heard, (std::vector<std::string>{"initiator dragEnter",  // where the drag started
                                               "inner dragEnter", "zone dragEnter", "zone dragOver", "other dragEnter",
                                               "zone dragExit", "zone dragEnter", "zone dragOver",
                                               "zone dragDrop 75,10", "initiator dragComplete dropped"}));
    EXPECT_FALSE(DragManager::getInstance().isDragging());
    // Further moves and releases are plain mouse input.
    heard.clear();
    ui.moveTo(50, 10);
    ui.release(50, 10);
    EXPECT_TRUE(heard.empty());
}

TEST_F(DragManagerTest, ADragWithoutAnAcceptedTargetEndsWithoutDrop) {
    // In the first case the zone is entered but does not accept. In the other two it accepts at
    // (20, 20), and the release then lands on other or on empty stage.
    struct Case {
        const char* name;
        const char* format;
        double releaseX, releaseY;
    } cases[] = {
        {"format not wanted", "items", 20, 20},
        {"released outside the zone", "value", 300, 50},
        {"released over nothing", "value", 380, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the log is emptied before each; the check that no drag
        // remains keeps one case from leaking into the next.
        heard.clear();
        start(c.format);
        ui.moveTo(20, 20);
        ui.release(c.releaseX, c.releaseY);
        EXPECT_EQ(heard.back(), "initiator dragComplete not");
        for (const auto& line : heard) EXPECT_EQ(line.find("dragDrop"), std::string::npos) << line;
        EXPECT_FALSE(DragManager::getInstance().isDragging());
    }
}

TEST_F(DragManagerTest, TheImageFollowsThePointerWithoutTakingTheMouseAndGoesAtTheEnd) {
    auto image = box("image", 0, 0, 30, 30);
    start("value", image);
    EXPECT_EQ(image->stage(), &ui.stage());
    EXPECT_FALSE(image->mouseEnabled());
    ui.moveTo(40, 40);
    // The image sits at the pointer plus the offset that start passes: 40 + 3 and 40 + 4.
    EXPECT_EQ(image->x(), 43);
    EXPECT_EQ(image->y(), 44);
    EXPECT_EQ(DragManager::getInstance().target(), zone);
    ui.release(40, 40);
    EXPECT_EQ(image->parentRaw(), nullptr);
    EXPECT_EQ(heard.back(), "initiator dragComplete dropped");
}

TEST_F(DragManagerTest, AStartNeedsAnInitiatorOnTheStageAndASecondStartEndsTheFirst) {
    // This box is never added to the stage, which is why the first doDrag throws. A null source
    // throws too, and neither failed call leaves a drag running.
    auto loose = box("loose", 0, 0, 5, 5);
    auto source = std::make_shared<DragSource>();
    MouseEvent press(Text(MouseEvent::MOUSE_DOWN));
    EXPECT_THROW(DragManager::getInstance().doDrag(loose, source, press), Error);
    EXPECT_THROW(DragManager::getInstance().doDrag(initiator, nullptr, press), Error);
    EXPECT_FALSE(DragManager::getInstance().isDragging());
    start();
    ui.moveTo(20, 20);
    // The first drag is over the accepting zone at this point, yet being replaced completes it as
    // not dropped. Cancelling the second adds the other such line.
    start();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "initiator dragComplete not"), 1);
    DragManager::getInstance().cancel();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "initiator dragComplete not"), 2);
    EXPECT_FALSE(DragManager::getInstance().isDragging());
}

}  // namespace
}  // namespace kalvo::platform
