// The gift shops in the whole client against the small world: a gift from Ann (Smalla) to Bob
// (Bobba) and its acceptance, the categories loaded once per run, the level gate, the refusals,
// the guards of sending, the VIP coin grant and the pet gift shop.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/features/FeatureHost.h"
#include "core/shop/IInventoryShopState.h"
#include "core/utils/ActionUtil.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/view/ProductItemRenderer.h"
#include "framework/shop/view/ShopProductsTile.h"
#include "module/giftShop/controller/GiftShopMediator.h"
#include "module/giftShop/controller/PetGiftShopMediator.h"
#include "module/giftShop/events/GiftGrantEvent.h"
#include "module/giftShop/view/GiftConfirmationCanvas.h"
#include "module/giftShop/view/GiftGrantCanvas.h"
#include "module/giftShop/view/GiftShopAlertPreviewCanvas.h"
#include "module/giftShop/view/GiftShopCanvas.h"
#include "module/giftShop/view/GiftShopProducts.h"
#include "module/world2/objects/resourceCache/ManageableResourceCacheManager.h"
#include "platform/display/BitmapData.h"
#include "platform/display/FocusEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/TextField.h"
#include "platform/ui/controls/TextInput.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/RoomObjectClick.h"
#include "support/client/WorldClient.h"
#include "support/smallworld/GiftShops.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/ManageableResourceService.h"
#include "support/world/services/PaymentService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"
#include "support/world/services/UserTaskService.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/model/TabConfig.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/controls/KalvoTextAreaInputMX.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::app {
namespace {

using giftShop::GiftShopCanvas;
using giftShop::GiftShopMediator;
using giftShop::PetGiftShopMediator;
using testing::GiftShops;
using testing::SmallWorld;
using testing::WorldReply;

// A client built with this token signs on as Bobba, because the fixture's constructor stores
// Bobba's profile as the sign-on reply for it. Clients built without a token are Smalla.
constexpr const char* kBobToken = "bobba-sign-on-token";
// The pointer taken with data() is used as a C string from here on, so the name behind it has to
// end in a null character. The same holds for the pet shop's name below.
constexpr const char* kGiftShop = contexts::GiftShop.data();
constexpr const char* kPetGiftShop = contexts::PetGiftShop.data();

// A null text and an empty one both become "", so an expectation of "" in these tests accepts
// either.
std::string text(const Text& t) {
    return t.isNull() ? std::string() : t.str();
}

// Each step may come up empty: the context is not running, it has no facade, or the mediator is
// missing or of another type. All of these give null, which lets the waits call this again and
// again while a shop is still opening. Call it inside client.in, so that the contexts searched are
// those of the client in question.
template <class M>
std::shared_ptr<M> mediatorIn(const char* context, std::string_view name) {
    auto proxy = Contexts::available(context);
    auto facade = proxy ? proxy->facade() : nullptr;
    return facade ? std::dynamic_pointer_cast<M>(facade->retrieveMediator(Text(name))) : nullptr;
}

std::shared_ptr<GiftShopMediator> giftShop() {
    return mediatorIn<GiftShopMediator>(kGiftShop, GiftShopMediator::NAME);
}

std::shared_ptr<PetGiftShopMediator> petGiftShop() {
    return mediatorIn<PetGiftShopMediator>(kPetGiftShop, PetGiftShopMediator::NAME);
}

// Takes the base mediator, so it serves the gift shop and the pet gift shop alike. The result
// stays null until the mediator has its view, which the waits for an opening shop rely on.
std::shared_ptr<GiftShopCanvas> canvasOf(const std::shared_ptr<giftShop::BaseGiftShopMediator>& shop) {
    return shop && shop->flexView() ? shop->flexView()->giftShopCanvas() : nullptr;
}

// The labels in tab order. A canvas that is missing or has no tabs yet gives an empty list, so a
// comparison fails with a readable difference.
std::vector<std::string> tabLabels(const std::shared_ptr<GiftShopCanvas>& canvas) {
    std::vector<std::string> labels;
    if (canvas && canvas->tabConfigs())
        for (const Value& v : canvas->tabConfigs()->items()) labels.push_back(text(v.as<TabConfig>()->label));
    return labels;
}

// The tile of the product with this sku on the shown page, once it is laid out.
std::shared_ptr<ProductItemRenderer> tileOf(const std::shared_ptr<GiftShopCanvas>& canvas, const std::string& sku) {
    // Without a canvas there is no tile list, and the loop condition then ends the search at once.
    auto tile = canvas ? canvas->giftShopProducts()->productsTile() : nullptr;
    for (int i = 0; tile && i < tile->tileCount(); ++i) {
        // Tiles of another type fail the cast and tiles that carry no product yet are passed over,
        // so a page that is half laid out gives null and can be asked again.
        auto renderer = std::dynamic_pointer_cast<ProductItemRenderer>(tile->tileAt(i));
        if (renderer && renderer->product() && text(renderer->product()->sku()) == sku) return renderer;
    }
    return nullptr;
}

// The user's press on the product's tile, through the stage: the tile list turns it into the
// add-product event that the window hears.
void pick(WorldClient& client, const std::shared_ptr<GiftShopCanvas>& canvas, const std::string& sku) {
    // The assertion leaves only this helper, not the test that called it. A test whose tile is
    // missing therefore goes on and fails again at its next wait. The lookup runs inside the
    // client, the press outside it.
    auto tile = client.in([&] { return tileOf(canvas, sku); });
    ASSERT_TRUE(tile) << "no tile of " << sku;
    clickMiddle(client, *tile);
}

// Hands the click event straight to the target, with no stage position involved, unlike
// clickMiddle. Where it matters that the user can really reach a control on the screen, the tests
// use clickMiddle. The target must not be null.
void click(const std::shared_ptr<platform::DisplayObject>& target) {
    target->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
}

// How many pixels of the picture have this colour (within a small tolerance).
int pixelsOf(const platform::BitmapData& picture, uint32_t rgb) {
    // Compares the blue, green and red bytes one by one and counts a pixel only when all three are
    // close. With a wanted byte of 128, values from 117 to 139 pass, since the difference has to
    // stay below 12. The topmost byte of the pixel is ignored.
    int found = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const uint32_t p = picture.getPixel(x, y);
            bool near = true;
            for (int shift : {0, 8, 16})
                near = near && std::abs(int(p >> shift & 0xFF) - int(rgb >> shift & 0xFF)) < 12;
            found += near ? 1 : 0;
        }
    return found;
}

// Whether some text on the stage holds the needle.
bool showsText(const std::shared_ptr<platform::DisplayObject>& root, const std::string& needle) {
    // Looks at the object itself first and then goes depth first through its children, stopping at
    // the first hit. Visibility is not asked for, so a text in a hidden field counts too. An empty
    // needle would match the first text field found.
    if (auto field = std::dynamic_pointer_cast<platform::TextField>(root))
        if (text(field->text()).find(needle) != std::string::npos) return true;
    auto container = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(root);
    for (int i = 0; container && i < container->numChildren(); ++i)
        if (showsText(container->getChildAt(i), needle)) return true;
    return false;
}

