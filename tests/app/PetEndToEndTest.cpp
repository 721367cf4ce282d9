#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "module/chat/ChatMediator.h"
#include "module/chat/ChatPanel.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"
#include "module/world2/avatar/controller/PetOverlayMediator.h"
#include "module/world2/avatar/overlay/OverlayAnimationManager.h"
#include "module/world2/avatar/overlay/PetAnimationViews.h"
#include "module/world2/avatar/view/OverlayUI.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/controller/PetCommands.h"
#include "module/world2/room/controller/PetController.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Responder.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"
#include "support/world/services/PetService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using testing::WorldReply;

constexpr const char* kBobToken = "bob-sign-on-token";
constexpr int32_t kAnn = SmallWorld::kUserId;
constexpr int32_t kBob = 1002;
constexpr const char* kRex = "1001-7";
const std::string kRoom = SmallWorld::kStartRoom;

// Ann (1001, Rex's owner) and Bob (1002) in the start room with Rex ("1001-7"). Bob comes in
// first, so the server gives Rex to him.
class PetEndToEndTest : public ::testing::Test {
protected:
    PetEndToEndTest() {
        small.addUser(kBob, "Bob");
        small.signOnService().setReply(kBobToken, WorldReply::ok(testing::SignOnService::profile(kBob, "Bob")));
        pets.addPet({.id = kRex, .name = "Rex", .room = kRoom, .level = 2, .nextCommand = 9});
        bob.emplace(small, "bob", kBobToken);
    }

