// The pet windows over loopback, two clients in the start room: Ann (Smalla, 1001) owns Rex, Bob
// (1002) visits. A click on Rex opens its window beside it; tricks go out as chat lines, feeding
// goes through the feed limit and the pet food shop, a new name is stored and told to the room,
// and Bob reaches only what a visitor may.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/PetConfigImpl.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/creatorAvatar/controller/AvatarCreatorMediator.h"
#include "framework/creatorAvatar/threeDee/AvatarRenderer.h"
#include "framework/shop/controller/ShopMediator.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shop/view/IShopProductsTile.h"
#include "framework/shop/view/ProductItemRenderer.h"
#include "framework/shopWorld/controller/WorldShopAssembler.h"
#include "module/chat/ChatMediator.h"
#include "module/chat/ChatPanel.h"
#include "module/giftShop/controller/PetGiftShopMediator.h"
#include "module/petProfile/PawWithNumber.h"
#include "module/petProfile/PetCategoryButton.h"
#include "module/petProfile/PetFoodShopUI.h"
#include "module/petProfile/PetProfileMediator.h"
#include "module/petProfile/PetProfileProxy.h"
#include "module/petProfile/PetProfileUI.h"
#include "module/petProfile/PetProfileWindow.h"
#include "module/petProfile/TrickButton.h"
#include "module/shopPet/ShopPetMediator.h"
#include "module/shopPet/ShopPetProxy.h"
#include "module/world2/avatar/controller/BaseAvatarMediator.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "module/world2/avatar/view/PetAvatarMc.h"
#include "module/world2/objects/composites/SeatMediator.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/controller/PetController.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/render/PngCodec.h"
#include "platform/ui/controls/Label.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/avatars/AvatarFiles.h"
#include "support/client/RoomObjectClick.h"
#include "support/client/ShopPages.h"
#include "support/client/WorldClient.h"
#include "support/render/RenderSupport.h"
#include "support/smallworld/PetShop.h"
#include "support/smallworld/PetWindows.h"
#include "support/world/TestWorld.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/PaymentService.h"
#include "support/world/services/PetService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RoomService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"
#include "uikit/model/AbstractPageableData.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/Canvas.h"
#include "uikit/view/controls/ColorProgressBar.h"
#include "uikit/view/controls/EditTextValueButton.h"
#include "uikit/view/controls/KalvoTextInputMX.h"
#include "uikit/view/controls/PageableDataPager.h"

namespace kalvo::app {
namespace {

using testing::PetShop;
using testing::PetWindows;
using testing::SmallWorld;
using testing::WorldReply;

// The same token has to reach the sign-on service in the constructor and enter() in the tests. A
// call of enter() without a token starts the client without one, which is how Ann comes in.
constexpr const char* kBobToken = "bob-sign-on-token";
constexpr int32_t kBob = SmallWorld::kBobbaId;
// Ann's coins: enough for the cheaper foods only.
constexpr int32_t kAnnsCoins = 20;
// Used both as the end of the room's context name in petClip() and, behind "room.", as the
// subtopic that a message to this room is published on.
const std::string kRoom = SmallWorld::kStartRoom;
// The context name ends with the pet's id, so it finds Rex's window and not that of another pet.
// mediator() looks the window up under this name, and everything built on mediator() depends on
// it.
const std::string kRexWindow = std::string("com.kalvo.petProfileController::petProfile") + PetWindows::kRex;

// Each test gets a fresh world with its services and starts only the clients it needs through
// enter(). The helpers that look something up give null, false, -1 or an empty list while it is
// not there, so that a test can call them again and again inside settle() until it appears.
class PetProfileEndToEndTest : public ::testing::Test {
protected:
    // Everything here is planted before enter() makes a client, so the sign-on, the balance and
    // the pets have their answers ready when the first client asks for them.
    PetProfileEndToEndTest() {
        small.addUser(kBob, "Bob");
        small.signOnService().setReply(kBobToken, WorldReply::ok(testing::SignOnService::profile(kBob, "Bob")));
        // Ann may feed (level 12) and has coins for the cheaper foods.
        small.profileService().setProgress(SmallWorld::kUserId, 12, 0);
        // The feeding tests wait until coins() gives exactly this balance before they let the
        // client weigh a price against it.
        world.script(testing::AccountingService::destination, testing::AccountingService::transientBalanceOperation, 0,
                     WorldReply::ok(testing::AccountingService::transientBalance(kAnnsCoins, 0, 1)));
        PetWindows::plant(world, small, pets);
    }