std::shared_ptr<platform::BitmapData> snapshotOf(const std::shared_ptr<platform::DisplayObject>& view) {
    // The picture starts out opaque white, so places where the stage draws nothing stay white and
    // count neither as the rose's colour nor as dark text.
    auto picture = std::make_shared<platform::BitmapData>(448, 475, false, 0xFFFFFFFF);
    const auto origin = view->localToGlobal({0, 0});
    // The whole stage is drawn, not just the view, so anything lying over the window is in the
    // picture as well. The shift puts the view's upper left corner at 0,0: a view at 100,50 is
    // drawn with the offset -100,-50. The view must be on the stage.
    picture->draw(*view->stage(), platform::Matrix{1, 0, 0, 1, -origin.x, -origin.y});
    return picture;
}

// Each test gets its own world with the small world's users and the gift services on top. Settings
// a client reads while signing on, such as level, VIP status and privileges, have to be made
// before its WorldClient is built; balances and scripted replies can also be changed while it
// runs.
class GiftShopEndToEndTest : public ::testing::Test {
protected:
    GiftShopEndToEndTest() {
        // The reply is bound to the token, so Ann and Bob can be signed on to the same world at
        // the same time.
        small.signOnService().setReply(kBobToken,
                                       WorldReply::ok(testing::SignOnService::profile(SmallWorld::kBobbaId, "Bobba")));
        gifts.emplace(world, small);
    }

    // Signed on and in the first room, where a user follows a gift link. A shop opened before would
    // close again: entering the first room shows the loading indicator, which closes the windows
    // that are modal on pop-up focus, the gift shop among them.
    static bool inRoom(WorldClient& client) {
        // The room's status alone is not enough, because the profile and the coins arrive on their
        // own. The tests read level, VIP status and balance right after this wait. A user with no
        // coins at all would never pass it.
        return client.roomStatus() == "roomEntered" && client.in([] {
            auto user = Contexts::available(contexts::User);
            auto authUser = user ? user->as<IUserHost>().authUser() : nullptr;
            return authUser && authUser->hasProfileData() && authUser->profile() && authUser->balance() > 0;
        });
    }
    // Smalla signs on with these privileges beside her own.
    void grantSmalla(const std::vector<std::string>& privileges) {
        // Builds the list as the typed objects the client expects to read from the answer. An
        // empty list of privileges is sent as an empty list, not left out.
        auto list = std::make_shared<platform::ArrayCollection>();
        for (const auto& p : privileges)
            list->addItem(testing::typedObject("com.kalvo.domain.Privilege", {{"val", Value(Text(p))}}));
        // Replaces the whole sign-on answer for Smalla's token, so the profile is built anew and
        // the privileges are added to it. A client that has already signed on does not see the
        // change.
        small.signOnService().setReply(
            SmallWorld::kSignOnToken,
            WorldReply::ok(testing::withMembers(
                SmallWorld::ownProfile(testing::SignOnService::profile(SmallWorld::kUserId, SmallWorld::kUserName)),
                {{"intrinsicPrivileges", Value(std::static_pointer_cast<Object>(list))}})));
    }
    // The user's edit of the message field.
    static void typeMessage(WorldClient& client, const std::shared_ptr<GiftShopCanvas>& canvas, const std::string& m) {
        // The text is set and the change announced by hand, because the shop's form follows the
        // field through its CHANGE event.
        client.in([&] {
            auto field = canvas->giftShopAlertPreview()->messageField();
            field->setText(Text(m));
            field->dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
        });
    }
    // Picks the product on its tile and waits until the shop has decided on it (the sender's
    // profile may still be on its way): the message layer shows, or the tile carries a refusal.
    static bool pickAndWait(WorldClient& client, const std::shared_ptr<GiftShopCanvas>& canvas,
                            const std::string& sku) {
        pick(client, canvas, sku);
        // True means only that a decision has been made, not which one: callers that care look at
        // messageDialogShown or the tile's bubble afterwards. The tile is looked up anew on each
        // pass, so a page laid out again in the meantime does no harm.
        return client.settle([&] {
            return client.in([&] {
                auto tile = tileOf(canvas, sku);
                return canvas->messageDialogShown() || (tile && tile->bubble());
            });
        });
    }
    // Opens the gift shop for Bobba through the gift link and waits for its first page.
    static std::shared_ptr<GiftShopCanvas> openForBobba(WorldClient& client) {
        // The number in the link is the receiver's profile id, here Bobba's.
        client.in([] { ActionUtil::execute(Text("action://gift/1002")); });
        std::shared_ptr<GiftShopCanvas> canvas;
        // An EXPECT, since a function that returns a value cannot use the ASSERT macros. Callers
        // therefore assert on the canvas they get back. After a failed wait that canvas may be
        // null, or a window whose page never came.
        EXPECT_TRUE(client.settle([&] {
            canvas = client.in([] { return canvasOf(giftShop()); });
            // The window appears before its contents. Waiting for the rose's tile makes sure that
            // the tabs' first page has been answered and laid out, so that callers can pick at
            // once.
            return canvas && canvas->currentPageableGiftData() && canvas->currentPageableGiftData()->page() &&
                   tileOf(canvas, GiftShops::kRose);
        })) << "no gift shop page: "
            << client.in([&] {
                   // This text is put together only when the wait fails. It tells how far the
                   // opening got; -1 stands for a list that does not exist, as opposed to 0 for an
                   // empty one.
                   if (!canvas) return std::string("no window");
                   auto data = canvas->currentPageableGiftData();
                   auto tile = canvas->giftShopProducts()->productsTile();
                   return std::string("tabs ") +
                          std::to_string(canvas->tabConfigs() ? canvas->tabConfigs()->length() : -1) + " data " +
                          (data ? "yes" : "no") + " page " + (data && data->page() ? "yes" : "no") + " items " +
                          std::to_string(data && data->data() ? data->data()->length() : -1) + " tiles " +
                          std::to_string(tile->tileCount()) + " state " + text(canvas->currentState());
               });
        return canvas;
    }

    // The order of these members counts: the small world is built on the world and the gift
    // services on both, and they are taken down in the reverse order.
    testing::TestWorld world;
    SmallWorld small{world};
    std::optional<GiftShops> gifts;
};

