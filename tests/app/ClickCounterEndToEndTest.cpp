/*
 * Runs whole clients against a small in-memory world and checks a click counter, script count
 * watches and property states from the pointer click to the server's records and back to the other
 * client. The fixture plants the product, the room, the counter and both profiles before a client
 * starts, since a client reads them while it signs on and enters. Each test then starts its
 * clients, takes them into the room with enterUserRoom, and acts on them. The static lookups find
 * the room, view and bubble of whichever client they run in, so they are called inside that
 * client's in(). Results are waited for with settle, because a client's loop has to turn before a
 * message leaves or arrives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OwnRoomFixture.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/scripting/Script.h"
#include "core/scripting/ScriptHost.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/room/RoomUpdates.gen.h"
#include "module/inventory/BuyFromRoomPanel.h"
#include "module/inventory/BuySku.h"
#include "module/inventory/GenericBuyDialog.h"
#include "module/world2/hlo/scripting/SendMessageToRoom.h"
#include "module/world2/hlo/scripting/UnwatchFunctionalItemAmount.h"
#include "module/world2/hlo/scripting/WatchFunctionalItemAmount.h"
#include "module/world2/persistence/mav/MAVBubbleContent.h"
#include "module/world2/persistence/mav/MAVManager.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/ui/controls/Button.h"
#include "platform/value/Coerce.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/client/LogTestSupport.h"
#include "support/client/WorldClient.h"
#include "support/world/services/ClickCounterService.h"
#include "support/world/services/FunctionalItemShop.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RoomService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::app {
namespace {

using testing::ClickCounterService;
using testing::RoomBuilder;
using testing::SmallWorld;

constexpr const char* kCounterProduct = "object:/Products/Counter";
constexpr const char* kSku = "MAVSKU";
// Path and key together address the counter: "children.L1" names the container and
// "children.A.transients.counter" the value of the object inside it. They have to match the
// container planted in the constructor, or the recorded commands would name another place.
constexpr const char* kPath = "children.L1";
constexpr const char* kKey = "children.A.transients.counter";
constexpr const char* kVisitorToken = "visitor-sign-on-token";
constexpr int32_t kVisitor = 1002;

// The own room of the small world's user holds one click-counter object (container "L1", object
// "A", sku "MAVSKU" on line item 77) whose goal is 3 and whose counter the server keeps at 0.
class ClickCounterEndToEndTest : public ::testing::Test {
protected:
    // Everything the server knows is put in place here, before a test body makes its first
    // WorldClient.
    ClickCounterEndToEndTest() {
        auto& repository = small.repositoryService();
        testing::plantPersistableProduct(repository, world.classes(), kCounterProduct, "MAVOneCounter",
                                         "resource:/Products/Counter/N.png", 60, 40, 0x2266CC);
        // The shop's product and the repository's share kCounterProduct as their uri. The prefix
        // of an attribute is not part of the name the object sees: "shared.mavCounterMaxVal" is
        // read back in the tests as the property "mavCounterMaxVal".
        small.shopService().addProduct({.id = 501,
                                        .sku = kSku,
                                        .uri = kCounterProduct,
                                        .attributes = {{"shared.mavCounterMaxVal", "3"},
                                                       {"client.mavTriggerName", "triggerMav"},
                                                       {"client.mavActName", "Water"},
                                                       {"server.mavAccelFactor", "5"}}});

        small.plantUserRoom(
            {RoomBuilder::containerCfg("L1", "N", RoomBuilder::inventoryInfo(kSku, kCounterProduct, 77), 400, 300)});
        // The goal 3 stands here for the server and as "3" in the product's attributes for the
        // client. Change both together, as the first test counts 0, 1, 2, 3 to reach it.
        counters.addCounter(SmallWorld::kUserRoom, kPath, kKey, 0, 3);
        profiles.setUser({.id = SmallWorld::kUserId, .name = SmallWorld::kUserName, .level = 10});
        profiles.setUser({.id = kVisitor, .name = "Visita", .level = 3});
        // A client started with this token signs on as user 1002; one started without a token is
        // the small world's own user, the owner of the room.
        small.signOnService().setReply(kVisitorToken,
                                       testing::WorldReply::ok(testing::SignOnService::profile(kVisitor, "Visita")));
    }

    // Takes the client from the start room into the own room of the small world's user and waits
    // for the click counter's view.
    void enterUserRoom(WorldClient& client) {
        // ASSERT macros return from the function they stand in, so this helper and press have to
        // return void.
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
        client.in([&] {
            Contexts::available(SmallWorld::kWorldContext)
                ->as<IWorldController>()
                .requestRoomChange(Text(SmallWorld::kUserRoom), true);
        });
        ASSERT_TRUE(client.settle([&] { return client.in([] { return counterView() != nullptr; }); }))
            << client.roomStatus();
        // A click is aimed at a point worked out beforehand. Were the room still moving, the view
        // could have left that point by the time the click lands.
        ASSERT_TRUE(client.settleStill([] { return Pointer::middleOf(*counterView()); }))
            << "the room never stood still";
    }
    // Finds the object in the room's model, whether or not it is drawn yet. The result is null
    // while the room, its object list, the container or its first child is absent, so it can be
    // polled during loading.
    static std::shared_ptr<World2Object> counterObject() {
        auto room = roomModel(SmallWorld::kUserRoom);
        // Without a room or an object list the loop runs over an empty ValueList and falls through
        // to the null below.
        for (const Value& item : room && room->objects() ? room->objects()->items() : ValueList())
            if (auto c = item.as<World2ObjectContainer>();
                c && c->uid().view() == "L1" && c->objects() && c->objects()->length() > 0)
                return c->objects()->getItemAt(0).as<World2Object>();
        return nullptr;
    }
    // The object's view once it is drawn on the stage.
    static std::shared_ptr<World2ObjectSprite> counterView() {
        auto object = counterObject();
        if (!object) return nullptr;
        // An object's context is addressed by the room's address, the container and the object's
        // uid, so object "A" in "L1" ends in "::L1_A". The tests build the same address to get at
        // the object's facade.
        auto context = Contexts::available(roomContext(SmallWorld::kUserRoom)->getContextUri().str() + "::L1_" +
                                           object->uid().str());
        auto mediator =
            context
                ? std::dynamic_pointer_cast<World2ObjectMediator>(context->facade()->retrieveMediator(Text("Mediator")))
                : nullptr;
        auto view = mediator ? mediator->view() : nullptr;
        // A view can exist before it is on the stage or has any content; a width of 0 counts as
        // not drawn, because there would be nothing to click.
        return view && view->stage() && view->getBounds(view->stage()).width > 0 ? view : nullptr;
    }
    // The counter the client's object shows, -1 while it has none.
    static double counterOf(WorldClient& client) {
        // The -1 keeps "no counter yet" apart from the real starting value 0, which a test waits
        // for.
        return client.in([] {
            auto object = counterObject();
            auto transients = object ? object->transients() : nullptr;
            return transients && transients->has("counter") ? platform::toNumber(transients->get("counter")) : -1.0;
        });
    }
    // Clicks the click counter's view on the client's stage.
    static void clickCounter(WorldClient& client) {
        // The view is dereferenced unchecked, so enterUserRoom must have succeeded for this
        // client. The point is read inside the client, and the click is then made from outside
        // through its pointer.
        const auto at = client.in([] { return Pointer::middleOf(*counterView()); });
        Pointer{client}.click(at.x, at.y);
    }
    static std::shared_ptr<MAVBubbleContent> bubbleOf(WorldClient& client) {
        // The manager keeps bubble contents by view, so the lookup needs both. Null covers a
        // manager that has not started, a view that is not drawn and a counter without an open
        // bubble.
        return client.in([]() -> std::shared_ptr<MAVBubbleContent> {
            auto context = Contexts::available(contexts::MAVManager);
            auto manager =
                context
                    ? std::dynamic_pointer_cast<MAVManager>(context->facade()->retrieveMediator(Text(MAVManager::NAME)))
                    : nullptr;
            auto view = counterView();
            return manager && view ? manager->contentAt(view.get()) : nullptr;
        });
    }
    // The text "no bubble" stands in for a state, so that a closed bubble can be compared and
    // printed like the others.
    static std::string stateOf(WorldClient& client) {
        auto content = bubbleOf(client);
        return content ? client.in([&] { return content->currentState().str(); }) : std::string("no bubble");
    }
    // Waits until the bubble shows the button: the bubble's state can be set before the bubble has
    // made its children.
    static bool buttonShown(WorldClient& client, std::shared_ptr<platform::Button> (*button)(const MAVBubbleContent&)) {
        // The button is fetched anew on each turn through the function given, since an earlier
        // turn may have found no bubble or one without children. It counts as shown only when it
        // exists, is visible and is on the stage.
        return client.settle([&] {
            auto content = bubbleOf(client);
            return content && client.in([&] {
                auto b = button(*content);
                return b && b->visible() && b->stage();
            });
        });
    }
    static std::shared_ptr<platform::Button> actionButton(const MAVBubbleContent& c) { return c.actionButton(); }
    static std::shared_ptr<platform::Button> rebuyButton(const MAVBubbleContent& c) { return c.rebuyButton(); }
    // The user presses the button of the bubble once it shows.
    static void press(WorldClient& client, std::shared_ptr<platform::Button> (*button)(const MAVBubbleContent&)) {
        ASSERT_TRUE(buttonShown(client, button)) << "the button never showed";
        auto content = bubbleOf(client);
        client.in([&] {
            // The event goes straight to the button, so the press does not depend on where the
            // bubble is placed.
            button(*content)->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
        });
    }
    static void act(WorldClient& client) { press(client, actionButton); }

    // Members are built in this order and destroyed in reverse: small needs world, and counters
    // and profiles need services that small owns.
    testing::TestWorld world;
    SmallWorld small{world};
    ClickCounterService counters{world, small.roomService()};
    testing::ProfileService& profiles = small.profileService();
};

// Follows one counter from 0 to its goal of 3: the visitor raises it to 1, the owner to 2 and the
// visitor to 3. Each stage leaves the counter and the locks as the next one needs them, so the
// steps can't be reordered.
TEST_F(ClickCounterEndToEndTest, AVisitorRaisesTheOwnersCounterAndBothSeeItRise) {
    WorldClient owner(small, "a");
    enterUserRoom(owner);
    WorldClient visitor(small, "b", kVisitorToken);
    enterUserRoom(visitor);
    // This passes only once the counter has arrived, because counterOf gives -1 until then.
    ASSERT_TRUE(visitor.settle([&] { return counterOf(visitor) == 0; })) << counterOf(visitor);
    ASSERT_TRUE(visitor.in([] {
        auto object = counterObject();
        auto properties = object ? object->properties() : nullptr;
        return properties && platform::toNumber(properties->get("mavCounterMaxVal")) == 3;
    })) << "the product's goal reached the object";

    // The visitor's click asks for the lock; a free lock offers the actions.
    clickCounter(visitor);
    ASSERT_TRUE(visitor.settle([&] { return stateOf(visitor) == MAVManager::CHOOSE_ACTION_STATE; }))
        << stateOf(visitor) << " manager " << visitor.hasContext(std::string(contexts::MAVManager)) << " asked "
        << counters.lockRequests().size();
    // The requests are recorded by the id of the caller, so this shows both that there was one and
    // that the visitor made it.
    EXPECT_EQ(counters.lockRequests(), std::vector<int32_t>{kVisitor});
    EXPECT_FALSE(visitor.in([&] { return bubbleOf(visitor)->isOwnRoom(); }));

    act(visitor);
    ASSERT_TRUE(visitor.settle([&] { return counterOf(visitor) == 1; })) << counterOf(visitor);
    ASSERT_TRUE(owner.settle([&] { return counterOf(owner) == 1; })) << counterOf(owner);
    // The size is asserted before the first command is read, so an empty list ends the test here.
    ASSERT_EQ(counters.commands().size(), 1u);
    const auto command = counters.commands()[0];
    EXPECT_EQ(command.command, "increment");
    EXPECT_EQ(command.isrn, SmallWorld::kUserRoom);
    EXPECT_EQ(command.path, kPath);
    EXPECT_EQ(command.key, kKey);
    EXPECT_EQ(command.caller, kVisitor);
    EXPECT_EQ(command.code, ClickCounterService::kApplied);
    EXPECT_EQ(stateOf(visitor), "no bubble");
    // A visitor's action is not repeated.
    visitor.advance(6000);
    // The 6,000 ms outlast the 5,000 ms after which an owner's click is repeated, so a repeat
    // would have been counted by now.
    EXPECT_EQ(counters.lockRequests().size(), 1u);

    // Now the visitor's lock runs for 61 minutes: the bubble tells when the next action is possible.
    counters.setLock(SmallWorld::kUserRoom, kPath, kKey, kVisitor, 3660000);
    clickCounter(visitor);
    ASSERT_TRUE(visitor.settle([&] { return stateOf(visitor) == MAVManager::ACTION_COMPLETE_STATE; }))
        << stateOf(visitor);
    visitor.in([&] {
        // 3,660,000 ms are 61 minutes, shown as 1 hour and 1 minute. The minutes are padded to two
        // digits, the hours are not.
        auto content = bubbleOf(visitor);
        EXPECT_EQ(content->nextTimeHours().str(), "1");
        EXPECT_EQ(content->nextTimeMinutes().str(), "01");
    });
    // The bubble closes itself after five seconds.
    visitor.advance(5200);
    EXPECT_EQ(stateOf(visitor), "no bubble");

    // The owner's own action is followed by a fresh bubble 5,000 ms later.
    clickCounter(owner);
    ASSERT_TRUE(owner.settle([&] { return stateOf(owner) == MAVManager::CHOOSE_ACTION_STATE; })) << stateOf(owner);
    EXPECT_TRUE(owner.in([&] { return bubbleOf(owner)->isOwnRoom(); }));
    // Taken after the owner's first click has been answered, so that the repeat is the one request
    // that makes it asked + 1.
    const std::size_t asked = counters.lockRequests().size();
    // Waiting for the button before the clock is read keeps the time it takes to appear out of the
    // measured interval.
    ASSERT_TRUE(buttonShown(owner, actionButton));
    const int64_t actedAt = owner.in([&] { return owner.loop().clock().nowMs(); });
    act(owner);
    ASSERT_TRUE(owner.settle([&] { return counterOf(owner) == 2; })) << counterOf(owner);
    ASSERT_TRUE(visitor.settle([&] { return counterOf(visitor) == 2; })) << counterOf(visitor);
    ASSERT_TRUE(owner.settle([&] { return counters.lockRequests().size() == asked + 1; }, 10000))
        << "the repeated click asks for the lock again";
    const int64_t askedAt = owner.in([&] { return owner.loop().clock().nowMs(); });
    // The clock was read just before the press, so the interval can't come out shorter than the
    // real pause. The upper bound leaves 1,000 ms for the press, the messages and the polling.
    EXPECT_GE(askedAt - actedAt, MAVManager::RECLICK_MS);
    EXPECT_LT(askedAt - actedAt, MAVManager::RECLICK_MS + 1000);
    EXPECT_EQ(counters.lockRequests().back(), SmallWorld::kUserId);

    // The visitor takes the counter to its goal; the next click shows whose room reached it and
    // offers the object where it is sold.
    const int32_t domain =
        visitor.in([] { return Contexts::available(contexts::User)->as<IUserHost>().authUser()->currentDomain(); });
    // The shop has to sell the sku in the visitor's current domain before the goal is reached, as
    // the bubble looks it up there to decide whether the object is buyable.
    small.shopService().sellInDomain(kSku, domain);
    // Zero replaces the 61 minutes set above, so that this click offers the actions again.
    counters.setLock(SmallWorld::kUserRoom, kPath, kKey, kVisitor, 0);
    clickCounter(visitor);
    ASSERT_TRUE(visitor.settle([&] { return stateOf(visitor) == MAVManager::CHOOSE_ACTION_STATE; }))
        << stateOf(visitor);
    act(visitor);
    // The closed bubble is part of the condition: the next click has to open a new one, not meet
    // the one left from this action.
    ASSERT_TRUE(visitor.settle([&] { return counterOf(visitor) == 3 && stateOf(visitor) == "no bubble"; }));
    clickCounter(visitor);
    ASSERT_TRUE(visitor.settle([&] {
        auto content = bubbleOf(visitor);
        return content && visitor.in([&] {
            return content->currentState().view() == MAVManager::OBJECT_COMPLETE_STATE &&
                   content->mavObjectOwner().view() == SmallWorld::kUserName && content->isObjectBuyable();
        });
    })) << stateOf(visitor);
    // The last lookup carried the visitor's own domain together with the object's sku.
    EXPECT_EQ(small.shopService().domainLookups().back(), std::make_pair(domain, std::string(kSku)));
    // "buy again" opens the buy panel with the object's product.
    press(visitor, rebuyButton);
    // Follows the inventory's dialog to its current request and that request's panel. It gives
    // null wherever a link is not there yet, and also for a panel that is made but not on the
    // stage.
    auto shownPanel = [] {
        auto context = Contexts::available(contexts::Inventory);
        auto dialog = context ? std::dynamic_pointer_cast<GenericBuyDialog>(
                                    context->facade()->retrieveMediator(Text(GenericBuyDialog::NAME)))
                              : nullptr;
        auto request = dialog ? dialog->currentBuyObject() : nullptr;
        auto panel = request ? request->buyFromRoomPanel() : nullptr;
        return panel && panel->stage() ? panel : nullptr;
    };
    ASSERT_TRUE(visitor.settle([&] { return visitor.in([&] { return shownPanel() != nullptr; }); }));
    visitor.in([&] {
        ASSERT_NE(shownPanel()->product(), nullptr);
        EXPECT_EQ(shownPanel()->product()->sku(), kSku);
    });
    EXPECT_EQ(stateOf(visitor), "no bubble");
}

TEST_F(ClickCounterEndToEndTest, AnOwnerOnlyCounterServesOnlyTheOwner) {
    // The same id, sku and uri are given again with "shared.ownerOnly" added, before any client
    // starts, so both clients load the product in this form.
    small.shopService().addProduct({.id = 501,
                                    .sku = kSku,
                                    .uri = kCounterProduct,
                                    .attributes = {{"shared.mavCounterMaxVal", "3"}, {"shared.ownerOnly", "1"}}});
    WorldClient owner(small, "a");
    enterUserRoom(owner);
    WorldClient visitor(small, "b", kVisitorToken);
    enterUserRoom(visitor);
    // Clicking before the property has reached the visitor's object would not show what the
    // property does.
    ASSERT_TRUE(visitor.settle([&] {
        return visitor.in([] {
            auto object = counterObject();
            auto properties = object ? object->properties() : nullptr;
            return properties && properties->has("ownerOnly");
        });
    }));
    clickCounter(visitor);
    // Nothing is expected to happen, so there is no condition to settle on; time is given for a
    // bubble or a request to appear instead.
    visitor.advance(2000);
    EXPECT_EQ(stateOf(visitor), "no bubble");
    // The visitor's click is turned down without the server being asked for a lock.
    EXPECT_TRUE(counters.lockRequests().empty());

    clickCounter(owner);
    ASSERT_TRUE(owner.settle([&] { return stateOf(owner) == MAVManager::CHOOSE_ACTION_STATE; })) << stateOf(owner);
    EXPECT_EQ(counters.lockRequests(), std::vector<int32_t>{SmallWorld::kUserId});
}

// A script's count watch on the counter object hears the item inventory once it has loaded and
// at each change the server pushes, until it is unwatched; energy is the profile's.
TEST_F(ClickCounterEndToEndTest, ScriptCountWatchesFollowTheInventoryAndTheServersPushes) {
    // The counts are the server's before the room completes: its item manager starts their load then.
    auto& items = small.functionalItemShop();
    items.setCount("wood", 2);
    WorldClient visitor(small, "b", kVisitorToken);
    enterUserRoom(visitor);
    // Gives the facade of the object's context, on which the watch commands run and the named
    // events are raised. It has to be called inside a client that already shows the object.
    auto objectContext = [] {
        auto object = counterObject();
        return Contexts::available(roomContext(SmallWorld::kUserRoom)->getContextUri().str() + "::L1_" +
                                   object->uid().str())
            ->facade();
    };
    // The visitor's script watches its wood; the inventory loads once and tells it, then each push.
    std::vector<std::string> counts;
    // The handler writes to counts by reference, so the vector is declared first and the
    // subscription is dropped at the end of the test.
    Subscription watching = visitor.in([&] {
        return objectContext()->addEventListener(Text("woodChanged"), [&](platform::Event& e) {
            const Value data = static_cast<KalvoVMDataEvent&>(e).data;
            counts.push_back(platform::toDisplayText(data.asObject()->get("amount")).str());
        });
    });
    // The command is run directly with the arguments a script would pass: the item to watch and
    // the event to raise for it.
    visitor.in([&] {
        WatchFunctionalItemAmount watch;
        const ValueList args{Value(Text("wood")), Value(Text("woodChanged"))};
        watch.exec(objectContext(), Args(args));
    });
    ASSERT_TRUE(visitor.settle([&] { return counts.size() == 1; })) << "the watch never heard the counts";
    EXPECT_EQ(counts, std::vector<std::string>{"2"});
    testing::FunctionalItemShop::pushIncrement(world, kVisitor, "wood", 3);
    ASSERT_TRUE(visitor.settle([&] { return counts.size() == 2; })) << "the pushed increment never came";
    // The event carries the new total, not the step: 2 from the inventory and 3 pushed make "5".
    EXPECT_EQ(counts.back(), "5");
    visitor.in([&] {
        UnwatchFunctionalItemAmount unwatch;
        const ValueList args{Value(Text("wood")), Value(Text("woodChanged"))};
        unwatch.exec(objectContext(), Args(args));
    });
    testing::FunctionalItemShop::pushIncrement(world, kVisitor, "wood", 1);
    visitor.advance(2000);
    // A watch still in place would have added a third entry, "6", for the increment of 1.
    EXPECT_EQ(counts.size(), 2u);
    // The single entry shows one load of the inventory; the pushes were counted on top of it
    // without another.
    EXPECT_EQ(items.inventoryAttempts(), std::vector<int32_t>{0});

    // Energy is the profile's: a watch hears it at once, and again when the server pushes a change.
    std::vector<std::string> energy;
    Subscription energyWatch = visitor.in([&] {
        return objectContext()->addEventListener(Text("energyChanged"), [&](platform::Event& e) {
            const Value data = static_cast<KalvoVMDataEvent&>(e).data;
            energy.push_back(platform::toDisplayText(data.asObject()->get("amount")).str());
        });
    });
    // Read from the profile before the watch is set, so the expected values don't depend on the
    // level or energy the profile starts with.
    const int32_t before =
        visitor.in([] { return Contexts::available(contexts::User)->as<IUserHost>().authUser()->profile()->energy(); });
    visitor.in([&] {
        WatchFunctionalItemAmount watch;
        const ValueList args{Value(Text("energy")), Value(Text("energyChanged"))};
        watch.exec(objectContext(), Args(args));
    });
    // There is no settle here: the event has been raised by the time exec returns, unlike the
    // first count of wood, which waits for the inventory.
    ASSERT_EQ(energy, std::vector<std::string>{std::to_string(before)});
    testing::FunctionalItemShop::pushEnergy(world, kVisitor, before + 40, 40, 1);
    ASSERT_TRUE(visitor.settle([&] { return energy.size() == 2; })) << "the pushed energy never came";
    EXPECT_EQ(energy.back(), std::to_string(before + 40));
    // Both subscriptions are ended inside the client they belong to, while the vectors their
    // handlers write to still exist.
    visitor.in([&] {
        energyWatch.reset();
        watching.reset();
    });
}

// A script of the owner's counter object sends a lamp state to the room under the state's full
// address; the visitor's object takes it and raises "propertyChanged". A client's status, or a
// state whose senderId is not its publisher, is dropped by the visitor with a warning.
TEST_F(ClickCounterEndToEndTest, AScriptsLampStateReachesTheOtherClientsObject) {
    WorldClient owner(small, "a");
    enterUserRoom(owner);
    WorldClient visitor(small, "b", kVisitorToken);
    enterUserRoom(visitor);
    // Used for both clients: the contexts found are those of the client whose in() it is called
    // from, which gives the sender's object or the receiver's.
    auto objectContext = [] {
        return Contexts::available(roomContext(SmallWorld::kUserRoom)->getContextUri().str() + "::L1_" +
                                   counterObject()->uid().str())
            ->facade();
    };
    std::vector<std::string> changed;
    Subscription heard = visitor.in([&] {
        return objectContext()->addEventListener(Text("propertyChanged"), [&](platform::Event& e) {
            // An event without arguments is recorded as an empty string, which then fails the
            // comparison with the expected place.
            const auto& arguments = static_cast<KalvoVMArgumentEvent&>(e).arguments;
            changed.push_back(arguments.empty() ? std::string() : platform::coerceText(arguments[0]).str());
        });
    });
    auto log = std::make_shared<testing::RecordingTarget>();
    visitor.in([&] { Log::instance().addTarget(log); });
    // The recorded lines pile up over all cases, so a case compares this count with the one taken
    // at its start.
    auto warnings = [&] {
        return visitor.in([&] {
            return std::count_if(log->lines.begin(), log->lines.end(), [](const std::string& line) {
                return line.find("dropped a property state") != std::string::npos;
            });
        });
    };
    struct Case {
        const char* name;
        const char* place;
        const char* value;
        int32_t senderId;  // 0: the script's own
        bool applied;
    };
    // The order matters: the forged "off" arrives while the lamp is "on", and the last row then
    // shows that a proper "off" is still accepted after the two refusals.
    const Case cases[] = {
        {"the lamp switched on", "transients.lamp", "on", 0, true},
        {"a client's status", "transients.status", "FLOOR", 0, false},
        {"a senderId that is not the publisher", "transients.lamp", "off", kVisitor, false},
        {"the lamp switched off", "transients.lamp", "off", 0, true},
    };
    // The sender uses the full address, such as "children.L1.children.A.transients.lamp", while
    // the receiving object's event names just the place within it, "transients.lamp".
    const std::string address = "children.L1.children.A.";
    // Counts the state messages published to this room so far. Other traffic is left out by the
    // subtopic and by the message's class name.
    auto published = [&] {
        const auto all = world.published();
        return std::count_if(all.begin(), all.end(), [](const auto& p) {
            return p.subtopic == "room." + std::string(SmallWorld::kUserRoom) &&
                   p.message.find("ClientPropertyStateChangedMessage") != std::string::npos;
        });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changed.clear();
        const auto warned = warnings();
        const auto sent = published();
        owner.in([&] {
            const std::string create =
                "(createPropertyStateChangeMessage \"" + address + c.place + "\" \"" + c.value + "\")";
            // With the script's own sender, creating and sending are one nested script. Otherwise
            // the script just creates the message, so that its body can be altered before the send
            // command takes it.
            if (!c.senderId) {
                ScriptHost::getInstance().interpret(objectContext(),
                                                    {Script::parse("(sendMessageToRoom " + create + ")")});
                return;
            }
            // A message claiming another sender, as a forged client would send it.
            const Value message = ScriptHost::getInstance().interpret(objectContext(), {Script::parse(create)});
            auto async = message.as<platform::AsyncMessage>();
            ASSERT_TRUE(async);
            // The owner's client publishes this message while its body names the visitor.
            async->body.as<ClientPropertyStateChangedMessage>()->setSenderId(c.senderId);
            SendMessageToRoom send;
            const ValueList args{message};
            send.exec(objectContext(), Args(args));
        });
        // The owner's loop carries the message out; then the visitor's brings it in.
        ASSERT_TRUE(owner.settle([&] { return published() > sent; })) << "the owner never sent it";
        if (c.applied) {
            ASSERT_TRUE(visitor.settle([&] { return !changed.empty(); })) << "the visitor's object never heard it";
            // The whole vector is compared, so a second event for the same state would fail as
            // well.
            EXPECT_EQ(changed, std::vector<std::string>{c.place});
            const Value lamp = visitor.in([] { return counterObject()->transients()->get("lamp"); });
            EXPECT_EQ(platform::coerceText(lamp).str(), c.value);
            EXPECT_EQ(warnings(), warned);
        } else {
            // The warning marks the moment the visitor has dealt with the message. Checking for no
            // change before it would pass merely because nothing had arrived.
            ASSERT_TRUE(visitor.settle([&] { return warnings() > warned; })) << "no warning";
            EXPECT_TRUE(changed.empty());
        }
    }
    visitor.in([&] {
        // The target and the listener are taken off inside the visitor, before the log and the
        // vector they write to go out of scope.
        Log::instance().removeTarget(*log);
        heard.reset();
    });
}

}  // namespace
}  // namespace kalvo::app