    static std::shared_ptr<World2RoomImpl> roomModel(WorldClient& client) {
        return client.in([]() -> std::shared_ptr<World2RoomImpl> {
            auto room = Contexts::available(std::string(contexts::WorldRoom) + kRoom);
            auto facade = room ? room->facade() : nullptr;
            return facade ? std::dynamic_pointer_cast<World2RoomImpl>(facade->retrieveProxy(Text("Model"))) : nullptr;
        });
    }
    static std::shared_ptr<World2PetAvatarImplImpl> rex(WorldClient& client) {
        auto room = roomModel(client);
        return room && room->avatarsById()
                   ? room->avatarsById()->get(std::string("Pet") + kRex).as<World2PetAvatarImplImpl>()
                   : nullptr;
    }
    static std::shared_ptr<PetController> controller(WorldClient& client) {
        return client.in([]() -> std::shared_ptr<PetController> {
            auto context = Contexts::available(PetController::CONTEXT_NAME);
            auto facade = context ? context->facade() : nullptr;
            return facade
                       ? std::dynamic_pointer_cast<PetController>(facade->retrieveMediator(Text(PetController::NAME)))
                       : nullptr;
        });
    }
    // Rex is shown, with its context, and registered with the client's controller.
    static bool showsRex(WorldClient& client) {
        auto pet = rex(client);
        auto pc = controller(client);
        return pet && pc && client.in([&] { return pet->facade() != nullptr && pc->isPetRegistered(Text(kRex)); });
    }
    // The events Rex's context raises on the client, by name.
    void listen(WorldClient& client, std::vector<std::string>& heard) {
        auto pet = rex(client);
        client.in([&] {
            for (const char* type : {"initPetMove", "tick", "sit", "eat", "refuseTrick", "greetUser"})
                subscriptions_.push_back(
                    pet->facade()->addEventListener(Text(type), [&heard, type](Event&) { heard.push_back(type); }));
        });
    }
    // Rex's current action on the client: "sequence TYPE x,y", or "none".
    static std::string describe(const std::shared_ptr<World2PetAvatarImplImpl>& pet) {
        const auto& action = pet ? pet->currentAction() : nullptr;
        if (!action || !action->type()) return std::string("none");
        std::string out = std::to_string(action->sequenceId()) + " " + action->type()->val().str();
        if (auto* at = dynamic_cast<const IAvatarPositionAction*>(action.get()); at && at->position())
            out += " " + std::to_string(static_cast<int>(at->position()->x())) + "," +
                   std::to_string(static_cast<int>(at->position()->y()));
        return out;
    }
    static std::string actionOf(WorldClient& client) {
        auto pet = rex(client);
        return client.in([&] { return describe(pet); });
    }
    // Every action Rex takes on the client from now on, in order: a copy that receives several
    // actions at once takes each, though only the last stays current.
    void recordActions(WorldClient& client, std::vector<std::string>& taken) {
        auto pet = rex(client);
        client.in([&] {
            std::weak_ptr<World2PetAvatarImplImpl> weak = pet;
            subscriptions_.push_back(pet->addEventListener(
                Text("actionChange"), [weak, &taken](Event&) { taken.push_back(describe(weak.lock())); }));
        });
    }
    static int sequenceOf(const std::string& action) { return std::atoi(action.c_str()); }
    static bool took(const std::vector<std::string>& taken, const std::string& action) {
        return std::find(taken.begin(), taken.end(), action) != taken.end();
    }
    static std::shared_ptr<PetOverlayMediator> overlayOf(WorldClient& client) {
        auto pet = rex(client);
        return client.in([&]() -> std::shared_ptr<PetOverlayMediator> {
            auto facade = pet ? pet->facade() : nullptr;
            return facade ? std::dynamic_pointer_cast<PetOverlayMediator>(
                                facade->retrieveMediator(Text("OverlayMediator")))
                          : nullptr;
        });
    }
    // The animation shown above Rex on the client now, when it is a View.
    template <class View>
    static std::shared_ptr<View> shownAbove(WorldClient& client) {
        auto overlay = overlayOf(client);
        return client.in([&]() -> std::shared_ptr<View> {
            auto animations = overlay ? overlay->animations() : nullptr;
            return animations ? std::dynamic_pointer_cast<View>(animations->current()) : nullptr;
        });
    }
    static int64_t now(WorldClient& client) {
        return client.in([&] { return client.loop().clock().nowMs(); });
    }
    // Notes the client's clock time when a View comes above Rex on the client (the first one).
    template <class View>
    void whenShown(WorldClient& client, std::optional<int64_t>& at) {
        auto overlay = overlayOf(client);
        ASSERT_TRUE(overlay && overlay->overlay());
        auto* loop = &client.loop();
        client.in([&] {
            subscriptions_.push_back(overlay->overlay()->addEventListener(Text(Event::ADDED), [loop, &at](Event& e) {
                if (!at && dynamic_cast<View*>(e.target())) at = loop->clock().nowMs();
            }));
        });
    }
    // The animation shown above Rex since shownAt stays for ms of the client's clock, then goes,
    // with nothing queued after it.
    static void expectShownFor(WorldClient& client, int64_t shownAt, int64_t ms) {
        auto overlay = overlayOf(client);
        ASSERT_TRUE(overlay && overlay->animations());
        client.in([&] {
            auto view = overlay->animations()->current();
            ASSERT_TRUE(view);
            EXPECT_EQ(view->parent(), overlay->overlay());
            EXPECT_EQ(overlay->animations()->waiting(), 0u);
            client.loop().advance(shownAt + ms - 2 - now(client));
            EXPECT_EQ(overlay->animations()->current(), view);
            client.loop().advance(2);
            EXPECT_EQ(overlay->animations()->current(), nullptr);
            EXPECT_EQ(view->parent(), nullptr);
        });
    }
    // Both clients in the room, Bob first, each showing Rex; then Rex goes to Bob.
    void enterAndAssign() {
        ASSERT_TRUE(bob->settle([&] { return bob->roomStatus() == "roomEntered" && showsRex(*bob); }))
            << bob->roomStatus();
        ann.emplace(small, "ann");
        ASSERT_TRUE(ann->settle([&] { return ann->roomStatus() == "roomEntered" && showsRex(*ann); }))
            << ann->roomStatus();
        ASSERT_TRUE(
            bob->settle([&] { return world.subscriberCount("serviceMessagingDestination", "room." + kRoom) >= 2; }));
        listen(*bob, bobHeard);
        listen(*ann, annHeard);
        ASSERT_TRUE(pets.assign(kRoom));
        ASSERT_TRUE(bob->settle(
            [&] { return bob->in([&] { return controller(*bob)->controlledPet(Text(kRex)) != nullptr; }); }));
    }
    // The "world" bundle's trick names, as the locale files bring them.
    static void addTrickNames(WorldClient& client) {
        client.in([] {
            auto bundle = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("world"));
            int n = 0;
            for (const char* name : {"down", "sit", "walk", "come here", "play dead", "follow me", "don't follow",
                                     "jump", "beg", "speak", "basket", "dance"})
                bundle->set(Text("trick_" + std::to_string(n++)), Value(Text(name)));
            platform::ResourceManager::getInstance().addResourceBundle(bundle);
        });
    }
    static std::shared_ptr<ChatMediator> chat(WorldClient& client) {
        return client.in([]() -> std::shared_ptr<ChatMediator> {
            auto context = Contexts::available(contexts::Chat);
            auto facade = context ? context->facade() : nullptr;
            return facade ? std::dynamic_pointer_cast<ChatMediator>(facade->retrieveMediator(Text(ChatMediator::NAME)))
                          : nullptr;
        });
    }
    // Types the text into the chat panel's input and presses Enter, as the user does.
    static void type(WorldClient& client, const std::string& text) {
        auto mediator = chat(client);
        ASSERT_TRUE(mediator);
        client.typeLine(client.in([&] { return mediator->panel()->field_textInput()->textField(); }), text);
    }
    std::vector<testing::TestWorld::Publication> publishedOfType(const std::string& type) const {
        std::vector<testing::TestWorld::Publication> out;
        for (const auto& p : world.published())
            if (p.message.find(type) != std::string::npos) out.push_back(p);
        return out;
    }

    testing::TestWorld world;       // outlives every client
    SmallWorld small{world, true};  // with the room chat
    testing::PetService pets{world, small.roomService(), small.profileService()};
    std::optional<WorldClient> bob;
    std::optional<WorldClient> ann;
    std::vector<std::string> bobHeard, annHeard;
    std::vector<std::string> bobTook, annTook;  // Rex's actions, as recordActions notes them
    std::vector<Subscription> subscriptions_;
};