TEST_F(GiftShopEndToEndTest, AnnSendsBobARoseWithAMessageAndBobTakesItIntoHisInventory) {
    // The task has to be in place before Ann signs on. Its id 77 comes back at the end of the test
    // as the one completed task, which shows that sending a gift fires the trigger.
    small.taskService().setTasks(SmallWorld::kUserId, {{.id = 77, .trigger = "triggerGiveAGift"}});
    WorldClient ann(small, "ann");
    WorldClient bob(small, "bob", kBobToken);
    ASSERT_TRUE(ann.settle([&] { return inRoom(ann); }));
    ASSERT_TRUE(bob.settle([&] { return inRoom(bob); }));
    auto canvas = openForBobba(ann);
    ASSERT_TRUE(canvas);
    ann.in([&] {
        auto shop = giftShop();
        EXPECT_EQ(text(shop->flexView()->title()), "Your gift to Bobba");
        EXPECT_EQ(text(shop->flexView()->automationName()), "GiftShopCanvas");
    });
    // The configuration's categories, the grant last; the first one's page, newest first.
    EXPECT_EQ(tabLabels(canvas), (std::vector<std::string>{"buttonBarGiftHeart", "buttonBarGiftFoodsAndDrinks",
                                                           "buttonBarGiftAvatar", "giftGrantTooltip"}));
    // Stops the test here when no page was asked for, since front() on an empty list is undefined.
    ASSERT_FALSE(small.shopService().catalogRequests().empty());
    EXPECT_EQ(small.shopService().catalogRequests().front(),
              (testing::ShopService::PageRequest{{GiftShops::kHeartTag}, 0, 24}));
    // The tile's picture arrives after the tile.
    int rosePixels = 0;
    // The result of the wait is left aside on purpose of the check below it, which reports the
    // last pixel count when the picture never arrives.
    ann.settle([&] {
        rosePixels = pixelsOf(*ann.in([&] { return snapshotOf(canvas); }), GiftShops::kRoseRgb);
        return rosePixels > 200;
    });
    EXPECT_GT(rosePixels, 200) << "the rose's picture shows in the window";

    // Only the press happens here; the wait for the message layer follows separately, so that the
    // field is given the focus before the layer is known to be shown.
    pick(ann, canvas, GiftShops::kRose);
    ann.in([&] { canvas->giftShopAlertPreview()->messageField()->setFocus(); });
    ann.settle([&] { return ann.in([&] { return canvas->messageDialogShown(); }); });
    ann.in([&] {
        auto field = canvas->giftShopAlertPreview()->messageField();
        field->dispatchEvent(std::make_shared<platform::FocusEvent>(Text(platform::FocusEvent::FOCUS_IN)));
    });
    typeMessage(ann, canvas, "Happy new year, Bobba!");
    // Pressed through the stage, so the test also shows that the send button can be reached with
    // the message layer open.
    clickMiddle(ann, *canvas->send());
    ASSERT_TRUE(ann.settle(
        [&] { return ann.in([&] { return text(canvas->currentState()) == GiftShopCanvas::CONFIRMATION_STATE; }); }));
    // A copy of the service's record. Bob's half of the test uses it again to name the same gift.
    const auto sent = gifts->giftService().sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].recipientProfileId, SmallWorld::kBobbaId);
    EXPECT_EQ(sent[0].sku, GiftShops::kRose);
    EXPECT_EQ(sent[0].message, "Happy new year, Bobba!");
    EXPECT_EQ(ann.in([&] { return text(canvas->confirmationCanvas()->message()->text()); }),
              "Your gift is on its way! Bobba is sure to love it!");
    // Once the layer has faded, the confirmation stands where the products were.
    ann.advance(1000);
    // Both halves are needed: the layer must be gone, and no pixel of the rose may be left, which
    // shows that the products are no longer drawn under the confirmation.
    EXPECT_FALSE(ann.in([&] { return canvas->messageDialogShown(); }));
    EXPECT_EQ(pixelsOf(*ann.in([&] { return snapshotOf(canvas); }), GiftShops::kRoseRgb), 0);
    // The confirmation's text is drawn where its label stands.
    const int inked = ann.in([&] {
        // Label and window are both measured in stage coordinates, and their difference is the
        // label's place in the picture. With the window at 100,50 and the label at 140,250, the
        // scan starts at 40,200.
        auto picture = snapshotOf(canvas);
        auto label = canvas->confirmationCanvas()->message();
        const auto origin = canvas->localToGlobal({0, 0});
        const auto at = label->localToGlobal({0, 0});
        int dark = 0;
        // The scan is cut off at the picture's right and lower edges, and the test inside the
        // loops skips negative positions, so a label that sticks out of the window never leads to
        // a read outside the picture.
        for (int y = int(at.y - origin.y); y < int(at.y - origin.y + label->height()) && y < picture->height(); ++y)
            for (int x = int(at.x - origin.x); x < int(at.x - origin.x + label->width()) && x < picture->width(); ++x)
                if (x >= 0 && y >= 0) {
                    const uint32_t p = picture->getPixel(x, y);
                    // A pixel is dark only when red, green and blue are all below 0x80. White
                    // ground and strong single colours such as pure red do not count.
                    dark += ((p >> 16 & 0xFF) < 0x80 && (p >> 8 & 0xFF) < 0x80 && (p & 0xFF) < 0x80) ? 1 : 0;
                }
        return dark;
    });
    EXPECT_GT(inked, 50) << "the confirmation text is drawn";
    // Compared as a whole list, so a task completed twice would fail as well.
    EXPECT_TRUE(
        ann.settle([&] { return small.taskService().completions(SmallWorld::kUserId) == std::vector<int32_t>{77}; }));
    // The coins went, and the client heard of it.
    EXPECT_TRUE(ann.settle([&] {
        // This is the balance the client holds, not the server's. It changes only once the news of
        // the payment has reached the client, hence the wait.
        return ann.in([] { return Contexts::get(contexts::User)->as<IUserHost>().authUser()->balance(); }) ==
               GiftShops::kCoins - GiftShops::kRosePrice;
    }));

    // Bob accepts the gift: it becomes his item, marked as a gift in his room inventory.
    bob.in([&] {
        // Bob's gift is put together from what the service recorded, with no notice of its arrival
        // involved. The project id is what ties it to the rose Ann sent.
        auto gift = std::make_shared<Gift>();
        gift->setGiftProjectId(sent[0].giftProjectId);
        gift->setSenderProfileId(SmallWorld::kUserId);
        gift->setType(ProductType2::DECORATION);
        // The gift manager may not be running yet, so it is resolved first and used only in the
        // callback. The gift is captured by value because the callback may run after this block
        // has ended.
        Contexts::resolve({contexts::GiftManager}, [gift](const std::vector<Value>&) {
            Contexts::get(contexts::GiftManager)->as<IPendingGiftMediator>().acceptGift(gift);
        });
    });
    // Reads the room inventory afresh on each call. While the state is missing the list is empty,
    // so the wait goes on; an item without a product shows up as "?" and makes the comparison fail
    // instead of crashing.
    auto markedSkus = [&] {
        return bob.in([] {
            std::vector<std::string> skus;
            auto state = Contexts::get(contexts::Inventory)->as<IInventory>().getShopState(Text("room"));
            for (const auto& item : state ? state->markedLineItems() : std::vector<std::shared_ptr<ILineItem>>{})
                skus.push_back(item && item->product() ? text(item->product()->sku()) : std::string("?"));
            return skus;
        });
    };
    ASSERT_TRUE(bob.settle([&] { return !markedSkus().empty(); }));
    EXPECT_EQ(markedSkus(), std::vector<std::string>{GiftShops::kRose});
    // One acceptance, for the very project that was sent, and into the inventory the marked item
    // was found in.
    EXPECT_EQ(gifts->giftService().accepted(),
              (std::vector<testing::GiftService::Accepted>{{sent[0].giftProjectId, "room"}}));
}

