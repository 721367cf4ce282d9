/*
 * Checks when a functional item's bubble appears, which kind it is, what it says and when it goes.
 * The tests play the data sources themselves: the pool gives descriptors, the cache gives products
 * and the inventory gives counts, so each test decides the order in which answers arrive. Showing
 * a bubble starts at the manager, which registers a mediator in the shop context; the mediator
 * then fills a content object that the tests read. The status mediator is also tested without the
 * manager, and the last test loads real pictures and checks the drawn pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "framework/bubbles/HLOBubbleManager.h"
#include "framework/bubbles/HLOEnableBubbleMediator.h"
#include "framework/bubbles/HLOStatusBubble.h"
#include "framework/bubbles/HLOStatusBubbleMediator.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/controls/CachedImage.h"
#include "platform/value/Coerce.h"
#include "support/hlo/HLOFixture.h"
#include "support/world/PromotionPictures.h"
#include "support/world/TestWorld.h"

namespace kalvo {
namespace {

using testing::descriptor;
using testing::hloProduct;
using testing::need;

// The manager registers its mediators in the shop context, so a test can look at a bubble from two
// sides: through currentMediator() and by name through member().
class HLOBubblesTest : public testing::HLOTest {
protected:
    HLOBubblesTest() {
        signOn();
        shop = client.facade().createContext(Text("com.kalvo.test::Shop"), Text(), {}, {});
        bubbles = std::make_shared<HLOBubbleManager>(shop);
    }
    // The body runs before the members and the base fixture are destroyed, so the manager is
    // disposed while the context and client still exist.
    ~HLOBubblesTest() override { bubbles->dispose(); }

    // Null when nothing is registered under the name or when it is another kind of mediator, so
    // the tests use it to prove absence as well.
    std::shared_ptr<BaseHLOBubbleMediator> member(std::string_view name) {
        return std::dynamic_pointer_cast<BaseHLOBubbleMediator>(shop->retrieveMediator(Text(name)));
    }
    // The bubble shown for a product whose descriptor and counts arrive at once.
    std::shared_ptr<BaseHLOBubbleMediator> hovered(const std::shared_ptr<Product>& product,
                                                   const std::shared_ptr<HLObjectDescriptor>& d) {
        // Descriptor and product are in place before the hover, which leaves the counts as the
        // only answer that may still be open.
        pool->give(product->sku().str(), d);
        cache->give(product);
        bubbles->showBubbleIfHLO(owner(100, 100), product);
        // The counts are answered only if a request is waiting. A test that calls this repeatedly
        // may already have them from an earlier call.
        if (inventory->store.waiting("counts")) inventory->load({{"water", 1}});
        ui.runFrames(1);
        return bubbles->currentMediator();
    }

    std::shared_ptr<IContextFacade> shop;
    std::shared_ptr<HLOBubbleManager> bubbles;
};

// Walks through the whole life of a preview bubble: delay, descriptor, counts, product, removal.
// Each answer is given separately to show what the bubble waits for. Descriptor and counts hold it
// back, while a missing product only leaves its headline empty.
TEST_F(HLOBubblesTest, ATileShowsTheEnableBubbleOnceItsDataIsThereAfterTheDelay) {
    auto product = hloProduct("A", {{"client.textFloor", Value(Text("Water it{0} now"))}});
    auto tile = owner(100, 100);
    bubbles->showBubbleIfHLO(tile, product, 300);
    // 299 and then 1 more millisecond hit the delay of 300 exactly, so both sides of the limit are
    // checked.
    pass(299);
    EXPECT_EQ(pool->store.reads["A"], 0) << "nothing is asked before the delay";
    pass(1);
    EXPECT_EQ(pool->store.reads["A"], 1);
    EXPECT_FALSE(bubbles->currentMediator());
    pool->give("A", descriptor({{"server.inputs", Value(1)}, {"server.reward1", Value(Text("fi:seed:2"))}},
                               {need("water", 2)}));
    EXPECT_FALSE(bubbles->currentMediator()) << "the counts come first";
    EXPECT_TRUE(inventory->store.waiting("counts"));
    inventory->load({{"water", 1}});
    auto shown = std::dynamic_pointer_cast<HLOEnableBubbleMediator>(member(HLOEnableBubbleMediator::NAME));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown, bubbles->currentMediator());
    EXPECT_EQ(shown->view(), tile);
    EXPECT_TRUE(shown->clickNowText().isNull()) << "a preview invites no click";
    auto content = shown->content();
    ASSERT_TRUE(content && shown->bubble());
    EXPECT_EQ(content->sku(), Text("A"));
    EXPECT_EQ(content->inputs(), HLObjectAction::ENABLE);
    EXPECT_EQ(content->serverInput(), 1);
    EXPECT_FALSE(content->needs()) << "an item enabled by its needs shows them in its own dialog";
    EXPECT_EQ(content->hloStatusBubbleHeadlineText(), Text("")) << "the product is not there yet";
    cache->give(product);
    // The headline comes from the product's client.textFloor, and its {0} is replaced by nothing
    // here, which turns "Water it{0} now" into "Water it now".
    EXPECT_EQ(content->hloStatusBubbleHeadlineText(), Text("Water it now"));
    EXPECT_TRUE(inPopUpLayer(shown->bubble()->bubbleComponent()));
    EXPECT_FALSE(shown->bubble()->bubbleComponent().mouseEnabled()) << "the bubble never hides the tile";

    // The bubble is held here because the mediator is about to be unregistered; its component must
    // still be reachable to see that it left the pop-up layer.
    auto simple = shown->bubble();
    bubbles->removeBubble();
    EXPECT_FALSE(member(HLOEnableBubbleMediator::NAME));
    EXPECT_FALSE(inPopUpLayer(simple->bubbleComponent()));
    // Removal also empties the content object: the same pointer that showed ENABLE above now reads
    // zero.
    EXPECT_EQ(content->counter(), 0u);
    EXPECT_EQ(content->inputs(), 0);
}

// Descriptor and counts are there from the start, so nothing but the delay can keep the bubble
// away.
TEST_F(HLOBubblesTest, LeavingTheTileWithinTheDelayShowsNothing) {
    auto product = hloProduct("A");
    pool->give("A", descriptor({{"server.inputs", Value(1)}}));
    inventory->load({});
    bubbles->showBubbleIfHLO(owner(100, 100), product, 300);
    pass(200);
    bubbles->removeBubble();
    // 200 + 500 goes well past the 300 of the delay, so a timer that survived removeBubble() would
    // show up as a read of A.
    pass(500);
    EXPECT_EQ(pool->store.reads["A"], 0);
    EXPECT_FALSE(member(HLOEnableBubbleMediator::NAME));
}

// The second request replaces the first one's timer. A would be due at 300, B is asked for at 100
// and so due at 400. The clock stands at 350 for the check that A was not read, and at 450 for the
// check that B was.
TEST_F(HLOBubblesTest, OfTwoTilesEnteredQuicklyOnlyTheSecondShowsItsBubble) {
    auto a = hloProduct("A"), b = hloProduct("B");
    auto first = owner(100, 100), second = owner(200, 100);
    bubbles->showBubbleIfHLO(first, a, 300);
    pass(100);
    bubbles->showBubbleIfHLO(second, b, 300);
    pass(250);
    EXPECT_EQ(pool->store.reads["A"], 0);
    pool->give("A", descriptor({{"server.inputs", Value(1)}}));
    pass(100);
    EXPECT_EQ(pool->store.reads["B"], 1);
    pool->give("B", descriptor({{"server.inputs", Value(1)}}));
    inventory->load({});
    auto shown = member(HLOEnableBubbleMediator::NAME);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->view(), second);
    EXPECT_EQ(shown->sku(), Text("B"));

    // A request whose data comes after a newer one was made is dropped.
    auto c = hloProduct("C");
    // B's descriptor and the counts are known from above, so its bubble needs no further answer.
    // C's descriptor comes last and must not replace it.
    bubbles->showBubbleIfHLO(first, c);
    bubbles->showBubbleIfHLO(second, b);
    pool->give("C", descriptor({{"server.inputs", Value(1)}}));
    EXPECT_EQ(member(HLOEnableBubbleMediator::NAME)->sku(), Text("B"));
}

TEST_F(HLOBubblesTest, AProductThatIsNoFunctionalItemLeavesTheShownBubble) {
    auto shown = hovered(hloProduct("A"), descriptor({{"server.inputs", Value(1)}}));
    ASSERT_TRUE(shown);
    // The false makes this a product that is no functional item. The manager ignores the call
    // completely: it neither asks for a descriptor nor takes away the bubble of the other tile.
    bubbles->showBubbleIfHLO(owner(300, 100), hloProduct("SOFA", {}, false));
    EXPECT_EQ(bubbles->currentMediator(), shown);
    EXPECT_EQ(pool->store.reads["SOFA"], 0);
}

// The table shows two rules. Inputs made up only of click and boost (4, 2, 6) get the status
// bubble; no inputs, time, or anything with enable get the enable bubble. Needs and gives are
// filled together, and stay empty when there are no inputs or when enable is among them, as with 5
// = 1 + 4.
TEST_F(HLOBubblesTest, TheItemsInputsChooseTheBubbleAndWhatItsContentGets) {
    struct Case {
        const char* what;
        std::map<std::string, Value> rewards;
        // Whether the descriptor brings its own need of 2 water. Own needs win over the boost
        // price; without them the price becomes a need for energy, so a server.boostCost of 7
        // gives "energy 7", written as text or as number.
        bool ownNeeds;
        bool status;
        // Passed through from server.inputs, with -1 when the descriptor has no such entry.
        int serverInput;
        std::vector<std::string> needs;  // "sku count"
        bool gives;
    } cases[] = {
        {"no inputs", {}, true, false, -1, {}, false},
        {"enable", {{"server.inputs", Value(1)}}, true, false, 1, {}, false},
        {"time", {{"server.inputs", Value(8)}, {"server.ceiling", Value(3)}}, true, false, 8, {"water 2"}, true},
        {"click", {{"server.inputs", Value(4)}}, true, true, 4, {"water 2"}, true},
        {"enable and click", {{"server.inputs", Value(5)}}, true, false, 5, {}, false},
        {"boost",
         {{"server.inputs", Value(2)}, {"server.boostCost", Value(Text("7"))}},
         false,
         true,
         2,
         {"energy 7"},
         true},
        {"boost with own needs",
         {{"server.inputs", Value(2)}, {"server.boostCost", Value(7)}},
         true,
         true,
         2,
         {"water 2"},
         true},
        {"click and boost",
         {{"server.inputs", Value(6)}, {"server.boostCost", Value(3)}},
         true,
         true,
         6,
         {"water 2"},
         true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh sku per case, I0 to I7, so that no case is answered with the descriptor or
        // product of an earlier one.
        auto product = hloProduct("I" + std::to_string(n++), {{"client.textFloor", Value(Text("Floor"))}});
        auto d = descriptor(c.rewards,
                            c.ownNeeds ? std::vector{need("water", 2)} : std::vector<std::shared_ptr<HLONeedItem>>{});
        auto shown = hovered(product, d);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->getMediatorName(),
                  Text(c.status ? HLOStatusBubbleMediator::NAME : HLOEnableBubbleMediator::NAME));
        auto content = shown->content();
        EXPECT_EQ(content->serverInput(), c.serverInput);
        std::vector<std::string> needs;
        // The content may have no needs at all; the list then stays empty and matches the cases
        // that expect none.
        if (content->needs())
            for (const Value& v : content->needs()->items()) {
                auto item = v.as<HLONeedItem>();
                needs.push_back(item->sku().str() + " " + std::to_string(item->neededCount()));
            }
        EXPECT_EQ(needs, c.needs);
        EXPECT_EQ(content->gives() != nullptr, c.gives);
        EXPECT_EQ(content->hloStatusBubbleHeadlineText(), Text("Floor"));
        if (c.status) {
            auto status = std::static_pointer_cast<HLOStatusBubbleMediator>(shown)->status();
            // The tile has no placed object with a state of its own, so the status starts at FLOOR
            // and takes its allowed actions straight from the item's inputs.
            EXPECT_EQ(status->state(), HLOState::FLOOR);
            EXPECT_EQ(status->allowedActions(), platform::toInt32(c.rewards.at("server.inputs")));
            EXPECT_EQ(content->inputs(), status->allowedActions() & ~HLObjectAction::ENABLE);
        }
        bubbles->removeBubble();
    }
}

// Registers status mediators directly in a context, with a hand-made status, so that state,
// timeouts and age can be chosen freely. LAMP's product and descriptor are given beforehand; tests
// about late data use other skus.
class HLOStatusBubbleMediatorTest : public testing::HLOTest {
protected:
    HLOStatusBubbleMediatorTest() {
        signOn();
        room = client.facade().createContext(Text("com.kalvo.test::Room"), Text(), {}, {});
        cache->give(hloProduct("LAMP", {{"client.textIntermediate", Value(Text("Ready{0} in {1}"))},
                                        {"client.textCeiling", Value(Text("Full"))}}));
        pool->give("LAMP", descriptor({{"server.inputs", Value(9)}, {"server.reward1", Value(Text("coins:5"))}}));
    }
    std::shared_ptr<HLObjectExtendedStatus> status(const char* state, int clickTimeout, int finish, int actions,
                                                   int secondsBack) {
        auto s = std::make_shared<HLObjectExtendedStatus>();
        s->setState(std::make_shared<HLOState>(Text(state)));
        s->setClickTimeout(clickTimeout);
        s->setFinishDeltaPlain(finish);
        s->setAllowedActions(actions);
        // The creation time is on the loop's clock in milliseconds, while the age is given in
        // seconds. The tests first move the clock on by 200000, so that even an age of 100 seconds
        // leaves a creation time above zero.
        s->setCreation(ui.loop().getTimer() - secondsBack * 1000.0);
        return s;
    }
    // Registering is what starts the mediator. It may remove itself during that call, so the
    // returned pointer says nothing about whether it is still registered.
    std::shared_ptr<HLOStatusBubbleMediator> shownFor(std::shared_ptr<HLObjectExtendedStatus> s) {
        auto m = std::make_shared<HLOStatusBubbleMediator>(owner(100, 100), Text("LAMP"), Text("room.children.L1"), 3,
                                                           std::move(s));
        room->registerMediator(m);
        return m;
    }
    std::shared_ptr<IContextFacade> room;
};

TEST_F(HLOStatusBubbleMediatorTest, AClickTimeoutShowsTheRestrictionUntilItHasRunOut) {
    pass(200000);
    // Of the 90 seconds timeout 30 have passed, which leaves 60, shown as 00:01:00. While it runs
    // the content offers no inputs, although the status allows action 4.
    auto waiting = shownFor(status("FLOOR", 90, 0, 4, 30));
    EXPECT_EQ(waiting->content()->hloStatusBubbleHeadlineText(), Text("Wait 00:01:00 h"));
    EXPECT_EQ(waiting->content()->inputs(), 0);
    EXPECT_EQ(waiting->clickNowText(), Text("Click now!"));
    EXPECT_EQ(room->retrieveMediator(Text(HLOStatusBubbleMediator::NAME)), waiting);
    room->removeMediator(Text(HLOStatusBubbleMediator::NAME));

    // Here 100 seconds have passed, more than the 90, so no restriction is left to show. The local
    // pointer keeps the mediator alive for the checks after it removed itself.
    auto over = shownFor(status("FLOOR", 90, 0, 4, 100));
    EXPECT_FALSE(room->retrieveMediator(Text(HLOStatusBubbleMediator::NAME))) << "it removed itself";
    EXPECT_FALSE(over->registered());
    EXPECT_FALSE(over->bubble());
}

// The click timeout is 0 in each case, so no restriction takes the place of the state's own text.
TEST_F(HLOStatusBubbleMediatorTest, TheStateChoosesTheHeadline) {
    pass(200000);
    struct Case {
        const char* state;
        int actions;
        const char* headline;
    } cases[] = {
        {"INTERMEDIATE", 8, "Ready in 00:00:50 h"},
        {"INTERMEDIATE", 2, "Ready in 60"},
        {"CEILING", 4, "Full"},
        {"DISABLED", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.actions));
        auto shown = shownFor(status(c.state, 0, 60, c.actions, 10));
        EXPECT_EQ(shown->content()->hloStatusBubbleHeadlineText(), Text(c.headline));
        // The mediators share one name, so each has to leave the context before the next is
        // registered.
        room->removeMediator(Text(HLOStatusBubbleMediator::NAME));
    }
}

// Covers both orders: BOX gets its data while registered, JAR only after removal. The content is
// fetched before the removal, so a late answer that still reached it would be seen.
TEST_F(HLOStatusBubbleMediatorTest, PendingDataFillsTheBubbleOnlyWhileItIsRegistered) {
    auto later = std::make_shared<HLOStatusBubbleMediator>(owner(100, 100), Text("BOX"), Text(), 0,
                                                           status("CEILING", 0, 0, 4, 0));
    room->registerMediator(later);
    auto content = later->content();
    pool->give("BOX", descriptor({{"server.inputs", Value(4)}}));
    // The descriptor alone gives no headline, since the text belongs to the product.
    EXPECT_EQ(content->hloStatusBubbleHeadlineText(), Text(""));
    cache->give(hloProduct("BOX", {{"client.textCeiling", Value(Text("Box full"))}}));
    EXPECT_EQ(content->hloStatusBubbleHeadlineText(), Text("Box full"));

    room->removeMediator(Text(HLOStatusBubbleMediator::NAME));
    auto gone = std::make_shared<HLOStatusBubbleMediator>(owner(100, 100), Text("JAR"), Text(), 0,
                                                          status("CEILING", 0, 0, 4, 0));
    room->registerMediator(gone);
    auto goneContent = gone->content();
    room->removeMediator(Text(HLOStatusBubbleMediator::NAME));
    pool->give("JAR", descriptor({{"server.inputs", Value(4)}}));
    cache->give(hloProduct("JAR", {{"client.textCeiling", Value(Text("Jar full"))}}));
    EXPECT_EQ(goneContent->hloStatusBubbleHeadlineText(), Text(""));
}

// The tags come in a fixed order: vip, limited, unique, then the names from promotionName, where
// "tenpercent, summer" comes out as summer, tenpercent. Both "yes" and "1" count as set.
TEST_F(HLOBubblesTest, TheEnableBubbleListsThePromotionTagsOfATile) {
    auto product = hloProduct("A", {{"isVip", Value(Text("yes"))},
                                    {"isUnique", Value(Text("1"))},
                                    {"promotionName", Value(Text("tenpercent, summer"))}});
    product->setLimit(10);
    product->setSold(3);
    EXPECT_EQ(HLOEnableBubbleMediator::promotionTags(*product),
              (std::vector<Text>{Text("vip"), Text("limited"), Text("unique"), Text("summer"), Text("tenpercent")}));
    // With 10 of 10 sold nothing is left, and the limited tag goes. That is why the shown bubble
    // below has four tags and not five.
    product->setSold(10);
    EXPECT_EQ(HLOEnableBubbleMediator::promotionTags(*product),
              (std::vector<Text>{Text("vip"), Text("unique"), Text("summer"), Text("tenpercent")}));
    auto shown = hovered(product, descriptor({{"server.inputs", Value(1)}}));
    ASSERT_TRUE(shown && shown->content()->promotionArray());
    EXPECT_EQ(shown->content()->promotionArray()->length(), 4u);
}

// Nothing calls the manager here; switching the feature is enough to make it drop the bubble and
// its mediator.
TEST_F(HLOBubblesTest, AChangeOfScreenOrientationRemovesTheBubble) {
    ASSERT_TRUE(hovered(hloProduct("A"), descriptor({{"server.inputs", Value(1)}})));
    features::disable(features::landscape);
    EXPECT_FALSE(bubbles->currentMediator());
    EXPECT_FALSE(member(HLOEnableBubbleMediator::NAME));
}

TEST_F(HLOBubblesTest, OnMobileScreensATapOnTheBubbleActsOnTheTile) {
    features::enable(features::mobile);
    auto tile = owner(100, 100);
    // With descriptor and counts given first, the bubble is there as soon as the call returns, and
    // no frame has to run before it is checked.
    pool->give("A", descriptor({{"server.inputs", Value(1)}}));
    inventory->load({});
    bubbles->showBubbleIfHLO(tile, hloProduct("A"));
    auto shown = bubbles->currentMediator();
    ASSERT_TRUE(shown && shown->bubble());
    UIComponent& bubble = shown->bubble()->bubbleComponent();
    EXPECT_TRUE(bubble.mouseEnabled());
    // The children take no mouse events, so a tap anywhere on the bubble hits the bubble itself,
    // which passes it on to the tile as a click.
    EXPECT_FALSE(bubble.mouseChildren());
    int tileClicks = 0;
    auto sub = tile->addEventListener(Text(platform::MouseEvent::CLICK), [&](Event&) { ++tileClicks; });
    // The bubble needs its final size and place before the middle is worked out, or the tap could
    // miss it.
    pass(2);
    ui.validate();
    const auto at = bubble.localToGlobal({bubble.width() / 2, bubble.height() / 2});
    ui.click(at.x, at.y);
    EXPECT_EQ(tileClicks, 1);
    features::disable(features::mobile);
}

// The promotion pictures of a tile's bubble, loaded from the test world, stand 5 pixels apart,
// the row centred in the 200 pixels wide bubble content.
struct WorldFirst {
    testing::TestWorld world;  // outlives the client's runtime
};

// The base order matters: bases are built from left to right and destroyed in reverse, so the
// world is there before the client and goes after it.
class HLOPromotionRowTest : public WorldFirst, public testing::HLOTest {};

TEST_F(HLOPromotionRowTest, ThePicturesStandFivePixelsApartInACentredRow) {
    constexpr const char* kHost = "s1.kalvo.test";
    // The host must be listening before its port can be put into the base path below, and the base
    // path must be set before the bubble gets its promotion names.
    world.addListener(kHost);
    testing::PromotionPictures::serve(world, "/res/");
    world.connect(platform::HttpClient::of(ui.runtime()));
    Mapping::getInstance().resourceBasePath =
        "http://" + std::string(kHost) + ":" + std::to_string(world.port(kHost)) + "/res/";

    auto bubble = std::make_shared<HLOStatusBubble>();
    layer->addChild(bubble);
    auto names = std::make_shared<Array>();
    for (const char* n : {"vip", "limited", "unique"}) names->push(Value(Text(n)));
    bubble->setPromotionArray(names);
    ui.runFrames(1);
    ASSERT_EQ(bubble->promotionPictures().size(), 3u);
    // Loading takes an unknown number of turns, so the loop runs until each picture has a content
    // width, up to the limit of 10000.
    ASSERT_TRUE(ui.loop().runUntil(
        [&] {
            for (const auto& p : bubble->promotionPictures())
                if (p->contentWidth() <= 0) return false;
            return true;
        },
        10000))
        << [&] {
               // Evaluated only on failure: lists the requests that reached the host and each
               // picture's source, marked if broken, to tell a wrong path from a failed load.
               std::string out;
               for (const auto& r : world.fileRequests(kHost)) out += r + "; ";
               for (const auto& p : bubble->promotionPictures())
                   out += platform::coerceText(p->source()).str() + (p->isBroken() ? " broken" : "") + "; ";
               return out;
           }();
    // The row can be placed only once the picture widths are known, so it gets further frames
    // after the load.
    ui.runFrames(2);
    ASSERT_EQ(bubble->width(), 200);
    const auto pictures = bubble->promotionPictures();
    // Each picture starts 5 after the end of the one before, and the first 5 after the row's
    // start: the first is 20 wide (5 + 20 + 5 = 30), the second 30 wide (30 + 30 + 5 = 65).
    EXPECT_EQ(pictures[0]->x(), 5);
    EXPECT_EQ(pictures[1]->x(), 30);
    EXPECT_EQ(pictures[2]->x(), 65);
    auto row = bubble->promotionContainer();
    EXPECT_EQ(row->finalX(), 90);
    // Half of what the row leaves free: (200 - 90) / 2 = 55. The 5 pixels before the first picture
    // count as part of the row.
    EXPECT_EQ(row->x(), 55);
    EXPECT_EQ(row->height(), 20);

    // Drawn where they stand: each picture's first and last column in its colour, the gaps in none.
    const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        const auto at = pictures[i]->localToGlobal({0, 0});
        // Sampled 10 pixels down, halfway through the row's height of 20, away from the upper and
        // lower edges.
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y) + 10;
        const int w = static_cast<int>(pictures[i]->width());
        EXPECT_EQ(ui.pixel(x, y), colours[i]);
        EXPECT_EQ(ui.pixel(x + w - 1, y), colours[i]);
        // Two pixels past the last column lies inside the gap of 5. Testing all three colours also
        // rules out that the next picture reaches into it.
        for (const uint32_t c : colours) EXPECT_NE(ui.pixel(x + w + 2, y), c);
    }
}

}  // namespace
}  // namespace kalvo