    // Asks the client's own pet controller, not the server. The lookup runs inside client.in()
    // because Contexts::available() is not told which client is meant, and two of them can be
    // running.
    static bool showsRex(WorldClient& client) {
        return client.in([] {
            auto context = Contexts::available(PetController::CONTEXT_NAME);
            auto facade = context ? context->facade() : nullptr;
            auto pc =
                facade ? std::dynamic_pointer_cast<PetController>(facade->retrieveMediator(Text(PetController::NAME)))
                       : nullptr;
            return pc && pc->isPetRegistered(Text(PetWindows::kRex));
        });
    }
    // Starts a client and returns once it stands in the room with Rex registered. A failed ASSERT
    // leaves only this helper and not the test, so each caller has to check HasFatalFailure()
    // right after it. Otherwise the test would go on with a client that never arrived.
    void enter(std::optional<WorldClient>& client, const char* name, const char* token = nullptr) {
        if (token)
            client.emplace(small, name, token);
        else
            client.emplace(small, name);
        // Being in the room does not yet mean that the pet is there, hence the two conditions. The
        // status is printed on a timeout: if it reads "roomEntered", it was Rex who was missing.
        ASSERT_TRUE(client->settle([&] { return client->roomStatus() == "roomEntered" && showsRex(*client); }))
            << client->roomStatus();
    }
    // What the pet overlay's click does.
    static void clickOnRex(WorldClient& client) {
        client.in([] {
            // If no proxy is delivered, nothing happens here and nothing is reported. The failure
            // then shows up in openRex(), as a window that never comes on screen.
            Contexts::resolve({Text(contexts::PetProfileController)}, [](const std::vector<Value>& proxies) {
                if (auto proxy = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                    proxy->as<IPetProfileController>().showPetProfile(Text(PetWindows::kRex));
            });
        });
    }
    // Null until the window's context exists and has its mediator. Tests also call this from
    // inside a lambda that already runs in ann->in(), so calls of in() for the same client have to
    // be able to nest.
    static std::shared_ptr<PetProfileMediator> mediator(WorldClient& client) {
        return client.in([]() -> std::shared_ptr<PetProfileMediator> {
            auto context = Contexts::available(kRexWindow);
            auto facade = context ? context->facade() : nullptr;
            return facade ? std::dynamic_pointer_cast<PetProfileMediator>(
                                facade->retrieveMediator(Text(PetProfileMediator::NAME)))
                          : nullptr;
        });
    }
    static std::shared_ptr<PetProfileWindow> window(WorldClient& client) {
        auto m = mediator(client);
        return m ? client.in([&] { return m->window(); }) : nullptr;
    }
    // The signed-on user's coins as the client knows them now.
    static int32_t coins(WorldClient& client) {
        // -1 stands for "no user signed on yet" and differs from an empty purse, which would be 0.
        // A wait for a given balance can therefore not end before the user is there.
        return client.in([] {
            auto user = Contexts::available(contexts::User);
            auto authUser = user ? user->as<IUserHost>().authUser() : nullptr;
            return authUser ? authUser->balance() : -1;
        });
    }
    // Being on the stage is what counts, not being alive: a minimised window keeps its mediator
    // and its object but has no stage.
    static bool onScreen(WorldClient& client) {
        auto w = window(client);
        return w && client.in([&] { return w->stage() != nullptr; });
    }
    // ASSERT macros cannot be used in a function that returns a value, so a window that does not
    // open is only noted here and the test runs on. Callers have to check the result for null
    // before they use it.
    std::shared_ptr<PetProfileWindow> openRex(WorldClient& client) {
        clickOnRex(client);
        EXPECT_TRUE(client.settle([&] { return onScreen(client); }));
        return window(client);
    }
    // Sends the event straight to the target, whatever its place on the screen. A test that uses
    // this shows what the control does when clicked, not that the user's mouse can reach it;
    // clickMiddle() is used where that matters.
    static void click(WorldClient& client, const std::shared_ptr<platform::DisplayObject>& target) {
        client.in([&] {
            auto event = std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK), true);
            target->dispatchEvent(event);
        });
    }
    bool inState(WorldClient& client, const char* state) {
        auto w = window(client);
        return w && client.in([&] { return w->currentState().view() == state; });
    }
    // The rows of this client's own chat panel. An empty list can mean an empty chat or a chat
    // that has not been built yet, so tests wait for a certain row to appear.
    static std::vector<std::string> chatRows(WorldClient& client) {
        return client.in([] {
            auto chat = Contexts::available(SmallWorld::kChatContext);
            auto facade = chat ? chat->facade() : nullptr;
            auto m = facade
                         ? std::dynamic_pointer_cast<ChatMediator>(facade->retrieveMediator(Text(ChatMediator::NAME)))
                         : nullptr;
            return m ? m->panel()->chatContainer()->rows() : std::vector<std::string>{};
        });
    }
    // Searches the whole message text, so a chat line such as "Rex sit" can be looked for as well
    // as a message type. Each result starts with the subtopic, then a blank, then the message; the
    // renaming test relies on this order when it checks the start of the string.
    std::vector<std::string> publishedOfType(const std::string& type) const {
        std::vector<std::string> out;
        for (const auto& p : world.published())
            if (p.message.find(type) != std::string::npos) out.push_back(p.subtopic + " " + p.message);
        return out;
    }