TEST_F(GiftShopEndToEndTest, ASecondOpeningTakesTheCategoriesOfTheFirstAndAnUnprimedTagKeepsItsOwnTexts) {
    auto& resources = small.manageableResourceService();
    // The resource service gets no texts for the food tag. Its tab is the one expected to keep the
    // empty tooltip from the configuration, while the heart tag's tooltip is filled.
    resources.leaveOut(GiftShops::kFoodTag);
    WorldClient ann(small, "ann");
    ASSERT_TRUE(ann.settle([&] { return inRoom(ann); }));
    // Starts the cache by hand before the first opening, so this test does not depend on its
    // module being loaded. It belongs to no shop and outlives the closing of the first one.
    ann.in([] {
        Contexts::get(contexts::User)
            ->facade()
            ->createContext(contexts::ManageabaleResourceCache, Text(), {},
                            {std::make_shared<ManageableResourceCacheManager>()});
    });
    for (int opening = 0; opening < 2; ++opening) {
        auto canvas = openForBobba(ann);
        ASSERT_TRUE(canvas) << "opening " << opening;
        ann.in([&] {
            auto tabs = canvas->tabConfigs();
            EXPECT_EQ(text(tabs->getItemAt(0).as<TabConfig>()->toolTip), "title of type:giftheart");
            EXPECT_EQ(text(tabs->getItemAt(1).as<TabConfig>()->toolTip), "") << "the configuration's tag";
            // Closes the shop through its own close event, so that the next opening builds a new
            // window.
            giftShop()->flexView()->dispatchEvent(std::make_shared<Event>(Text("close")));
        });
        // Without this wait the second link could still meet the old shop, and nothing would be
        // shown about a second opening.
        ASSERT_TRUE(ann.settle([&] { return !ann.hasContext(kGiftShop); })) << "opening " << opening;
    }
    // Both counts cover the two openings together: one request for the configuration and one
    // priming, though the window was built twice.
    EXPECT_EQ(small.shopService().configurationRequests(), std::vector<std::string>{"GIFT"});
    ASSERT_EQ(resources.primes().size(), 1u);
    // The food tag is in the request even though the service has nothing for it, so it is the
    // answer that lacks it, not the question. The grant tab is no category and is not primed.
    EXPECT_EQ(resources.primes()[0].identifiers,
              (std::vector<std::string>{GiftShops::kHeartTag, GiftShops::kFoodTag, GiftShops::kClothingTag}));
}

// The resource cache does not run when the shop opens: the shop loads it and primes its category
// tags through it, so the tabs show the primed texts.
TEST_F(GiftShopEndToEndTest, TheShopLoadsTheResourceCacheAndPrimesItsCategoriesThroughIt) {
    WorldClient ann(small, "ann");
    ASSERT_TRUE(ann.settle([&] { return inRoom(ann); }));
    // The starting point of the test: if the cache were already running, finding it after the
    // opening would prove nothing.
    ASSERT_FALSE(ann.hasContext(std::string(contexts::ManageabaleResourceCache)));
    auto canvas = openForBobba(ann);
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(ann.hasContext(std::string(contexts::ManageabaleResourceCache)));
    ann.in([&] {
        auto tabs = canvas->tabConfigs();
        // The assertion leaves only the block run inside the client. It keeps the line below from
        // reading a tab that is not there.
        ASSERT_TRUE(tabs && tabs->length() > 0);
        EXPECT_EQ(text(tabs->getItemAt(0).as<TabConfig>()->toolTip), "title of type:giftheart");
    });
    const auto& primes = small.manageableResourceService().primes();
    ASSERT_EQ(primes.size(), 1u);
    EXPECT_EQ(primes[0].identifiers,
              (std::vector<std::string>{GiftShops::kHeartTag, GiftShops::kFoodTag, GiftShops::kClothingTag}));
}

// The resource cache cannot be loaded (its module is not to be had): the shop shows its
// categories with the texts the configuration gave them, as it did before it asked for the cache,
// and a gift can still be picked; so does the next shop, which asks for the cache again.
TEST_F(GiftShopEndToEndTest, ACacheThatFailsToLoadLeavesTheCategoriesTheirOwnTexts) {
    // The usual declarations, except that the cache's context is declared without its module, so a
    // request to load it has to fail.
    const auto bytes =
        SmallWorld::declarationFile(SmallWorld::defaultMembers(), {}, false,
                                    {.contextsWithoutTheirModule = {std::string(contexts::ManageabaleResourceCache)}});
    // Stored under the path of the client's start file, and before the client is built, because
    // the client reads it while starting.
    world.addFile(std::string("/client/") + SmallWorld::kVersion + "/bootstrap.ctz",
                  std::string(bytes.begin(), bytes.end()));
    WorldClient ann(small, "ann");
    ASSERT_TRUE(ann.settle([&] { return inRoom(ann); }));
    // The loader shown while a module loads would close the shop, as it closes every window that
    // is modal on pop-up focus.
    ann.in([] { features::disable(features::popupFocus); });
    // The second pass shows that one failed load does not spoil the next opening.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        auto canvas = openForBobba(ann);

        ASSERT_TRUE(canvas);
        EXPECT_EQ(tabLabels(canvas), (std::vector<std::string>{"buttonBarGiftHeart", "buttonBarGiftFoodsAndDrinks",
                                                               "buttonBarGiftAvatar", "giftGrantTooltip"}));
        ann.in([&] {
            EXPECT_EQ(text(canvas->tabConfigs()->getItemAt(0).as<TabConfig>()->toolTip), "")
                << "the configuration's tag, unprimed";
        });
        // Checked on each pass, so neither the first nor the repeated request has brought the
        // cache up.
        EXPECT_FALSE(ann.hasContext(std::string(contexts::ManageabaleResourceCache)));
        EXPECT_TRUE(pickAndWait(ann, canvas, GiftShops::kRose));
        EXPECT_TRUE(ann.in([&] { return canvas->messageDialogShown(); }));
        // A plain pointer to a button of the window. It is used at once and not kept, as the
        // window goes away with the press.
        auto* close = ann.in([] { return giftShop()->flexView()->closeButton(); });
        ASSERT_NE(close, nullptr);
        clickMiddle(ann, *close);
        ASSERT_TRUE(ann.settle([&] { return !ann.hasContext(kGiftShop); }));
    }
    // With no cache there is nothing to prime through, so the server has seen no request after two
    // openings.
    EXPECT_TRUE(small.manageableResourceService().primes().empty());
}

