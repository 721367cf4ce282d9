/*
 * Tests how a reward message is matched with the random entries of a descriptor, and how the box
 * that presents such a reward opens. Matching yields a chance in percent, the chance yields a
 * colour name, and the colour picks the front of the box. The box tests step a manual clock
 * through the opening, reading positions, alpha values and stage pixels on the way. At the end
 * only the icon remains as the box's child.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/world2/hlo/happyHour/HappyHourImpl.h"
#include "module/world2/hlo/view/RandomReward.h"
#include "platform/display/Sprite.h"
#include "platform/ui/tweens/Tween.h"
#include "support/hlo/HLOStandIns.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/images/RandomRewardBoxArt.h"

namespace kalvo {
namespace {

using testing::rewardsOf;

constexpr const char* kEnergy = "com.kalvo.service.room.message.EnergyChangedMessage";
constexpr const char* kCoins = "com.kalvo.service.room.message.TransientBalanceChanged";
constexpr const char* kItem = "com.kalvo.service.room.message.FunctionalItemIncrementedMessage";
constexpr const char* kHelps = "com.kalvo.service.room.message.HelpInfoChangedMessage";
constexpr const char* kNotification = "com.kalvo.service.notification.UserNotificationMessage";

// Running happy hours by kind; remembers every kind asked for.
class HappyHoursStandIn : public IHappyHours {
public:
    std::map<std::string, double> factors;
    std::vector<std::string> asked;

    // The kind is noted before the lookup, so misses are remembered too. The hour spans 0 to 1e15,
    // wide enough to cover any present-day time in milliseconds.
    std::shared_ptr<HappyHourImpl> getHappyHour(Text kind) override {
        asked.push_back(kind.str());
        auto it = factors.find(kind.str());
        return it == factors.end() ? nullptr : std::make_shared<HappyHourImpl>(0, 1e15, it->second);
    }
    void registerHappyHour(Text, std::shared_ptr<IResponder>) override {}
    void unregisterHappyHour(Text, std::shared_ptr<IResponder>) override {}
};

TEST(RandomRewardInfoTest, TheColourTellsHowRareTheRewardIs) {
    // The steps are: below 1 red, from 1 yellow, from 10 green, from 25 blue, from 50 gray. The
    // lower bound belongs to the step, so 9.99 is yellow and 10 is green. A chance that is no
    // number counts as red.
    const std::pair<double, const char*> cases[] = {{0.5, "red"},  {1, "yellow"}, {9.99, "yellow"},
                                                    {10, "green"}, {25, "blue"},  {50, "gray"},
                                                    {100, "gray"}, {0, "red"},    {std::nan(""), "red"}};
    for (const auto& [percent, color] : cases) EXPECT_EQ(RandomRewardInfo(true, percent).color(), color) << percent;
    RandomRewardInfo info(true);
    EXPECT_TRUE(std::isnan(info.percent()));
    info.setPercent(30);
    EXPECT_EQ(info.color(), "blue");
}

TEST(RandomRewardInfoTest, ARewardIsRandomWhenARandomEntryGivesExactlyIt) {
    // An entry such as rr:10%:fi:energy:5 reads as random, chance 10 percent, reward fi:energy:5.
    // Entries are numbered server.reward1, server.reward2 and so on, and reading stops at the
    // first missing or empty one. A running happy hour has already multiplied the amount in the
    // message, so it is divided by the factor, rounding down, before comparing: 11 at factor 3 is
    // 3, which matches fi:energy:3.
    struct Case {
        const char* what;
        std::map<std::string, std::string> entries;
        std::map<std::string, double> happyHours;
        const char* type;
        uint32_t amount;
        const char* sku;
        bool random;
        double percent;  // NaN: not a number
        // The kinds looked up, in order: energy uses boosts, items and helps use fi: with their
        // name, and coins and notifications ask for none.
        std::vector<std::string> asked;
    } cases[] = {
        {"the random one of a plain and a random energy reward",
         {{"server.reward1", "fi:energy:5"}, {"server.reward2", "rr:10%:fi:energy:5"}},
         {},
         kEnergy,
         5,
         "",
         true,
         10,
         {"boosts"}},
        {"a boosts happy hour of factor 2 halves the amount",
         {{"server.reward1", "fi:energy:5"}, {"server.reward2", "rr:10%:fi:energy:5"}},
         {{"boosts", 2}},
         kEnergy,
         10,
         "",
         true,
         10,
         {"boosts"}},
        {"the happy hour's division rounds down",
         {{"server.reward1", "rr:10%:fi:energy:3"}},
         {{"boosts", 3}},
         kEnergy,
         11,
         "",
         true,
         10,
         {"boosts"}},
        {"without the happy hour the doubled amount is another reward",
         {{"server.reward1", "rr:10%:fi:energy:5"}},
         {},
         kEnergy,
         10,
         "",
         false,
         NAN,
         {"boosts"}},
        {"a gap ends the entries",
         {{"server.reward1", "fi:energy:5"}, {"server.reward3", "rr:10%:fi:energy:5"}},
         {},
         kEnergy,
         5,
         "",
         false,
         NAN,
         {"boosts"}},
        {"an empty entry ends the entries",
         {{"server.reward1", ""}, {"server.reward2", "rr:10%:fi:energy:5"}},
         {},
         kEnergy,
         5,
         "",
         false,
         NAN,
         {"boosts"}},
        {"capitals in the leading rr",
         {{"server.reward1", "RR:10%:fi:energy:5"}},
         {},
         kEnergy,
         5,
         "",
         true,
         10,
         {"boosts"}},
        {"a reward text inside a larger reward is no match",
         {{"server.reward1", "rr:3%:fi:energy:50"}},
         {},
         kEnergy,
         5,
         "",
         false,
         NAN,
         {"boosts"}},
        {"the larger reward itself",
         {{"server.reward1", "rr:3%:fi:energy:50"}},
         {},
         kEnergy,
         50,
         "",
         true,
         3,
         {"boosts"}},
        {"a plain entry is never random",
         {{"server.reward1", "fi:energy:5"}},
         {},
         kEnergy,
         5,
         "",
         false,
         NAN,
         {"boosts"}},
        {"a chance that is no number",
         {{"server.reward1", "rr:many%:fi:energy:5"}},
         {},
         kEnergy,
         5,
         "",
         true,
         NAN,
         {"boosts"}},
        {"coins ask for no happy hour", {{"server.reward1", "rr:25%:coins:100"}}, {}, kCoins, 100, "", true, 25, {}},
        {"an item's happy hour is that of its sku",
         {{"server.reward1", "rr:50%:fi:water:3"}},
         {{"fi:water", 3}},
         kItem,
         9,
         "water",
         true,
         50,
         {"fi:water"}},
        {"helps", {{"server.reward1", "rr:1%:fi:helps:2"}}, {{"fi:helps", 2}}, kHelps, 4, "", true, 1, {"fi:helps"}},
        {"a notification gives its sku",
         {{"server.reward1", "rr:0.5%:sku:BOX"}},
         {},
         kNotification,
         0,
         "BOX",
         true,
         0.5,
         {}},
        {"a message that is no reward",
         {{"server.reward1", "rr:10%:fi:energy:5"}},
         {},
         "com.kalvo.service.room.message.Other",
         5,
         "",
         false,
         NAN,
         {}},
    };
    for (const Case& c : cases) {
        std::map<std::string, Value> entries;
        for (const auto& [k, v] : c.entries) entries[k] = Value(Text(v));
        auto rewards = rewardsOf(entries);
        // Made anew for each case so that asked holds only that case's lookups.
        HappyHoursStandIn happyHours;
        happyHours.factors = c.happyHours;
        const RandomRewardInfo info = generateRandomRewardInfo(rewards.get(), &happyHours, c.type, c.amount, c.sku);
        EXPECT_EQ(info.isRandom(), c.random) << c.what;
        // NaN never equals itself, so an expected NaN needs its own check.
        if (std::isnan(c.percent))
            EXPECT_TRUE(std::isnan(info.percent())) << c.what;
        else
            EXPECT_EQ(info.percent(), c.percent) << c.what;
        EXPECT_EQ(happyHours.asked, c.asked) << c.what;
    }
    // Without a descriptor nothing is random; without happy hours the amount counts as it is.
    EXPECT_FALSE(generateRandomRewardInfo(nullptr, nullptr, kEnergy, 5).isRandom());
    auto rewards = rewardsOf({{"server.reward1", Value(Text("rr:10%:fi:energy:5"))}});
    EXPECT_TRUE(generateRandomRewardInfo(rewards.get(), nullptr, kEnergy, 5).isRandom());
}

// A box on a test stage whose loop runs on a manual clock.
class RandomRewardBoxTest : public ::testing::Test {
protected:
    static constexpr double kBoxX = 100, kBoxY = 100;

    std::shared_ptr<RandomRewardBox> boxed(DisplayObjectPtr icon, const char* color) {
        auto box = RandomRewardBox::create(std::move(icon), Text(color));
        box->setX(kBoxX);
        box->setY(kBoxY);
        ui.add(box);
        return box;
    }
    // With a w of 0 nothing is drawn, which leaves the icon without a width. The magenta fill is
    // the colour looked for on the stage once the box has opened.
    static std::shared_ptr<Sprite> icon(double w, double h) {
        auto s = std::make_shared<Sprite>();
        if (w > 0) {
            s->graphics().beginFill(0xFF00FF);
            s->graphics().drawRect(0, 0, w, h);
            s->graphics().endFill();
        }
        return s;
    }
    // Stage pixel in the middle of the front band.
    uint32_t bandPixel() { return ui.pixel(static_cast<int>(kBoxX) + 21, static_cast<int>(kBoxY) + 11 + 13 + 3); }
    void advance(int ms) { ui.loop().advance(ms); }

    testing::UITestStage ui{300, 200};
};

TEST_F(RandomRewardBoxTest, TheBandShowsTheColourOfTheChance) {
    // The name purple and the empty name are no known colours here and fall back to the gray
    // front.
    struct Case {
        const char* color;
        uint32_t pixel;
    } cases[] = {{"gray", RandomRewardBoxFrontGray::COLOR},   {"blue", RandomRewardBoxFrontBlue::COLOR},
                 {"green", RandomRewardBoxFrontGreen::COLOR}, {"yellow", RandomRewardBoxFrontYellow::COLOR},
                 {"red", RandomRewardBoxFrontRed::COLOR},     {"purple", RandomRewardBoxFrontGray::COLOR},
                 {"", RandomRewardBoxFrontGray::COLOR}};
    for (const Case& c : cases) {
        auto box = boxed(icon(20, 20), c.color);
        EXPECT_EQ(bandPixel(), c.pixel) << c.color;
        // The icon waits hidden inside: back, front (front picture and band) and lid only.
        ASSERT_EQ(box->numChildren(), 3) << c.color;
        EXPECT_EQ(box->getChildAt(0), box->back());
        EXPECT_EQ(box->getChildAt(1), box->front());
        EXPECT_EQ(box->getChildAt(2), box->lid());
        EXPECT_EQ(box->front()->numChildren(), 2);
        EXPECT_EQ(box->band()->parent().get(), box->front().get());
        EXPECT_EQ(box->band()->y(), 13);
        ui.stage().removeChild(box);
    }
}

// The lid rises and fades while the icon fades in, the icon then jumps up and falls back while
// back and front fade, and between 740 and 770 ms both are removed. The checks sit between these
// steps, so changed tween lengths need new advance values.
TEST_F(RandomRewardBoxTest, ATenPercentEnergyRewardOpensAGreenBoxIn750Ms) {
    auto rewards = rewardsOf({{"server.reward1", Value(Text("rr:10%:fi:energy:5"))}});
    const RandomRewardInfo info = generateRandomRewardInfo(rewards.get(), nullptr, kEnergy, 5);
    ASSERT_TRUE(info.isRandom());
    auto picture = icon(20, 16);
    auto box = boxed(picture, info.color().str().c_str());
    EXPECT_EQ(bandPixel(), RandomRewardBoxFrontGreen::COLOR);
    // The parts are held here because the box lets go of them: lid() is null after the lid has
    // gone, and the checks on alpha and parent still need them.
    auto back = box->back();
    auto front = box->front();
    auto lid = box->lid();

    box->open();
    // Centred over the back, transparent, between the back and the front.
    EXPECT_EQ(picture->x(), 1 + (RandomRewardBoxBack::WIDTH - 20) / 2);
    EXPECT_EQ(picture->y(), 5);
    EXPECT_EQ(picture->alpha(), 0);
    EXPECT_FALSE(picture->cacheAsBitmap());
    EXPECT_EQ(box->getChildIndex(picture.get()), 1);

    advance(120);
    EXPECT_GT(picture->alpha(), 0);
    EXPECT_LT(lid->alpha(), 1);
    EXPECT_LT(lid->y(), 0);
    advance(140);  // 260 ms: the lid is gone, the icon jumps
    EXPECT_EQ(picture->alpha(), 1);
    EXPECT_EQ(lid->parent(), nullptr);
    EXPECT_EQ(box->lid(), nullptr);
    // Bitmap caching is off when the fade starts and on once the icon is fully opaque.
    EXPECT_TRUE(picture->cacheAsBitmap());
    advance(250);  // 510 ms: up
    EXPECT_LT(picture->y(), -40);
    advance(110);  // 620 ms: falling back while the box fades
    EXPECT_LT(picture->y(), 0);
    EXPECT_GT(picture->y(), -50);
    EXPECT_LT(back->alpha(), 1);
    EXPECT_LT(front->alpha(), 1);
    EXPECT_EQ(box->getChildIndex(picture.get()), 1);
    EXPECT_FALSE(box->opened());
    // Still 10 ms before the end, so the three children, back, icon and front, are all there.
    advance(120);  // 740 ms
    EXPECT_FALSE(box->opened());
    EXPECT_EQ(box->numChildren(), 3);
    advance(30);  // 770 ms
    EXPECT_TRUE(box->opened());
    EXPECT_EQ(picture->y(), 0);
    ASSERT_EQ(box->numChildren(), 1);
    EXPECT_EQ(box->getChildAt(0), picture);
    EXPECT_EQ(back->parent(), nullptr);
    EXPECT_EQ(front->parent(), nullptr);
    EXPECT_EQ(platform::Tweens::of(ui.runtime()).activeCount(), 0u);
    // The icon is what is left on the stage.
    EXPECT_EQ(ui.pixel(static_cast<int>(kBoxX + picture->x()) + 10, static_cast<int>(kBoxY) + 8), 0xFF00FFu);
}

TEST_F(RandomRewardBoxTest, AnIconWithoutWidthOpensAtFiveAndASecondOpenIsIgnored) {
    auto picture = icon(0, 0);
    auto box = boxed(picture, "red");
    box->open();
    // A width of 0 gives nothing to centre by, so the icon is placed at x 5.
    EXPECT_EQ(picture->x(), 5);
    advance(300);
    // The second call comes at 300 ms and the box is open at 800. Had it started over, the opening
    // would run until about 1050 ms and the check would fail.
    box->open();
    advance(500);
    EXPECT_TRUE(box->opened());
    EXPECT_EQ(box->numChildren(), 1);
}

TEST_F(RandomRewardBoxTest, ABoxDroppedWhileOpeningEndsQuietly) {
    auto picture = icon(20, 20);
    // The weak pointer shows whether something still owns the box after the stage and the block
    // below have let it go.
    std::weak_ptr<RandomRewardBox> weak;
    {
        auto box = boxed(picture, "blue");
        weak = box;
        box->open();
        // At 300 ms the lid is gone and the icon is in its jump, so tweens are under way when the
        // box leaves the stage.
        advance(300);
        ui.stage().removeChild(box);
    }
    advance(1000);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(platform::Tweens::of(ui.runtime()).activeCount(), 0u);
}

}  // namespace
}  // namespace kalvo
