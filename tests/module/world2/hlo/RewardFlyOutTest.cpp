#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "callproxy/Contexts.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "module/world2/hlo/HomeValueAnimator.h"
#include "module/world2/hlo/RewardFlyOutFixture.h"
#include "module/world2/hlo/controller/HomeValueRewardClickMediator.h"
#include "platform/display/MouseEvent.h"
#include "platform/loop/Random.h"
#include "support/ui/Named.h"
#include "uikit/view/images/HomeValueArt.h"

namespace kalvo {
namespace {

constexpr const char* kEnergy = "com.kalvo.service.room.message.EnergyChangedMessage";
constexpr double kIconSize = 30;

// A reward mediator as the functional items derive them: it shows 30 x 30 pictures and, when
// asked to, keeps itself when the collection timeout comes.
class TestRewardMediator : public BaseRewardClickMediator {
public:
    explicit TestRewardMediator(std::shared_ptr<World2Object> object, Text sku = Text(), bool keepOnTimeout = false)
        : BaseRewardClickMediator(std::move(object), std::move(sku)), keep_(keepOnTimeout) {}
    Text getMediatorName() const override { return Text("TestReward"); }
    void show(const RandomRewardInfo& info = RandomRewardInfo(false)) {
        auto icon = std::make_shared<Sprite>();
        icon->graphics().beginFill(0xFFD200);
        icon->graphics().drawRect(0, 0, kIconSize, kIconSize);
        icon->graphics().endFill();
        displayReward(kEnergy, icon, std::nullopt, info);
    }
    using BaseRewardClickMediator::generateRandomRewardInfo;

protected:
    bool canRemoveOnRewardTimeOut() const override {
        return !keep_ && BaseRewardClickMediator::canRemoveOnRewardTimeOut();
    }

private:
    bool keep_;
};

// The three draws of a jump from a seed: the side offset and how far the peak rises.
struct Draws {
    double offset;
    double rise;
};
Draws drawsOf(uint64_t seed, double viewWidth) {
    Random r(seed);
    double offset = std::round(r.next() * 1.5 * viewWidth + 20);
    if (!(r.next() > 0.5)) offset = -offset;
    return {offset, std::round(r.next() * 50 + 10)};
}
// The first seed from 1 whose offset goes to the wanted side.
uint64_t seedFor(bool negative) {
    for (uint64_t seed = 1;; ++seed)
        if ((drawsOf(seed, 40).offset < 0) == negative) return seed;
}

class RewardMediatorTest : public testing::RewardFlyOutTest {
protected:
    std::shared_ptr<TestRewardMediator> start(const std::shared_ptr<IContextFacade>& in, Text sku = Text(),
                                              bool keep = false) {
        auto m = std::make_shared<TestRewardMediator>(object, std::move(sku), keep);
        in->registerMediator(m);
        return m;
    }
    static bool registeredIn(const std::shared_ptr<IContextFacade>& context) {
        return context->retrieveMediator(Text("TestReward")) != nullptr;
    }
    // Shows one reward and waits until it has landed.
    RewardContainerPtr showAndLand(TestRewardMediator& m, const RandomRewardInfo& info = RandomRewardInfo(false)) {
        m.show(info);
        auto c = m.rewardCollection().back();
        EXPECT_TRUE(runUntil([&] { return c->mouseEnabled(); })) << "the reward never landed";
        return c;
    }
    bool inRoom(const DisplayObject& c) const {
        return c.parentRaw() == testing::named(*roomView, "stillStateIcons").get() ||
               c.parentRaw() == roomView->layer(World2RoomContainer::BUBBLES).get();
    }
};

// The reward leaves from the middle of the item's top, rises to the seeded peak above the item,
// and lands beside it at the seeded side offset on the item's bottom line, kept inside the room:
// at x 0 over the left edge and with its right side on the right edge.
TEST_F(RewardMediatorTest, ARewardJumpsToTheSeededOffsetAndPeakAndLandsInsideTheRoom) {
    struct Case {
        const char* name;
        double objectX;
        bool negative;
        std::function<double(double offset)> landing;
    };
    const Case cases[] = {
        {"middle, to the left", 200, true, [](double off) { return 220 + off; }},
        {"middle, to the right", 200, false, [](double off) { return 220 + off; }},
        {"left edge", 0, true, [](double) { return 0.0; }},
        {"right edge", kRoomW - kObjectW, false, [](double) { return kRoomW - kIconSize; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeObject(c.objectX, 150);
        const uint64_t seed = seedFor(c.negative);
        const Draws draws = drawsOf(seed, kObjectW);
        ui.loop().random().reseed(seed);
        auto m = start(objectContext);
        m->show();
        auto reward = m->rewardCollection().at(0);
        // Until it is created it waits in the bubble layer at the middle of the item's top.
        EXPECT_EQ(reward->parentRaw(), roomView->layer(World2RoomContainer::BUBBLES).get());
        EXPECT_EQ(reward->x(), c.objectX + kObjectW / 2);
        EXPECT_EQ(reward->y(), 150);
        EXPECT_FALSE(reward->mouseEnabled());
        double top = std::numeric_limits<double>::infinity();
        Subscription watch = ui.loop().onFrame([&] { top = std::min(top, reward->y()); });
        ASSERT_TRUE(runUntil([&] { return reward->mouseEnabled(); }));
        EXPECT_EQ(reward->parentRaw(), testing::named(*roomView, "stillStateIcons").get());
        EXPECT_EQ(top, 150 - draws.rise);
        EXPECT_EQ(reward->x(), c.landing(draws.offset));
        EXPECT_EQ(reward->y(), 150 + kObjectH);
        EXPECT_EQ(reward->width(), kIconSize);
        EXPECT_TRUE(m->isCollecting());
        watch.reset();
        objectContext->removeMediator(Text("TestReward"));
        EXPECT_FALSE(inRoom(*reward));
    }
}

// Untouched, a reward is collected 10 s after it jumped out, and the mediator goes with it; the
// pointer does nothing while the reward is still in the air.
TEST_F(RewardMediatorTest, TheTimeoutCollectsAnUntouchedRewardTenSecondsAfterItJumpedOut) {
    auto m = start(objectContext);
    m->show();
    auto reward = m->rewardCollection().at(0);
    ui.runFrames(1);  // created: it jumps out now
    ASSERT_EQ(reward->parentRaw(), testing::named(*roomView, "stillStateIcons").get());
    pass(300);
    reward->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::ROLL_OVER)));
    EXPECT_EQ(m->rewardCollection().size(), 1u);
    pass(9600);
    EXPECT_TRUE(registeredIn(objectContext));
    EXPECT_TRUE(inRoom(*reward));
    pass(200);
    EXPECT_FALSE(registeredIn(objectContext));
    EXPECT_FALSE(inRoom(*reward));
    EXPECT_TRUE(reward->finished());
    EXPECT_EQ(reward->icon(), nullptr);
    EXPECT_TRUE(m->rewardCollection().empty());
    EXPECT_FALSE(m->isCollecting());
}

// The pointer over a landed reward collects it at once; the mediator stays while another waits
// and goes with the last one.
TEST_F(RewardMediatorTest, ThePointerCollectsALandedRewardAndTheLastOneRemovesTheMediator) {
    auto m = start(objectContext);
    auto first = showAndLand(*m);
    auto second = showAndLand(*m);
    ASSERT_EQ(m->rewardCollection().size(), 2u);
    first->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::ROLL_OVER)));
    EXPECT_FALSE(inRoom(*first));
    EXPECT_TRUE(first->finished());
    EXPECT_TRUE(inRoom(*second));
    EXPECT_TRUE(m->isCollecting());
    EXPECT_TRUE(registeredIn(objectContext));
    // A second touch of a collected reward changes nothing.
    first->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::ROLL_OVER)));
    EXPECT_EQ(m->rewardCollection(), std::vector<RewardContainerPtr>{second});
    second->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::ROLL_OVER)));
    EXPECT_FALSE(inRoom(*second));
    EXPECT_FALSE(m->isCollecting());
    EXPECT_FALSE(registeredIn(objectContext));
}

