/*
 * Drives a status bubble through its setters and reads back its texts, the visibility of its rows
 * and the list of its need renderers. A test gets its bubble from the fixture, which gives it a
 * host and, where wanted, puts it on the layer and runs a frame so that its view exists. View
 * parts are read after another frame, while texts that depend on a product are read directly after
 * the cache hands that product over. The order of setters matters: flags, counter and click text
 * go in before the sku or the gives map that makes use of them. The static helpers for action bits
 * and promotion pictures are tested without a bubble.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/mapping/Mapping.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "framework/bubbles/HLORequiredItemRenderer.h"
#include "framework/bubbles/HLORewardsBox.h"
#include "framework/bubbles/HLOStatusBubble.h"
#include "framework/bubbles/LocalHLObjectAction.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/controls/CachedImage.h"
#include "platform/ui/controls/Label.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "support/hlo/HLOFixture.h"

namespace kalvo {
namespace {

using testing::descriptor;
using testing::hloProduct;
using testing::need;
using testing::rewardsOf;

// Answers what the bubble asks from the test's contexts, as the bubble's mediator answers from its own.
class ContextsBubbleHost : public IHLOStatusBubbleHost {
public:
    // Looks the context up at every call and keeps nothing, so the answer is what the contexts
    // hold at that moment. The optional leaves room for a context that is not there.
    std::optional<IProductCacheController::Stub> products() const override {
        return Contexts::available<IProductCacheController>(contexts::HLOFIProductCache);
    }
    std::optional<IHLOUtil::Stub> hloUtil() const override { return Contexts::available<IHLOUtil>(contexts::HLOUtil); }
    std::optional<IConverterUtil::Stub> converter() const override {
        return Contexts::available<IConverterUtil>(contexts::ConverterUtil);
    }

private:
};

// Adds two ways of making a bubble to the shared fixture, whose layer, frame runner and product
// cache the tests use directly. Use hosted() when values must be set before the view exists, and
// shown() otherwise.
class HLOStatusBubbleTest : public testing::HLOTest {
protected:
    // A bubble as its mediator makes it: with the host that answers its lookups.
    std::shared_ptr<HLOStatusBubble> hosted() {
        auto bubble = std::make_shared<HLOStatusBubble>();
        bubble->setHost(host);
        return bubble;
    }
    // The frame after addChild lets the view be built, so the tests can read labels and rows from
    // the returned bubble at once.
    std::shared_ptr<HLOStatusBubble> shown() {
        auto bubble = hosted();
        layer->addChild(bubble);
        ui.runFrames(1);
        return bubble;
    }

    // One host can serve all bubbles of a test because it has no state of its own.
    std::shared_ptr<ContextsBubbleHost> host = std::make_shared<ContextsBubbleHost>();
};

// The caption is chosen when the sku is set, from the sku and the flag as it stands then. PLANT
// with the flag already on gives "Hand over:", but turning the flag on afterwards leaves
// "Needed:".
TEST_F(HLOStatusBubbleTest, TheCaptionFollowsTheSkuAndAForOthersFlagSetBeforeIt) {
    struct Case {
        const char* sku;
        bool othersBefore, othersAfter;
        const char* caption;
    } cases[] = {
        {"PLANT", false, false, "Needed:"},
        {"UR_INT_HLO_TRA_BOX", false, false, "Hand over:"},
        {"PLANT", true, false, "Hand over:"},
        // The flag set after the sku leaves the caption as it was.
        {"PLANT", false, true, "Needed:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sku) + (c.othersBefore ? " others first" : "") +
                     (c.othersAfter ? " others after" : ""));
        // A new bubble for every case, as an earlier sku or flag would otherwise carry over into
        // the next caption.
        auto bubble = shown();
        bubble->setIsOthers(c.othersBefore);
        bubble->setSku(Text(c.sku));
        // Turns the flag on after the sku only in the last case. In the others it repeats the
        // value that is already set.
        bubble->setIsOthers(c.othersBefore || c.othersAfter);
        ui.runFrames(1);
        EXPECT_EQ(bubble->transactionInfo()->text(), Text(c.caption));
    }
    // A caption worked out before the view exists is the one it shows.
    auto early = hosted();
    // No view exists yet, so the caption has to be kept by the bubble and handed to the label when
    // the label is made.
    early->setSku(Text("UR_INT_HLO_TRA_BOX"));
    layer->addChild(early);
    ui.runFrames(1);
    EXPECT_EQ(early->transactionInfo()->text(), Text("Hand over:"));
}

// A limit of 0 means no limit, so the line then speaks only of uniqueness. Otherwise the rest is
// limit minus sold: 10 - 4 gives 6 left, and 10 - 10 gives the sold-out line. Sold out wins over
// unique, as 5 of 5 shows, and a unique product that was bought once or more reads as owned.
TEST_F(HLOStatusBubbleTest, TheAvailabilityLineFollowsLimitSoldUniqueAndOwnership) {
    struct Case {
        int limit, sold;
        bool unique;
        int bought;
        const char* clickNow;
        const char* line;
    } cases[] = {
        {10, 4, false, 0, nullptr, "6 out of 10 products left"},
        {10, 10, false, 0, nullptr, "This product is no longer available"},
        {5, 2, true, 0, nullptr, "Still 3 of 5 available and only 1x buyable"},
        {5, 2, true, 1, nullptr, "You already own this product."},
        {5, 5, true, 0, nullptr, "This product is no longer available"},
        {0, 0, true, 0, nullptr, "Only 1x buyable"},
        {0, 0, true, 2, nullptr, "You already own this product."},
        {0, 0, false, 0, nullptr, ""},
        // A bubble that invites a click says nothing about availability.
        {10, 4, false, 0, "Click now!", ""},
        {0, 0, true, 0, "Click now!", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + "/" + std::to_string(c.sold) + (c.unique ? " unique" : "") + " bought " +
                     std::to_string(c.bought) + (c.clickNow ? " clickable" : ""));
        // A sku of its own for each case, P0 to P9. With a shared one the cache could already hold
        // the product, and the check for an empty line before its arrival would fail.
        const std::string sku = "P" + std::to_string(n++);
        // Uniqueness is a text attribute: "true" turns it on, and "no" stands here for a value
        // that does not.
        auto product = hloProduct(sku, {{"isUnique", Value(Text(c.unique ? "true" : "no"))}});
        product->setLimit(c.limit);
        product->setSold(c.sold);
        product->setBoughtCount(c.bought);
        auto bubble = shown();
        // Set before the sku, so the click text is already known when the product arrives and the
        // line is worked out.
        bubble->setClickNowText(c.clickNow ? Text(c.clickNow) : Text());
        bubble->setSku(Text(sku));
        EXPECT_EQ(bubble->availabilityText(), Text("")) << "the product is not there yet";
        // Giving the product is enough to update the line; no frame is run before it is read.
        cache->give(product);
        EXPECT_EQ(bubble->availabilityText(), Text(c.line));
    }
}

// Setting the sku makes the bubble ask for the product, which the store then lists as waiting. The
// arrival fills both name and description, again without a frame in between.
TEST_F(HLOStatusBubbleTest, TheProductNamesTheBubbleOnceItArrives) {
    auto bubble = shown();
    bubble->setSku(Text("PLANT"));
    EXPECT_TRUE(cache->store.waiting("PLANT"));
    cache->give(hloProduct("PLANT", {{"title", Value(Text("Plant"))}, {"description", Value(Text("It grows."))}}));
    EXPECT_EQ(bubble->productName(), Text("Plant"));
    EXPECT_EQ(bubble->productDescription(), Text("It grows."));
}

// Helps count down: ceiling 5 minus counter 2 leaves 3 missing. The time cases fit ceiling x delta
// x interval in seconds: 60 x 60 x 1 is 3600, or 1h, and with enable one step goes off the
// ceiling, so (4 - 1) x 2 x 60 is 360, or 6min. Boost divides by its cost: 6 / 4 of 10 / 4 reads
// "1.5 of 2.5 steps", and with no cost the line stays empty.
TEST_F(HLOStatusBubbleTest, TheProgressLineComesFromWhatTheItemGives) {
    struct Case {
        const char* what;
        std::map<std::string, Value> gives;
        uint32_t counter;
        bool others;
        int serverInput;
        const char* progress;
    } cases[] = {
        {"helps for others", {{"server.helpCeiling", Value(5)}}, 2, true, -1, "3 of 5 helps missing"},
        {"helps not for others", {{"server.helpCeiling", Value(5)}}, 2, false, -1, ""},
        {"one hour of time",
         {{"server.inputs", Value(8)},
          {"server.timeInputDelta", Value(60)},
          {"server.timeInputInterval", Value(1)},
          {"server.ceiling", Value(60)}},
         0,
         false,
         8,
         "Runs for 1h"},
        {"time and enable runs one step less",
         {{"server.inputs", Value(Text("9"))},
          {"server.ceiling", Value(4)},
          {"server.timeInputDelta", Value(2)},
          {"server.timeInputInterval", Value(60)}},
         0,
         false,
         9,
         "Runs for 6min"},
        {"time for others", {{"server.inputs", Value(8)}, {"server.ceiling", Value(60)}}, 0, true, 8, ""},
        {"boost steps",
         {{"server.inputs", Value(2)}, {"server.ceiling", Value(10)}, {"server.boostCost", Value(4)}},
         6,
         false,
         2,
         "1.5 of 2.5 steps"},
        {"boost and enable steps",
         {{"server.inputs", Value(3)}, {"server.ceiling", Value(12)}, {"server.boostCost", Value(4)}},
         4,
         false,
         3,
         "1 of 3 steps"},
        {"boost without its cost", {{"server.inputs", Value(2)}, {"server.ceiling", Value(10)}}, 6, false, 2, ""},
        {"click", {{"server.inputs", Value(4)}, {"server.ceiling", Value(10)}}, 0, false, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bubble = shown();
        // Counter and flag come first because the line is worked out when the gives map is set.
        // Set later, they would not be part of it.
        bubble->setCounter(c.counter);
        bubble->setIsOthers(c.others);
        bubble->setGives(rewardsOf(c.gives));
        ui.runFrames(1);
        // The input is -1 when the map has no "server.inputs", which keeps it apart from a real 0.
        // A number given as text, such as "9", is read as 9.
        EXPECT_EQ(bubble->serverInput(), c.serverInput);
        EXPECT_EQ(bubble->hloStatusBubbleHeadlineProgressText(), Text(c.progress));
    }
}

// The bubble compares the map it is given with the one it holds. The same object again is no
// change, so neither the texts nor the rewards are worked out anew and no event is sent.
TEST_F(HLOStatusBubbleTest, TheSameGivesMapSetAgainChangesNothing) {
    auto bubble = shown();
    auto gives = rewardsOf({{"server.helpCeiling", Value(5)}, {"server.reward1", Value(Text("fi:water:3"))}});
    bubble->setIsOthers(true);
    bubble->setCounter(1);
    bubble->setGives(gives);
    ui.runFrames(1);
    ASSERT_EQ(bubble->hloStatusBubbleHeadlineProgressText(), Text("4 of 5 helps missing"));
    std::vector<std::string> changes;
    // Listens only from here on, after the first map has been taken in, so whatever it records
    // comes from the repeated calls below.
    auto sub = bubble->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE), [&](Event& e) {
        changes.push_back(static_cast<platform::PropertyChangeEvent&>(e).property().str());
    });
    // A counter that would show if the line were worked out again: 5 - 4 would read "1 of 5 helps
    // missing" in place of the 4 of 5 from before.
    bubble->setCounter(4);
    bubble->setGives(gives);
    ui.runFrames(1);
    EXPECT_EQ(bubble->hloStatusBubbleHeadlineProgressText(), Text("4 of 5 helps missing"));
    EXPECT_TRUE(changes.empty());
    // The reward is still listed once; handling the map a second time must not add its line again.
    EXPECT_EQ(bubble->givesItemBox()->lines(), (std::vector<Text>{Text("3 x water")}));
}

// The divider stands between needs and rewards and so shows only when both are there. The first
// half has rewards without needs, the second adds two needs to the same bubble.
TEST_F(HLOStatusBubbleTest, TheNeedsRowHoldsOneRendererPerNeedAndHidesWithNone) {
    auto bubble = hosted();
    // Set before the view exists: an empty list hides the caption, the row and the divider.
    bubble->setNeeds(std::make_shared<ArrayCollection>());
    // Gives the bubble a reward, so that the hidden divider below can only be due to the empty
    // needs list.
    bubble->setGives(rewardsOf({{"server.reward1", Value(Text("coins:50"))}}));
    layer->addChild(bubble);
    ui.runFrames(1);
    EXPECT_FALSE(bubble->transactionInfo()->visible());
    EXPECT_FALSE(bubble->transactionItemBox()->visible());
    EXPECT_FALSE(bubble->dividerRule()->visible());
    EXPECT_TRUE(bubble->givesItemBox()->visible());

    // The flag and the key are set before the needs, and the renderers made for the needs must
    // carry both.
    bubble->setIsOthers(true);
    bubble->setObjectKey(Text("room.children.7"));
    auto water = need("water", 2), energy = need("energy", 5);
    bubble->setNeeds(std::make_shared<ArrayCollection>(
        ValueList{Value(std::static_pointer_cast<Object>(water)), Value(std::static_pointer_cast<Object>(energy))}));
    ui.runFrames(1);
    const auto renderers = bubble->needRenderers();
    // Stops the test here on a wrong count, as the lines below index the renderers.
    ASSERT_EQ(renderers.size(), 2u);
    EXPECT_EQ(renderers[0]->needStatus(), water);
    EXPECT_EQ(renderers[1]->needStatus(), energy);
    for (const auto& r : renderers) {
        EXPECT_TRUE(r->isOthers());
        EXPECT_EQ(r->objectKey(), Text("room.children.7"));
    }
    EXPECT_EQ(renderers[0]->caption(), Text("2 x water"));
    EXPECT_TRUE(bubble->transactionInfo()->visible());
    EXPECT_TRUE(bubble->transactionItemBox()->visible());
    EXPECT_TRUE(bubble->dividerRule()->visible()) << "rewards and needs are both shown";

    // A need's product names it once the cache has it.
    auto product = hloProduct("water", {{"title", Value(Text("Water"))}});
    cache->give(product);
    // The renderer made earlier changes its own caption: the bare name "water" gives way to the
    // product's title, and the amount stays.
    EXPECT_EQ(renderers[0]->caption(), Text("2 x Water"));
}

// For the headline, bit 2 or bit 8 hides it unless bit 4 is set too: 2 and 9 hide it, 6 shows it.
// The input part is hidden only for 0 and for 8 alone, so 9 shows it.
TEST_F(HLOStatusBubbleTest, TheHeadlineAndInputTestsSplitTheActionBits) {
    struct Case {
        int32_t inputs;
        bool headline, input;
    } cases[] = {
        {0, true, false},  {1, true, true},
        {2, false, true},  {3, false, true},
        {4, true, true},   {5, true, true},
        {8, false, false}, {9, false, true},
        {6, true, true},   {LocalHLObjectAction::REWARD_EXPIRED, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputs);
        EXPECT_EQ(HLOStatusBubble::isHeadlineShown(c.inputs), c.headline);
        EXPECT_EQ(HLOStatusBubble::isInputShown(c.inputs), c.input);
    }
    // The local bit must not overlap the four server bits, or one could be mistaken for the other
    // when they are held in a single value.
    for (int32_t serverBit : {1, 2, 4, 8}) EXPECT_EQ(LocalHLObjectAction::REWARD_EXPIRED & serverBit, 0);
}

TEST_F(HLOStatusBubbleTest, PromotionNamesBecomeOneEncodedSegmentOrAreSkipped) {
    // The mapping is a shared instance, so the base is set before any address is built. It brings
    // its own closing slash.
    Mapping::getInstance().resourceBasePath = "http://res.test/r/";
    struct Case {
        const char* name;
        const char* url;
    } cases[] = {
        {"vip", "http://res.test/r/promotions/20px%20promotions/vip.png"},
        {"ten percent", "http://res.test/r/promotions/20px%20promotions/ten%20percent.png"},
        {"a&b?c#d", "http://res.test/r/promotions/20px%20promotions/a%26b%3Fc%23d.png"},
        {"../admin", ""},
        {"x/y", ""},
        {"x\\y", ""},
        {"x\ny", ""},
        {"", ""},
    };
    // A name may only fill one path segment. Spaces, "&", "?" and "#" are percent-encoded, while a
    // slash, a backslash, a line break or an empty name gives an empty address, meaning no
    // picture.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HLOStatusBubble::promotionPictureUrl(Text(c.name)), c.url);
    }
}

// The skip price shows with the picture of its currency, a client resource; no price, no row.
TEST_F(HLOStatusBubbleTest, TheSkipPriceShowsWithThePictureOfItsCurrency) {
    Mapping::getInstance().resourceBasePath = "http://res.test/r/";
    // One bubble goes through all cases, so each one also tests the change from the one before.
    // The picture of the group coins, for example, has to go when the next case has no currency.
    auto bubble = shown();
    struct Case {
        const char* name;
        int32_t price;
        const char* currency;  // null: none
        bool rowShown;
        const char* picture;  // empty: no picture
    } cases[] = {
        {"no price", 0, "COINS", false, "http://res.test/r/currencies/coins.png"},
        {"coins", 25, "COINS", true, "http://res.test/r/currencies/coins.png"},
        {"group coins", 7, "GROUP_COINS", true, "http://res.test/r/currencies/group_coins.png"},
        {"a price without currency", 3, nullptr, true, ""},
        {"a currency name that is no file name", 3, "../x", true, ""},
    };
    // Price and currency act separately: the price decides about the row, the currency about the
    // picture. With price 0 the row is hidden although its picture is set, and a currency without
    // a usable picture still leaves the price showing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bubble->setSkipPrice(c.price);
        bubble->setSkipCurrency(c.currency ? std::make_shared<ProductCurrency>(Text(c.currency)) : nullptr);
        ui.runFrames(1);
        // Both flags have to follow the price together, when the row appears as well as when it
        // goes.
        EXPECT_EQ(bubble->skipRow()->includeInLayout(), c.rowShown);
        EXPECT_EQ(bubble->skipRow()->visible(), c.rowShown);
        if (c.rowShown) {
            EXPECT_EQ(bubble->skipLabel()->text(), Text(std::to_string(c.price)));
        }
        const bool withPicture = *c.picture != '\0';
        EXPECT_EQ(bubble->skipCurrencyPicture()->visible(), withPicture);
        if (withPicture) {
            // The file name is the currency's name in lower case, so GROUP_COINS becomes
            // group_coins.png.
            EXPECT_EQ(platform::coerceText(bubble->skipCurrencyPicture()->source()).str(), c.picture);
        }
    }
}

}  // namespace
}  // namespace kalvo