// Rex goes to Bob alone; his controller starts it moving and its tick every 5000 ms drives its
// walks and rests, which Bob sends as "Pet" movement messages that Ann's copy follows.
TEST_F(PetEndToEndTest, ThePetGoesToBobWhoseTicksMoveItOnBothClients) {
    enterAndAssign();
    if (HasFatalFailure()) return;
    EXPECT_EQ(pets.controllerOf(kRex), kBob);
    EXPECT_TRUE(bob->in([&] { return rex(*bob)->iControl(); }));
    EXPECT_FALSE(ann->in([&] { return controller(*ann)->controlledPet(Text(kRex)) != nullptr; }));
    ASSERT_FALSE(bobHeard.empty());
    EXPECT_EQ(bobHeard.front(), "initPetMove");

    const auto before = publishedOfType("type: \"Pet\"").size();
    recordActions(*ann, annTook);
    recordActions(*bob, bobTook);
    for (int tick = 1; tick <= 3; ++tick) {
        bobHeard.clear();
        const std::string was = actionOf(*bob);
        bob->advance(5000);
        EXPECT_EQ(std::count(bobHeard.begin(), bobHeard.end(), "tick"), 1) << tick;
        EXPECT_TRUE(annHeard.empty() || std::find(annHeard.begin(), annHeard.end(), "tick") == annHeard.end());
        const std::string now = actionOf(*bob);
        EXPECT_NE(now, was) << tick;
        // Ann's copy comes as far as Bob's pet: a list that arrives replaces what waits of the one
        // before, so her copy may skip actions when the lists come close together.
        EXPECT_TRUE(ann->settle(
            [&] {
                bob->advance(20);
                return !annTook.empty() && sequenceOf(annTook.back()) >= sequenceOf(now);
            },
            20000))
            << actionOf(*ann) << " / " << now;
    }
    // Each action her copy takes is Bob's, at the same place.
    ASSERT_FALSE(bobTook.empty());
    for (const std::string& action : annTook)
        if (sequenceOf(action) >= sequenceOf(bobTook.front())) {
            EXPECT_TRUE(took(bobTook, action)) << action;
        }
    // The pet's moves: "Pet" movement messages that Bob, its controller, sends.
    const auto moves = publishedOfType("type: \"Pet\"");
    ASSERT_GT(moves.size(), before);
    for (std::size_t i = before; i < moves.size(); ++i) {
        EXPECT_EQ(moves[i].subtopic, "room." + kRoom);
        EXPECT_NE(moves[i].message.find("senderId: 1002"), std::string::npos) << moves[i].message;
        EXPECT_NE(moves[i].message.find("profileId: \"1001-7\""), std::string::npos) << moves[i].message;
    }
}