TEST_F(GiftShopEndToEndTest, TheShopIsForUsersFromLevelThirty) {
    struct Case {
        int32_t level;
        bool stays;
    };
    for (const Case c : {Case{29, false}, Case{30, true}}) {
        // Set before the client is built, so that it signs on with this level. Level 29 is the
        // last one turned away and 30 the first one let in.
        small.profileService().setProgress(SmallWorld::kUserId, c.level, 0);
        WorldClient ann(small, "ann-" + std::to_string(c.level));
        ASSERT_TRUE(ann.settle([&] { return inRoom(ann); }));
        // Uses the link directly, since openForBobba would report a failure when no page comes up,
        // which is what level 29 expects.
        ann.in([] { ActionUtil::execute(Text("action://gift/1002")); });
        // Remembers across the passes of the wait that the window has been there. Without it,
        // level 29 would pass at once, because the shop's context is also missing before the shop
        // has opened.
        bool seen = false;
        ASSERT_TRUE(ann.settle([&] {
            auto canvas = ann.in([] { return canvasOf(giftShop()); });
            seen = seen || canvas;
            // For level 30 the window has to get as far as its tabs. For level 29 it has to have
            // appeared and then gone again with its context.
            return c.stays ? canvas && canvas->tabConfigs() : seen && !ann.hasContext(kGiftShop);
        })) << c.level;
    }
}

TEST_F(GiftShopEndToEndTest, GrantDisabledLeavesTheGrantTabOutAndSendsNoGrant) {
    grantSmalla({"GRANT_DISABLED"});
    WorldClient ann(small, "ann");
    ASSERT_TRUE(ann.settle([&] { return inRoom(ann); }));
    auto canvas = openForBobba(ann);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(tabLabels(canvas),
              (std::vector<std::string>{"buttonBarGiftHeart", "buttonBarGiftFoodsAndDrinks", "buttonBarGiftAvatar"}));
    // With no tab leading to the grant page, the event is sent from the grant canvas directly.
    // This shows that the shop itself turns the grant down, beyond hiding the way to it.
    ann.in([&] {
        canvas->grantCanvas()->dispatchEvent(
            std::make_shared<giftShop::GiftGrantEvent>(Text(giftShop::GiftGrantEvent::GRANT), 10));
    });
    // Nothing happens that could be waited for, so a fixed stretch of time gives a grant the
    // chance to reach the server.
    ann.advance(500);
    EXPECT_TRUE(small.accountingService().grants().empty());
}

TEST_F(GiftShopEndToEndTest, VipOnlyAndHigherLevelGiftsAreRefusedOnTheirTileUnlessTheUserEditsObjects) {
    struct Case {
        bool vip;
        bool editsObjects;
        const char* sku;
        bool taken;
        const char* refusal = "";
    };
    // Smalla has level 30 in all cases. The cake asks for level 40, so a VIP is refused it at 30
    // and takes it with EDIT_OBJECTS. The ring asks for VIP status, which the same privilege
    // replaces.
    const Case cases[] = {
        {false, false, GiftShops::kVipRing, false, "Only available for VIPs"},
        {true, false, GiftShops::kVipRing, true},
        {true, false, GiftShops::kCake, false, "You can give this gift from level 40 on."},
        {false, true, GiftShops::kVipRing, true},
        {true, true, GiftShops::kCake, true},
    };
    for (const Case& c : cases) {
        small.profileService().setUser(
            {.id = SmallWorld::kUserId, .name = SmallWorld::kUserName, .level = 30, .vipStatus = c.vip ? "VIP" : ""});
        grantSmalla(c.editsObjects ? std::vector<std::string>{"EDIT_OBJECTS"} : std::vector<std::string>{});
        // Each case signs on a new client under its own name, for example the ring's sku between
        // "ann-" and "-vip".
        WorldClient ann(small, std::string("ann-") + c.sku + (c.vip ? "-vip" : "") + (c.editsObjects ? "-edit" : ""));
        ASSERT_TRUE(ann.settle([&] { return inRoom(ann); }));
        auto canvas = openForBobba(ann);
        ASSERT_TRUE(canvas);
        // The cake is in the food category, the second tab, and has no tile on the first page. The
        // conversion to std::string makes this a comparison of the characters rather than of two
        // pointers.
        if (std::string(c.sku) == GiftShops::kCake) {
            ann.in([&] { click(canvas->toggleButtonBar()->getChildAt(1)); });
            ASSERT_TRUE(
                ann.settle([&] { return ann.in([&] { return tileOf(canvas, GiftShops::kCake) != nullptr; }); }));
        }
        ASSERT_TRUE(pickAndWait(ann, canvas, c.sku)) << c.sku;
        ann.advance(400);
        // A refused product must leave no trace but its bubble: no message layer and no selection.
        // The tile may be used without a check because pickAndWait has just found the outcome on
        // this page.
        ann.in([&] {
            auto shop = giftShop();
            EXPECT_EQ(canvas->messageDialogShown(), c.taken) << c.sku << " vip " << c.vip << " edit " << c.editsObjects;
            EXPECT_EQ(shop->selectedProduct() != nullptr, c.taken) << c.sku;
            auto bubble = tileOf(canvas, c.sku)->bubble();
            EXPECT_EQ(bubble != nullptr, !c.taken) << c.sku;
            // A missing bubble has already been reported by the line above; this only keeps the
            // text comparison from reading a null pointer.
            if (bubble) {
                EXPECT_EQ(text(bubble->bubbleContent().asText()), c.refusal);
            }
        });
    }
}