// A room change reaches the mediator over the world bus: every reward, landed or still in the
// air, is collected, and the mediator leaves its context (and the bus).
TEST_F(RewardMediatorTest, ARoomChangeCollectsEveryWaitingRewardAndRemovesTheMediator) {
    auto m = start(objectContext);
    EXPECT_EQ(bus->targetCount("changeRoom"), 1u);
    auto landed = showAndLand(*m);
    m->show();
    auto flying = m->rewardCollection().back();
    ui.runFrames(2);
    ASSERT_TRUE(inRoom(*flying));
    Contexts::get(contexts::WorldBus)->call("changeRoom", {Value(Text("1-3100")), Value(Text("1-4200"))});
    EXPECT_FALSE(registeredIn(objectContext));
    for (const auto& reward : {landed, flying}) {
        EXPECT_FALSE(inRoom(*reward));
        EXPECT_TRUE(reward->finished());
    }
    // The flight that was cut short does not bring it back.
    pass(1500);
    EXPECT_EQ(flying->parentRaw(), nullptr);
    EXPECT_EQ(bus->targetCount("changeRoom"), 0u);
}

// A mediator of another context (as the room's home value) goes at once when its object's
// context is deleted, collecting its waiting rewards.
TEST_F(RewardMediatorTest, DeletingTheObjectsContextRemovesItsRewardMediatorAtOnce) {
    auto m = start(roomContext);
    auto reward = showAndLand(*m);
    client.facade().deleteContext(Text(kObjectContext));
    EXPECT_FALSE(registeredIn(roomContext));
    EXPECT_FALSE(inRoom(*reward));
    EXPECT_TRUE(reward->finished());
}