// Ann asks her pet to sit: the server forwards the command to Bob, who acknowledges it, makes
// the pet sit on both clients and sends its state without the command, which Ann applies since
// she holds the pet's full profile.
TEST_F(PetEndToEndTest, AnnsTrickIsPlayedByBobAndItsStateReachesAnn) {
    enterAndAssign();
    if (HasFatalFailure()) return;
    auto annController = controller(*ann);
    // The pet's profile window shows the full profile: the controller keeps it.
    ASSERT_TRUE(ann->settle(
        [&] { return ann->in([&] { return annController->isTrickAllowed(world2::PetCommands::SIT, Text(kRex)); }); }));
    ann->in([&] {
        auto profiles = Contexts::available(contexts::ProfileManager)->as<IProfileHost>();
        annController->updateLocalStrokeCount(profiles.getPetProfile(Text(kRex)));
    });
    ASSERT_EQ(ann->in([&] { return rex(*ann)->energy(); }), 0);

    recordActions(*bob, bobTook);
    recordActions(*ann, annTook);
    ann->in([&] {
        Contexts::get(PetController::CONTEXT_NAME)
            ->as<IPetController>()
            .playTrick(Text(kRex), world2::PetCommands::SIT);
    });
    ASSERT_TRUE(ann->settle(
        [&] {
            bob->advance(20);
            return !pets.calls("acknowledgeCommand").empty();
        },
        20000));
    const auto asked = pets.calls("playTrick");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].room, kRoom);
    EXPECT_EQ(asked[0].caller, kAnn);
    EXPECT_EQ(asked[0].arguments, (std::vector<std::string>{kRex, std::to_string(world2::PetCommands::SIT)}));
    const auto acknowledged = pets.calls("acknowledgeCommand");
    EXPECT_EQ(acknowledged[0].caller, kBob);
    EXPECT_EQ(acknowledged[0].room, kRoom);
    EXPECT_EQ(acknowledged[0].arguments, (std::vector<std::string>{kRex, "9"}));
    EXPECT_NE(std::find(bobHeard.begin(), bobHeard.end(), "sit"), bobHeard.end());
    EXPECT_EQ(std::find(annHeard.begin(), annHeard.end(), "sit"), annHeard.end());

    // The state goes out on its own, after the acknowledgement.
    ASSERT_TRUE(bob->settle([&] { return !publishedOfType(PetController::petUpdateBroadcastType.data()).empty(); }));
    const auto broadcasts = publishedOfType(PetController::petUpdateBroadcastType.data());
    ASSERT_EQ(broadcasts.size(), 1u);
    EXPECT_EQ(broadcasts[0].subtopic, "room." + kRoom);
    EXPECT_EQ(broadcasts[0].message.find("PetTrickCommand"), std::string::npos) << broadcasts[0].message;
    // The pet sits on both clients; Ann takes the state Bob sent.
    auto sitOf = [](const std::vector<std::string>& taken) {
        auto it = std::find_if(taken.begin(), taken.end(),
                               [](const std::string& a) { return a.find("PET_SIT") != std::string::npos; });
        return it == taken.end() ? std::string() : *it;
    };
    ASSERT_TRUE(bob->settle([&] { return !sitOf(bobTook).empty(); }, 20000)) << actionOf(*bob);
    const std::string sit = sitOf(bobTook);
    EXPECT_TRUE(ann->settle(
        [&] {
            bob->advance(20);
            return took(annTook, sit);
        },
        20000))
        << sit << " / " << actionOf(*ann);
    EXPECT_TRUE(ann->settle(
        [&] {
            bob->advance(20);
            return ann->in([&] { return rex(*ann)->energy(); }) == 50;
        },
        20000));
}

// Ann feeds her pet: Bob's pet eats and tells the room, so the pet's overlay shows the feeding
// on both clients, once, for 7500 ms; a stroke the server refuses makes the pet refuse where it
// was asked.
TEST_F(PetEndToEndTest, FeedingShowsOnBothClientsAndARefusedStrokeRefuses) {
    enterAndAssign();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(overlayOf(*bob) && overlayOf(*ann));

    std::optional<int64_t> bobShown, annShown;
    whenShown<PetFeed>(*bob, bobShown);
    whenShown<PetFeed>(*ann, annShown);

    Value answer;
    ann->in([&] {
        Contexts::get(PetController::CONTEXT_NAME)
            ->as<IPetController>()
            .feed(Text(kRex), nullptr, makeResponder([&answer](const Value& v) { answer = v; }));
    });
    // Bob shows it when the room's notice comes back to him: his part is done by then.
    ASSERT_TRUE(ann->settle(
        [&] {
            if (!bobShown) bob->advance(20);
            return bobShown && annShown && !answer.isUndefined();
        },
        20000));
    EXPECT_NE(std::find(bobHeard.begin(), bobHeard.end(), "eat"), bobHeard.end());
    EXPECT_EQ(std::find(annHeard.begin(), annHeard.end(), "eat"), annHeard.end());
    const auto notices = publishedOfType(PetController::petActionType.data());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].subtopic, "room." + kRoom);
    EXPECT_NE(notices[0].message.find("showFeed"), std::string::npos);
    // On each client the feeding stands above the pet for 7500 ms, nothing queued after it.
    expectShownFor(*bob, *bobShown, PetOverlayMediator::FEED_MS);
    expectShownFor(*ann, *annShown, PetOverlayMediator::FEED_MS);

    pets.refuse(kRex, "stroke");
    bool answered = false;
    ann->in([&] {
        EXPECT_TRUE(Contexts::get(PetController::CONTEXT_NAME)
                        ->as<IPetController>()
                        .stroke(Text(kRex), makeResponder([&answered](const Value&) { answered = true; })));
    });
    ASSERT_TRUE(ann->settle([&] { return answered; }));
    EXPECT_NE(std::find(annHeard.begin(), annHeard.end(), "refuseTrick"), annHeard.end());
    EXPECT_EQ(std::find(bobHeard.begin(), bobHeard.end(), "refuseTrick"), bobHeard.end());
}

