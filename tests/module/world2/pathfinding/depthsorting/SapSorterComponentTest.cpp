#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomItemInterfaces.h"
#include "module/world2/objects/World2ObjectImpl.h"
#include "module/world2/pathfinding/depthsorting/SapSorterComponent.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/loop/Random.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

struct Pt {
    double x, y;
};

std::shared_ptr<P2D> point(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

std::shared_ptr<ArrayCollection> line(const std::vector<Pt>& points) {
    ValueList items;
    for (const Pt& p : points) items.push_back(Value(point(p.x, p.y)));
    return std::make_shared<ArrayCollection>(std::move(items));
}

// A room item's display: a filled box standing for its picture, over the item's model.
class ItemDisplay : public Sprite, public IDepthSortedDisplay {
public:
    explicit ItemDisplay(std::shared_ptr<World2ObjectImpl> model) : model_(std::move(model)) {}
    std::shared_ptr<IDepthSortable> host() const override { return model_; }
    void setHost(std::shared_ptr<IDepthSortable>) override { throw Error("host cannot be reset"); }
    World2ObjectImpl& model() { return *model_; }

private:
    std::shared_ptr<World2ObjectImpl> model_;
};

struct Item {
    const char* name;
    Pt screen;
    std::vector<Pt> frontier;
    // The picture's box in layer coordinates.
    double x = 0, y = 0, w = 1000, h = 1000;
};

class ShownTexts : public ControllerMediator, public IErrorManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("ErrorManagerMediator"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IErrorManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    void showErrorText(int32_t level, Text text, Text, bool, Text, Text, std::shared_ptr<Function>) override {
        shown.push_back(std::to_string(level) + " " + text.str());
    }
    std::vector<std::string> shown;
};

class SapSorterTest : public testing::CoreTest {
protected:
    SapSorterTest() {
        errors = std::make_shared<ShownTexts>();
        facade->createContext(contexts::ErrorManager, Text(), {}, {errors});
        stage->addChild(layer);
    }

    std::shared_ptr<ItemDisplay> make(const Item& item) {
        auto model = std::make_shared<World2ObjectImpl>();
        model->setScreenPosition(point(item.screen.x, item.screen.y));
        model->setFrontier(line(item.frontier));
        auto d = std::make_shared<ItemDisplay>(model);
        d->setName(item.name);
        d->graphics().beginFill(0x808080);
        d->graphics().drawRect(item.x, item.y, item.w, item.h);
        d->graphics().endFill();
        return d;
    }
    std::shared_ptr<ItemDisplay> add(const Item& item) {
        auto d = make(item);
        layer->addChild(d);
        return d;
    }
    // Bottom first.
    std::string order() const {
        std::string s;
        for (const auto& c : layer->children()) s += (s.empty() ? "" : " ") + c->name().str();
        return s;
    }
    const SapSortableObject* recordOf(const DisplayObject& d) const {
        for (const SapSortableObject* r : layer->sortableObjects())
            if (r->ui().get() == &d) return r;
        return nullptr;
    }

    std::shared_ptr<ShownTexts> errors;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(1024, 768);
    std::shared_ptr<SapSorterComponent> layer = std::make_shared<SapSorterComponent>();
};

// Two items whose pictures overlap are ordered by their frontiers, whichever joined first.
TEST_F(SapSorterTest, OverlappingPairsFollowTheirFrontiers) {
    const Item object{"object", {200, 380}, {{0, 40}, {200, 0}}};
    const struct {
        const char* what;
        Item a, b;
        const char* order;
    } cases[] = {
        // The object's line at x 300 is at 400: in front of the avatar's middle at 405 ...
        {"avatar at y 400", {"avatar", {300, 400}, {{-30, 5}, {30, 5}}}, object, "object avatar"},
        // ... and, with the avatar's middle at 400 on the line, behind it.
        {"avatar at y 395", {"avatar", {300, 395}, {{-30, 5}, {30, 5}}}, object, "avatar object"},
        // b's vertical step at a's middle gives no height; the level part after it does (80,
        // below a's middle at 50).
        {"vertical segment",
         {"a", {100, 30}, {{0, 0}, {0, 40}}},
         {"b", {0, 0}, {{100, 0}, {100, 80}, {300, 80}}},
         "a b"},
        // a reaches further left: b's line under a's last point (100, 60) is at 50, behind it,
        // although b's lower edge is nearer.
        {"a reaching further left", {"a", {0, 0}, {{0, 60}, {100, 60}}}, {"b", {0, 0}, {{50, 0}, {200, 150}}}, "b a"},
        // b's line ends before a's first point: the lower edges decide (150 before 170).
        {"lines that do not reach", {"a", {0, 0}, {{0, 100}, {50, 170}}}, {"b", {0, 0}, {{100, 0}, {200, 150}}}, "b a"},
        {"lines that do not reach, mirrored",
         {"a", {0, 0}, {{150, 100}, {200, 170}}},
         {"b", {0, 0}, {{0, 150}, {100, 0}}},
         "b a"},
    };
    for (const auto& c : cases) {
        for (bool aFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (aFirst ? ", a added first" : ", b added first"));
            layer->removeChildren();
            auto a = aFirst ? add(c.a) : make(c.a);
            auto b = add(c.b);
            if (!aFirst) layer->addChild(a);
            stage->tick();
            EXPECT_EQ(order(), c.order);
            // Each as the one that changed, so the test runs from either side.
            for (ItemDisplay* moved : {a.get(), b.get()}) {
                moved->model().setScreenPosition(moved->model().screenPosition()->clone());
                stage->tick();
                EXPECT_EQ(order(), c.order) << moved->name().str() << " changed";
            }
        }
    }
}

