/*
 * Checks the pet tricks against a fake host, which serves pets and profiles from plain maps and
 * notes down whatever the tricks hand back. A test puts pets into the host, then either types a
 * chat line or calls the tricks directly, reads the remote calls recorded by the fake RPC manager
 * and answers them by hand through the responder kept with each call. That leaves the time between
 * request and answer open for checks of its own. Own pets must be in the host and announced by
 * ownPetNamesChanged() before a line is typed, because the chat is listened to only while such
 * names exist.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/services/RoomService.gen.h"
#include "module/world2/PetFakes.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"
#include "module/world2/room/controller/PetCommandMatcher.h"
#include "module/world2/room/controller/PetCommands.h"
#include "module/world2/room/controller/PetTricks.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/mvc/RemoteService.h"

namespace kalvo {
namespace {

// The signed-on user, as the host reports it. The ids of this user's pets below start with the
// same number, as in 1001-7, while 1002-3 serves as the pet of another user.
constexpr int32_t kAnn = 1001;
// Expected service names such as RoomService(1-3100-0) spell this id out, so the two have to
// change together.
constexpr const char* kRoom = "1-3100-0";
constexpr const char* kRex = "1001-7";

// The controller's side as the tricks see it: what a test puts in its maps, and what the tricks
// hand back to it.
class Host : public IPetTrickHost {
public:
    int32_t authUserId() const override { return kAnn; }
    bool running() const override { return run; }
    // Null for an id that is not in the map; feed() and stroke() turn that into a PET_NOT_FOUND
    // fault without any remote call.
    std::shared_ptr<World2PetAvatarImplImpl> registeredPet(const Text& id) const override {
        auto it = registered.find(id.str());
        return it == registered.end() ? nullptr : it->second;
    }
    // Kept apart from the registered pets on purpose: a pet can be shown here and belong to this
    // user while another client controls it, and the answer to a trick is acted on only for a pet
    // found in this map.
    std::shared_ptr<World2PetAvatarImplImpl> controlledPet(const Text& id) const override {
        auto it = controlled.find(id.str());
        return it == controlled.end() ? nullptr : it->second;
    }
    std::vector<std::string> ownPetNames() const override { return names; }
    // Finds the name by exact match, so the key has to be in lower case already, as ownPet()
    // stores it. The result is a list because pets can share a name.
    std::vector<std::shared_ptr<World2PetAvatarImplImpl>> ownRegisteredPets(std::string_view name) const override {
        auto it = own.find(std::string(name));
        return it == own.end() ? std::vector<std::shared_ptr<World2PetAvatarImplImpl>>{} : it->second;
    }
    std::shared_ptr<PetProfile> cachedPetProfile(const Text& id) const override {
        auto it = cached.find(id.str());
        return it == cached.end() ? nullptr : it->second;
    }
    // The proxy carries the room id in its name, which is how the tests tell from a recorded call
    // which room it went to. No room id gives no service.
    std::shared_ptr<RoomService> roomService(const Text& id) const override {
        return id.isNull() || id.empty() ? nullptr : remoteService<RoomService>("RoomService(" + id.str() + ")");
    }
    // Writes room and pet, as in "1-3100-0 1001-7", and adds " transients" when the last argument
    // is set. Strokes are expected with that suffix and tricks without it.
    void handleUpdate(const Text& room, const std::shared_ptr<Object>& update, bool suppress) override {
        updates.push_back(room.str() + " " + update->get("profileId").asText().str() + (suppress ? " transients" : ""));
    }
    void dispatchPetEvent(const std::shared_ptr<World2PetAvatarImplImpl>& pet, std::string_view type) override {
        events.push_back(pet->profileId().str() + " " + std::string(type));
    }

    // No test here clears it, not even the one that stops the tricks, so silence after stop() has
    // to come from the tricks themselves.
    bool run = true;
    std::map<std::string, std::shared_ptr<World2PetAvatarImplImpl>> registered, controlled;
    // Holds each lower-case name once, however many pets bear it; the pets themselves are in the
    // map below. An empty list is what makes the tricks leave the chat, even if that map still has
    // entries.
    std::vector<std::string> names;
    std::map<std::string, std::vector<std::shared_ptr<World2PetAvatarImplImpl>>> own;
    std::map<std::string, std::shared_ptr<PetProfile>> cached;
    std::vector<std::string> updates;
    std::vector<std::string> events;
};

// The chat as the tricks find it in their context. Listeners are kept in a plain list without a
// check for duplicates, so that attaching twice would show up as a size of 2.
class Chat : public testing::LambdaMediator, public Recording<IChat> {
public:
    Chat() : LambdaMediator(Text("Chat"), {&IChat::desc}) {}
    // Expects a null room: the tricks are to listen to the chat as a whole and not to one room.
    void addChatMessageListener(Text room, std::shared_ptr<Function> l) override {
        EXPECT_TRUE(room.isNull());
        listeners.push_back(l);
    }
    // Compares by pointer, so the tricks have to pass the very function object they registered; an
    // equal new one would leave the old listener attached.
    void removeMessageListener(Text, std::shared_ptr<Function> l) override { std::erase(listeners, l); }
    void type(const std::string& line) {
        const Value text[] = {Value(Text(line))};
        // Walks over a copy, because a listener may take itself off the list while it is being
        // called, which would invalidate the iterators of the original.
        for (const auto& l : std::vector(listeners)) l->call(text);
    }
    std::vector<std::shared_ptr<Function>> listeners;
};

// Two names carry letters beyond ASCII, as the national editions' bundles do.
const char* kTrickNames[] = {"down",        "sit",  "walk", "come here", "play dead", "follow me",
                             "dont follow", "jump", "beg",  "Straße",    "KÖRBCHEN",  "dance"};

// Builds a started PetTricks object with its neighbours for each test. The pets come later,
// through pet() for one that is merely shown in the room and ownPet() for one that also answers to
// a chat name.
class PetTricksTest : public testing::World2Test {
protected:
    PetTricksTest() {
        // The mappings let classes be found by alias, which the stroke count test relies on to
        // create its command.
        DefaultClassMappings::registerDefaultClassMappings(client.runtime().classes());
        testing::registerPetTestBridges(client.runtime());
        room->setIsrn(Text(kRoom));
        // The index into the names is the trick id: "down" is 0, "Straße" 9 and "dance" 11.
        // Reordering the array changes which trick a typed line is expected to send.
        setTricks([](int n) { return std::optional<std::string>(kTrickNames[n]); }, 12);
        client.context(contexts::RPCManager, rpc);
        client.context(contexts::User, user);
        client.context(contexts::ProfileManager, profiles);
        client.facade().createContext(contexts::Chat, Text(), {}, {chat});
        // Comes last, when the trick names and the contexts for calls, user, profiles and chat are
        // in place.
        tricks->start();
    }
    // Runs while the host is still alive, and a second time in the test that has stopped the
    // tricks already, so stop() must bear being called twice.
    ~PetTricksTest() override { tricks->stop(); }

    // The "world" bundle's trick keys: text(n) for n below count, nullopt leaving the key out.
    void setTricks(const std::function<std::optional<std::string>(int)>& text, int count) {
        // A fresh bundle for each call rather than a change to the old one: a key left out must
        // really be missing and not linger from the twelve names set by the constructor.
        auto bundle = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("world"));
        for (int n = 0; n < count; ++n)
            if (auto t = text(n)) bundle->set(Text("trick_" + std::to_string(n)), Value(Text(*t)));
        platform::ResourceManager::getInstance().addResourceBundle(bundle);
        // Needed as the tricks may be running by now: the trick name test swaps the bundle after
        // start() and expects the new names to count at once.
        platform::ResourceManager::getInstance().update();
    }
    // A registered pet of this room at the level, with its cached full profile.
    std::shared_ptr<World2PetAvatarImplImpl> pet(const std::string& id, int32_t level = 10) {
        auto p = std::make_shared<World2PetAvatarImplImpl>();
        p->setProfileId(Text(id));
        p->setType(Text("Pet"));
        // Ties the pet to its room. The fixture's room carries kRoom as its id, and remote calls
        // for the pet are expected at that room's service.
        p->setParent(room);
        p->initialize();
        host.registered[id] = p;
        auto profile = std::make_shared<PetProfile>();
        profile->setProfileId(Text(id));
        // The default of 10 is the highest level any trick in the table asks for, so the level
        // stands in the way only when a test passes a lower one.
        profile->setLevel(level);
        host.cached[id] = profile;
        return p;
    }
    // An own pet under its chat name.
    std::shared_ptr<World2PetAvatarImplImpl> ownPet(const std::string& id, const std::string& name,
                                                    int32_t level = 10) {
        auto p = pet(id, level);
        // Uses the matcher's own folding and not an ASCII one, so that "Ödi" ends up under the
        // same key that the tricks will look up.
        const std::string lower = PetCommandMatcher::lower(name);
        // "Rex" and "rex" fold to one key: the name is listed once, and both pets go under it.
        if (!host.own.count(lower)) host.names.push_back(lower);
        host.own[lower].push_back(p);
        // Told after the host's lists are complete, as the tricks read the names back from the
        // host.
        tricks->ownPetNamesChanged();
        return p;
    }
    // "petId trickId" of each playTrick sent, with the room it went to.
    std::vector<std::string> tricksSent() const {
        std::vector<std::string> out;
        for (const auto& c : rpc->of("playTrick"))
            out.push_back(c.service + " " + c.args[0].asText().str() + " " + std::to_string(c.args[1].asInt()));
        return out;
    }
    // Builds an answer in the shape the room service gives: a status and an update naming the pet.
    // The command key is left out altogether when there is none; the stroke test uses it to send a
    // new total.
    static std::shared_ptr<Object> result(bool status, const std::string& petId, std::shared_ptr<Object> command = {}) {
        auto update = makeObject();
        update->set(Text("profileId"), Value(Text(petId)));
        if (command) update->set(Text("command"), Value(command));
        auto r = makeObject();
        r->set(Text("status"), Value(status));
        r->set(Text("update"), Value(update));
        return r;
    }

    // Must stay above the tricks: they are built with a reference to it, and members are destroyed
    // in reverse order, so the host outlives them.
    Host host;
    std::shared_ptr<PetTricks> tricks = std::make_shared<PetTricks>(host);
    std::shared_ptr<testing::PetRpc> rpc = std::make_shared<testing::PetRpc>();
    std::shared_ptr<testing::PetUser> user = std::make_shared<testing::PetUser>(kAnn);
    std::shared_ptr<testing::PetProfiles> profiles = std::make_shared<testing::PetProfiles>();
    std::shared_ptr<Chat> chat = std::make_shared<Chat>();
};

// Pins the table entry by entry with literal numbers, and checks both ends beyond it: -1 and 12,
// one past the dance, need level 0 and have no event.
TEST(PetCommandsTable, LevelsAndEventsByTrick) {
    struct Case {
        int32_t id;
        int32_t level;
        std::string_view event;
    };
    // The levels do not follow the order of the tricks: jump needs 10 while beg, listed after it,
    // needs 8. The two follow tricks have no event; they work through follow mode instead.
    const Case cases[] = {
        {world2::PetCommands::DOWN, 0, "down"},
        {world2::PetCommands::SIT, 2, "sit"},
        {world2::PetCommands::WALK, 3, "walk"},
        {world2::PetCommands::COME_HERE, 4, "comeHere"},
        {world2::PetCommands::PLAY_DEAD, 5, "playDead"},
        {world2::PetCommands::FOLLOW_ME, 6, ""},
        {world2::PetCommands::DONT_FOLLOW, 6, ""},
        {world2::PetCommands::JUMP, 10, "jump"},
        {world2::PetCommands::BEG, 8, "beg"},
        {world2::PetCommands::SPEAK, 9, "speak"},
        {world2::PetCommands::BASKET, 7, "basket"},
        {world2::PetCommands::DANCE, 0, "dance"},
        {-1, 0, ""},
        {12, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PetTricks::getRequiredLevelForTrick(c.id), c.level) << c.id;
        EXPECT_EQ(world2::PetCommands::eventFor(c.id), c.event) << c.id;
    }
    // Keeps the pair adjacent, so that a change of numbering in the command table is noticed here.
    EXPECT_EQ(world2::PetCommands::DONT_FOLLOW, world2::PetCommands::FOLLOW_ME + 1);
}

// Names and tricks are plain text: only a name, one blank and a trick at the line's start count.
TEST_F(PetTricksTest, ChatLinesCommandOwnPetsByNameAndTrick) {
    ownPet(kRex, "Rex");
    // The next three names contain characters with a meaning in regular expressions. Taken as a
    // pattern, "Mr.X" would also match "mrax", "a{2}" would match "aa", and "x(" would not compile
    // at all.
    ownPet("1001-8", "Mr.X");
    ownPet("1001-9", "a{2}");
    ownPet("1001-10", "x(");
    // These need case folding beyond ASCII, in both directions: the lines below come in lower case
    // and in capitals.
    ownPet("1001-11", "Ödi");
    ownPet("1001-12", "Émile");
    struct Case {
        const char* line;
        const char* sent;  // null: no command
    };
    // The trick is compared from its first letter on and may be followed by more, so "rex sit
    // down" and "rex sits" both send trick 1. "ÖDI STRASSE" has to find "Straße", so folding must
    // make ß and SS equal. Dropping an umlaut or accent is not folding: "odi sit" commands nobody.
    const Case cases[] = {
        {"rex sit", "1001-7 1"},
        {"Rex sit", "1001-7 1"},
        {"REX SIT", "1001-7 1"},
        {"rex sit down", "1001-7 1"},
        {"rex sits", "1001-7 1"},
        {"rex come here", "1001-7 3"},
        {"rex  sit", nullptr},
        {" rex sit", nullptr},
        {"my rex sit", nullptr},
        {"rex", nullptr},
        {"rexsit", nullptr},
        {"rex fly", nullptr},
        {"mr.x sit", "1001-8 1"},
        {"mrax sit", nullptr},
        {"a{2} dance", "1001-9 11"},
        {"aa dance", nullptr},
        {"x( jump", "1001-10 7"},
        {"x jump", nullptr},
        {"ödi sit", "1001-11 1"},
        {"ÖDI SIT", "1001-11 1"},
        {"émile sit", "1001-12 1"},
        {"ÉMILE SIT", "1001-12 1"},
        {"ödi straße", "1001-11 9"},
        {"ÖDI STRASSE", "1001-11 9"},
        {"Ödi körbchen", "1001-11 10"},
        {"émile KÖRBCHEN", "1001-12 10"},
        {"odi sit", nullptr},
        {"emile körbchen", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Leaves each line to be judged by its own calls alone.
        rpc->calls.clear();
        chat->type(c.line);
        if (c.sent)
            EXPECT_EQ(tricksSent(), std::vector<std::string>{"RoomService(1-3100-0) " + std::string(c.sent)});
        else
            EXPECT_TRUE(tricksSent().empty());
    }
}

// Both pets fold to the name "rex", so a single line sends two calls, in the order in which the
// pets were added.
TEST_F(PetTricksTest, OneLineCommandsEveryOwnPetOfThatNameAndNoOtherUsersPet) {
    ownPet(kRex, "Rex");
    ownPet("1001-8", "rex");
    pet("1002-3");  // Bob's pet, registered but not Ann's
    chat->type("rex sit");
    EXPECT_EQ(tricksSent(),
              (std::vector<std::string>{"RoomService(1-3100-0) 1001-7 1", "RoomService(1-3100-0) 1001-8 1"}));
    rpc->calls.clear();
    // Goes past the name lookup, so the refusal has to come from playTrick() itself. The level
    // cannot be the cause: the pet has level 10 and sit needs 2.
    tricks->playTrick(Text("1002-3"), world2::PetCommands::SIT);
    EXPECT_TRUE(tricksSent().empty()) << "another user's pet takes no tricks from this client";
}

TEST_F(PetTricksTest, TheChatListensOnlyWhileThereAreOwnPetNames) {
    EXPECT_FALSE(tricks->chatAttached());
    EXPECT_TRUE(chat->listeners.empty());
    ownPet(kRex, "Rex");
    // The second name announces a change again while the chat is attached already; the listener
    // count must stay at 1.
    ownPet("1001-8", "Bello");
    EXPECT_TRUE(tricks->chatAttached());
    EXPECT_EQ(chat->listeners.size(), 1u) << "never attached twice";
    // Only the names are emptied here. The pets stay in the host's other maps, which shows that
    // the list of names alone decides about listening.
    host.names.clear();
    tricks->ownPetNamesChanged();
    EXPECT_FALSE(tricks->chatAttached());
    EXPECT_TRUE(chat->listeners.empty());
}

// The trick names end at the first missing key; an empty text is skipped without ending them.
TEST_F(PetTricksTest, TrickNamesComeFromTheWorldBundleUpToTheFirstMissingKey) {
    ownPet(kRex, "Rex");
    struct Case {
        const char* name;
        std::optional<std::string> trick3;
        std::vector<int32_t> ids;
    };
    // With trick 3 missing the list stops at 2, so "dance" (11) is out of reach. With trick 3
    // empty only that id is left out, and "dance" still works.
    const Case cases[] = {
        {"trick 3 missing", std::nullopt, {0, 1, 2}},
        {"trick 3 empty", std::string(), {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setTricks([&](int n) { return n == 3 ? c.trick3 : std::optional<std::string>(kTrickNames[n]); }, 12);
        std::vector<int32_t> ids;
        // The order is checked as well as the content: the pairs of name and id must come in
        // ascending order of id.
        for (const auto& [name, id] : tricks->commandMatchList()) ids.push_back(id);
        EXPECT_EQ(ids, c.ids);
        rpc->calls.clear();
        chat->type("rex dance");
        EXPECT_EQ(tricksSent().size(), c.trick3 ? 1u : 0u);
    }
}

TEST_F(PetTricksTest, ATrickAboveThePetsLevelOrWithoutItsProfileSendsNothingAndShowsNoRefusal) {
    // Level 1 lies between the two tricks typed: down needs 0 and goes out, sit needs 2 and is
    // dropped before any call.
    ownPet(kRex, "Rex", 1);
    chat->type("rex sit");  // sit needs level 2
    chat->type("rex down");
    EXPECT_EQ(tricksSent(), std::vector<std::string>{"RoomService(1-3100-0) 1001-7 0"});
    // A trick held back by this client stays silent; the refuseTrick event belongs to a refusal or
    // failure that comes back from the server.
    EXPECT_TRUE(host.events.empty());
    // Down asks for level 0, which any pet has, so the refusal now can only come from the missing
    // profile.
    host.cached.clear();
    EXPECT_FALSE(tricks->isTrickAllowed(world2::PetCommands::DOWN, Text(kRex))) << "no full profile at hand";
}

// Only the client that controls the pet acts on the answer; a refusal or a failure makes it refuse.
TEST_F(PetTricksTest, TheControllingClientHandlesTheAnswerOfATrick) {
    struct Case {
        const char* name;
        bool controlled;
        bool fault;
        bool status;
        std::vector<std::string> updates;
        std::vector<std::string> events;
    };
    // In the last two rows the trick is sent all the same, since the pet is the user's own.
    // Another client controls it, and that client is left to show the outcome, so neither update
    // nor event may appear here.
    const Case cases[] = {
        {"carried out", true, false, true, {"1-3100-0 1001-7"}, {}},
        {"refused", true, false, false, {}, {"1001-7 refuseTrick"}},
        {"failed", true, true, false, {}, {"1001-7 refuseTrick"}},
        {"answer to an owner who does not control it", false, false, true, {}, {}},
        {"failure for an owner who does not control it", false, true, false, {}, {}},
    };
    auto rex = ownPet(kRex, "Rex");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.updates.clear();
        host.events.clear();
        host.controlled.clear();
        if (c.controlled) host.controlled[kRex] = rex;
        rpc->calls.clear();
        tricks->playTrick(Text(kRex), world2::PetCommands::SIT);
        ASSERT_EQ(rpc->of("playTrick").size(), 1u);
        const auto responder = rpc->of("playTrick")[0].responder;
        // The fault carries an undefined value and no fault event, so the handler must not count
        // on finding one.
        if (c.fault)
            responder->fault(Value());
        else
            responder->result(Value(result(c.status, kRex)));
        EXPECT_EQ(host.updates, c.updates);
        EXPECT_EQ(host.events, c.events);
    }
}

TEST_F(PetTricksTest, AnswersAfterStopChangeNothing) {
    auto rex = ownPet(kRex, "Rex");
    host.controlled[kRex] = rex;
    tricks->playTrick(Text(kRex), world2::PetCommands::SIT);
    // Stops between request and answer. The late result would otherwise pass every condition: it
    // reports success for a pet that this client controls.
    tricks->stop();
    rpc->of("playTrick")[0].responder->result(Value(result(true, kRex)));
    EXPECT_TRUE(host.updates.empty());
    EXPECT_TRUE(chat->listeners.empty());
}

// Follow mode: "petId isFollowing" of each changePet, in order, and the online-state reports.
TEST_F(PetTricksTest, FollowModeSwitchesThroughTheRoomServiceAndTheOnlineState) {
    struct Case {
        const char* name;
        const char* following;  // the own profile's followingPet before
        int32_t trick;
        const char* asked;
        std::vector<std::string> changes;
        const char* followingAfter;
    };
    // If a pet other than the one asked for follows, it is sent off first and the new one called
    // second. A follower of the same name counts as the one meant, so nothing changes. "Don't
    // follow" is sent even when none follows, but not when the follower is a different pet.
    const Case cases[] = {
        {"follow me, none follows", "", world2::PetCommands::FOLLOW_ME, kRex, {"1001-7 true"}, kRex},
        {"follow me, it follows already", kRex, world2::PetCommands::FOLLOW_ME, kRex, {}, kRex},
        {"follow me, another follows",
         "1001-8",
         world2::PetCommands::FOLLOW_ME,
         kRex,
         {"1001-8 false", "1001-7 true"},
         kRex},
        {"follow me, one of the same name follows", "1001-9", world2::PetCommands::FOLLOW_ME, kRex, {}, "1001-9"},
        {"don't follow, it follows", kRex, world2::PetCommands::DONT_FOLLOW, kRex, {"1001-7 false"}, ""},
        {"don't follow, none follows", "", world2::PetCommands::DONT_FOLLOW, kRex, {"1001-7 false"}, ""},
        {"don't follow, another follows", "1001-8", world2::PetCommands::DONT_FOLLOW, kRex, {}, "1001-8"},
    };
    auto rex = ownPet(kRex, "Rex");
    auto bello = ownPet("1001-8", "Bello");
    ownPet("1001-9", "rex");
    // The names in these profiles are needed for the comparison with the current follower; without
    // them follow mode waits, as the next test shows.
    profiles->base[kRex] = testing::basePetProfile(kRex, "Rex", kAnn);
    profiles->base["1001-8"] = testing::basePetProfile("1001-8", "Bello", kAnn);
    profiles->base["1001-9"] = testing::basePetProfile("1001-9", "Rex", kAnn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the starting point in the profile alone. The avatars keep whatever flag an earlier
        // row gave them.
        user->data->own->setFollowingPet(Text(c.following));
        rpc->calls.clear();
        user->onlineUpdates = 0;
        tricks->playTrick(Text(c.asked), c.trick);
        std::vector<std::string> changes;
        for (const auto& call : rpc->of("changePet")) {
            EXPECT_EQ(call.service, "RoomService(1-3100-0)");
            changes.push_back(call.args[0].asText().str() + " " +
                              (call.args[1].as<Object>()->get("isFollowing").asBool() ? "true" : "false"));
        }
        EXPECT_EQ(changes, c.changes);
        // One report of the online state for each changePet, so replacing a follower counts two.
        EXPECT_EQ(user->onlineUpdates, static_cast<int>(c.changes.size()));
        EXPECT_EQ(user->data->own->followingPet().str(), c.followingAfter);
        EXPECT_TRUE(tricksSent().empty()) << "follow mode never goes to playTrick";
        // Without a change the avatar was not touched, and its flag may stem from an earlier row,
        // so it is compared only after a call was made.
        if (!c.changes.empty()) {
            EXPECT_EQ(rex->isFollowing(), c.trick == world2::PetCommands::FOLLOW_ME);
        }
    }
    // It was told "false" in the row where it made way for the other pet, and no row asks it to
    // follow.
    EXPECT_FALSE(bello->isFollowing());
}

TEST_F(PetTricksTest, FollowModeWaitsForAPendingNameAndStartsAgain) {
    ownPet(kRex, "Rex");
    user->data->own->setFollowingPet(Text());
    // No base profile has been stored, so the pet's name is still pending: the request has to be
    // kept and not dropped.
    tricks->playTrick(Text(kRex), world2::PetCommands::FOLLOW_ME);
    EXPECT_TRUE(rpc->of("changePet").empty());
    // The arrival alone must set it off again, exactly once, with no second playTrick() from the
    // caller.
    profiles->arrive(kRex, testing::basePetProfile(kRex, "Rex", kAnn));
    EXPECT_EQ(rpc->of("changePet").size(), 1u);
    EXPECT_EQ(user->data->own->followingPet().str(), kRex);
}

TEST_F(PetTricksTest, FeedingGoesToThePetsRoomAndAnUnshownPetGetsALocalFault) {
    std::vector<std::string> answers;
    auto responder = makeResponder([&](const Value&) { answers.push_back("result"); },
                                   [&](const Value& f) {
                                       auto event = f.as<platform::FaultEvent>();
                                       answers.push_back(event ? event->fault->faultCode.str() : "fault");
                                   });
    auto food = std::make_shared<Product>();
    food->setSku(Text("petfood_1"));
    // The pet is not in the host yet, so the answer has to come from the client itself: a fault
    // event with the code PET_NOT_FOUND, delivered before feed() returns.
    tricks->feed(Text(kRex), food, responder);
    EXPECT_EQ(answers, std::vector<std::string>{std::string(PetTricks::PET_NOT_FOUND)});
    EXPECT_TRUE(rpc->calls.empty());

    // Only registered, not entered under a chat name: feeding does not ask for an own pet in the
    // host's lists.
    pet(kRex);
    tricks->feed(Text(kRex), food, responder);
    const auto feeds = rpc->of("feed");
    ASSERT_EQ(feeds.size(), 1u);
    EXPECT_EQ(feeds[0].service, "RoomService(1-3100-0)");
    EXPECT_EQ(feeds[0].args[0].asText(), kRex);
    EXPECT_EQ(feeds[0].args[1].asText(), "petfood_1");
    // Compares the pointer, so a wrapper around the responder would fail here. Strokes differ:
    // there the caller receives the pet in place of the raw result.
    EXPECT_EQ(feeds[0].responder, responder) << "the answer goes to the caller unchanged";
}

TEST_F(PetTricksTest, StrokesCountAtOnceAndTheAnswerReachesTheCaller) {
    std::vector<std::string> answers;
    auto responder = makeResponder([&](const Value& v) { answers.push_back(v.as<Object>() ? "pet" : "result"); },
                                   [&](const Value& f) {
                                       auto event = f.as<platform::FaultEvent>();
                                       answers.push_back(event ? event->fault->faultCode.str() : "fault");
                                   });
    // False goes together with the fault to the responder, and an unknown pet must not leave a
    // count behind.
    EXPECT_FALSE(tricks->stroke(Text(kRex), responder));
    EXPECT_EQ(answers, std::vector<std::string>{std::string(PetTricks::PET_NOT_FOUND)});
    EXPECT_FALSE(tricks->hasStrokes(Text(kRex)));

    auto rex = pet(kRex);
    auto cached = host.cached[kRex];
    cached->setTotalStrokes(40);
    struct Case {
        const char* name;
        int answer;  // 1 carried out, 0 refused, -1 failed
        std::vector<std::string> updates;
        std::vector<std::string> events;
        const char* answered;
    };
    // The pet is not in the controlled map, yet its updates and refusal are handled, unlike those
    // of tricks. A refusal still answers the caller with the pet and adds the event; a failure
    // passes on the fault and shows nothing.
    const Case cases[] = {
        {"carried out", 1, {"1-3100-0 1001-7 transients"}, {}, "pet"},
        {"refused", 0, {}, {"1001-7 refuseTrick"}, "pet"},
        {"failed", -1, {}, {}, "fault"},
    };
    // Runs on through the rows, so the totals expected are 41, 42 and 43 from the starting value
    // of 40.
    int strokes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        host.updates.clear();
        host.events.clear();
        rpc->calls.clear();
        EXPECT_TRUE(tricks->stroke(Text(kRex), responder));
        ++strokes;
        // Checked before the answer is given: the count goes up when the stroke is sent.
        EXPECT_EQ(tricks->strokeCount(Text(kRex)), strokes);
        EXPECT_EQ(cached->localStrokeCount(), strokes);
        EXPECT_EQ(cached->totalStrokes(), 40 + strokes);
        ASSERT_EQ(rpc->of("stroke").size(), 1u);
        const auto r = rpc->of("stroke")[0].responder;
        if (c.answer < 0)
            r->fault(Value());
        else
            r->result(Value(result(c.answer == 1, kRex)));
        EXPECT_EQ(host.updates, c.updates);
        EXPECT_EQ(host.events, c.events);
        EXPECT_EQ(answers, std::vector<std::string>{c.answered});
        EXPECT_EQ(tricks->strokeCount(Text(kRex)), strokes) << "counts stay raised";
    }
    (void)rex;
}

TEST_F(PetTricksTest, AStrokeWhoseModelLeftOrWhoseTricksStoppedStillAnswersTheCaller) {
    // The pet window keeps its stroke button off until it hears the answer.
    for (const char* gone : {"model left the room", "tricks stopped"}) {
        SCOPED_TRACE(gone);
        int answered = 0;
        pet(kRex);
        rpc->calls.clear();
        // Adds 1 for the avatar and 100 for anything else, so that a sum of 1 proves a single call
        // with the right value.
        ASSERT_TRUE(tricks->stroke(
            Text(kRex), makeResponder([&](const Value& v) { answered += v.as<World2PetAvatarImplImpl>() ? 1 : 100; })));
        // The stop comes in the second round because the tricks are not started again afterwards.
        if (std::string(gone) == "tricks stopped")
            tricks->stop();
        else
            host.registered.clear();
        host.updates.clear();
        rpc->of("stroke")[0].responder->result(Value(result(true, kRex)));
        EXPECT_EQ(answered, 1) << "the caller gets the pet once";
        EXPECT_TRUE(host.updates.empty()) << "nothing else changes";
    }
}

TEST_F(PetTricksTest, AStrokeAnswerSetsTheFullProfilesStrokeCount) {
    pet(kRex);
    auto full = std::make_shared<PetProfile>();
    full->setTotalStrokes(3);
    profiles->full[kRex] = full;
    // A null responder is allowed here, so the handling of the answer must not depend on there
    // being a caller.
    ASSERT_TRUE(tricks->stroke(Text(kRex), nullptr));
    auto command = platform::Runtime::current().classes().classForAlias("com.kalvo.domain.PetStrokeCommand");
    ASSERT_TRUE(command);
    auto stroke = command->create();
    // The new total of 77 replaces the 3 in the full profile outright; it is not added to it.
    stroke->set(Text("totalStrokes"), Value(77));
    rpc->of("stroke")[0].responder->result(Value(result(true, kRex, stroke)));
    EXPECT_EQ(full->totalStrokes(), 77);
}

}  // namespace
}  // namespace kalvo