// Rex reaches level 3 while Bob runs him: the state Bob sends after a trick carries the level,
// so Ann, his owner, sees the level-up above him for 4000 ms; Bob, whose pet it is not, sees none.
TEST_F(PetEndToEndTest, ANewLevelShowsAboveThePetForItsOwnerOnly) {
    enterAndAssign();
    if (HasFatalFailure()) return;
    auto annController = controller(*ann);
    // Ann holds the pet's full profile, as its profile window leaves it.
    ASSERT_TRUE(ann->settle(
        [&] { return ann->in([&] { return annController->isTrickAllowed(world2::PetCommands::SIT, Text(kRex)); }); }));
    ann->in([&] {
        auto profiles = Contexts::available(contexts::ProfileManager)->as<IProfileHost>();
        annController->updateLocalStrokeCount(profiles.getPetProfile(Text(kRex)));
    });
    std::optional<int64_t> bobShown, annShown;
    whenShown<PetLevelUp>(*bob, bobShown);
    whenShown<PetLevelUp>(*ann, annShown);
    pets.setProgress(kRex, 3, 0);
    recordActions(*bob, bobTook);
    recordActions(*ann, annTook);
    ann->in([&] {
        Contexts::get(PetController::CONTEXT_NAME)
            ->as<IPetController>()
            .playTrick(Text(kRex), world2::PetCommands::SIT);
    });
    ASSERT_TRUE(ann->settle(
        [&] {
            bob->advance(20);
            return annShown.has_value();
        },
        20000));
    EXPECT_EQ(ann->in([&] { return shownAbove<PetLevelUp>(*ann)->level(); }), 3u);
    EXPECT_EQ(bob->in([&] { return overlayOf(*bob)->animations()->current(); }), nullptr);
    expectShownFor(*ann, *annShown, PetOverlayMediator::LEVEL_UP_MS);
    bob->advance(1000);
    EXPECT_FALSE(bobShown);
}

// Ann types "rex sit": her own pet's name and a trick name make the line a command, which goes to
// the room service of the pet's room; the line itself goes out to the room's chat.
TEST_F(PetEndToEndTest, AnnTypingRexSitAsksTheRoomServiceForTheTrick) {
    enterAndAssign();
    if (HasFatalFailure()) return;
    addTrickNames(*ann);
    ASSERT_TRUE(ann->settle([&] { return chat(*ann) != nullptr; }));
    auto annController = controller(*ann);
    ASSERT_TRUE(ann->settle([&] {
        return ann->in([&] {
            return annController->ownPetNames() == std::vector<std::string>{"rex"} &&
                   annController->isTrickAllowed(world2::PetCommands::SIT, Text(kRex));
        });
    }));
    type(*ann, "rex sit");
    ASSERT_TRUE(ann->settle(
        [&] {
            bob->advance(20);
            return !pets.calls("acknowledgeCommand").empty();
        },
        20000));
    const auto asked = pets.calls("playTrick");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].room, kRoom);
    EXPECT_EQ(asked[0].caller, kAnn);
    EXPECT_EQ(asked[0].arguments, (std::vector<std::string>{kRex, std::to_string(world2::PetCommands::SIT)}));
    EXPECT_NE(std::find(bobHeard.begin(), bobHeard.end(), "sit"), bobHeard.end());
    // The line goes its own way, to the room's chat.
    EXPECT_TRUE(ann->settle([&] {
        for (const auto& p : world.published())
            if (p.subtopic == "publicChat." + kRoom && p.message.find("rex sit") != std::string::npos) return true;
        return false;
    }));
}

}  // namespace
}  // namespace kalvo::app