// A subclass that keeps itself on the timeout: the first reward's timer collects every waiting
// reward, and the mediator stays for the next.
TEST_F(RewardMediatorTest, AMediatorThatKeepsItselfOnTimeoutCollectsEverythingAndStays) {
    auto m = start(objectContext, Text(), true);
    auto first = showAndLand(*m);
    pass(4000);
    auto second = showAndLand(*m);
    pass(3800);
    EXPECT_EQ(m->rewardCollection().size(), 2u);
    pass(300);
    EXPECT_TRUE(m->rewardCollection().empty());
    EXPECT_FALSE(m->isCollecting());
    EXPECT_FALSE(inRoom(*first));
    EXPECT_FALSE(inRoom(*second));
    EXPECT_TRUE(registeredIn(objectContext));
    auto third = showAndLand(*m);
    EXPECT_TRUE(inRoom(*third));
    EXPECT_TRUE(m->isCollecting());
}

// The base has no name of its own, so it cannot be registered.
TEST_F(RewardMediatorTest, TheBaseMediatorHasNoName) {
    BaseRewardClickMediator base(object);
    try {
        (void)base.getMediatorName();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "You must sublass and override!");
    }
}

// With a sku whose descriptor is still loading, rewards are plain; once it has arrived, a reward
// it lists as random travels in a box of its colour, which opens when the reward lands.
TEST_F(RewardMediatorTest, ARandomRewardOfTheDescriptorTravelsInABoxThatOpensOnLanding) {
    auto m = start(objectContext, Text("lamp-1"));
    EXPECT_FALSE(m->generateRandomRewardInfo(kEnergy, 5).isRandom());
    auto descriptor = std::make_shared<HLObjectDescriptor>();
    auto rewards = std::make_shared<Object>();
    rewards->members().set(Text("server.reward1"), Value(Text("fi:energy:5")));
    rewards->members().set(Text("server.reward2"), Value(Text("rr:10%:fi:energy:5")));
    descriptor->setRewards(rewards);
    pool->give("lamp-1", descriptor);
    ui.runFrames(1);
    ASSERT_EQ(m->descriptor(), descriptor);
    const RandomRewardInfo info = m->generateRandomRewardInfo(kEnergy, 5);
    ASSERT_TRUE(info.isRandom());
    EXPECT_EQ(info.color(), "green");
    m->show(info);
    auto reward = m->rewardCollection().at(0);
    auto box = std::dynamic_pointer_cast<RandomRewardBox>(reward->icon());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->color(), "green");
    ASSERT_TRUE(runUntil([&] { return reward->mouseEnabled(); }));
    EXPECT_FALSE(box->opened());
    EXPECT_TRUE(runUntil([&] { return box->opened(); }, 800));
}

std::size_t animationsIn(const std::vector<std::shared_ptr<DisplayObject>>& added) {
    return std::count_if(added.begin(), added.end(),
                         [](const auto& d) { return std::dynamic_pointer_cast<HomeValueAnimation>(d) != nullptr; });
}

