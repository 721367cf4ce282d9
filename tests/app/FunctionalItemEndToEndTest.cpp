/*
 * Drives whole clients against a scripted world and checks functional items from both ends: what
 * the server services recorded, and what each client's manager, dialogs and stage show. The
 * fixture's constructor fills the user's room and the shop, so a test adds its extra statuses and
 * moves first, then creates a client and brings it into the room. Actions run inside a client's
 * in() block, because the helpers find the room, the manager and the dialogs through the current
 * contexts. Between actions the tests poll with settle() until a condition holds, or advance the
 * time by a fixed amount to show that nothing more happens.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "OwnRoomFixture.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "module/world2/hlo/controller/HLOBubbleMediators.h"
#include "module/world2/hlo/controller/HLOClickMediators.h"
#include "module/world2/hlo/controller/HLOManager.h"
#include "module/world2/hlo/controller/HLOStateIconMediator.h"
#include "platform/display/BitmapData.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/mvc/IMediator.h"
#include "runtime/mvc/IProxy.h"
#include "support/client/WorldClient.h"
#include "support/render/RenderSupport.h"
#include "support/world/StateIconPictures.h"
#include "support/world/WorldReply.h"
#include "support/world/services/FunctionalItemRooms.h"
#include "support/world/services/FunctionalItemShop.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RoomService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::app {
namespace {

using testing::FunctionalItemRooms;
using testing::RoomBuilder;
using testing::SmallWorld;
using Texts = std::vector<std::string>;

// The fixture registers a sign-on reply for this token, so a client created with it signs on as
// kVisitor; a client created without a token is the owner of the room.
constexpr const char* kVisitorToken = "visitor-sign-on-token";
constexpr int32_t kVisitor = 1002;

constexpr const char* kProduct = "object:/Products/Machine";
constexpr const char* kSku = "MACHINESKU";
// The first test builds its expected list from the first ten indices, so L10 has to stay the one
// item that is left out of the request. Changing this count means changing that loop and the state
// choice in the constructor.
constexpr int kItems = 11;

// pathOf(3) gives "children.L3". Joined to keyOf() with a dot, it is the full address of a status,
// "children.L3.children.A.transients.status", as it appears in the recorded requests and commands.
std::string pathOf(int i) {
    return "children.L" + std::to_string(i);
}
std::string keyOf() {
    return "children.A.transients.status";
}
// Gives null for a null object as well as for one that is no proxy, so viewOf can pass the result
// of item() straight in while the room is still loading.
std::shared_ptr<IContextFacade> contextOf(const std::shared_ptr<World2PersistableObject>& object) {
    auto model = std::dynamic_pointer_cast<IProxy>(object);
    return model ? model->facade() : nullptr;
}

// The own room of the small world's user holds eleven functional items of one product, in
// containers "L0" to "L10", each with object "A"; L0 to L9 are DISABLED or FLOOR, L10 is CEILING.
class FunctionalItemEndToEndTest : public ::testing::Test {
protected:
    // The members declared at the end of the class are already built when this body runs, so it
    // can use the services at once. No client exists yet, so what is planted here is there from a
    // client's first request on.
    FunctionalItemEndToEndTest() {
        auto& repository = small.repositoryService();
        testing::plantPersistableProduct(repository, world.classes(), kProduct, "HLO",
                                         "resource:/Products/Machine/N.png", 40, 30, 0x22AA66);
        small.shopService().addProduct({.id = 601, .sku = kSku, .uri = kProduct, .attributes = {}});
        // The "help" entry of this descriptor is the need that the visitor's help dialog is
        // expected to show. The shop also gets a product with that sku below.
        small.functionalItemShop().setDescriptor(kSku, {{"help", 1}}, {{"server.helpCost", "1"}});
        small.functionalItemShop().addProduct({.sku = kSku, .tags = {"type:hlo"}});
        small.functionalItemShop().addProduct({.sku = "help"});

        ValueList containers;
        for (int i = 0; i < kItems; ++i) {
            // Each container gets its own inventory number, 70 to 80, and its own place. L0 to L9
            // stand in one row 80 apart, from x 200 to x 920 at y 250; L10 starts a second row at
            // 200, 290. So the items have distinct points to aim a pointer at.
            containers.push_back(RoomBuilder::containerCfg("L" + std::to_string(i), "N",
                                                           RoomBuilder::inventoryInfo(kSku, kProduct, 70 + i),
                                                           200 + 80 * (i % 10), 250 + 40 * (i / 10)));
            // Even indices are DISABLED and odd ones FLOOR. The tests pick their items by this:
            // L0, L2 and L4 start DISABLED, L1 starts FLOOR.
            const char* state = i == 10 ? "CEILING" : (i % 2 ? "FLOOR" : "DISABLED");
            items.addItem(SmallWorld::kUserRoom, pathOf(i), keyOf(), {.state = state, .allowedActions = 4});
        }
        // Has to follow the loop, since the list is moved away here.
        small.plantUserRoom(std::move(containers));
        profiles.setUser({.id = SmallWorld::kUserId, .name = SmallWorld::kUserName, .level = 10});
        profiles.setUser({.id = kVisitor, .name = "Visita", .level = 3});
        small.signOnService().setReply(kVisitorToken,
                                       testing::WorldReply::ok(testing::SignOnService::profile(kVisitor, "Visita")));
    }

    // Must return void, because a fatal gtest assertion leaves the function with a plain return.
    void enterUserRoom(WorldClient& client) {
        // The client first enters its start room by itself; the change of room is requested once
        // that is done.
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
        client.in([&] {
            Contexts::available(SmallWorld::kWorldContext)
                ->as<IWorldController>()
                .requestRoomChange(Text(SmallWorld::kUserRoom), true);
        });
        // The room status already read "roomEntered" before the request, so it cannot tell that
        // the user's room has arrived. The wait looks at L0 instead, until it has a context and a
        // state. This does not mean that the item is drawn; tests that need its picture wait for
        // viewOf.
        ASSERT_TRUE(client.settle([&] {
            return client.in([] {
                auto object = item(0);
                return object && contextOf(object) && !HLOManager::stateOf(*object).empty();
            });
        })) << client.roomStatus();
    }
    // Looks the item up afresh in the room model on each call and matches the container by its
    // uid. It gives null while the room, its object list, the container or the object in it is
    // missing, so it can be polled during loading.
    static std::shared_ptr<World2PersistableObject> item(int i) {
        auto room = roomModel(SmallWorld::kUserRoom);
        for (const Value& entry : room && room->objects() ? room->objects()->items() : ValueList())
            if (auto c = entry.as<World2ObjectContainer>();
                c && c->uid().str() == "L" + std::to_string(i) && c->objects() && c->objects()->length() > 0)
                return c->objects()->getItemAt(0).as<World2PersistableObject>();
        return nullptr;
    }
    // The item's view once it is drawn on the stage.
    static std::shared_ptr<World2ObjectSprite> viewOf(int i) {
        auto context = contextOf(item(i));
        auto mediator =
            context ? std::dynamic_pointer_cast<World2ObjectMediator>(context->retrieveMediator(Text("Mediator")))
                    : nullptr;
        auto view = mediator ? mediator->view() : nullptr;
        // A view can exist before it is on the stage or has a size. Requiring a width above 0
        // keeps the pointer tests from aiming at the middle of an empty box.
        return view && view->stage() && view->getBounds(view->stage()).width > 0 ? view : nullptr;
    }
    // The first display named so in the container's tree.
    static std::shared_ptr<platform::DisplayObject> namedIn(const platform::DisplayObjectContainer& in,
                                                            std::string_view name) {
        // Searches depth first: a child's own name is compared before its children are searched,
        // and the container passed in is not compared itself. Null means that no display below it
        // has the name.
        for (const auto& child : in.children()) {
            if (child->name().view() == name) return child;
            if (auto box = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(child))
                if (auto found = namedIn(*box, name)) return found;
        }
        return nullptr;
    }
    static bool hasModalDialog() {
        return Contexts::available(contexts::GuiManager)->as<IGuiManager>().hasModalDialog();
    }
    // Null while the context is not available or the mediator is not registered in it. With two
    // clients, the in() block around the call decides whose manager is meant.
    static std::shared_ptr<HLOManager> manager() {
        auto context = Contexts::available(HLOManager::CONTEXT);
        return context ? std::dynamic_pointer_cast<HLOManager>(context->facade()->retrieveMediator(Text("HLOManager")))
                       : nullptr;
    }
    // For calls whose outcome a test reads from the services or the item rather than from the
    // responder; a result and a fault are both dropped.
    static std::shared_ptr<IResponder> ignored() {
        return makeResponder([](const Value&) {}, [](const Value&) {});
    }
    // Builds the line that the item service records for a command: caller, room, status address
    // and command, separated by spaces. For the visitor's help on L0 it starts with "1002" and
    // ends with "children.L0.children.A.transients.status help".
    std::string commandOf(int32_t caller, int i, const char* command) const {
        return std::to_string(caller) + " " + SmallWorld::kUserRoom + " " + pathOf(i) + "." + keyOf() + " " + command;
    }

    // The server log records of the functional items, without the client's other records.
    Texts hloLogs() const {
        // rfind with position 0 can match at the start of the line only, so this is a prefix test.
        // The list grows over the whole test, which is why later checks count the earlier records
        // too.
        Texts out;
        for (const auto& line : items.logs())
            if (line.rfind("HLOError.", 0) == 0 || line.rfind("IllegalArgument", 0) == 0) out.push_back(line);
        return out;
    }

    // The order of these members matters: small is built on world, items on the room service of
    // small, and profiles refers to a service of small. They are built in the order of declaration
    // and destroyed in reverse.
    testing::TestWorld world;
    SmallWorld small{world};
    FunctionalItemRooms items{world, small.roomService()};
    testing::ProfileService& profiles = small.profileService();
};

TEST_F(FunctionalItemEndToEndTest, AnOwnRoomAsksItsStatusesOnceAndEachCommandWaitsForItsPush) {
    WorldClient owner(small, "a");
    enterUserRoom(owner);
    ASSERT_TRUE(owner.settle([&] { return !items.extendedStatusRequests().empty(); }));
    // Half a second more, so that a second request would have shown up before the count is
    // checked.
    owner.advance(500);
    ASSERT_EQ(items.extendedStatusRequests().size(), 1u);
    Texts expected;
    // The comparison covers the order as well: the one request must name L0 to L9 in sequence.
    for (int i = 0; i < 10; ++i) expected.push_back(pathOf(i) + "." + keyOf());
    EXPECT_EQ(items.extendedStatusRequests()[0], expected) << "the CEILING item is left out";

    // A command that the server moves: a second one before the push sends nothing.
    items.addMove(SmallWorld::kUserRoom, pathOf(0), keyOf(), {.command = "enable", .next = {.state = "FLOOR"}});
    // Both calls are made in one block, before the test lets the client run on and take the push,
    // so the second finds the first still pending.
    owner.in([&] {
        manager()->doAction(item(0), Text("enable"), nullptr, ignored());
        manager()->doAction(item(0), Text("enable"), nullptr, ignored());
    });
    ASSERT_TRUE(owner.settle([&] { return owner.in([] { return HLOManager::stateOf(*item(0)) == "FLOOR"; }); }));
    EXPECT_EQ(items.commands(), Texts{commandOf(SmallWorld::kUserId, 0, "enable")});
    EXPECT_FALSE(owner.in([] { return manager()->isObjectPending(item(0)); })) << "the push released the item";
    ASSERT_TRUE(owner.settle([&] { return items.extendedStatusRequests().size() == 2u; }))
        << "the reply of a floor item asks for its extended status again";

    // A command the server answers without a push: 31 s later a hover logs once and releases.
    items.addMove(SmallWorld::kUserRoom, pathOf(1), keyOf(), {.command = "click", .silent = true});
    owner.in([&] { manager()->doAction(item(1), Text("click"), nullptr, ignored()); });
    // The expected log text names 31 seconds, so this amount and that text have to change
    // together.
    owner.advance(31000);
    owner.in([&] {
        manager()->mouseOverFloorOrIntermediate(item(1));
        manager()->mouseOverFloorOrIntermediate(item(1));
    });
    // The wait ends at the first record; the half second after it gives the second hover's record
    // time to appear, if there were one.
    ASSERT_TRUE(owner.settle([&] { return !hloLogs().empty(); }));
    owner.advance(500);
    EXPECT_EQ(hloLogs(), Texts{"HLOError.missingPropertyStateChangedMessage | HLO missing "
                               "PropertyStateChangedMessage after 31 seconds: " +
                               std::string(kSku)});
    // The command goes out again, which shows that the hover released the item. It is the third in
    // the record, after "enable" on L0 and the first "click" on L1.
    owner.in([&] { manager()->doAction(item(1), Text("click"), nullptr, ignored()); });
    ASSERT_TRUE(owner.settle([&] { return items.commands().size() == 3u; }));

    // A refused command logs its fault; a purchase goes to the shop with the need and the count.
    FunctionalItemRooms::Move refused;  // named: an optimised build warns of the temporary's unset status
    refused.command = "enable";
    refused.faultCode = "IllegalArgument.HLOStateMismatch";
    items.addMove(SmallWorld::kUserRoom, pathOf(2), keyOf(), refused);
    owner.in([&] { manager()->doAction(item(2), Text("enable"), nullptr, ignored()); });
    // The refusal is the second record, after the one for the missing message. Its check compares
    // the beginning only, since the text after the slash is not fixed here.
    ASSERT_TRUE(owner.settle([&] { return hloLogs().size() == 2u; }));
    EXPECT_EQ(hloLogs()[1].rfind("IllegalArgument.HLOStateMismatch | HLOManager: Update hlo property failed: "
                                 "IllegalArgument.HLOStateMismatch/",
                                 0),
              0u)
        << hloLogs()[1];
    // L4 has had no command so far, so nothing earlier holds it back. The two calls in one block
    // must lead to a single purchase, whose record ends in the 0 and the 2 passed here.
    owner.in([&] {
        manager()->satisfyForEnable(item(4), 0, 2, nullptr, ignored());
        manager()->satisfyForEnable(item(4), 0, 2, nullptr, ignored());
    });
    ASSERT_TRUE(owner.settle([&] { return !items.purchases().empty(); }));
    owner.advance(500);
    EXPECT_EQ(items.purchases(), Texts{"satisfyForEnableHLObject MACHINESKU 0 2"});
}

// The money call of an item answered with the unregistered-client warning: it is not sent again,
// its caller hears the fault, and the item is free for the next try.
TEST_F(FunctionalItemEndToEndTest, AMoneyCallAnsweredNotRegisteredReachesItsCallerAndFreesTheItem) {
    world.script("ShopService", "satisfyForEnableHLObject", 1,
                 testing::WorldReply::failure("Warning.ClientUnknown", "Client 4F2A-11-B7-0-X9 not registered."));
    WorldClient owner(small, "a");
    enterUserRoom(owner);
    std::vector<std::string> heard;
    // Notes each outcome in order, so the comparison below fails on a result, on a second answer
    // heard by then, or on a fault of another kind. A fault that is no FaultEvent is noted as "?".
    auto caller = makeResponder([&heard](const Value&) { heard.push_back("result"); },
                                [&heard](const Value& info) {
                                    auto event = info.as<FaultEvent>();
                                    heard.push_back(event ? event->fault->faultCode.str() : "?");
                                });
    owner.in([&] { manager()->satisfyForEnable(item(4), 0, 2, nullptr, caller); });
    ASSERT_TRUE(owner.settle([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, Texts{"Warning.ClientUnknown"});
    EXPECT_FALSE(owner.in([] { return manager()->isObjectPending(item(4)); }));
    // Leaves five seconds for a repeated call to reach the service before the calls are counted.
    owner.advance(5000);
    EXPECT_EQ(world.callCount("ShopService", "satisfyForEnableHLObject"), 1) << "never sent again";
    // The item takes the next try.
    owner.in([&] { manager()->satisfyForEnable(item(4), 0, 2, nullptr, ignored()); });
    ASSERT_TRUE(owner.settle([&] { return world.callCount("ShopService", "satisfyForEnableHLObject") == 2; }));
}

// A visitor's hover on the owner's HELP item shows the help bubble with the item's help delta; the
// visitor's click opens the help dialog on the modal stack, whose button sends the help command; it
// is pushed to both clients, whose help-delta controllers keep the lower value.
TEST_F(FunctionalItemEndToEndTest, AVisitorsHelpIsPushedToBothAndEachKeepsTheLowerHelpDelta) {
    // The constructor has already given L0 the DISABLED state; this sets HELP with a delta of 4 at
    // the same address. It has to come before the clients enter, so that both start from 4 and the
    // pushed 3 is the lower value.
    items.addItem(SmallWorld::kUserRoom, pathOf(0), keyOf(), {.state = "HELP", .helpDelta = 4});
    items.addMove(SmallWorld::kUserRoom, pathOf(0), keyOf(),
                  {.command = "help", .next = {.state = "HELP", .progress = 1, .helpDelta = 3}});
    WorldClient owner(small, "a");
    enterUserRoom(owner);
    WorldClient visitor(small, "b", kVisitorToken);
    enterUserRoom(visitor);

    // The visitor points at the item, then clicks it, on the visitor's stage.
    ASSERT_TRUE(visitor.settle([&] { return visitor.in([] { return viewOf(0) != nullptr; }); }));
    // The point is read only after it has stopped changing. A point taken while the room still
    // moves would no longer lie on the item when the pointer gets there.
    ASSERT_TRUE(visitor.settleStill([] { return Pointer::middleOf(*viewOf(0)); })) << "the room never stood still";
    const auto at = visitor.in([] { return Pointer::middleOf(*viewOf(0)); });
    Pointer pointer{visitor};
    pointer.moveTo(at.x, at.y);
    ASSERT_TRUE(visitor.settle([&] { return visitor.in([] { return manager()->hasBubble(item(0)); }); }));
    visitor.in([&] {
        auto bubble = std::dynamic_pointer_cast<HLOHelpBubbleMediator>(manager()->currentHLOBubbleMediator());
        ASSERT_TRUE(bubble);
        EXPECT_EQ(bubble->helpDelta(), 4);
    });
    // Makes sure that no dialog is open beforehand, so that the one found later comes from the
    // click.
    ASSERT_FALSE(visitor.in(hasModalDialog));
    pointer.click(at.x, at.y);
    // Asks the manager again on each call instead of keeping the dialog, so the same lambda can
    // show later that it is gone. It gives null when the current click mediator is of another kind
    // or there is none.
    auto dialog = [] {
        auto click = std::dynamic_pointer_cast<HLOHelpClickMediator>(manager()->currentHLOClickMediator());
        return click ? click->dialog() : nullptr;
    };
    ASSERT_TRUE(visitor.settle([&] { return visitor.in([&] { return dialog() && dialog()->stage(); }); }))
        << "the click opens the help dialog";
    visitor.in([&] {
        EXPECT_FALSE(manager()->hasBubble(item(0))) << "the dialog closes the bubble";
        auto need = std::dynamic_pointer_cast<HLOHelpClickMediator>(manager()->currentHLOClickMediator())->need();
        ASSERT_TRUE(need);
        EXPECT_EQ(need->sku().str(), "help");
        EXPECT_TRUE(hasModalDialog()) << "the dialog is on the modal stack";
    });
    EXPECT_TRUE(items.commands().empty()) << "the dialog sends nothing before its button";

    // The dialog's help button sends the command and closes the dialog.
    ASSERT_TRUE(visitor.in([&] { return namedIn(*dialog(), "help") != nullptr; }));
    // The button gets the same treatment as the item: its position must be at rest before it is
    // read and clicked.
    ASSERT_TRUE(visitor.settleStill([&] { return Pointer::middleOf(*namedIn(*dialog(), "help")); }));
    const auto button = visitor.in([&] { return Pointer::middleOf(*namedIn(*dialog(), "help")); });
    pointer.click(button.x, button.y);
    ASSERT_TRUE(visitor.settle([&] { return items.commands().size() == 1u; }));
    EXPECT_EQ(items.commands()[0], commandOf(kVisitor, 0, "help"));
    EXPECT_FALSE(visitor.in([&] { return dialog() || hasModalDialog(); })) << "the sent dialog left the modal stack";
    // The help delta is looked up by the address of the object, "children.L0.children.A", without
    // the "transients.status" part that commands carry.
    const std::string objectKey = pathOf(0) + ".children.A";
    // While the value is still pending, the lookup throws. The lambda turns that into -1, which
    // never equals the awaited 3, so settle keeps polling and a failure message still has a number
    // to print.
    auto delta = [&](WorldClient& client) {
        return client.in([&] {
            try {
                return Contexts::available(HLOManager::CONTEXT)
                    ->as<IHelpObjectController>()
                    .getHelpDeltaByObjectKey(Text(objectKey));
            } catch (ItemPendingError&) {
                return -1;
            }
        });
    };
    ASSERT_TRUE(visitor.settle([&] { return delta(visitor) == 3; })) << delta(visitor);
    ASSERT_TRUE(owner.settle([&] { return delta(owner) == 3; })) << delta(owner);
    EXPECT_FALSE(visitor.in([] { return manager()->isObjectPending(item(0)); }))
        << "in another user's room the reply releases the item";
}

// The item's state icon follows its pushed states: FLOOR shows its picture at the middle of the
// top edge of the item's view (the item has no anchor), HELP hides it, FLOOR shows it again.
TEST_F(FunctionalItemEndToEndTest, TheStateIconFollowsThePushedStates) {
    testing::StateIconPictures::serve(world, "/client/resourceBase/");
    // L1 starts as FLOOR, so "help" followed by "click" takes it from FLOOR to HELP and back. The
    // commands at the end of the test must be sent in that order.
    items.addMove(SmallWorld::kUserRoom, pathOf(1), keyOf(), {.command = "help", .next = {.state = "HELP"}});
    items.addMove(SmallWorld::kUserRoom, pathOf(1), keyOf(),
                  {.command = "click", .next = {.state = "FLOOR", .progress = 1}});
    WorldClient owner(small, "a");
    enterUserRoom(owner);
    auto icon = [] {
        auto object = item(1);
        auto context = object ? contextOf(object) : nullptr;
        return context ? std::dynamic_pointer_cast<HLOStateIconMediator>(
                             context->retrieveMediator(Text(HLOStateIconMediator::NAME)))
                       : nullptr;
    };
    // False both when the mediator is missing and when it is there but hides its picture, so the
    // wait for HELP accepts either.
    auto shown = [&] { return owner.in([&] { return icon() && icon()->iconShown(); }); };
    // The colour of the stage 10, 5 into the icon's place.
    auto iconPixel = [&] {
        // Converts the point from the mark's own coordinates to the stage's, then reads it from a
        // fresh drawing of the stage. The mask keeps the lower 24 bits, red, green and blue, so
        // the result can be compared with a plain colour such as 0x00FF00.
        return owner.in([&]() -> uint32_t {
            auto mark = icon()->markContainer();
            const auto at = mark->localToGlobal({10, 5});
            auto shot = platform::testing::drawStage(*owner.stage());
            return shot->getPixel(static_cast<int>(at.x), static_cast<int>(at.y)) & 0xFFFFFF;
        });
    };
    auto atTopMiddle = [&] {
        return owner.in([&] {
            auto view = contextOf(item(1))->retrieveMediator(Text("Mediator"));
            auto mark = icon()->markContainer();
            auto* objectView = dynamic_cast<platform::DisplayObject*>(
                std::dynamic_pointer_cast<IMediator>(view)->getViewComponent().asObject().get());
            // The bounds are taken in the stage's coordinates, the same space that localToGlobal
            // gives, so the two can be compared. For bounds from x 200 with a width of 40, the
            // mark's origin must lie within one pixel of x 220 and of the top edge.
            const auto bounds = objectView->getBounds(owner.stage().get());
            const auto at = mark->localToGlobal({0, 0});
            return std::abs(at.x - (bounds.x + bounds.width / 2)) < 1 && std::abs(at.y - bounds.y) < 1;
        });
    };
    ASSERT_TRUE(owner.settle(shown)) << "FLOOR shows its icon";
    owner.advance(200);
    EXPECT_EQ(iconPixel(), 0x00FF00u);
    EXPECT_TRUE(atTopMiddle());
    // L0 is DISABLED. Having no icon mediator passes here just as having one that shows nothing
    // does.
    EXPECT_FALSE(owner.in([] {
        auto context = contextOf(item(0));
        auto mediator = std::dynamic_pointer_cast<HLOStateIconMediator>(
            context->retrieveMediator(Text(HLOStateIconMediator::NAME)));
        return mediator && mediator->iconShown();
    })) << "DISABLED has no picture";

    owner.in([&] { manager()->doAction(item(1), Text("help"), nullptr, ignored()); });
    // The next command waits for this change, so that "click" is sent from HELP and the icon's
    // return is a real change rather than the first picture still standing.
    ASSERT_TRUE(owner.settle([&] { return !shown(); })) << "HELP hides it";
    owner.in([&] { manager()->doAction(item(1), Text("click"), nullptr, ignored()); });
    ASSERT_TRUE(owner.settle(shown)) << "FLOOR shows it again";
    owner.advance(200);
    EXPECT_EQ(iconPixel(), 0x00FF00u);
}

}  // namespace
}  // namespace kalvo::app