// The middle of a box is the sum of its edges wrapped to 32 bits, halved toward minus
// infinity: b's line is at 100 up to just right of that middle and falls steeply after it, so
// a stands behind b exactly when its middle is taken right.
TEST_F(SapSorterTest, MiddleOfTheBoxRoundsTheSumDown) {
    const struct { double minX, maxX, midX; } cases[] = {{3, 4.6, 3}, {-5, 2, -2}, {-5.5, 2, -2}};
    for (const auto& c : cases) {
        for (bool aFirst : {true, false}) {
            SCOPED_TRACE(std::to_string(c.minX) + ".." + std::to_string(c.maxX) + (aFirst ? ", a first" : ", b first"));
            layer->removeChildren();
            const Item a{"a", {0, 0}, {{c.minX, 96}, {c.maxX, 100}}};
            const Item b{"b", {0, 0}, {{-20, 100}, {c.midX + 0.1, 100}, {c.midX + 1.1, 0}, {20, 0}}};
            auto da = aFirst ? add(a) : make(a);
            add(b);
            if (!aFirst) layer->addChild(da);
            EXPECT_EQ(recordOf(*da)->midX(), c.midX);
            EXPECT_EQ(recordOf(*da)->midY(), 98);
            stage->tick();
            EXPECT_EQ(order(), "a b");
        }
    }
}

// An edge that is no number counts 0, in the box and in the sort; anything in the line that is
// no point is left out; the middle wraps as a 32-bit sum.
TEST_F(SapSorterTest, EdgesThatAreNoNumberCountZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto far = add({"far", {0, 0}, {{0, 20}, {10, 20}}, 20, 0, 10, 10});
    auto wide = add({"wide", {3e9, 0}, {{0, 10}, {0, 10}}, 40, 0, 10, 10});
    auto odd = make({"odd", {nan, 40}, {}, 0, 0, 10, 10});
    odd->model().setFrontier(std::make_shared<ArrayCollection>(
        ValueList{Value(point(0, nan)), Value(Text("no point")), Value(point(10, 5))}));
    layer->addChild(odd);
    const SapSortableObject& r = *recordOf(*odd);
    EXPECT_EQ(std::vector<double>({r.minX(), r.maxX(), r.minY(), r.maxY(), r.midX(), r.midY()}),
              std::vector<double>({0, 0, 40, 40, 0, 40}));
    EXPECT_EQ(recordOf(*wide)->midX(), 852516352);  // (6e9 - 2^32) / 2
    stage->tick();
    EXPECT_EQ(order(), "wide far odd");
}

// Pictures that do not overlap go by their lower edges; with equal ones the item that changed
// ends in front.
TEST_F(SapSorterTest, SeparatePairsFollowTheirLowerEdges) {
    for (bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "a added first" : "b added first");
        layer->removeChildren();
        const Item a{"a", {0, 0}, {{0, 90}, {50, 100}}, 0, 0, 50, 50};
        const Item b{"b", {0, 0}, {{100, 100}, {150, 60}}, 100, 0, 50, 50};
        auto da = aFirst ? add(a) : make(a);
        auto db = add(b);
        if (!aFirst) layer->addChild(da);
        stage->tick();
        for (auto* moved : {da.get(), db.get(), da.get()}) {
            auto* item = static_cast<ItemDisplay*>(moved);
            auto p = item->model().screenPosition();
            item->model().setScreenPosition(point(p->x(), p->y()));
            stage->tick();
            EXPECT_EQ(layer->getChildIndex(moved), 1) << moved->name().str();
        }
    }
}