TEST_F(GiftShopEndToEndTest, SendingGoesOutOnceForAValidMessageAndTheServersAnswerDecidesWhatFollows) {
    WorldClient ann(small, "ann");
    ASSERT_TRUE(ann.settle([&] { return inRoom(ann); }));
    // Switched on before the shop opens, because the case of too few coins further down waits for
    // the billing context.
    ann.in([] { features::enable(features::billing); });
    auto canvas = openForBobba(ann);
    ASSERT_TRUE(canvas);
    ASSERT_TRUE(pickAndWait(ann, canvas, GiftShops::kRose));
    // A message over the form's 250 characters is marked and not sent.
    typeMessage(ann, canvas, std::string(255, 'x'));
    ann.in([&] { click(canvas->send()); });
    ann.advance(300);
    // The message is 255 characters long, five over the limit, and is stopped in the client: the
    // server sees no call at all.
    EXPECT_EQ(world.callCount("GiftService", "sendGift"), 0);
    EXPECT_TRUE(ann.in([&] { return canvas->giftShopAlertPreview()->messageField()->invalid(); }));

    // Too few coins: the coin purchase opens, the layer stays, and a corrected send works.
    small.paymentService().setBalance(SmallWorld::kUserId, 5);
    // Replaces the message that was too long. The balance of 5 was changed on the server only;
    // this send does go out and is the first of the two calls counted below.
    typeMessage(ann, canvas, "For you");
    ann.in([&] { click(canvas->send()); });
    ASSERT_TRUE(ann.settle([&] { return ann.hasContext(std::string(contexts::Billing)); }));
    // Both have to hold for another try: the layer with the message is still there, and the shop
    // no longer takes itself to be sending.
    EXPECT_TRUE(ann.in([&] { return canvas->messageDialogShown() && !giftShop()->isGiftSending(); }));

    // Two quick presses while the answer is held: one gift.
    small.paymentService().setBalance(SmallWorld::kUserId, 300);
    // The refused send was the first call, so the reply held here belongs to the second. Holding
    // it keeps the shop in the state of sending for as long as the test needs.
    world.script("GiftService", "sendGift", 2, WorldReply::asUsual().held("gift"));
    // Both clicks happen in one block, so the client gets no turn between them and the second
    // meets a gift already on its way.
    ann.in([&] {
        click(canvas->send());
        click(canvas->send());
    });
    ASSERT_TRUE(ann.settle([&] { return world.waitingCount("gift") == 1; }));
    // Gives a second gift time to show up before the first is answered. It would raise the count
    // checked below.
    ann.advance(300);
    world.release("gift");
    ASSERT_TRUE(ann.settle(
        [&] { return ann.in([&] { return text(canvas->currentState()) == GiftShopCanvas::CONFIRMATION_STATE; }); }));
    // One call refused for lack of coins and one for the two quick presses make 2.
    EXPECT_EQ(world.callCount("GiftService", "sendGift"), 2);
    // The window sends no further gift.
    ann.in([&] { click(canvas->send()); });
    ann.advance(300);
    EXPECT_EQ(world.callCount("GiftService", "sendGift"), 2);
}

TEST_F(GiftShopEndToEndTest, AReceiverUnknownToTheServerClosesTheShopAndALostAnswerIsNeverSentAgain) {
    WorldClient ann(small, "ann");
    ASSERT_TRUE(ann.settle([&] { return inRoom(ann); }));
    // The lost answer: the server took the gift, the client never hears of it.
    WorldReply lost = WorldReply::asUsual();
    // The service does its usual work and then the answer is dropped, so the gift exists on the
    // server while the client cannot know it.
    lost.drop = true;
    world.script("GiftService", "sendGift", 1, lost);
    auto canvas = openForBobba(ann);
    ASSERT_TRUE(canvas);
    ASSERT_TRUE(pickAndWait(ann, canvas, GiftShops::kRose));
    ann.in([&] { click(canvas->send()); });
    // The shop may already be gone when the failure has been handled, so a missing shop counts as
    // no longer sending.
    ASSERT_TRUE(ann.settle([&] { return ann.in([] { return !giftShop() || !giftShop()->isGiftSending(); }); }));
    // As with a lost purchase, the client stops with the purchase failure.
    EXPECT_TRUE(ann.settle([&] { return ann.in([&] { return showsText(ann.stage(), "(#29)"); }); }));
    // A long stretch in which a repeated call would show. Sending again would give the gift twice,
    // as the server has carried out the first call.
    ann.advance(5000);
    EXPECT_EQ(world.callCount("GiftService", "sendGift"), 1);
    const auto sent = gifts->giftService().sent();
    ASSERT_EQ(sent.size(), 1u);
    // The project id is given by the server when it takes the gift.
    EXPECT_NE(sent[0].giftProjectId, 0) << "the server took the gift";
}

TEST_F(GiftShopEndToEndTest, AGiftToSomeoneTheServerDoesNotKnowClosesTheShop) {
    // The profile service is told of this user, so the link finds a receiver and the shop opens.
    // The refusal comes only with the sending.
    small.profileService().setUser({.id = 1003, .name = "Gone"});
    WorldClient ann(small, "ann");
    ASSERT_TRUE(ann.settle([&] { return inRoom(ann); }));
    ann.in([] { ActionUtil::execute(Text("action://gift/1003")); });
    std::shared_ptr<GiftShopCanvas> canvas;
    // The same wait as in openForBobba, which cannot be used here because its link names Bobba.
    ASSERT_TRUE(ann.settle([&] {
        canvas = ann.in([] { return canvasOf(giftShop()); });
        return canvas && tileOf(canvas, GiftShops::kRose);
    }));
    ASSERT_TRUE(pickAndWait(ann, canvas, GiftShops::kRose));
    ann.in([&] { click(canvas->send()); });
    EXPECT_TRUE(ann.settle([&] { return !ann.hasContext(kGiftShop); }));
}

TEST_F(GiftShopEndToEndTest, ANewReceiverTakesTheOpenMessageAwayAndAnIdBeyondTheSignedRangeIsRefused) {
    WorldClient ann(small, "ann");
    ASSERT_TRUE(ann.settle([&] { return inRoom(ann); }));
    auto canvas = openForBobba(ann);
    ASSERT_TRUE(canvas);
    ASSERT_TRUE(pickAndWait(ann, canvas, GiftShops::kRose));
    // Lets the message layer finish appearing, so that the change of receiver meets a layer that
    // is fully open.
    ann.advance(400);
    ASSERT_TRUE(ann.in([&] { return canvas->messageDialogShown() && giftShop()->selectedProduct(); }));
    // Only id and name are filled in. The id is unsigned, which is what makes a value beyond the
    // signed range possible.
    auto receiver = [](uint32_t id, const char* name) {
        auto profile = std::make_shared<BaseProfileInfo>();
        profile->setProfileId(id);
        profile->setName(Text(name));
        return profile;
    };
    ann.in([&] { giftShop()->setReceiver(receiver(1003, "Carla")); });
    ann.advance(1000);
    ann.in([&] {
        auto shop = giftShop();
        EXPECT_FALSE(canvas->messageDialogShown()) << "the message was written to Bobba";
        EXPECT_EQ(shop->selectedProduct(), nullptr);
        EXPECT_EQ(text(shop->flexView()->title()), "Your gift to Carla");
        // Sent as a signed 32-bit number, this id would name someone else.
        shop->setReceiver(receiver(3000000000u, "Wrapped"));
        // 3000000000 is above 2147483647 and would turn into -1294967296 as a signed number. The
        // shop drops such a receiver whole: id and title both stay with Carla.
        EXPECT_EQ(shop->receiverBaseProfileInfo()->profileId(), 1003u);
        EXPECT_EQ(text(shop->flexView()->title()), "Your gift to Carla");
    });

    // A fault the shop has no answer of its own for: the general error, and the message stays.
    world.script("GiftService", "sendGift", 1, WorldReply::failure("IllegalState.GiftServiceDown", "down"));
    // The rose has to be picked again, since the change of receiver cleared the selection.
    ASSERT_TRUE(pickAndWait(ann, canvas, GiftShops::kRose));
    ann.advance(400);
    ann.in([&] { click(canvas->send()); });
    ASSERT_TRUE(ann.settle([&] {
        return ann.in([&] { return showsText(ann.stage(), "Something went wrong. Please try again later."); });
    }));
    // The shop is ready for another try after the error: the message is kept, nothing counts as
    // being sent and the button can be pressed.
    ann.in([&] {
        EXPECT_TRUE(canvas->messageDialogShown());
        EXPECT_FALSE(giftShop()->isGiftSending());
        EXPECT_TRUE(canvas->send()->enabled());
    });
}

