/*
 * Tests the help given to another user's items and the purchase of helps, with clients of two
 * users in one world. The fixture plants a room with three items, sets their states and registers
 * both users before a client connects. In the first test the helper runs an action that names a
 * room and an item, and the outcome is read from the arrow on that item and from the log of a
 * recording post office. In the second the owner buys from the help dialog while the shop is set
 * to refuse, and a recording billing member shows where the client went.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "OwnRoomFixture.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "core/utils/ActionUtil.h"
#include "domain/Messages.gen.h"
#include "module/guimanager/view/PointingArrow.h"
#include "module/world2/hlo/controller/HLOAdditionalIconMediator.h"
#include "module/world2/hlo/controller/HLOManager.h"
#include "module/world2/hlo/view/HLOAquireHelpDialog.h"
#include "runtime/mvc/IProxy.h"
#include "support/RecordingPostOffice.h"
#include "support/client/WorldClient.h"
#include "support/world/services/FunctionalItemRooms.h"
#include "support/world/services/FunctionalItemShop.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::app {
namespace {

using testing::FunctionalItemRooms;
using testing::RoomBuilder;
using testing::SmallWorld;
using Texts = std::vector<std::string>;

// The constructor registers the sign-on reply for this token, so a client created with it signs on
// as kVisitor instead of the small world's user.
constexpr const char* kVisitorToken = "helper-sign-on-token";
constexpr int32_t kVisitor = 1002;
constexpr const char* kMachine = "object:/Products/Machine";
constexpr const char* kSku = "MACHINESKU";
// The place of an item's status below its room is split in two: pathOf(i) leads to the container
// and this key goes on from there to object "A".
constexpr const char* kStatusKey = "children.A.transients.status";

// pathOf(1) is "children.L1". The "L" and number must match the container names planted in the
// constructor.
std::string pathOf(int i) {
    return "children.L" + std::to_string(i);
}
// objectKeyOf(1) is "children.L1.children.A", the form in which the help action names an item.
std::string objectKeyOf(int i) {
    return pathOf(i) + ".children.A";
}

// "com.kalvo::Billing": the screens asked for.
class Billing : public ControllerMediator, public Recording<IBilling> {
public:
    Text getMediatorName() const override { return Text("Billing"); }
    // The methods of IBilling come from Recording, which logs the calls by name; the purchase test
    // looks for "showBillingScreen" there.
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBilling::desc}; }
    void initialize() override {}
    void dispose() override {}
};

// The small world's user owns a room with three functional items of one product, in containers
// "L0" (HELP), "L1" (DISABLED) and "L2" (HELP), each with object "A"; a second user can sign on.
class HelpSuggestionEndToEndTest : public ::testing::Test {
protected:
    HelpSuggestionEndToEndTest() {
        auto& repository = small.repositoryService();
        // One product is made known to three services. kMachine ties the repository to the shop,
        // and kSku ties the shop to the functional item shop, so these constants must stay the
        // same in the calls below.
        testing::plantPersistableProduct(repository, world.classes(), kMachine, "HLO",
                                         "resource:/Products/Machine/N.png", 40, 30, 0x22AA66);
        small.shopService().addProduct({.id = 601, .sku = kSku, .uri = kMachine, .attributes = {}});
        // The descriptor refers to "help", which is added to the same shop as a product of its own
        // below.
        small.functionalItemShop().setDescriptor(kSku, {{"help", 1}}, {{"server.helpCost", "1"}});
        small.functionalItemShop().addProduct({.sku = kSku, .tags = {"type:hlo"}});
        small.functionalItemShop().addProduct({.sku = "help"});

        ValueList containers;
        // Indexed by container number, so states[1] makes "L1" the DISABLED one. The first test
        // relies on "L0" and "L2" both being in HELP.
        const char* states[] = {"HELP", "DISABLED", "HELP"};
        for (int i = 0; i < 3; ++i) {
            // The numbers differ for each container: 70, 71, 72 for the inventory info and 300,
            // 500, 700 for the container.
            containers.push_back(RoomBuilder::containerCfg(
                "L" + std::to_string(i), "N", RoomBuilder::inventoryInfo(kSku, kMachine, 70 + i), 300 + 200 * i, 300));
            // The state is kept by a service apart from the room's contents, under the same path
            // as the planted container. If the two paths differed, the item in the room would not
            // get its state.
            items.addItem(SmallWorld::kUserRoom, pathOf(i), kStatusKey, {.state = states[i], .helpDelta = 2});
        }
        small.plantUserRoom(std::move(containers));
        profiles.setUser({.id = SmallWorld::kUserId, .name = SmallWorld::kUserName, .level = 10});
        // The visitor needs a profile here as well as the sign-on reply below, with the same id
        // and name in both.
        profiles.setUser({.id = kVisitor, .name = "Helpa", .level = 3});
        small.signOnService().setReply(kVisitorToken,
                                       testing::WorldReply::ok(testing::SignOnService::profile(kVisitor, "Helpa")));
    }

    static std::shared_ptr<World2PersistableObject> item(int i) {
        auto room = roomModel(SmallWorld::kUserRoom);
        // While the room model or its object list is missing, the loop runs over an empty list and
        // the result is null. Entries that are no container fail the cast, and a container counts
        // only once it holds an object.
        for (const Value& entry : room && room->objects() ? room->objects()->items() : ValueList())
            if (auto c = entry.as<World2ObjectContainer>();
                c && c->uid().str() == "L" + std::to_string(i) && c->objects() && c->objects()->length() > 0)
                return c->objects()->getItemAt(0).as<World2PersistableObject>();
        return nullptr;
    }
    // A null object passes through the cast and gives null, so contextOf(item(i)) needs no check
    // in between.
    static std::shared_ptr<IContextFacade> contextOf(const std::shared_ptr<World2PersistableObject>& object) {
        auto model = std::dynamic_pointer_cast<IProxy>(object);
        return model ? model->facade() : nullptr;
    }
    // The arrow the item's additional icons show, on the stage; null without one.
    static std::shared_ptr<PointingArrow> arrowAt(int i) {
        auto context = contextOf(item(i));
        auto icons = context ? std::dynamic_pointer_cast<HLOAdditionalIconMediator>(
                                   context->retrieveMediator(Text(HLOAdditionalIconMediator::NAME)))
                             : nullptr;
        auto arrow = icons ? std::dynamic_pointer_cast<PointingArrow>(icons->pointingArrow()) : nullptr;
        // An arrow that exists but is not on the stage counts as none.
        return arrow && arrow->stage() ? arrow : nullptr;
    }
    // The item's view, taken from the mediator in the item's own context; the arrow test compares
    // it with the owner of the bubble.
    static std::shared_ptr<platform::DisplayObject> viewOf(int i) {
        auto context = contextOf(item(i));
        auto mediator =
            context ? std::dynamic_pointer_cast<IMediator>(context->retrieveMediator(Text("Mediator"))) : nullptr;
        return mediator ? mediator->getViewComponent().as<platform::DisplayObject>() : nullptr;
    }
    static std::shared_ptr<HLOManager> manager() {
        auto context = Contexts::available(HLOManager::CONTEXT);
        return context ? std::dynamic_pointer_cast<HLOManager>(context->facade()->retrieveMediator(Text("HLOManager")))
                       : nullptr;
    }
    // A member of its own context in the client, below the world context.
    static void addContext(WorldClient& client, const char* name, std::shared_ptr<ControllerMediator> member) {
        // Uses the world context without a null check, so call it once a room has been entered.
        // The name must be the one under which the client looks the context up, or the member is
        // never reached.
        client.in([&] {
            Contexts::get(SmallWorld::kWorldContext)->facade()->createContext(Text(name), Text(), {}, {member});
        });
    }
    // A call for help that names the asking room by its isrn, which is what the calls are matched
    // by.
    static std::shared_ptr<Object> askForHelp(const std::string& isrn) {
        auto note = std::make_shared<AskForHelpMessage>();
        note->setIsrn(Text(isrn));
        return note;
    }
    void enterOwnRoom(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
        // The move to the own room is asked for only after the start room is entered.
        client.in([&] {
            Contexts::available(SmallWorld::kWorldContext)
                ->as<IWorldController>()
                .requestRoomChange(Text(SmallWorld::kUserRoom), true);
        });
        // Waits for more than the room: item 0 must have its own context and a state, since the
        // state comes from another service. Item 0 stands for the other two here.
        ASSERT_TRUE(client.settle([&] {
            return client.in([] { return item(0) && contextOf(item(0)) && !HLOManager::stateOf(*item(0)).empty(); });
        }));
    }

    // The order matters: small is built on world, and items and profiles are taken from small.
    testing::TestWorld world;
    SmallWorld small{world};
    FunctionalItemRooms items{world, small.roomService()};
    testing::ProfileService& profiles = small.profileService();
};

// B, in the start room, follows the call for help into A's room: once the room is complete an
// arrow stands at the HELP item it names and B's unread calls for help from that room are marked
// read at the server. Asked again in the room for an item not in HELP, no arrow comes, yet the
// room's new call is marked read too.
TEST_F(HelpSuggestionEndToEndTest, AHelperFollowingTheCallFindsAnArrowAtTheItemAndTheRoomsCallsRead) {
    WorldClient owner(small, "a");
    enterOwnRoom(owner);
    WorldClient helper(small, "b", kVisitorToken);
    ASSERT_TRUE(helper.settle([&] { return helper.roomStatus() == "roomEntered"; })) << helper.roomStatus();
    auto notes = std::make_shared<testing::RecordingPostOffice>();
    // Three calls to tell apart: 1 is from the room to be visited, 2 is from another room, and 3
    // is from the right room but held with true. Only the first may end up in the log.
    notes->hold(askForHelp(SmallWorld::kUserRoom), "ASK_FOR_HELP1");
    notes->hold(askForHelp("0-1003-0"), "ASK_FOR_HELP2");
    notes->hold(askForHelp(SmallWorld::kUserRoom), "ASK_FOR_HELP3", true);
    // The post office has to be in place before the action runs, or the calls could not be marked.
    addContext(helper, testing::RecordingPostOffice::CONTEXT, notes);

    helper.in([] {
        ActionUtil::execute(
            Text(std::string("action://joinRoomAndHelpHlo/") + SmallWorld::kUserRoom + "/" + objectKeyOf(0)));
    });
    // One condition covers the whole way: the room change, the loading of the item and the arrow
    // placed on it.
    ASSERT_TRUE(helper.settle([&] { return helper.in([] { return arrowAt(0) != nullptr; }); })) << helper.roomStatus();
    helper.in([] {
        EXPECT_EQ(arrowAt(0)->bubbleOwner(), std::dynamic_pointer_cast<platform::DisplayObjectContainer>(viewOf(0)))
            << "the arrow points at the item it names";
        EXPECT_EQ(arrowAt(0)->arrowRotation(), HLOAdditionalIconMediator::ARROW_ROTATION);
        // "L2" is in HELP too, so this shows that the arrow follows the name in the action and not
        // the state alone.
        EXPECT_FALSE(arrowAt(2)) << "the other HELP item was not named";
        // The suggestion is used up once the arrow stands; none is left for the room.
        EXPECT_FALSE(manager()->suggestedHelpAt(Text(SmallWorld::kUserRoom)));
    });
    // The whole log is compared, so a mark on call 2 or 3 would fail here.
    EXPECT_EQ(notes->log, Texts{"read ASK_FOR_HELP1 remote"});
    EXPECT_FALSE(notes->find("ASK_FOR_HELP2")->isRead());

    // In the room already: a call for the DISABLED item shows nothing but reads the room's calls.
    helper.in([&] { notes->hold(askForHelp(SmallWorld::kUserRoom), "ASK_FOR_HELP4"); });
    helper.in([] {
        ActionUtil::execute(
            Text(std::string("action://joinRoomAndHelpHlo/") + SmallWorld::kUserRoom + "/" + objectKeyOf(1)));
    });
    ASSERT_TRUE(helper.settle([&] { return notes->log.size() == 2u; }));
    EXPECT_EQ(notes->log.back(), "read ASK_FOR_HELP4 remote");
    // A missing arrow cannot be awaited. Letting time pass gives a wrong one the chance to appear
    // before the checks.
    helper.advance(2000);
    helper.in([] {
        EXPECT_FALSE(arrowAt(1));
        EXPECT_TRUE(arrowAt(0)) << "the first arrow stays";
        EXPECT_FALSE(manager()->suggestedHelpAt(Text(SmallWorld::kUserRoom)));
    });
    EXPECT_EQ(helper.roomStatus(), "roomEntered");
}

// The owner's help purchase over the world: the dialog shows the world's help products; a purchase
// the shop refuses for lack of coins goes out once and opens the billing screen.
TEST_F(HelpSuggestionEndToEndTest, AHelpPurchaseWithoutCreditOpensBilling) {
    // Named: an optimised build warns of temporaries with designated initializers.
    testing::FunctionalItemShop::Product bundle;
    bundle.sku = "HELP5";
    // The type sets the two products apart: the dialog preselects the bundle, while the extension
    // only gets a button.
    bundle.type2 = "HELP_BUNDLE";
    bundle.attributes = {{"title", "5 helps"}, {"price", "50"}};
    small.functionalItemShop().addHelpProduct(bundle);
    testing::FunctionalItemShop::Product extension;
    extension.sku = "MAXHELP1";
    extension.type2 = "MAXHELP_EXTENSION";
    extension.attributes = {{"title", "1 more"}, {"price", "30"}};
    small.functionalItemShop().addHelpProduct(extension);
    // The shop still lists a purchase that it refuses, which the helpPurchases() check below
    // relies on.
    small.functionalItemShop().setHelpPurchaseFault("IllegalState.InsufficientCredit");
    WorldClient owner(small, "a");
    enterOwnRoom(owner);
    auto billing = std::make_shared<Billing>();
    // Added before the purchase, so that the request for the billing screen finds this member.
    addContext(owner, contexts::Billing.data(), billing);
    owner.in([] {
        // With the feature on, the refusal leads to the billing screen; HelpPurchaseEndToEndTest
        // turns it off and gets an error dialog instead.
        features::enable(features::billing);
        manager()->aquireHelp();
    });
    // The dialog must exist, be on the stage and count as modal. A dialog that waits for its
    // products meets only part of this.
    auto shown = [] {
        auto dialog = manager()->helpDialog();
        return dialog && dialog->stage() &&
               Contexts::available(contexts::GuiManager)->as<IGuiManager>().hasModalDialog();
    };
    ASSERT_TRUE(owner.settle([&] { return owner.in(shown); })) << "the dialog shows once the products are in";
    owner.in([] {
        auto dialog = manager()->helpDialog();
        EXPECT_EQ(dialog->selectedSkus(), std::vector<Text>{Text("HELP5")});
        EXPECT_TRUE(dialog->productButton(Text("MAXHELP1")));
        // Calls buy() directly instead of clicking. The check that follows is in the same in()
        // call, so the dialog has to be gone before the shop's answer can matter.
        dialog->buy();
        EXPECT_FALSE(manager()->helpDialog()) << "closed at once";
    });
    ASSERT_TRUE(owner.settle([&] { return billing->recorded().count("showBillingScreen") == 1; }));
    // A single entry: the purchase is not sent again after the refusal.
    EXPECT_EQ(small.functionalItemShop().helpPurchases(), Texts{std::to_string(SmallWorld::kUserId) + " HELP5"});
    // No dialog is left, neither the one for helps nor an error.
    EXPECT_FALSE(
        owner.in([] { return Contexts::available(contexts::GuiManager)->as<IGuiManager>().hasModalDialog(); }));
}

}  // namespace
}  // namespace kalvo::app