// Within one pass the lower-edge pairs are placed first and each pair once.
TEST_F(SapSorterTest, PlacementOrderWithinAPass) {
    // The changed record belongs under "apart" by lower edges, but over "far", whose picture it
    // overlaps, by frontiers: the frontier move comes last.
    auto near = add({"near", {0, 0}, {{0, 50}, {100, 50}}, 0, 0, 100, 100});
    auto far = add({"far", {0, 0}, {{0, 10}, {100, 10}}, 50, 0, 100, 100});
    auto apart = add({"apart", {0, 0}, {{0, 90}, {10, 90}}, 500, 0, 10, 10});
    stage->tick();
    layer->setChildIndex(apart, 0);
    ASSERT_EQ(order(), "apart far near");
    near->model().setScreenPosition(point(0, 0));
    stage->tick();
    EXPECT_EQ(order(), "apart far near");

    // Crossing lines: each test says its own record stands in front. Placed once, the record
    // that joined first (taken first at equal lower edges) stays in front.
    for (bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "a added first" : "b added first");
        layer->removeChildren();
        const Item a{"a", {0, 0}, {{0, 0}, {100, 100}}};
        const Item b{"b", {0, 0}, {{50, 100}, {150, 0}}};
        auto da = aFirst ? add(a) : make(a);
        add(b);
        if (!aFirst) layer->addChild(da);
        stage->tick();
        EXPECT_EQ(order(), aFirst ? "b a" : "a b");
    }
}

// Lower edges 0, 0.6 and 1.2: no two of them are equal, whatever whole number their
// differences round to. A full room of pictures that do not overlap, added in random order,
// ends in the order of its lower edges after one pass: every pair is placed once.
TEST_F(SapSorterTest, OnePassPlacesEveryPairOfAFullRoom) {
    std::vector<int> rank(200);
    for (int i = 0; i < 200; ++i) rank[static_cast<std::size_t>(i)] = i;
    Random random(49);
    for (std::size_t i = rank.size() - 1; i > 0; --i)
        std::swap(rank[i], rank[static_cast<std::size_t>(random.intRange(0, static_cast<int64_t>(i)))]);
    for (int i = 0; i < 200; ++i) {
        const int r = rank[static_cast<std::size_t>(i)];
        const double y = r * 0.6;
        const std::string name = std::to_string(r);
        add({name.c_str(), {i * 5.0, y}, {{0, -3}, {4, 0}}, i * 5.0, y - 10, 4, 10});
    }
    stage->tick();
    int wrong = 0;
    for (int i = 0; i < 200; ++i) wrong += layer->getChildAt(i)->name().str() != std::to_string(i);
    EXPECT_EQ(wrong, 0) << order();
}

// Changes between two renders make one pass at the next; without a change no pass runs.
TEST_F(SapSorterTest, OnePassPerRenderAfterAChange) {
    auto a = add({"a", {0, 0}, {{0, 10}, {10, 10}}, 0, 0, 10, 10});
    auto b = add({"b", {0, 0}, {{20, 20}, {30, 20}}, 20, 0, 10, 10});
    stage->tick();
    EXPECT_EQ(order(), "a b");
    EXPECT_FALSE(layer->isDirty());
    for (double y : {30.0, 31.0, 32.0}) a->model().setScreenPosition(point(0, y));
    ASSERT_EQ(layer->dirtyObjects().size(), 1u);
    EXPECT_TRUE(layer->isDirty());
    stage->tick();
    EXPECT_EQ(order(), "b a");
    EXPECT_TRUE(layer->dirtyObjects().empty());
    // Putting a child's index is allowed, and changes nothing to sort.
    layer->setChildIndex(a, 0);
    stage->tick();
    stage->tick();
    EXPECT_EQ(order(), "a b");
    b->dispatchEvent(std::make_shared<Event>(Text("displayInvalidated")));
    stage->tick();
    EXPECT_EQ(order(), "b a");
}

// Off the stage records do not wait: what changed then is sorted when it changes again on the
// stage, or by a full pass.
TEST_F(SapSorterTest, NoRecordWaitsOffTheStage) {
    stage->removeChild(layer);
    auto front = add({"front", {0, 0}, {{0, 50}, {10, 50}}, 0, 0, 10, 10});
    auto back = add({"back", {0, 0}, {{20, 10}, {30, 10}}, 20, 0, 10, 10});
    EXPECT_EQ(layer->sortableObjects().size(), 2u);
    EXPECT_TRUE(layer->dirtyObjects().empty());
    stage->addChild(layer);
    stage->tick();
    EXPECT_EQ(order(), "front back");
    back->model().setScreenPosition(point(0, 1));
    stage->tick();
    EXPECT_EQ(order(), "back front");
}