    // The order of these members matters. SmallWorld is built from the world, and the pet service
    // from both of them. The clients come last, so they are destroyed first, while the services
    // they talk to still exist.
    testing::TestWorld world;
    SmallWorld small{world, true};
    testing::PetService pets{world, small.roomService(), small.profileService()};
    // Empty until enter() fills them. A test that enters only one client must not touch the other.
    std::optional<WorldClient> ann, bob;
};

// The room's clip of a pet ("Pet" + its id among the room's avatars).
std::shared_ptr<BaseAvatarMC> petClip(WorldClient& client, const std::string& petId) {
    // Goes from the room's context to its model, from there to the pet's avatar, and through the
    // avatar's own context to the mediator that holds the clip. Null as long as the room, the pet
    // or its mediator is not found, so it has to be asked again while the room is filling.
    return client.in([&]() -> std::shared_ptr<BaseAvatarMC> {
        auto room = Contexts::available(std::string(contexts::WorldRoom) + kRoom);
        auto model =
            room ? std::dynamic_pointer_cast<World2RoomImpl>(room->facade()->retrieveProxy(Text("Model"))) : nullptr;
        auto pet = model && model->avatarsById() ? model->avatarsById()->get("Pet" + petId).asObject() : nullptr;
        auto context = pet ? seating::contextOf(pet.get()) : nullptr;
        auto view =
            context
                ? std::dynamic_pointer_cast<BaseAvatarMediator>(context->retrieveMediator(Text("World2AvatarMediator")))
                : nullptr;
        return view ? view->avatarMC() : nullptr;
    });
}

TEST_F(PetProfileEndToEndTest, BothPetsOfTheRoomShowTheirLooksFromTheirOwnersFolders) {
    std::string host = small.avatarFiles().directory("");
    // Four characters are cut off the end of the directory, and what is left is the prefix that
    // lookPath(owner) is appended to below. The cut depends on the form that directory() gives and
    // has to change with it.
    host.erase(host.size() - 4);
    enter(ann, "ann");
    if (HasFatalFailure()) return;
    // Rex is Ann's own pet (its folder passes her check), Mia Bobba's.
    for (const auto& [petId, owner] :
         {std::pair{PetWindows::kRex, SmallWorld::kUserId}, std::pair{PetWindows::kMia, SmallWorld::kBobbaId}}) {
        SCOPED_TRACE(petId);
        std::shared_ptr<BaseAvatarMC> clip;
        // The clip is fetched anew in each round because at first there may be none. Having a
        // figure is not enough: the shadow that stands in while the look loads has to be gone too.
        // After the wait, clip still holds the one that passed, for the checks below.
        ASSERT_TRUE(ann->settle([&] {
            clip = petClip(*ann, petId);
            return clip && ann->in([&] { return clip->mc() != nullptr && !clip->isShadow(); });
        })) << "the look never showed";
        ann->in([&] {
            // Ann's client shows both pets, yet each folder must be that of the pet's owner. A
            // client that took the viewer's folder for every pet would pass for Rex and fail for
            // Mia.
            EXPECT_EQ(clip->avatarDir().str(), host + PetWindows::lookPath(owner));
            EXPECT_GT(clip->mcWidth(), 0);
            EXPECT_NE(clip->mcWidth(), PetAvatarMc::kShadowWidth) << "the look's figure, not the placeholder";
        });
    }
    // Drawn in the room in their colours, a little above their feet.
    ann->advance(500);
    // One picture serves both pets, and their places are read from the live clips afterwards. No
    // advance() or settle() may come between the two, or a pet could have moved away from where it
    // was drawn.
    auto shot = ann->in([&] { return platform::testing::drawStage(*ann->stage()); });
    platform::testing::keepScreenshot(*shot, "pets-in-room");
    for (const auto& [petId, colour] :
         {std::pair{PetWindows::kRex, PetWindows::kRexColour}, std::pair{PetWindows::kMia, PetWindows::kMiaColour}}) {
        auto clip = petClip(*ann, petId);
        // The clip's origin is at the pet's feet and y grows downwards, so -14 is a point 14 units
        // above them, inside the body.
        const auto at = ann->in([&] { return clip->localToGlobal({0, -14}); });
        const uint32_t drawn = shot->getPixel(static_cast<int>(at.x), static_cast<int>(at.y));
        // The mask drops the top byte of the colour, since getPixel() gives red, green and blue
        // only. The comparison allows a near colour rather than the exact one.
        EXPECT_TRUE(SmallWorld::nearColour({colour & 0xFFFFFFu}, drawn)) << petId << " " << std::hex << drawn;
    }
}

// The saved looks are figures: up the middle of each pet in the room, its body in the pet's colour,
// and above all of it the head in the head's colour.
TEST_F(PetProfileEndToEndTest, EachPetOfTheRoomShowsAHeadAboveItsBodyInItsColours) {
    enter(ann, "ann");
    if (HasFatalFailure()) return;
    // Both looks have to be in before the single picture is taken, as they load independently of
    // each other.
    for (const char* petId : {PetWindows::kRex, PetWindows::kMia})
        ASSERT_TRUE(ann->settle([&] {
            auto clip = petClip(*ann, petId);
            return clip && ann->in([&] { return clip->mc() != nullptr && !clip->isShadow(); });
        })) << petId
            << ": the look never showed";
    ann->advance(500);
    auto shot = ann->in([&] { return platform::testing::drawStage(*ann->stage()); });
    platform::testing::keepScreenshot(*shot, "pet-figures-in-room");
    for (const auto& [petId, body, head] :
         {std::tuple{PetWindows::kRex, PetWindows::kRexColour, PetWindows::kRexHeadColour},
          std::tuple{PetWindows::kMia, PetWindows::kMiaColour, PetWindows::kMiaHeadColour}}) {
        SCOPED_TRACE(petId);
        auto clip = petClip(*ann, petId);
        // Both points are converted to screen positions, so that whatever scale the room gives the
        // clip is already contained in the distance between them.
        const auto [feet, top] = ann->in([&] {
            return std::pair{clip->localToGlobal({0, 0}), clip->localToGlobal({0, -clip->mcHeight()})};
        });
        // Screen rows from the feet to the figure's top: the head's middle row lies above the body's
        // (middles, so that a stray pixel of a like colour behind the pet does not decide it).
        std::vector<int> bodyRows, headRows;
        const int x = static_cast<int>(feet.x);
        // Walks up the column through the pet's middle, from the feet to the top of the figure,
        // and stops at the screen's edge if the figure reaches beyond it. Both lists are therefore
        // filled from the lowest row to the highest, which makes the element at half the size the
        // middle row.
        for (int y = static_cast<int>(feet.y); y >= static_cast<int>(top.y) && y >= 0; --y) {
            const uint32_t p = shot->getPixel(x, y);
            if (SmallWorld::nearColour({body & 0xFFFFFFu}, p)) bodyRows.push_back(y);
            if (SmallWorld::nearColour({head & 0xFFFFFFu}, p)) headRows.push_back(y);
        }
        // Three rows are the least that counts as a body or a head. The check also keeps the
        // lookup of the middle row below from reading an empty list.
        ASSERT_GE(bodyRows.size(), 3u) << "no body in the pet's colour";
        ASSERT_GE(headRows.size(), 3u) << "no head in its colour";
        // A smaller y is higher up. With body rows 300 down to 281 the middle one is entry 10, row
        // 290; with head rows 280 down to 271 it is entry 5, row 275. 275 is less than 290, so the
        // head is above.
        EXPECT_LT(headRows[headRows.size() / 2], bodyRows[bodyRows.size() / 2]) << "the head is above the body";
    }
}

TEST_F(PetProfileEndToEndTest, AClickOnRexOpensItsWindowOnceAndASecondClickRestoresIt) {
    enter(ann, "ann");
    if (HasFatalFailure()) return;
    auto w = openRex(*ann);
    ASSERT_TRUE(w);
    EXPECT_TRUE(ann->hasContext(kRexWindow));
    EXPECT_EQ(ann->in([&] { return w->width(); }), PetProfileWindow::WIDTH);
    EXPECT_EQ(ann->in([&] { return w->height(); }), PetProfileWindow::HEIGHT);
    EXPECT_TRUE(ann->in([&] { return w->isOwnPetProfile(); }));
    EXPECT_EQ(ann->in([&] { return w->petProfileUI()->petname()->text().str(); }), PetWindows::kRexName);
    // Minimised, it goes to the bar; the next click brings the same window back.
    ann->in([&] { mediator(*ann)->minimize(); });
    // The window must be seen to leave the stage before the next click. Without this wait the one
    // after the click could be met at once by the window that had not gone yet.
    ASSERT_TRUE(ann->settle([&] { return !onScreen(*ann); }));
    clickOnRex(*ann);
    ASSERT_TRUE(ann->settle([&] { return onScreen(*ann); }));
    // Compares the objects themselves, so a new window with the same content would fail. Because w
    // keeps the first one alive, a new one cannot happen to get its address.
    EXPECT_EQ(window(*ann), w);
}

TEST_F(PetProfileEndToEndTest, ATrickGoesOutAsAChatLineAndLockedTricksShowTheirLevel) {
    // Bob goes in first, so he is already in the room when Ann's chat line is sent.
    enter(bob, "bob", kBobToken);
    if (HasFatalFailure()) return;
    enter(ann, "ann");
    if (HasFatalFailure()) return;
    auto w = openRex(*ann);
    ASSERT_TRUE(w);
    ann->in([&] { w->changeState(Text(PetProfileWindow::TRICK_STATE)); });
    // The state changes before the trick list is built. The buttons may be asked for only after
    // the mediator reports the list as created.
    ASSERT_TRUE(ann->settle([&] { return ann->in([&] { return mediator(*ann)->petTricksUICreated(); }); }));
    auto tricks = ann->in([&] { return mediator(*ann)->trickButtons(); });
    ASSERT_EQ(tricks.size(), 10u) << "ten buttons for eleven commands";
    // These two pin the order of the buttons, since the tests reach them by index: 1 is sit, 5
    // follow me and 6 jump.
    EXPECT_EQ(ann->in([&] { return tricks[5]->trickId; }), PetProfileMediator::FOLLOW_ME);
    EXPECT_EQ(ann->in([&] { return tricks[6]->trickId; }), PetProfileMediator::JUMP);
    // Rex (level 6) may not jump yet (level 10): the paw shows the level, the button is off.
    ann->settle([&] { return ann->in([&] { return tricks[6]->paw() != nullptr; }); }, 2000);
    EXPECT_TRUE(ann->in([&] { return tricks[6]->paw() && !tricks[6]->button()->enabled(); }));
    EXPECT_TRUE(ann->in([&] { return tricks[1]->trickUnlocked(); })) << "sit needs level 2";
    // Unlocked and enabled are two different things: the level allows the trick, but the button
    // can still be off for a while. The click has to wait for the button.
    ASSERT_TRUE(ann->settle([&] { return ann->in([&] { return tricks[1]->button()->enabled(); }); }, 5000));
    click(*ann, tricks[1]);
    ASSERT_TRUE(ann->settle([&] { return !onScreen(*ann); })) << "a trick minimises the window";
    // The line goes out as Ann's public chat line; Bob's chat lists it.
    ASSERT_TRUE(ann->settle([&] { return !publishedOfType("Rex sit").empty(); }));
    // The whole row has to match, with the sender's name in front, so this also shows that the
    // line reached Bob as Ann's and not as the pet's. Its way to the second client takes time of
    // its own, hence another wait.
    ASSERT_TRUE(bob->settle([&] {
        const auto rows = chatRows(*bob);
        return std::find(rows.begin(), rows.end(), std::string("Smalla: Rex sit")) != rows.end();
    })) << ::testing::PrintToString(chatRows(*bob));
}

TEST_F(PetProfileEndToEndTest, FeedingWaitsForTheLimitThenFeedsTheChosenFood) {
    enter(ann, "ann");
    if (HasFatalFailure()) return;
    auto w = openRex(*ann);
    ASSERT_TRUE(w);
    // While Rex may not eat, the window says for how long (hours and minutes).
    for (const auto& [minutes, shown] : {std::pair{61, "1:01"}, std::pair{600, "10:00"}}) {
        SCOPED_TRACE(minutes);
        pets.setFeedLimit(PetWindows::kRex, minutes);
        // The test asks for the feeding state but ends up in the overfed one, because the limit is
        // looked at on the way in. That is why the limit is set before each change of state.
        ann->in([&] { w->changeState(Text(PetProfileWindow::FEED_STATE)); });
        ASSERT_TRUE(ann->settle([&] { return inState(*ann, PetProfileWindow::OVERFEEDED_STATE); }));
        EXPECT_NE(ann->in([&] { return w->overfeedText()->text().str(); }).find(shown), std::string::npos)
            << ann->in([&] { return w->overfeedText()->text().str(); });
        // Back to the profile, so that the next round asks for the feeding state afresh and reads
        // the new limit.
        click(*ann, w->backButton2());
        EXPECT_TRUE(inState(*ann, PetProfileWindow::PROFILE_STATE));
    }

    pets.setFeedLimit(PetWindows::kRex, 0);
    ann->in([&] { w->changeState(Text(PetProfileWindow::FEED_STATE)); });
    ASSERT_TRUE(ann->settle([&] { return inState(*ann, PetProfileWindow::FEED_STATE); }));
    // Taken only once the feeding state is reached, and taken again as second further down, where
    // the test goes in another time.
    auto shop = w->foodShop();
    ASSERT_TRUE(ann->settle([&] {
        return ann->in([&] {
            auto data = shop->pageableProductData();
            return data && data->data()->length() == 8u;
        });
    })) << "8 foods a page";
    // The feeding weighs the price against Ann's coins, which come in their own answer.
    ASSERT_TRUE(ann->settle([&] { return coins(*ann) == kAnnsCoins; })) << coins(*ann);
    // The dearest food of the first page costs more than Ann has: the purchase is offered (the
    // payment wall opens once the billing has loaded), no feeding.
    auto food = [&](int index) {
        return ann->in([&] { return shop->pageableProductData()->data()->items()[index].as<IProduct>(); });
    };
    // The page may have navigated before, so the test remembers the count and waits for one more,
    // rather than for the first.
    const auto navigated = ann->page()->navigations.size();
    ann->in([&] {
        // Index 7 is the last of the eight foods on the page. It costs more than the 20 coins Ann
        // has.
        shop->chooseProduct(food(7));
        shop->feedNow();
    });
    ASSERT_TRUE(ann->settle([&] { return ann->page()->navigations.size() > navigated; })) << "no purchase offered";
    EXPECT_EQ(ann->page()->navigations.back().url, std::string(testing::PaymentService::providerHost) + "paymentWall");
    // The price is weighed in the client, so the server must not have heard of any feeding up to
    // here.
    EXPECT_TRUE(pets.calls("feed").empty());
    // Rex ate meanwhile: the server refuses and says for how long, and the window shows it.
    pets.setFeedLimit(PetWindows::kRex, 30);
    ann->in([&] {
        shop->chooseProduct(food(0));
        shop->feedNow();
    });
    ASSERT_TRUE(ann->settle([&] { return inState(*ann, PetProfileWindow::OVERFEEDED_STATE); }));
    EXPECT_NE(ann->in([&] { return w->overfeedText()->text().str(); }).find("0:30"), std::string::npos)
        << ann->in([&] { return w->overfeedText()->text().str(); });
    EXPECT_TRUE(onScreen(*ann)) << "a refused feeding keeps the window";
    // Noted before the shop is opened again, to be compared with the count afterwards.
    const auto configurations = small.shopService().configurationRequests();

    pets.setFeedLimit(PetWindows::kRex, 0);
    ann->in([&] { w->changeState(Text(PetProfileWindow::FEED_STATE)); });
    ASSERT_TRUE(ann->settle([&] { return inState(*ann, PetProfileWindow::FEED_STATE); }));
    auto second = w->foodShop();
    ASSERT_TRUE(ann->settle([&] {
        return ann->in([&] {
            auto data = second->pageableProductData();
            return data && data->data()->length() == 8u;
        });
    }));
    EXPECT_EQ(small.shopService().configurationRequests(), configurations)
        << "the second shop of the run asks for no configuration";
    ann->in([&] {
        second->chooseProduct(second->pageableProductData()->data()->items()[0].as<IProduct>());
        second->feedNow();
    });
    ASSERT_TRUE(ann->settle([&] { return !onScreen(*ann); })) << "a feeding minimises the window";
    const auto fed = pets.calls("feed");
    // The service records a feeding it refuses as well as one it accepts. The first entry is
    // therefore the refused one, and the one at index 1 is the feeding that succeeded.
    ASSERT_EQ(fed.size(), 2u) << "the refused one and this one";
    EXPECT_EQ(fed[1].arguments, (std::vector<std::string>{PetWindows::kRex, "PETFOOD-1"}));
}

// The food grid shows the page the server sent and follows the pager. A press on a food's tile
// chooses and marks it, and "feed now" feeds Rex that food, also after paging on.
TEST_F(PetProfileEndToEndTest, TheFoodGridShowsEachPageAndThePressedFoodIsFed) {
    enter(ann, "ann");
    if (HasFatalFailure()) return;
    auto w = openRex(*ann);
    ASSERT_TRUE(w);
    pets.setFeedLimit(PetWindows::kRex, 0);
    clickMiddle(*ann, *ann->in([&] { return w->petProfileUI()->feedButton(); }));
    ASSERT_TRUE(ann->settle([&] { return inState(*ann, PetProfileWindow::FEED_STATE); }));
    auto shop = w->foodShop();
    // Gives only the tiles the user can see with a food in them, in the order of the grid. The
    // grid can have tiles that are hidden or hold no product, as on a last page that is not full.
    // Without a grid the list is empty.
    auto tiles = [&] {
        return ann->in([&] {
            std::vector<std::shared_ptr<ProductItemRenderer>> shown;
            auto grid = shop->shopTile();
            for (int i = 0; grid && i < grid->tileCount(); ++i)
                if (auto tile = std::dynamic_pointer_cast<ProductItemRenderer>(grid->tileAt(i));
                    tile && tile->visible() && tile->product())
                    shown.push_back(tile);
            return shown;
        });
    };
    auto skus = [&] {
        std::vector<std::string> out;
        for (const auto& tile : tiles()) out.push_back(ann->in([&] { return tile->product()->sku().str(); }));
        return out;
    };
    const std::vector<std::string> firstPage{"PETFOOD-1", "PETFOOD-2", "PETFOOD-3", "PETFOOD-4",
                                             "PETFOOD-5", "PETFOOD-6", "PETFOOD-7", "PETFOOD-8"};
    // The order counts here too: the list must equal the page as the server sent it, from the
    // first tile to the last.
    ASSERT_TRUE(ann->settle([&] { return skus() == firstPage; })) << ::testing::PrintToString(skus());
    // Feeding needs the balance, which arrives apart from the foods. Pressing "feed now" before it
    // is known would not test the feeding of an affordable food.
    ASSERT_TRUE(ann->settle([&] { return coins(*ann) == kAnnsCoins; })) << coins(*ann);

    const auto cheapest = tiles().front();
    clickMiddle(*ann, *cheapest);
    // A failed ASSERT inside this lambda leaves only the lambda. It keeps the next line from using
    // a null product, but the test itself goes on.
    ann->in([&] {
        ASSERT_TRUE(shop->selectedProduct());
        EXPECT_EQ(shop->selectedProduct()->sku().str(), "PETFOOD-1");
        EXPECT_TRUE(cheapest->isSelected());
    });
    // There are nine foods at eight a page, so the second page holds a single one, PETFOOD-9.
    clickMiddle(*ann, *ann->in([&] { return shop->pager()->nextPageLink(); }));
    ASSERT_TRUE(ann->settle([&] { return skus() == std::vector<std::string>{"PETFOOD-9"}; }))
        << ::testing::PrintToString(skus());
    // The mark belongs to the chosen food and not to a place in the grid. The first tile shows
    // another food now and must not look chosen.
    EXPECT_FALSE(ann->in([&] { return tiles().front()->isSelected(); })) << "the chosen food is not on this page";
    clickMiddle(*ann, *ann->in([&] { return shop->feedNowButton(); }));
    ASSERT_TRUE(ann->settle([&] { return !pets.calls("feed").empty(); })) << "no feeding";
    // The choice outlives the change of page: PETFOOD-9 is on show, yet PETFOOD-1, pressed on the
    // first page, is what Rex gets.
    EXPECT_EQ(pets.calls("feed").front().arguments, (std::vector<std::string>{PetWindows::kRex, "PETFOOD-1"}));
}

TEST_F(PetProfileEndToEndTest, TheOwnersNewNameIsStoredAndToldToTheRoom) {
    enter(ann, "ann");
    if (HasFatalFailure()) return;
    auto w = openRex(*ann);
    ASSERT_TRUE(w);
    auto card = w->petProfileUI();
    // Goes through the card's own editing steps. The text has to be set between opening and
    // closing the input, because closing it is what hands the new name in.
    ann->in([&] {
        card->editClicked();
        auto input = card->editButton();
        input->openInput();
        input->textInput()->setText(Text("Rexy"));
        input->closeInput();
    });
    ASSERT_TRUE(ann->settle([&] { return small.profileService().pet(PetWindows::kRex).name == "Rexy"; }));
    ASSERT_TRUE(ann->settle([&] { return !publishedOfType("BasePetProfileChangedMessage").empty(); }));
    const auto told = publishedOfType("BasePetProfileChangedMessage");
    // Exactly one message: a name that was told twice would fail here.
    ASSERT_EQ(told.size(), 1u);
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // text begins with the room's subtopic.
    EXPECT_EQ(told[0].rfind("room." + kRoom, 0), 0u) << told[0];
    EXPECT_NE(told[0].find("Rexy"), std::string::npos) << told[0];
    EXPECT_EQ(ann->in([&] { return card->petname()->text().str(); }), "Rexy");
    // A name too short is refused and changes nothing.
    ann->in([&] {
        auto input = card->editButton();
        input->openInput();
        input->textInput()->setText(Text("Rx"));
        input->closeInput();
    });
    // There is no event to wait for when nothing is meant to happen. The test lets time pass in
    // which a wrong change could arrive, then checks that the earlier name is still stored.
    ann->advance(1000);
    EXPECT_EQ(small.profileService().pet(PetWindows::kRex).name, "Rexy");
}

// Ann's shop button opens the pet shop on Rex's stored look, the figure built in the preview,
// with the accessories of his kind only.
TEST_F(PetProfileEndToEndTest, AnnsShopButtonOpensThePetShopOnRexWithTheAccessoriesOfHisKind) {
    // The catalogue and Rex's configuration are planted before Ann enters, so they are in place
    // whenever her client asks for them.
    PetShop::plantCatalogue(world, small, PetWindows::kRexType);
    PetShop::storeConfiguration(world, small, PetWindows::kRex, PetWindows::lookPath(SmallWorld::kUserId));
    enter(ann, "ann");
    if (HasFatalFailure()) return;
    auto w = openRex(*ann);
    ASSERT_TRUE(w);
    click(*ann, w->petProfileUI()->shopButton()->button());
    // This lambda and the next look contexts up without naming a client, so they have to be called
    // inside ann->in(). Both give null while the shop is not open. The local name window hides the
    // fixture's helper for the rest of this test.
    auto model = [] {
        auto context = Contexts::available(PetShop::kContext);
        return context ? std::dynamic_pointer_cast<ShopPetProxy>(context->facade()->retrieveProxy(Text("ShopProxy")))
                       : nullptr;
    };
    auto window = [] {
        auto context = Contexts::available(PetShop::kContext);
        return context ? std::dynamic_pointer_cast<ShopPetMediator>(
                             context->facade()->retrieveMediator(Text("ShopMediator")))
                       : nullptr;
    };
    // The preview has built Rex's configuration, its meshes all in.
    ASSERT_TRUE(ann->settle(
        [&] {
            // All of this must hold in the same moment. The preview has to carry the very
            // configuration object the model holds, otherwise a finished refresh of another one
            // would count. A finished refresh is not enough either, since meshes may still be on
            // their way.
            return ann->in([&] {
                auto m = model();
                auto shown = window();
                auto view = m ? std::dynamic_pointer_cast<AvatarCreatorMediator>(m->avatarRenderer()) : nullptr;
                return shown && shown->isShown() && m->avatarConfig() && view && view->renderer() &&
                       view->avatarConfig() == m->avatarConfig() && view->refreshFinished() &&
                       !view->renderer()->daeMap()->hasPendingDae();
            });
        },
        30000))
        << "the pet shop shows Rex";
    ann->in([&] {
        EXPECT_EQ(model()->petProfileId().str(), PetWindows::kRex);
        auto config = std::dynamic_pointer_cast<PetConfigImpl>(model()->avatarConfig());
        ASSERT_NE(config, nullptr);
        // The address has to lead to the folder of Ann's stored look, which shows that the shop
        // starts from what Rex wears and not from a default figure.
        EXPECT_EQ(config->avatarBaseUri().str(), "s3:" + PetWindows::lookPath(SmallWorld::kUserId));
    });
    auto skus = [&] {
        return ann->in([&] {
            std::vector<std::string> out;
            auto shown = window();
            for (const auto& p : testing::shownProducts(shown ? shown->browseSubview() : nullptr))
                out.push_back(p->sku().str());
            // Sorted so that the order on the page plays no part. The expected list therefore has
            // to be in alphabetical order as well.
            std::sort(out.begin(), out.end());
            return out;
        });
    };
    // Waits for the exact list, so one accessory of another kind among the products is enough to
    // make it fail.
    EXPECT_TRUE(ann->settle([&] {
        return skus() == std::vector<std::string>{PetShop::kDogCollar, PetShop::kDogHat};
    })) << ::testing::PrintToString(skus());
}

TEST_F(PetProfileEndToEndTest, BobSeesRexWithoutTricksOrRenaming) {
    enter(bob, "bob", kBobToken);
    if (HasFatalFailure()) return;
    // Ann is not started in this test. Rex is in the room, and his window opens for a visitor,
    // without his owner's client.
    auto w = openRex(*bob);
    ASSERT_TRUE(w);
    auto card = w->petProfileUI();
    EXPECT_FALSE(bob->in([&] { return w->isOwnPetProfile(); }));
    EXPECT_FALSE(bob->in([&] { return card->trickButton()->enabled(); }));
    EXPECT_FALSE(bob->in([&] { return card->editButton()->visible(); }));
    EXPECT_TRUE(bob->in([&] { return card->shopButton()->enabled(); }));

    // His shop button opens the gift shop for Rex.
    click(*bob, card->shopButton()->button());
    ASSERT_TRUE(bob->settle([&] {
        return bob->in([] {
            auto context = Contexts::available(SmallWorld::kPetGiftShopContext);
            auto facade = context ? context->facade() : nullptr;
            auto shop = facade ? std::dynamic_pointer_cast<giftShop::PetGiftShopMediator>(
                                     facade->retrieveMediator(Text(giftShop::PetGiftShopMediator::NAME)))
                               : nullptr;
            return shop && shop->receiverPetBaseProfileInfo() &&
                   shop->receiverPetBaseProfileInfo()->profileId().view() == PetWindows::kRex;
        });
    })) << "the gift shop's receiver is Rex";

    // The picture starts the direct purchase of Rex's product, in a shop of the window's context.
    auto worldShop = [&] {
        // The shop is looked up in the facade of Rex's window, under the name it is registered
        // with there. Null while there is no window or no such shop yet.
        return bob->in([&]() -> std::shared_ptr<WorldShopAssembler> {
            auto m = mediator(*bob);
            auto facade = m ? m->facade() : nullptr;
            return facade ? std::dynamic_pointer_cast<WorldShopAssembler>(
                                facade->retrieveMediator(Text(PetProfileMediator::WORLD_SHOP)))
                          : nullptr;
        });
    };
    click(*bob, card->preview());
    std::shared_ptr<WorldShopAssembler> shop;
    ASSERT_TRUE(bob->settle([&] {
        shop = worldShop();
        return shop && bob->in([&] { return shop->shopMediator() && shop->shopMediator()->isShown(); });
    }));
    // Comparing the whole list checks two things at once: the product was asked for only once, and
    // for Rex.
    EXPECT_EQ(small.profileService().requests("getPetSkuByProfileId"),
              (std::vector<std::vector<std::string>>{{PetWindows::kRex}}));
    bob->in([&] {
        auto skus = shop->shopMediator()->shopProxy->directPurchaseData().as<Array>();
        ASSERT_TRUE(skus);
        ASSERT_EQ(skus->length(), 1u);
        EXPECT_EQ(skus->items()[0].asText().str(), PetWindows::kRexSku);
    });
    // A second click while that shop is registered opens no other.
    click(*bob, card->preview());
    // The second click does ask the server for the product again, so the count goes to two. What
    // must not follow is a second shop. The test waits for the request first and then lets time
    // pass for a shop that might still open.
    ASSERT_TRUE(bob->settle([&] { return small.profileService().requests("getPetSkuByProfileId").size() == 2u; }));
    bob->advance(500);
    // The same object as before, so the first shop was neither replaced nor built anew.
    EXPECT_EQ(worldShop(), shop);
}

// Bob strokes Rex: the button is off until the answer, and the count goes up on his card.
TEST_F(PetProfileEndToEndTest, AStrokeTurnsTheButtonOffUntilItsAnswerAndCountsOnTheCard) {
    enter(ann, "ann");
    if (HasFatalFailure()) return;
    enter(bob, "bob", kBobToken);
    if (HasFatalFailure()) return;
    auto w = openRex(*bob);
    ASSERT_TRUE(w);
    auto card = w->petProfileUI();
    // The button need not be on as soon as the window opens, and a stroke can only start once it
    // is.
    ASSERT_TRUE(bob->settle([&] { return bob->in([&] { return card->strokeButton()->enabled(); }); }));
    // The stroke gets its usual answer, but the world holds it back under this name until
    // release() is called. That gives the test a stretch of time in which the answer is surely
    // still out.
    world.script(testing::RoomService::destination, "stroke", 1, WorldReply::asUsual().held("stroke"));
    click(*bob, card->strokeButton()->button());
    // Waits until the request has reached the world and is being held. Only then does a button
    // that is off mean that it waits for the answer.
    ASSERT_TRUE(bob->settle([&] { return world.waitingCount("stroke") == 1; }));
    bob->advance(500);
    EXPECT_FALSE(bob->in([&] { return card->strokeButton()->enabled(); })) << "off while the stroke is on its way";
    world.release("stroke");
    // The stroke shows up among the service's calls after the release, so the test waits for it
    // before it reads the arguments.
    ASSERT_TRUE(bob->settle([&] { return pets.calls("stroke").size() == 1u; }));
    EXPECT_EQ(pets.calls("stroke")[0].arguments[0], PetWindows::kRex);
    ASSERT_TRUE(bob->settle([&] { return bob->in([&] { return card->strokeButton()->enabled(); }); }));
    // The button coming back on and the new count are waited for separately, so neither has to
    // come first.
    ASSERT_TRUE(bob->settle([&] {
        return bob->in([&] { return card->strokedValue()->text().str().find('1') != std::string::npos; });
    })) << bob->in([&] { return card->strokedValue()->text().str(); });
}

// Rex reaches level 10 while Ann's trick list is open: jumping unlocks at once.
TEST_F(PetProfileEndToEndTest, ALevelUpUnlocksItsTrickAtOnce) {
    enter(ann, "ann");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(pets.assign(kRoom));
    auto w = openRex(*ann);
    ASSERT_TRUE(w);
    ann->in([&] { w->changeState(Text(PetProfileWindow::TRICK_STATE)); });
    ASSERT_TRUE(ann->settle([&] { return ann->in([&] { return mediator(*ann)->petTricksUICreated(); }); }));
    auto tricks = ann->in([&] { return mediator(*ann)->trickButtons(); });
    auto jump = tricks[6];
    ASSERT_EQ(ann->in([&] { return jump->trickId; }), PetProfileMediator::JUMP);
    // The starting point has to be a locked trick, or the wait after the level change would be met
    // without any change.
    EXPECT_FALSE(ann->in([&] { return jump->trickUnlocked(); }));
    // The server tells the room of his new level.
    pets.pushProgress(PetWindows::kRex, 10, 0);
    ASSERT_TRUE(ann->settle([&] { return ann->in([&] { return jump->trickUnlocked(); }); }, 20000))
        << "jumping needs level 10";
    // First the level unlocks the trick, then the button itself has to come on; the test waits for
    // each in turn. The list stays open all the while, and jump is still the button fetched before
    // the change.
    ASSERT_TRUE(ann->settle([&] { return ann->in([&] { return jump->button()->enabled(); }); }));
    EXPECT_EQ(ann->in([&] { return jump->paw(); }), nullptr) << "no level paw on an unlocked trick";
}

TEST_F(PetProfileEndToEndTest, TheCardDrawsItsEnergyBarHalfFullAndALockedTrickItsPaw) {
    enter(ann, "ann");
    if (HasFatalFailure()) return;
    auto w = openRex(*ann);
    ASSERT_TRUE(w);
    ann->advance(500);
    auto bar = w->petProfileUI()->energyBar();
    // The two points measured below only make sense with a bar that is exactly half full, so this
    // has to hold before the picture is taken.
    ASSERT_DOUBLE_EQ(ann->in([&] { return bar->filledShare(); }), 0.5);
    auto shot = ann->in([&] { return platform::testing::drawStage(*ann->stage()); });
    platform::testing::keepScreenshot(*shot, "pet-window");
    // With half the bar filled the border lies at 0.5 of its width. The points at 0.25 and 0.75
    // are each a quarter of the width away from it: on a bar 100 wide they are at 25 and 75, with
    // the border at 50.
    const auto [left, right] = ann->in([&] {
        const double y = bar->height() / 2;
        return std::make_pair(bar->localToGlobal({bar->width() * 0.25, y}),
                              bar->localToGlobal({bar->width() * 0.75, y}));
    });
    // An exact match, unlike the near colours used for the pets in the room: the bar is expected
    // to be drawn in one flat colour at this point.
    EXPECT_EQ(shot->getPixel(static_cast<int>(left.x), static_cast<int>(left.y)), 0x6BBF3Au) << "the filled half";
    EXPECT_EQ(shot->getPixel(static_cast<int>(right.x), static_cast<int>(right.y)),
              ColorProgressBar::DEFAULT_TRACK_COLOR)
        << "the empty half";

    // The trick list: jumping needs level 10, so its button carries the paw with the level.
    ann->in([&] { w->changeState(Text(PetProfileWindow::TRICK_STATE)); });
    ASSERT_TRUE(ann->settle([&] { return ann->in([&] { return mediator(*ann)->petTricksUICreated(); }); }));
    auto jump = ann->in([&] { return mediator(*ann)->trickButtons()[6]; });
    // It is not enough that the paw has been made. It must also be on the stage, or the picture
    // would be taken without it.
    ASSERT_TRUE(ann->settle([&] { return ann->in([&] { return jump->paw() && jump->paw()->stage() != nullptr; }); }));
    ann->advance(500);
    auto tricksShot = ann->in([&] { return platform::testing::drawStage(*ann->stage()); });
    platform::testing::keepScreenshot(*tricksShot, "pet-window-tricks");
    // The paw's left toe, above the number.
    const auto toe = ann->in([&] {
        const double size = PawWithNumber::SIZE;
        return jump->paw()->localToGlobal({size * 0.16, size * 0.36});
    });
    EXPECT_EQ(tricksShot->getPixel(static_cast<int>(toe.x), static_cast<int>(toe.y)), 0xF2B33Du) << "the paw";
}

}  // namespace
}  // namespace kalvo::app