TEST_F(GiftShopEndToEndTest, TheGrantPanelFollowsVipStatusAndLevel) {
    // What the user is, and what the panel should make of it: whether she counts as VIP, whether
    // she may give coins, and the text shown.
    struct Case {
        const char* vipStatus;
        int32_t level;
        bool vip, right;
        const char* text;
    };
    // Neither condition is enough alone: level 30 without VIP status has no right, nor has a VIP
    // of level 19. Level 20 is the first that has it, and GOLD_VIP counts as VIP just as VIP does.
    const Case cases[] = {
        {"", 30, false, false, "VIPs can give Coins to other Kalvoers (reach Level 20)"},
        {"VIP", 19, true, false, "VIPs can give away Coins only when they have reached Level 20!"},
        {"GOLD_VIP", 20, true, true, "Transfer amount"},
    };
    for (const Case& c : cases) {
        small.profileService().setUser(
            {.id = SmallWorld::kUserId, .name = SmallWorld::kUserName, .level = c.level, .vipStatus = c.vipStatus});
        WorldClient ann(small, "ann-" + std::to_string(c.level) + c.vipStatus);
        ASSERT_TRUE(ann.settle([&] { return inRoom(ann); }));
        // The panel is built on its own, without a shop or a stage, so only what it derives from
        // the user is looked at.
        auto panel = ann.in([] { return std::make_shared<giftShop::GiftGrantCanvas>(); });
        ASSERT_TRUE(ann.settle([&] {
            return ann.in([&] {
                // The user is handed over again on each pass, because the VIP status may reach the
                // client after the room has been entered.
                panel->setAuthUser(Contexts::get(contexts::User)->as<IUserHost>().authUser());
                return panel->userIsVip() == c.vip;
            });
        })) << c.vipStatus;
        ann.in([&] {
            EXPECT_EQ(panel->userHasGrantRight(), c.right) << c.level;
            EXPECT_EQ(text(panel->grantText()->text()), c.text);
            // The button offering VIP status is shown only to those who do not have it.
            EXPECT_EQ(panel->vipButton()->visible(), !c.vip);
        });
    }
}

// A user without VIP status presses the grant page's VIP button on the screen: the shop opens the
// VIP dialog, which asks the server for its deals.
TEST_F(GiftShopEndToEndTest, TheGrantPagesVipButtonOpensTheVipDialog) {
    small.profileService().setUser(
        {.id = SmallWorld::kUserId, .name = SmallWorld::kUserName, .level = 30, .vipStatus = ""});
    WorldClient ann(small, "ann");
    ASSERT_TRUE(ann.settle([&] { return inRoom(ann); }));
    auto canvas = openForBobba(ann);
    ASSERT_TRUE(canvas);
    // The fourth tab is the grant page, behind the three categories.
    ann.in([&] { click(canvas->toggleButtonBar()->getChildAt(3)); });
    auto grant = canvas->grantCanvas();
    // The press below goes through the stage, so the button has to be on it and visible, not
    // merely exist in the canvas.
    ASSERT_TRUE(ann.settle([&] {
        return ann.in([&] { return grant->vipButton()->visible() && grant->vipButton()->stage() != nullptr; });
    }));
    ann.advance(100);
    // Opening the grant page asks for no deals, so the single call counted below comes from the
    // button.
    EXPECT_EQ(world.callCount("AccountingService", "getVipBundles"), 0);
    clickMiddle(ann, *grant->vipButton());
    EXPECT_TRUE(ann.settle([&] { return world.callCount("AccountingService", "getVipBundles") == 1; }));
}

TEST_F(GiftShopEndToEndTest, AGrantMovesTheCoinsAndTheDailyLimitShowsWhatIsLeft) {
    small.accountingService().setGrantLimit(SmallWorld::kUserId, 250);
    WorldClient ann(small, "ann");
    ASSERT_TRUE(ann.settle([&] { return inRoom(ann); }));
    auto canvas = openForBobba(ann);
    ASSERT_TRUE(canvas);
    // The clothing category asks for the receiver's sex as well.
    ann.in([&] { click(canvas->toggleButtonBar()->getChildAt(2)); });
    // The first request was for the page shown on opening, the second is for the clothing. Only
    // then is the last entry the one to look at.
    ASSERT_TRUE(ann.settle([&] { return small.shopService().catalogRequests().size() >= 2; }));
    EXPECT_EQ(small.shopService().catalogRequests().back(),
              (testing::ShopService::PageRequest{{GiftShops::kClothingTag, "sex:male"}, 0, 24}));
    ann.in([&] { click(canvas->toggleButtonBar()->getChildAt(3)); });
    // No wait is needed for this tab: the state has changed as soon as the click has been handled.
    EXPECT_EQ(ann.in([&] { return text(canvas->currentState()); }), GiftShopCanvas::GRANT_VIEW_STATE);
    auto grant = canvas->grantCanvas();
    // Fills in the amount as typeMessage does the message, with the CHANGE event sent by hand.
    auto enter = [&](const char* amount) {
        ann.in([&] {
            grant->amountField()->setText(Text(amount));
            grant->amountField()->dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
        });
    };
    // 300 is over the daily limit of 250, so the server has to refuse this one.
    enter("300");
    // The button waits for the user's balance and grant right.
    ASSERT_TRUE(ann.settle([&] { return ann.in([&] { return grant->grantButton()->enabled(); }); }));
    ann.in([&] {
        click(grant->grantButton());
        // A grant out turns the button off: a second press sends nothing.
        EXPECT_FALSE(grant->grantButton()->enabled());
        click(grant->grantButton());
    });
    ASSERT_TRUE(ann.settle([&] { return ann.in([] { return giftShop()->errorDialog() != nullptr; }); }));
    // The service records a grant it refuses as well. A count of 1 therefore means that the second
    // press sent nothing, not that coins have moved.
    EXPECT_EQ(small.accountingService().grants().size(), 1u);
    // The whole limit is still open, since the refused 300 did not use up any of it.
    EXPECT_EQ(ann.in([] { return text(giftShop()->errorDialog()->copyText()->resourceParams.at(0).asText()); }),
              "250 Coins");
    // Answers the dialog through its event. The shop has to let go of it, as the next line checks,
    // so that the second try starts without an error showing.
    ann.in([] { giftShop()->errorDialog()->dispatchEvent(std::make_shared<Event>(Text("dialogButtonClicked"))); });
    EXPECT_EQ(ann.in([] { return giftShop()->errorDialog(); }), nullptr);

    enter("100");
    ann.in([&] { click(grant->grantButton()); });
    ASSERT_TRUE(ann.settle(
        [&] { return ann.in([&] { return text(canvas->currentState()) == GiftShopCanvas::GRANT_RESULT_STATE; }); }));
    EXPECT_EQ(ann.in([&] { return text(grant->grantText()->text()); }), "Bobba has received 100 Coins from you");
    // Taken from the server's books. Only the 100 have left Ann's account and reached Bobba's; had
    // the refused 300 moved too, 400 would be missing.
    EXPECT_EQ(small.paymentService().balance(SmallWorld::kUserId), GiftShops::kCoins - 100);
    EXPECT_EQ(small.paymentService().balance(SmallWorld::kBobbaId), GiftShops::kBobbaCoins + 100);
}