// Two home values thrown out of one item: each mediator has a name of its own and shows its
// reward straight in the room view until it is created. Touched in quick succession, both fly to
// the toolbar's stage-view item, and the home-value animation plays once over the item, which is
// hidden meanwhile and shown again when it ends.
TEST_F(RewardMediatorTest, HomeValuesFlyToTheStageViewItemAndTheAnimationPlaysOnce) {
    auto first = std::make_shared<HomeValueRewardClickMediator>(object);
    auto second = std::make_shared<HomeValueRewardClickMediator>(object);
    const std::string prefix(HomeValueRewardClickMediator::NAME_PREFIX);
    EXPECT_EQ(first->getMediatorName().str().rfind(prefix, 0), 0u);
    EXPECT_GT(first->getMediatorName().str().size(), prefix.size());
    EXPECT_NE(first->getMediatorName(), second->getMediatorName());
    roomContext->registerMediator(first);
    roomContext->registerMediator(second);
    ASSERT_EQ(first->rewardCollection().size(), 1u);
    auto a = std::dynamic_pointer_cast<HomveValueRewardContainer>(first->rewardCollection()[0]);
    auto b = std::dynamic_pointer_cast<HomveValueRewardContainer>(second->rewardCollection()[0]);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->parentRaw(), roomView.get());
    EXPECT_EQ(a->stageViewToolbarIcon(), toolbarItem);
    EXPECT_TRUE(std::dynamic_pointer_cast<RewardIconHomeValue>(a->icon()));
    ASSERT_TRUE(runUntil([&] { return a->mouseEnabled() && b->mouseEnabled(); }));
    EXPECT_EQ(a->parentRaw(), testing::named(*roomView, "stillStateIcons").get());

    const auto itemAt = toolbarItem->getBounds(&ui.stage());
    const auto iconAt = toolbarItem->itemIcon()->getBounds(&ui.stage());
    a->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::ROLL_OVER)));
    EXPECT_EQ(a->parentRaw(), topLayer.get());
    EXPECT_TRUE(HomeValueAnimator::getInstance().playing());
    EXPECT_FALSE(toolbarItem->visible());
    EXPECT_EQ(roomContext->retrieveMediator(first->getMediatorName()), nullptr);
    pass(100);
    b->dispatchEvent(std::make_shared<MouseEvent>(Text(MouseEvent::ROLL_OVER)));
    EXPECT_EQ(b->parentRaw(), topLayer.get());
    EXPECT_EQ(animationsIn(gui->added), 1u);
    auto animation = HomeValueAnimator::getInstance().animation();
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->x(), iconAt.x);
    EXPECT_EQ(animation->y(), iconAt.y);

    pass(1150);
    for (const auto& reward : {a, b}) {
        EXPECT_TRUE(reward->finished());
        EXPECT_EQ(reward->parentRaw(), nullptr);
        EXPECT_EQ(reward->x(), itemAt.x + HomveValueRewardContainer::TARGET_DX);
        EXPECT_EQ(reward->y(), itemAt.y + HomveValueRewardContainer::TARGET_DY);
    }
    ASSERT_TRUE(runUntil([] { return !HomeValueAnimator::getInstance().playing(); }, 5000));
    EXPECT_TRUE(toolbarItem->visible());
    EXPECT_EQ(animation->parentRaw(), nullptr);
    EXPECT_EQ(animationsIn(gui->added), 1u);
    EXPECT_EQ(roomContext->retrieveMediator(second->getMediatorName()), nullptr);
}

// An untouched home value flies off with its mediator 10 s after it jumped out.
TEST_F(RewardMediatorTest, AnUntouchedHomeValueFliesOffAfterTheTimeout) {
    auto m = std::make_shared<HomeValueRewardClickMediator>(object);
    roomContext->registerMediator(m);
    auto reward = m->rewardCollection().at(0);
    ui.runFrames(1);
    pass(9900);
    EXPECT_EQ(reward->parentRaw(), testing::named(*roomView, "stillStateIcons").get());
    pass(200);
    EXPECT_EQ(reward->parentRaw(), topLayer.get());
    EXPECT_EQ(roomContext->retrieveMediator(m->getMediatorName()), nullptr);
    EXPECT_TRUE(HomeValueAnimator::getInstance().playing());
}

}  // namespace
}  // namespace kalvo