// A display whose model has no frontier when it is added stays unsorted: only the others move
// past it, even once its model has a frontier.
TEST_F(SapSorterTest, DisplayAddedWithoutFrontierIsNeverMoved) {
    auto front = add({"front", {0, 0}, {{0, 50}, {10, 50}}, 0, 0, 10, 10});
    auto plain = make({"plain", {0, 0}, {}, 40, 0, 10, 10});
    plain->model().setFrontier(nullptr);
    layer->addChild(plain);
    auto back = add({"back", {0, 0}, {{20, 10}, {30, 10}}, 20, 0, 10, 10});
    EXPECT_EQ(layer->sortableObjects().size(), 2u);
    stage->tick();
    EXPECT_EQ(order(), "back front plain");
    plain->model().setFrontier(line({{0, -100}, {10, -100}}));
    front->model().setScreenPosition(point(0, 0));
    stage->tick();
    layer->brute();
    EXPECT_EQ(order(), "back front plain");
    EXPECT_EQ(layer->sortableObjects().size(), 2u);
}

TEST_F(SapSorterTest, SwapsAreRefusedAtDebugLevel) {
    add({"a", {0, 0}, {{0, 10}, {10, 10}}});
    add({"b", {0, 0}, {{0, 20}, {10, 20}}});
    stage->tick();
    layer->swapChildren(layer->getChildAt(0), layer->getChildAt(1));
    layer->swapChildrenAt(0, 1);
    EXPECT_EQ(order(), "a b");
    EXPECT_EQ(errors->shown, (std::vector<std::string>{"500 THOU SHALL NOT CALL SWAPCHILDREN",
                                                       "500 THOU SHALL NOT CALL SWAPCHILDRENAT"}));
}

// The full pass places every overlapping pair and no other; records that wait keep waiting.
TEST_F(SapSorterTest, BrutePlacesOverlappingPairs) {
    auto near = add({"near", {0, 0}, {{0, 50}, {100, 50}}, 0, 0, 100, 100});
    auto far = add({"far", {0, 0}, {{0, 10}, {100, 10}}, 50, 0, 100, 100});
    auto apart = add({"apart", {0, 0}, {{0, 90}, {10, 90}}, 500, 0, 10, 10});
    stage->tick();
    EXPECT_EQ(order(), "far near apart");
    layer->setChildIndex(near, 0);
    layer->setChildIndex(apart, 0);
    ASSERT_EQ(order(), "apart near far");
    stage->removeChild(layer);  // nothing waits, and the full pass works off the stage too
    layer->brute();
    EXPECT_EQ(order(), "apart far near");
    stage->addChild(layer);
    far->model().setScreenPosition(point(0, 0));
    layer->brute();
    ASSERT_EQ(layer->dirtyObjects().size(), 1u);
    far->model().setScreenPosition(point(0, 1));
    EXPECT_EQ(layer->dirtyObjects().size(), 1u);
    // The pass relates the waiting record to all others, and no other pair.
    stage->tick();
    EXPECT_EQ(order(), "far apart near");
}

// A display that leaves the layer, by removal or to another parent, takes its record out of
// both lists before any pass could reach it; a removal always schedules a pass.
TEST_F(SapSorterTest, RecordsLeaveWithTheirDisplays) {
    auto a = add({"a", {0, 0}, {{0, 10}, {10, 10}}});
    auto b = add({"b", {0, 0}, {{0, 20}, {10, 20}}});
    auto c = add({"c", {0, 0}, {{0, 30}, {10, 30}}});
    auto plain = std::make_shared<Sprite>();
    layer->addChild(plain);
    stage->tick();
    EXPECT_FALSE(layer->isDirty());
    layer->removeChild(plain);
    EXPECT_TRUE(layer->isDirty());
    a->model().setScreenPosition(point(0, 100));
    layer->removeChild(a);
    auto elsewhere = std::make_shared<Sprite>();
    elsewhere->addChild(b);
    EXPECT_TRUE(layer->dirtyObjects().empty());
    ASSERT_EQ(layer->sortableObjects().size(), 1u);
    EXPECT_EQ(layer->sortableObjects()[0]->ui(), c);
    a->model().setScreenPosition(point(0, 200));  // no longer followed
    stage->tick();
    EXPECT_EQ(order(), "c");
    // A record back from the pool serves a new display afresh.
    layer->addChild(a);
    ASSERT_EQ(layer->sortableObjects().size(), 2u);
    EXPECT_EQ(recordOf(*a)->maxY(), 210);
    stage->tick();
    EXPECT_EQ(order(), "c a");

    layer->dispose();
    EXPECT_TRUE(layer->sortableObjects().empty());
    c->model().setScreenPosition(point(0, 500));
    layer->removeChild(a);
    EXPECT_FALSE(layer->isDirty());
}

}  // namespace
}  // namespace kalvo