TEST_F(GiftShopEndToEndTest, AGrantWhoseConnectionDropsStopsTheClientAndIsNeverSentAgain) {
    // The server moves the coins, then the connection closes before the answer.
    WorldReply lost = WorldReply::asUsual();
    lost.drop = true;
    // The call goes out to the profile service, while the grants carried out are read from the
    // accounting service. The counts at the end look at both.
    world.script("ProfileService", "grantFromVip", 1, lost);
    WorldClient ann(small, "ann");
    ASSERT_TRUE(ann.settle([&] { return inRoom(ann); }));
    auto canvas = openForBobba(ann);
    ASSERT_TRUE(canvas);
    // The amount is entered in the same step as the change of tab. The button turns on later, once
    // the user's right is known.
    ann.in([&] {
        click(canvas->toggleButtonBar()->getChildAt(3));
        auto amount = canvas->grantCanvas()->amountField();
        amount->setText(Text("100"));
        amount->dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
    });
    // The button waits for the user's grant right.
    ASSERT_TRUE(ann.settle([&] { return ann.in([&] { return canvas->grantCanvas()->grantButton()->enabled(); }); }))
        << ann.in([&] {
               auto g = canvas->grantCanvas();
               return std::string("vip ") + (g->userIsVip() ? "yes" : "no") + " right " +
                      (g->userHasGrantRight() ? "yes" : "no") + " text '" + text(g->amountField()->text()) +
                      "' state " + text(canvas->currentState());
           });
    ann.in([&] { click(canvas->grantCanvas()->grantButton()); });
    EXPECT_TRUE(ann.settle([&] { return ann.in([&] { return showsText(ann.stage(), "(#29)"); }); }));
    // Time enough for a repeated call to show. A second one would move the coins twice.
    ann.advance(5000);
    EXPECT_EQ(world.callCount("ProfileService", "grantFromVip"), 1);
    EXPECT_EQ(small.accountingService().grants().size(), 1u) << "the server moved the coins";
}

TEST_F(GiftShopEndToEndTest, ThePetShopAsksForThePetsTypeOnEveryPageAndKeepsSendOffWhileSending) {
    WorldClient ann(small, "ann");
    ASSERT_TRUE(ann.settle([&] { return inRoom(ann); }));
    // No link is used here: the pet is made by hand and given to the shop once its context is up.
    // Its profile id is a text, whereas the owner's is a number.
    ann.in([] {
        auto pet = std::make_shared<PetProfile>();
        pet->setProfileId(Text(GiftShops::kBobbasPet));
        pet->setOwner(SmallWorld::kBobbaId);
        pet->setPetType(Text(GiftShops::kPetType));
        Contexts::resolve({Text(kPetGiftShop)}, [pet](const std::vector<Value>&) {
            Contexts::get(kPetGiftShop)->as<IPetGiftShop>().setPetReceiver(pet);
        });
    });
    std::shared_ptr<GiftShopCanvas> canvas;
    // The tiles and the two names come from separate answers in no fixed order, so the wait asks
    // for all of them.
    ASSERT_TRUE(ann.settle([&] {
        canvas = ann.in([] { return canvasOf(petGiftShop()); });
        return canvas && tileOf(canvas, GiftShops::kBall) && !text(canvas->ownerName()).empty() &&
               !text(canvas->receiverName()).empty();
    }));
    EXPECT_EQ(ann.in([&] { return text(canvas->ownerName()); }), "Bobba");
    EXPECT_EQ(ann.in([&] { return text(canvas->receiverName()); }), GiftShops::kBobbasPetName);
    ann.in([&] { click(canvas->toggleButtonBar()->getChildAt(1)); });
    ASSERT_TRUE(ann.settle([&] { return small.shopService().catalogRequests().size() >= 2; }));
    // The pet's type is the last tag of each request, both for the page shown on opening and for
    // the one after the change of tab.
    for (const auto& request : small.shopService().catalogRequests()) EXPECT_EQ(request.tags.back(), "pet:dog");

    // Back to the first category, as the ball has no tile on the second page.
    ann.in([&] { click(canvas->toggleButtonBar()->getChildAt(0)); });
    ASSERT_TRUE(ann.settle([&] { return ann.in([&] { return tileOf(canvas, GiftShops::kBall) != nullptr; }); }));
    world.script("GiftService", "sendGift", 1, WorldReply::asUsual().held("pet-gift"));
    ASSERT_TRUE(pickAndWait(ann, canvas, GiftShops::kBall));
    clickMiddle(ann, *canvas->send());
    ASSERT_TRUE(ann.settle([&] { return world.waitingCount("pet-gift") == 1; }));
    // With the answer held, the gift is under way and the button must be off. Without the hold the
    // test could miss this state.
    EXPECT_FALSE(ann.in([&] { return canvas->send()->enabled(); }));
    world.release("pet-gift");
    ASSERT_TRUE(ann.settle(
        [&] { return ann.in([&] { return text(canvas->currentState()) == GiftShopCanvas::CONFIRMATION_STATE; }); }));
    // The button is on again once the answer is in, although the window now shows the
    // confirmation.
    EXPECT_TRUE(ann.in([&] { return canvas->send()->enabled(); }));
    ASSERT_EQ(gifts->giftService().sent().size(), 1u);
    // The gift is addressed to the pet itself, by the id given to the shop above.
    EXPECT_EQ(gifts->giftService().sent()[0].petProfileId, GiftShops::kBobbasPet);
}

}  // namespace
}  // namespace kalvo::app
