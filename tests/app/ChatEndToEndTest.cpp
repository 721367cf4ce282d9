#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "core/profile/UserProfileData.h"
#include "core/vm/Application.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/Messages.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/room/Geometry.gen.h"
#include "module/chat/ChatBubbleManager.h"
#include "module/chat/ChatMediator.h"
#include "module/chat/ChatPanel.h"
#include "module/chat/ChatProxy.h"
#include "module/chat/KalvoChatEvent.h"
#include "module/chat/PublicChatMessageImpl.h"
#include "module/guimanager/controller/BubbleManager.h"
#include "module/guimanager/view/PointingArrow.h"
#include "module/guimanager/view/Toolbar.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/display/BitmapData.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/store/LocalStores.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/TimeLog.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/WorldClient.h"
#include "support/render/RenderSupport.h"
#include "support/world/RoomBuilder.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"
#include "uikit/view/sound/KalvoSound.h"
#include "uikit/view/toolbar/ToolbarItem.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using testing::typedObject;
using testing::WorldReply;

constexpr const char* kChat = contexts::Chat.data();
constexpr const char* kRoomChannel = "serviceMessagingDestination";
constexpr const char* kBobToken = "bob-sign-on-token";
constexpr int32_t kAnn = SmallWorld::kUserId;
constexpr int32_t kBob = 1002;
constexpr int32_t kEve = 1003;
const std::string kRoom = SmallWorld::kStartRoom;
const std::string kChatSubtopic = "publicChat." + kRoom;
const std::string kRoomContext = std::string(contexts::WorldRoom) + kRoom;

// A member of the world bus hearing the object messages the chat hands to the room.
class ObjectMessageRecorder : public ControllerMediator, public IRoomControllerImpl::Unbuilt {
public:
    Text getMediatorName() const override { return Text("ObjectMessageRecorder"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IRoomControllerImpl::desc};
    }
    void initialize() override {}
    void dispose() override {}
    void applyObjectMessage(std::shared_ptr<PublicChatObjectMessage> message) override {
        objectMessages.push_back(message);
    }
    std::vector<std::shared_ptr<PublicChatObjectMessage>> objectMessages;
};

// The world bus's member that opens profile windows.
class ProfileOpener : public ControllerMediator, public IProfile2Controller::Unbuilt {
public:
    Text getMediatorName() const override { return Text("ProfileOpener"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IProfile2Controller::desc};
    }
    void initialize() override {}
    void dispose() override {}
    void showProfile(int32_t id, Text name, std::shared_ptr<P2D> at, Text, Value) override {
        opened.push_back(std::to_string(id) + " " + name.str() + " " +
                         (at ? std::to_string(int(at->x())) + "," + std::to_string(int(at->y())) : "-"));
    }
    std::vector<std::string> opened;
};

// The user task manager: its current task and the tasks it was told are done.
class TaskManager : public ControllerMediator, public IUserTaskManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("UserTaskManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IUserTaskManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    std::shared_ptr<EventDispatcher> dispatcher() override { return events; }
    Text currentTaskTrigger() override { return Text(trigger); }
    void taskCompleted(Text trigger) override { completed.push_back(trigger.str()); }
    void changeTask(std::string next) {
        trigger = std::move(next);
        events->dispatchEvent(std::make_shared<Event>(Text("openTaskChanged")));
    }
    std::shared_ptr<EventDispatcher> events = std::make_shared<EventDispatcher>();
    std::string trigger;
    std::vector<std::string> completed;
};

// The video context: the holds asked on its window.
class VideoWindow : public ControllerMediator, public IYoutube::Unbuilt {
public:
    Text getMediatorName() const override { return Text("Youtube"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IYoutube::desc}; }
    void initialize() override {}
    void dispose() override {}
    void hideYoutubeWindow(Value requester, bool hide) override { holds.emplace_back(requester, hide); }
    std::vector<std::pair<Value, bool>> holds;
};

// The sound-effect context's member: writes down what it is given and asked to play.
class RecordingSounds : public ControllerMediator, public ISoundEffect::Unbuilt {
public:
    Text getMediatorName() const override { return Text("SoundEffect"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&ISoundEffect::desc}; }
    void initialize() override {}
    void dispose() override {}
    bool hasSound(Text name) override { return added.count(name.str()) > 0; }
    void addSound(Text name, std::shared_ptr<KalvoSoundDescription> d) override {
        added[name.str()] = {d->volume, d->multipleInstancesAllowed};
    }
    void playSound(Text name, double) override { played.push_back(name.str()); }
    std::map<std::string, std::pair<double, bool>> added;
    std::vector<std::string> played;
};

class ChatEndToEndTest : public ::testing::Test {
protected:
    ChatEndToEndTest() {
        small.signOnService().setReply(SmallWorld::kSignOnToken,
                                       WorldReply::ok(testing::SignOnService::profile(kAnn, "Ann")));
        small.signOnService().setReply(kBobToken, WorldReply::ok(testing::SignOnService::profile(kBob, "Bob")));
        profiles.setUser({.id = kAnn, .name = "Ann"});
        profiles.setUser({.id = kBob, .name = "Bob"});
        profiles.setUser({.id = kEve, .name = "Eve"});
        for (int32_t domain = 0; domain < 4; ++domain) badWords.setWords(domain, {"darn"});
    }

    static std::shared_ptr<World2RoomImpl> roomModel(WorldClient& client) {
        return client.in([]() -> std::shared_ptr<World2RoomImpl> {
            auto room = Contexts::available(kRoomContext);
            auto facade = room ? room->facade() : nullptr;
            return facade ? std::dynamic_pointer_cast<World2RoomImpl>(facade->retrieveProxy(Text("Model"))) : nullptr;
        });
    }
    static std::shared_ptr<World2AvatarImpl> avatar(WorldClient& client, int32_t id) {
        auto room = roomModel(client);
        return room && room->avatarsById()
                   ? room->avatarsById()->get("Avatar" + std::to_string(id)).as<World2AvatarImpl>()
                   : nullptr;
    }
    static std::shared_ptr<ChatMediator> chat(WorldClient& client) {
        return client.in([]() -> std::shared_ptr<ChatMediator> {
            auto context = Contexts::available(kChat);
            auto facade = context ? context->facade() : nullptr;
            return facade ? std::dynamic_pointer_cast<ChatMediator>(facade->retrieveMediator(Text(ChatMediator::NAME)))
                          : nullptr;
        });
    }
    static std::vector<std::string> rows(WorldClient& client) {
        auto mediator = chat(client);
        return mediator ? client.in([&] { return mediator->panel()->chatContainer()->rows(); })
                        : std::vector<std::string>{};
    }
    static std::vector<std::string> bubbles(WorldClient& client, int32_t id) {
        auto mediator = chat(client);
        return mediator ? client.in([&] { return mediator->bubbleManager()->bubbleTexts(std::to_string(id)); })
                        : std::vector<std::string>{};
    }
    // The cht bundle of the client, as the module's locale file brings it.
    static void addChatTexts(WorldClient& client) {
        client.in([] {
            auto& resources = platform::ResourceManager::getInstance();
            auto bundle = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("cht"));
            for (const auto& [key, text] :
                 std::vector<std::pair<std::string, std::string>>{{"welcomeMessage", "Welcome to the room!"},
                                                                  {"blacklistedMessage", "You may not chat here."},
                                                                  {"slotMachineWon", "{0} won {1} coins"},
                                                                  {"petHello", "Woof"}}) {
                bundle->set(Text(key), Value(Text(text)));
            }
            for (const char* kind : {"SingleAvatar", "MultipleAvatar", "Room"})
                for (const char* sex : {"Female", "Male"})
                    for (int i = 1; i <= 3; ++i)
                        bundle->set(Text(std::string("purchase") + kind + sex + std::to_string(i)),
                                    Value(Text("{0} bought {1}")));
            resources.addResourceBundle(bundle);
            auto toolbar = resources.getResourceBundle(Text("en_US"), Text("toolbar"));
            if (!toolbar) {
                toolbar = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("toolbar"));
                resources.addResourceBundle(toolbar);
            }
            toolbar->set(Text("unknown"), Value(Text("Someone")));
        });
    }
    // The client in the start room with its chat: the chat context is made as the declarations
    // make it, with its list before its mediator.
    void enter(WorldClient& client, const std::function<void()>& beforeChat = nullptr) {
        ASSERT_TRUE(client.settle([&] { return roomModel(client) && client.roomStatus() == "roomEntered"; }))
            << client.roomStatus();
        addChatTexts(client);
        if (beforeChat) client.in(beforeChat);
        client.in([] {
            KalvoFacade::getInstance().createContext(Text(kChat), Text(), {std::make_shared<ChatProxy>()},
                                                     {std::make_shared<ChatMediator>()});
        });
        ASSERT_TRUE(client.settle([&] { return chat(client) && chat(client)->currentIsrn().view() == kRoom; }));
    }
    static bool blacklisted(WorldClient& client, int32_t id) {
        return client.in([&] {
            auto context = Contexts::available(kChat);
            auto proxy = std::dynamic_pointer_cast<ChatProxy>(context->facade()->retrieveProxy(Text(ChatProxy::NAME)));
            return proxy && proxy->blacklisted(id);
        });
    }
    // Types the text into the panel's input and presses Enter, as the user does.
    static void type(WorldClient& client, const std::string& text, bool enter = true) {
        auto mediator = chat(client);
        ASSERT_TRUE(mediator);
        client.typeLine(client.in([&] { return mediator->panel()->field_textInput()->textField(); }), text, enter);
    }
    // A room message as a client publishes it: the broker's stamp names the publisher.
    void publish(const char* type, Value body, int32_t publisher) {
        auto message = std::make_shared<platform::AsyncMessage>();
        message->body = std::move(body);
        message->setHeader("KalvoType", Value(Text(type)));
        message->setHeader(testing::TestWorld::senderHeader, Value(publisher));
        world.push(kRoomChannel, kChatSubtopic, Value(message));
    }
    static Value line(int32_t senderId, const std::string& sender, const std::string& text) {
        return typedObject("com.kalvo.domain.PublicChatMessage", {{"senderId", Value(senderId)},
                                                                  {"sender", Value(Text(sender))},
                                                                  {"message", Value(Text(text))},
                                                                  {"chatColor", Value(0x336699)},
                                                                  {"isLink", Value(false)}});
    }
    // The chat lines that clients published on the room's chat subtopic.
    std::vector<std::string> publishedLines(const std::string& type,
                                            const std::string& subtopic = kChatSubtopic) const {
        std::vector<std::string> found;
        for (const auto& p : world.published())
            if (p.subtopic == subtopic && p.message.find(type) != std::string::npos) found.push_back(p.message);
        return found;
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
    testing::ProfileService& profiles = small.profileService();
    testing::BadWordLists& badWords = profiles.badWords();
};

// Ann types "hello": her list shows it once at once, one chat message goes out on the room's chat
// subtopic, Bob lists it under the name his profile cache has, and both show its bubble above
// Ann's avatar.
TEST_F(ChatEndToEndTest, ATypedLineIsListedOnceSentOnceAndBubbledOverTheSenderOnBothClients) {
    WorldClient ann(small, "ann");
    enter(ann);
    WorldClient bob(small, "bob", kBobToken);
    enter(bob);
    ASSERT_TRUE(bob.settle([&] { return avatar(bob, kAnn) != nullptr; }));

    type(ann, "hello");
    EXPECT_EQ(rows(ann), (std::vector<std::string>{"Welcome to the room!", "Ann: hello"}));
    EXPECT_TRUE(chat(ann)->panel()->field_textInput()->text().empty());
    ASSERT_TRUE(bob.settle([&] {
        ann.advance(20);
        return rows(bob).size() == 2;
    }));
    EXPECT_EQ(rows(bob), (std::vector<std::string>{"Welcome to the room!", "Ann: hello"}));
    EXPECT_EQ(publishedLines("com.kalvo.service.chat.ChatMessage").size(), 1u);
    ASSERT_TRUE(ann.settle([&] { return bubbles(ann, kAnn).size() == 1; }));
    EXPECT_EQ(rows(ann).size(), 2u) << "the relayed own line is not listed again";
    EXPECT_EQ(bubbles(ann, kAnn), std::vector<std::string>{"hello"});
    EXPECT_EQ(bubbles(bob, kAnn), std::vector<std::string>{"hello"});

    // The bad word arrives as "BEEP" on both.
    type(ann, "oh darn it");
    ASSERT_TRUE(bob.settle([&] {
        ann.advance(20);
        return rows(bob).size() == 3;
    }));
    EXPECT_EQ(rows(ann).back(), "Ann: oh BEEP it");
    EXPECT_EQ(rows(bob).back(), "Ann: oh BEEP it");
}

// The bubble over Ann's avatar is drawn above her head: bubble pixels there on Bob's screen.
TEST_F(ChatEndToEndTest, TheBubbleIsDrawnAboveTheSendersHead) {
    WorldClient ann(small, "ann");
    enter(ann);
    WorldClient bob(small, "bob", kBobToken);
    enter(bob);
    ASSERT_TRUE(bob.settle([&] { return avatar(bob, kAnn) != nullptr; }));
    auto annOnBob = avatar(bob, kAnn);
    ASSERT_TRUE(bob.settleStill([&] {
        auto p = annOnBob->screenPosition();
        return platform::Point{p->x(), p->y()};
    }));
    auto before = bob.in([&] { return platform::testing::drawStage(*bob.stage()); });
    type(ann, "hello");
    ASSERT_TRUE(bob.settle([&] {
        ann.advance(20);
        return bubbles(bob, kAnn).size() == 1;
    }));
    bob.advance(100);
    bob.in([&] {
        auto stack = chat(bob)->bubbleManager()->stackOf(std::to_string(kAnn));
        ASSERT_TRUE(stack && stack->visible());
        const auto feet = annOnBob->screenPosition();
        EXPECT_EQ(stack->x(), std::round(feet->x()));
        EXPECT_EQ(stack->y(), std::round(feet->y() - ChatBubbleManager::OFFSET_Y));
        platform::BitmapData picture(bob.stage()->stageWidth(), bob.stage()->stageHeight(), false, 0xFF000000);
        picture.draw(*bob.stage());
        // Just above the stack's anchor, in its middle: the bubble's white fill, which the room
        // did not show there before.
        const auto at = stack->localToGlobal({0, -8});
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        ASSERT_TRUE(x > 0 && y > 0 && x < picture.width() && y < picture.height()) << x << "," << y;
        EXPECT_EQ(picture.getPixel(x, y) & 0xFFFFFF, ChatBubbleManager::PUBLIC_FILL);
        EXPECT_NE(before->getPixel(x, y) & 0xFFFFFF, ChatBubbleManager::PUBLIC_FILL);
        // Below the feet there is no bubble.
        const auto below = stack->localToGlobal({0, ChatBubbleManager::OFFSET_Y + 20});
        if (below.y < picture.height()) {
            EXPECT_EQ(picture.getPixel(static_cast<int>(below.x), static_cast<int>(below.y)) & 0xFFFFFF,
                      before->getPixel(static_cast<int>(below.x), static_cast<int>(below.y)) & 0xFFFFFF);
        }
    });
}

// What other clients publish on the subtopic: taken only when its claimed sender is its publisher,
// listed under the cached name whatever the body claims, at most 512 characters, never from a
// blacklisted sender (nor bubbled, nor their pets' speech).
TEST_F(ChatEndToEndTest, ReceivedLinesAreCheckedBeforeTheyAreListedOrBubbled) {
    WorldClient bob(small, "bob", kBobToken);
    enter(bob);
    ASSERT_TRUE(bob.settleUserChannel(world, kBob));
    // The server tells Bob's client that Bob blacklisted Eve.
    auto added = std::make_shared<platform::AsyncMessage>();
    added->body = typedObject("com.kalvo.domain.BlackListEntryAddedMessage", {{"profileId", Value(kEve)}});
    added->setHeader("KalvoType", Value(Text("com.kalvo.service.room.message.BlackListEntryAddedMessage")));
    world.push("userMessagingDestination", "user." + std::to_string(kBob), Value(added));
    ASSERT_TRUE(bob.settle([&] { return bob.in([&] { return chat(bob)->bubbleManager() && blacklisted(bob, kEve); }); },
                           20000));
    const std::string longest(ChatMediator::MAX_RECEIVED_LENGTH, 'a');
    struct Case {
        const char* what;
        int32_t claimed, publisher;
        std::string sender, text;
        bool listed;
    };
    const Case cases[] = {
        {"a line under a made-up name", kAnn, kAnn, "Mallory", "hi", true},
        {"512 characters", kAnn, kAnn, "Ann", longest, true},
        {"513 characters", kAnn, kAnn, "Ann", longest + "b", false},
        {"a forged sender", kAnn, kEve, "Ann", "forged", false},
        {"a blacklisted sender", kEve, kEve, "Eve", "spam", false},
        {"no text", kAnn, kAnn, "Ann", "", false},
    };
    std::vector<std::string> expectedRows = rows(bob);
    std::vector<std::string> expectedBubbles;
    for (const auto& c : cases) {
        publish(ChatMediator::CHAT_MESSAGE, line(c.claimed, c.sender, c.text), c.publisher);
        // A marker line after each: once it is in, the case's line has been handled.
        publish(ChatMediator::CHAT_MESSAGE, line(kAnn, "Ann", std::string("after ") + c.what), kAnn);
        if (c.listed) {
            expectedRows.push_back("Ann: " + c.text);
            expectedBubbles.push_back(c.text);
        }
        expectedRows.push_back(std::string("Ann: after ") + c.what);
        expectedBubbles.push_back(std::string("after ") + c.what);
        ASSERT_TRUE(bob.settle([&] { return rows(bob).size() == expectedRows.size(); }, 20000)) << c.what;
        EXPECT_EQ(rows(bob), expectedRows) << c.what;
    }
    auto shown = bubbles(bob, kAnn);
    // A stack keeps the newest few.
    const std::vector<std::string> newest(expectedBubbles.end() - ChatBubbleManager::MAX_BUBBLES,
                                          expectedBubbles.end());
    EXPECT_EQ(shown, newest);
    EXPECT_TRUE(bubbles(bob, kEve).empty());

    // Pet speech is bubbled over the pet, but not for a pet whose owner is blacklisted.
    auto pet = [](int32_t owner, const std::string& petId) {
        return typedObject("com.kalvo.domain.PetChatMessage", {{"senderId", Value(owner)},
                                                               {"profileId", Value(Text(petId))},
                                                               {"bundle", Value(Text("cht"))},
                                                               {"resource", Value(Text("petHello"))},
                                                               {"parameters", Value(std::make_shared<Array>())}});
    };
    publish(ChatMediator::PET_MESSAGE, pet(kEve, "1003-7"), kEve);
    publish(ChatMediator::PET_MESSAGE, pet(kAnn, "1001-5"), kAnn);
    ASSERT_TRUE(bob.settle([&] { return !chat(bob)->bubbleManager()->bubbleTexts("1001-5").empty(); }, 20000));
    EXPECT_EQ(chat(bob)->bubbleManager()->bubbleTexts("1001-5"), std::vector<std::string>{"Woof"});
    EXPECT_TRUE(chat(bob)->bubbleManager()->bubbleTexts("1003-7").empty());
    EXPECT_EQ(rows(bob), expectedRows) << "pet speech is not listed";
}

// Emotes and slot-machine wins of other clients: listed under the cached name of their publisher,
// and dropped when their claimed sender is someone else.
TEST_F(ChatEndToEndTest, EmotesAndSlotMachineWinsOfOthersAreListedOnlyFromTheirSender) {
    WorldClient bob(small, "bob", kBobToken);
    enter(bob);
    auto win = [](int32_t senderId, int32_t coins) {
        return typedObject("com.kalvo.domain.SlotMachineWonMessage",
                           {{"senderId", Value(senderId)}, {"sender", Value(Text("Ann"))}, {"lastWin", Value(coins)}});
    };
    auto emote = [](int32_t senderId, const std::string& sender) {
        return typedObject("com.kalvo.domain.PublicChatEmoteMessage", {{"senderId", Value(senderId)},
                                                                       {"sender", Value(Text(sender))},
                                                                       {"message", Value(Text("wave"))},
                                                                       {"chatColor", Value(0)},
                                                                       {"isLink", Value(false)}});
    };
    auto expected = rows(bob);
    publish(ChatMediator::SLOT_MACHINE_WON, win(kAnn, 5000000), kEve);
    publish(ChatMediator::EMOTE, emote(kAnn, "Ann"), kEve);
    publish(ChatMediator::SLOT_MACHINE_WON, win(kAnn, 500), kAnn);
    publish(ChatMediator::EMOTE, emote(kAnn, "Mallory"), kAnn);
    expected.push_back("Ann: [Ann won 500 coins]");
    expected.push_back("Ann: wave");
    ASSERT_TRUE(bob.settle([&] { return rows(bob).size() == expected.size(); }, 20000));
    bob.advance(1000);
    EXPECT_EQ(rows(bob), expected);
    EXPECT_TRUE(bubbles(bob, kAnn).empty()) << "neither gets a bubble";
}

// Sending is refused during a room change (the panel's event cancelled, the line kept in the
// input), after the user was blacklisted from the room (the notice instead), by a room listener's
// veto (before any other listener), for "/help", and for a line longer than the room takes.
TEST_F(ChatEndToEndTest, LinesThatMayNotGoOutAreNeitherSentNorListed) {
    WorldClient ann(small, "ann");
    enter(ann);
    auto mediator = chat(ann);
    const auto startRows = rows(ann);
    auto sent = [&] { return publishedLines("com.kalvo.service.chat.ChatMessage").size(); };
    auto input = [&] { return ann.in([&] { return mediator->panel()->field_textInput()->text().str(); }); };
    auto clearInput = [&] { ann.in([&] { mediator->panel()->field_textInput()->setText(Text("")); }); };
    std::vector<std::string> heardByAll;
    auto all = std::make_shared<Function>([&](Args args) {
        heardByAll.push_back(args[0].asText().str());
        return Value();
    });
    ann.in([&] {
        // Added twice, and with the empty text as the room: one all-room listener, called once.
        mediator->addChatMessageListener(Text(""), all);
        mediator->addChatMessageListener(Text(), all);
    });

    ann.in([&] { mediator->changeRoom(Text(kRoom), Text(SmallWorld::kUserRoom)); });
    bool cancelled = false;
    auto watching = ann.in([&] {
        return mediator->panel()->addEventListener(Text(KalvoChatEvent::CHAT_MESSAGE_SEND),
                                                   [&](Event& e) { cancelled = e.isDefaultPrevented(); });
    });
    type(ann, "during");
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(input(), "during");
    EXPECT_TRUE(heardByAll.empty());
    ann.in([&] { mediator->roomChangeCanceled(Text(SmallWorld::kUserRoom)); });
    EXPECT_FALSE(ann.in([&] { return mediator->roomChangeInProgress(); }));
    clearInput();

    ann.in([&] { mediator->leaveBlacklisted(); });
    type(ann, "after");
    EXPECT_EQ(rows(ann).back(), "You may not chat here.");
    // The entry that ends the blacklisting is the room the chat names already: the list stays.
    ann.in([&] { mediator->enterRoom(mediator->currentIsrn()); });
    EXPECT_FALSE(ann.in([&] { return mediator->disabled(); }));
    EXPECT_EQ(rows(ann).size(), startRows.size() + 1) << "entering the same room keeps the list";

    bool vetoed = false;
    auto veto = std::make_shared<Function>([&](Args) {
        vetoed = true;
        return Value(false);
    });
    ann.in([&] { mediator->addChatMessageListener(Text(kRoom), veto); });
    type(ann, "vetoed");
    EXPECT_TRUE(vetoed);
    EXPECT_TRUE(heardByAll.empty()) << "a veto stops the line before the all-room listeners";
    ann.in([&] { mediator->removeMessageListener(Text(kRoom), veto); });

    type(ann, "fine");
    EXPECT_EQ(heardByAll, std::vector<std::string>{"fine"});
    ann.in([&] { mediator->removeMessageListener(Text(), all); });
    ann.advance(2000);
    // Typed as the user types it: a line too long for the room is not sent and stays in the input.
    const std::string tooLong(ChatPanel::MAX_LINE_LENGTH + 1, 'x');
    type(ann, tooLong);
    EXPECT_EQ(input(), tooLong);
    clearInput();
    // "/help" reports on the room's objects instead of going out (last: the report takes the
    // keyboard).
    type(ann, "/help me");
    EXPECT_EQ(heardByAll, std::vector<std::string>{"fine"}) << "removed with no room";
    ann.advance(2000);
    EXPECT_EQ(sent(), 1u);
    auto expected = startRows;
    expected.push_back("You may not chat here.");
    expected.push_back("Ann: fine");
    EXPECT_EQ(rows(ann), expected);
}

// Entering a public room shows the welcome line, then its history: names from the answer, else
// the profile cache, else the bundle's "unknown" without a link and without the name in the text.
// The user's own room shows its activities, a repeated one with its count.
TEST_F(ChatEndToEndTest, EnteringARoomShowsTheWelcomeLineThenItsHistory) {
    auto senders = std::make_shared<Object>();
    senders->set(Text(std::to_string(kBob)), Value(Text("Bobby")));
    auto logs = std::make_shared<platform::ArrayCollection>();
    logs->addItem(typedObject("com.kalvo.domain.ChatLog",
                              {{"senderId", Value(kBob)}, {"message", Value(Text("{0} says hi, {0}!"))}}));
    logs->addItem(
        typedObject("com.kalvo.domain.ChatLog", {{"senderId", Value(4242)}, {"message", Value(Text("{0} was here"))}}));
    small.roomService().setChatLogs(
        kRoom, typedObject("com.kalvo.domain.ChatLogs", {{"senders", Value(senders)}, {"logs", Value(logs)}}));
    auto activities = std::make_shared<platform::ArrayCollection>();
    activities->addItem(
        typedObject("com.kalvo.domain.RoomActivity",
                    {{"message", Value(Text("Bob visited"))}, {"activityCount", Value(3)}, {"actorId", Value(kBob)}}));
    activities->addItem(
        typedObject("com.kalvo.domain.RoomActivity",
                    {{"message", Value(Text("Eve liked it"))}, {"activityCount", Value(1)}, {"actorId", Value(kEve)}}));
    small.roomService().setRoomActivities(SmallWorld::kUserRoom, Value(activities));

    WorldClient ann(small, "ann");
    enter(ann);
    ASSERT_TRUE(ann.settle([&] { return rows(ann).size() == 3; }, 20000)) << ::testing::PrintToString(rows(ann));
    EXPECT_EQ(rows(ann),
              (std::vector<std::string>{"Welcome to the room!", "Bobby: Bobby says hi, Bobby!", "Someone:  was here"}));
    auto entries = ann.in([&] { return chat(ann)->getChatEntries()->items(); });
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[1].asPtr<IChatMessage>()->isLink());
    EXPECT_FALSE(entries[2].asPtr<IChatMessage>()->isLink());

    ann.in([] {
        Contexts::available(SmallWorld::kWorldContext)
            ->as<IWorldController>()
            .requestRoomChange(Text(SmallWorld::kUserRoom), true);
    });
    ASSERT_TRUE(ann.settle(
        [&] {
            return rows(ann).size() == 3 && rows(ann)[0] == "Welcome to the room!" &&
                   chat(ann)->currentIsrn().view() == SmallWorld::kUserRoom;
        },
        60000))
        << ann.roomStatus();
    EXPECT_EQ(rows(ann), (std::vector<std::string>{"Welcome to the room!", "Bob visited (x 3)", "Eve liked it"}));
    EXPECT_EQ(ann.in([&] { return chat(ann)->oldIsrn().str(); }), kRoom);
}

// The emote "wave": over the world bus the room's controller has the own avatar show it and sends
// it to the room, one emote goes to the chat and its sound is played; the line is listed only
// when the room relays it back.
TEST_F(ChatEndToEndTest, AnEmoteIsShownSentAndListedAfterTheRelay) {
    WorldClient ann(small, "ann");
    enter(ann);
    auto sounds = std::make_shared<RecordingSounds>();
    ann.in([&] { KalvoFacade::getInstance().createContext(contexts::SoundEffect, Text(), {}, {sounds}); });
    // The own avatar sends its actions to the room through its context, once it has one.
    ASSERT_TRUE(ann.settle([&] {
        auto own = avatar(ann, kAnn);
        return own && own->facade();
    }));
    const auto before = rows(ann);
    ann.in([&] {
        auto button = chat(ann)->panel()->emoteButton("wave");
        ASSERT_TRUE(button);
        button->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
        ann.loop().runOnce(0);
    });
    EXPECT_EQ(rows(ann), before);
    const std::string sound = "uisounds/ui_emoticon_wave.mp3";
    EXPECT_EQ(sounds->played, std::vector<std::string>{sound});
    ASSERT_EQ(sounds->added.count(sound), 1u);
    EXPECT_EQ(sounds->added[sound], (std::pair<double, bool>{1, false}));
    ASSERT_TRUE(ann.settle([&] { return rows(ann).size() == before.size() + 1; }, 20000));
    EXPECT_EQ(rows(ann).back(), "Ann: wave");
    EXPECT_EQ(publishedLines("com.kalvo.service.chat.Emote").size(), 1u);
    // The room's controller had the own avatar play the emote and send it to the room as its
    // action queue.
    const std::string roomSubtopic = "room." + kRoom;
    EXPECT_TRUE(ann.settle([&] {
        for (const auto& queue : publishedLines("com.kalvo.domain.ActionQueue", roomSubtopic))
            if (queue.find("wave") != std::string::npos) return true;
        return false;
    }));
}

// Purchase notices: at most five in 60,000 ms of the client clock; one with a product of another
// kind, or without titles, shows nothing.
TEST_F(ChatEndToEndTest, PurchaseNoticesAreLimitedAndFiltered) {
    small.shopService().addProduct({.id = 1, .sku = "sofa", .type2 = "FURNITURE", .attributes = {{"title", "Sofa"}}});
    small.shopService().addProduct({.id = 2, .sku = "lamp", .type2 = "DECORATION", .attributes = {{"title", "Lamp"}}});
    small.shopService().addProduct({.id = 3, .sku = "bone", .type2 = "PET", .attributes = {{"title", "Bone"}}});
    small.shopService().addProduct({.id = 4, .sku = "rug", .type2 = "FURNITURE"});
    WorldClient bob(small, "bob", kBobToken);
    enter(bob);
    auto notice = [](std::vector<std::pair<std::string, std::string>> items) {
        auto bought = std::make_shared<platform::ArrayCollection>();
        for (const auto& [sku, type] : items)
            bought->addItem(
                typedObject("com.kalvo.domain.PurchaseNotification",
                            {{"sku", Value(Text(sku))},
                             {"type2", typedObject("com.kalvo.domain.ProductType2", {{"val", Value(Text(type))}})}}));
        return typedObject("com.kalvo.domain.PublicChatPurchaseMessage", {{"senderId", Value(kAnn)},
                                                                          {"sender", Value(Text("Ann"))},
                                                                          {"chatColor", Value(0)},
                                                                          {"purchasedItems", Value(bought)}});
    };
    const auto start = rows(bob).size();
    // Nothing to show: another kind, or no titles.
    publish(ChatMediator::PURCHASE_NOTIFICATION, notice({{"sofa", "FURNITURE"}, {"bone", "PET"}}), kAnn);
    publish(ChatMediator::PURCHASE_NOTIFICATION, notice({{"rug", "FURNITURE"}}), kAnn);
    bob.advance(3000);
    EXPECT_EQ(rows(bob).size(), start);
    for (int i = 0; i < 5; ++i) {
        publish(ChatMediator::PURCHASE_NOTIFICATION, notice({{"sofa", "FURNITURE"}, {"lamp", "DECORATION"}}), kAnn);
        ASSERT_TRUE(bob.settle([&] { return rows(bob).size() == start + i + 1; }, 20000)) << i;
    }
    EXPECT_EQ(rows(bob).back(), "Ann: [Ann bought Sofa, Lamp]");
    publish(ChatMediator::PURCHASE_NOTIFICATION, notice({{"sofa", "FURNITURE"}}), kAnn);
    bob.advance(3000);
    EXPECT_EQ(rows(bob).size(), start + 5) << "a sixth within 60,000 ms is dropped";
    bob.in([&] { bob.loop().advance(ChatMediator::MAX_PURCHASE_SPAMPROTECTION); });
    publish(ChatMediator::PURCHASE_NOTIFICATION, notice({{"sofa", "FURNITURE"}}), kAnn);
    ASSERT_TRUE(bob.settle([&] { return rows(bob).size() == start + 6; }, 20000));
    EXPECT_EQ(rows(bob).back(), "Ann: [Ann bought Sofa]");
    EXPECT_TRUE(bubbles(bob, kAnn).empty()) << "notices get no bubble";
    EXPECT_EQ(bob.in([&] { return chat(bob)->purchaseMessageTimestamps().size(); }), 5u);
}

// Bubbles: two lines of one sender stack, newest at the bottom; the stack follows the avatar's
// published position; each bubble goes after its lifetime on the clock.
TEST_F(ChatEndToEndTest, BubblesStackFollowTheirAvatarAndGoAfterTheirTime) {
    WorldClient ann(small, "ann");
    enter(ann);
    auto mediator = chat(ann);
    const Text id(std::to_string(kAnn));
    ann.in([&] {
        mediator->addChatBubble(Text("one"), Text("Avatar"), id, ChatBubbleType::PUBLIC);
        ann.loop().advance(1000);
        mediator->addChatBubble(Text("two"), Text("Avatar"), id, ChatBubbleType::PUBLIC);
    });
    EXPECT_EQ(bubbles(ann, kAnn), (std::vector<std::string>{"one", "two"}));
    ann.in([&] {
        auto stack = chat(ann)->bubbleManager()->stackOf(std::to_string(kAnn));
        ASSERT_EQ(stack->numChildren(), 2);
        auto older = stack->getChildAt(0), newer = stack->getChildAt(1);
        EXPECT_LT(older->y() + older->height(), newer->y() + 1) << "the older bubble sits above the newer";
        EXPECT_NEAR(newer->y() + newer->height(), 0, 1);
        // The avatar walks: its stack goes with it.
        auto data = avatar(ann, kAnn)->userProfileData();
        ASSERT_TRUE(data);
        auto to = std::make_shared<P2D>();
        to->setX(640);
        to->setY(420);
        data->setAvatarScreenPosition(to);
        EXPECT_EQ(stack->x(), 640);
        EXPECT_EQ(stack->y(), 420 - ChatBubbleManager::OFFSET_Y);
    });
    // "one" was shown 1000 ms before "two": after its lifetime only "two" is left, then none.
    ann.in([&] { ann.loop().advance(ChatBubbleManager::BUBBLE_LIFETIME_MS - 1000 - 1); });
    EXPECT_EQ(bubbles(ann, kAnn), (std::vector<std::string>{"one", "two"}));
    ann.in([&] { ann.loop().advance(2); });
    EXPECT_EQ(bubbles(ann, kAnn), std::vector<std::string>{"two"});
    ann.in([&] { ann.loop().advance(1000); });
    EXPECT_TRUE(bubbles(ann, kAnn).empty());
    EXPECT_FALSE(ann.in([&] { return chat(ann)->bubbleManager()->stackOf(std::to_string(kAnn)) != nullptr; }));
}

// The bubble switch lives in the store "ChatCookie": a first run stores true; the panel's switch
// turned off removes the bubbles shown and is stored; the next run starts with bubbles off.
TEST_F(ChatEndToEndTest, TheBubbleSwitchIsKeptInTheChatStore) {
    WorldClient ann(small, "ann");
    enter(ann);
    auto stored = [&] {
        return ann.in([] {
            auto store = KalvoVMGlobals::getInstance()->application()->localStores()->getLocal("ChatCookie", "/");
            return store->get("showBubbleChat");
        });
    };
    EXPECT_TRUE(stored().isBool() && stored().asBool());
    type(ann, "shown");
    ASSERT_TRUE(ann.settle([&] { return bubbles(ann, kAnn).size() == 1; }, 20000));
    // The chat's switch is observable: each change raises one property change with both values.
    std::vector<std::string> changes;
    auto watch = [&](WorldClient& client) {
        return client.in([&] {
            return chat(client)->events().addEventListener(Text("propertyChange"), [&](Event& e) {
                auto& change = static_cast<platform::PropertyChangeEvent&>(e);
                changes.push_back(change.property().str() + " " + (change.oldValue().asBool() ? "on" : "off") + ">" +
                                  (change.newValue().asBool() ? "on" : "off"));
            });
        });
    };
    auto watching = watch(ann);
    ann.in([&] { chat(ann)->panel()->setShowBubbleChat(false); });
    EXPECT_EQ(changes, std::vector<std::string>{"showBubbleChat on>off"});
    EXPECT_FALSE(ann.in([&] { return chat(ann)->showBubbleChat(); }));
    EXPECT_TRUE(bubbles(ann, kAnn).empty());
    EXPECT_TRUE(stored().isBool() && !stored().asBool());

    ann.restart();
    enter(ann);
    EXPECT_FALSE(ann.in([&] { return chat(ann)->showBubbleChat(); }));
    EXPECT_FALSE(ann.in([&] { return chat(ann)->panel()->showBubbleChat(); }));
    type(ann, "hidden");
    ASSERT_TRUE(ann.settle([&] { return rows(ann).size() == 2; }, 20000));
    ann.advance(2000);
    EXPECT_TRUE(bubbles(ann, kAnn).empty());
    // Writing the switch through the chat changes the store but not the panel's switch.
    watching = watch(ann);
    changes.clear();
    ann.in([&] { chat(ann)->setShowBubbleChat(true); });
    EXPECT_EQ(changes, std::vector<std::string>{"showBubbleChat off>on"});
    EXPECT_TRUE(stored().asBool());
    EXPECT_FALSE(ann.in([&] { return chat(ann)->panel()->showBubbleChat(); }));
}

// The window states the chat sets, as a table of calls and the state and memory after each.
TEST_F(ChatEndToEndTest, WindowStatesFollowTheCallsAndMobileBlocksThem) {
    WorldClient ann(small, "ann");
    enter(ann);
    auto mediator = chat(ann);
    using Call = void (ChatMediator::*)();
    struct Step {
        const char* what;
        Call call;
        const char* state;
        bool wasExpanded;
    };
    const Step steps[] = {
        {"expandChat", &ChatMediator::expandChat, ChatPanel::EXPANDED, false},
        {"dockChatIfExpanded", &ChatMediator::dockChatIfExpanded, ChatPanel::DOCKED, true},
        {"expandChatIfDocked", &ChatMediator::expandChatIfDocked, ChatPanel::EXPANDED, false},
        {"dockChat", &ChatMediator::dockChat, ChatPanel::DOCKED, false},
        {"dockChatIfExpanded when docked", &ChatMediator::dockChatIfExpanded, ChatPanel::DOCKED, false},
        {"expandChatIfDocked without memory", &ChatMediator::expandChatIfDocked, ChatPanel::DOCKED, false},
        {"expandChat again", &ChatMediator::expandChat, ChatPanel::EXPANDED, false},
        {"dockChatIfExpanded again", &ChatMediator::dockChatIfExpanded, ChatPanel::DOCKED, true},
        {"floatChat keeps the memory", &ChatMediator::floatChat, ChatPanel::FLOATING, true},
        {"expandChatIfDocked from floating", &ChatMediator::expandChatIfDocked, ChatPanel::EXPANDED, false},
    };
    ann.in([&] {
        for (const auto& step : steps) {
            ((*mediator).*step.call)();
            EXPECT_EQ(mediator->panel()->currentState().str(), step.state) << step.what;
            EXPECT_EQ(mediator->wasExpanded(), step.wasExpanded) << step.what;
            EXPECT_EQ(mediator->chatIsExpanded(), std::string(step.state) == ChatPanel::EXPANDED) << step.what;
            EXPECT_EQ(mediator->chatIsDocked(), std::string(step.state) == ChatPanel::DOCKED) << step.what;
            EXPECT_EQ(mediator->chatIsFloating(), std::string(step.state) == ChatPanel::FLOATING) << step.what;
        }
        mediator->panel()->setCurrentState(Text(ChatPanel::MOBILE));
        for (Call call : {&ChatMediator::expandChat, &ChatMediator::dockChat, &ChatMediator::floatChat}) {
            ((*mediator).*call)();
            EXPECT_EQ(mediator->panel()->currentState().str(), ChatPanel::MOBILE);
        }
        EXPECT_FALSE(mediator->chatIsExpanded() || mediator->chatIsDocked() || mediator->chatIsFloating());
        // Record holders: one set alone; a room change clears all three.
        mediator->highestInRoom(Text("mostSocial"), kBob);
        EXPECT_EQ(mediator->panel()->mostSocial, kBob);
        EXPECT_EQ(mediator->panel()->mostFamous, 0);
        mediator->changeRoom(Text(kRoom), Text(SmallWorld::kUserRoom));
        EXPECT_EQ(mediator->panel()->mostSocial, 0);
    });
}

// The panel's profile link opens the profile through the world bus and goes no further; typing
// tells the room, on its own subtopic, that the own user is typing.
TEST_F(ChatEndToEndTest, TheProfileLinkAndTheTypingIndicatorLeaveThePanelForTheirReceivers) {
    WorldClient ann(small, "ann");
    enter(ann);
    auto opener = std::make_shared<ProfileOpener>();
    ann.in([&] { Contexts::get(contexts::WorldBus)->facade()->registerMediator(opener); });
    bool passedOn = false;
    ann.in([&] {
        auto panel = chat(ann)->panel();
        ASSERT_TRUE(panel->parent());
        auto above = panel->parent()->addEventListener(Text(ChatPanel::SHOW_PROFILE), [&](Event&) { passedOn = true; });
        auto at = std::make_shared<P2D>();
        at->setX(30);
        at->setY(40);
        auto args = std::make_shared<Array>();
        for (Value v : {Value(kBob), Value(Text("Bob")), Value(std::static_pointer_cast<Object>(at)), Value::null()})
            args->push(v);
        panel->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(ChatPanel::SHOW_PROFILE), Value(args), true));
    });
    EXPECT_EQ(opener->opened, std::vector<std::string>{"1002 Bob 30,40"});
    EXPECT_FALSE(passedOn);
    ann.in([] { Contexts::get(contexts::WorldBus)->facade()->removeMediator(Text("ProfileOpener")); });

    const std::string roomSubtopic = "room." + kRoom;
    type(ann, "hi", /*enter=*/false);
    ASSERT_TRUE(ann.settle([&] { return !publishedLines("ProtoMessage", roomSubtopic).empty(); }));
    for (const auto& proto : publishedLines("ProtoMessage", roomSubtopic)) {
        EXPECT_NE(proto.find("com.kalvo.service.room.message.ProtoMessage"), std::string::npos) << proto;
        EXPECT_NE(proto.find(std::to_string(kAnn)), std::string::npos) << proto;
    }
    EXPECT_TRUE(publishedLines("ProtoMessage").empty()) << "not on the chat subtopic";
    EXPECT_TRUE(publishedLines("com.kalvo.service.chat.ChatMessage").empty()) << "typing alone sends no line";
}

// While the user's task is to chat, an arrow points at the input: shown when the task changes to
// it, kept over a send (which completes the task), gone when the task changes to another.
TEST_F(ChatEndToEndTest, TheTaskArrowPointsAtTheInputWhileTheTaskIsToChat) {
    WorldClient ann(small, "ann");
    auto tasks = std::make_shared<TaskManager>();
    enter(ann, [&] {
        // The world's own task manager gives way to one whose current task the test sets.
        if (Contexts::has(contexts::UserTaskManager))
            KalvoFacade::getInstance().deleteContext(contexts::UserTaskManager);
        ASSERT_FALSE(Contexts::available(contexts::UserTaskManager));
        KalvoFacade::getInstance().createContext(contexts::UserTaskManager, Text(), {}, {tasks});
    });
    auto arrows = ann.in([] {
        return std::dynamic_pointer_cast<BubbleManager>(
            Contexts::get(contexts::BubbleManager)->facade()->retrieveMediator(Text("BubbleManager")));
    });
    ASSERT_TRUE(arrows);
    auto input = chat(ann)->panel()->taskArrowTarget();
    auto arrowCount = [&] { return ann.in([&] { return arrows->arrowCount(); }); };
    EXPECT_EQ(arrowCount(), 0u);
    ann.in([&] { tasks->changeTask("triggerUsePublicChat"); });
    ASSERT_EQ(arrowCount(), 1u);
    ann.in([&] {
        auto arrow = arrows->arrowOf(input.get());
        ASSERT_TRUE(arrow);
        EXPECT_EQ(arrow->arrowRotation(), 135);
    });
    type(ann, "hello");
    EXPECT_EQ(tasks->completed, std::vector<std::string>{"triggerUsePublicChat"});
    EXPECT_EQ(arrowCount(), 1u) << "the task was still current when the line went";
    ann.in([&] { tasks->changeTask("triggerVisitFriend"); });
    EXPECT_EQ(arrowCount(), 0u);
    ann.in([&] { KalvoFacade::getInstance().deleteContext(contexts::UserTaskManager); });
}

// The chat's own commands reach the listeners first and are then kept from the room: "/showTimeLog"
// opens the timing log while the log keeps its messages, and is an ordinary line once it does not.
TEST_F(ChatEndToEndTest, TheTimeLogCommandOpensTheLogOnlyWhileTheLogKeepsItsMessages) {
    WorldClient ann(small, "ann");
    enter(ann);
    auto mediator = chat(ann);
    std::vector<std::string> heard;
    auto listener = std::make_shared<Function>([&](Args args) {
        heard.push_back(args[0].asText().str());
        return Value();
    });
    ann.in([&] { mediator->addChatMessageListener(Text(), listener); });
    struct Case {
        const char* text;
        bool logKeepsMessages;
        bool sent;
    };
    const Case cases[] = {
        {"/showTimeLog", true, false},
        {"/showTimeLog now", true, false},
        {"/showTimeLog", false, true},
    };
    std::size_t sentBefore = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.logKeepsMessages ? " kept" : " not kept"));
        ann.in([&] {
            if (!c.logKeepsMessages) TimeLog::disableCache();
            TimeLog::setUi(nullptr);
        });
        type(ann, c.text);
        EXPECT_EQ(heard.back(), c.text);
        EXPECT_EQ(ann.in([] { return TimeLog::ui() != nullptr; }), !c.sent) << "the log window";
        auto sentNow = [&] { return publishedLines("com.kalvo.service.chat.ChatMessage").size(); };
        if (c.sent)
            EXPECT_TRUE(ann.settle([&] { return sentNow() == sentBefore + 1; }));
        else
            ann.advance(1000);
        const std::size_t sent = sentNow();
        EXPECT_EQ(sent, sentBefore + (c.sent ? 1 : 0));
        EXPECT_EQ(rows(ann).back() == std::string("Ann: ") + c.text, c.sent);
        sentBefore = sent;
    }
    ann.in([&] { mediator->removeMessageListener(Text(), listener); });
}

// A line typed while the domain's bad-word list is still loading waits for the list, then goes
// out filtered; a second line waiting behind it follows in its order.
TEST_F(ChatEndToEndTest, LinesWaitForTheBadWordListAndGoOutFilteredInTheirOrder) {
    badWords.holdRequest(1, "bad words");
    WorldClient ann(small, "ann");
    enter(ann);
    const auto start = rows(ann);
    type(ann, "oh darn it");
    type(ann, "and this");
    ann.advance(1000);
    EXPECT_EQ(rows(ann), start) << "nothing is listed before the filter has run";
    EXPECT_TRUE(publishedLines("com.kalvo.service.chat.ChatMessage").empty());
    EXPECT_TRUE(ann.in([&] { return chat(ann)->panel()->field_textInput()->text().empty(); }));
    world.release("bad words");
    ASSERT_TRUE(ann.settle([&] { return rows(ann).size() == start.size() + 2; }));
    const auto listed = rows(ann);
    EXPECT_EQ(std::vector<std::string>(listed.end() - 2, listed.end()),
              (std::vector<std::string>{"Ann: oh BEEP it", "Ann: and this"}));
    ASSERT_TRUE(ann.settle([&] { return publishedLines("com.kalvo.service.chat.ChatMessage").size() == 2; }));
    const auto sent = publishedLines("com.kalvo.service.chat.ChatMessage");
    EXPECT_NE(sent[0].find("oh BEEP it"), std::string::npos) << sent[0];
    EXPECT_EQ(sent[0].find("darn"), std::string::npos) << sent[0];
    EXPECT_NE(sent[1].find("and this"), std::string::npos) << sent[1];
}

// An object message is listed as a line and handed to the room through the world bus, without a
// bubble.
TEST_F(ChatEndToEndTest, AnObjectMessageGoesToTheRoomWithoutABubble) {
    WorldClient bob(small, "bob", kBobToken);
    enter(bob);
    auto recorder = std::make_shared<ObjectMessageRecorder>();
    bob.in([&] { Contexts::get(contexts::WorldBus)->facade()->registerMediator(recorder); });
    publish(ChatMediator::CHAT_MESSAGE,
            typedObject("com.kalvo.domain.PublicChatObjectMessage", {{"senderId", Value(kAnn)},
                                                                     {"sender", Value(Text("Ann"))},
                                                                     {"message", Value(Text("lamp on"))},
                                                                     {"chatColor", Value(0)},
                                                                     {"isLink", Value(false)}}),
            kAnn);
    ASSERT_TRUE(bob.settle([&] { return recorder->objectMessages.size() == 1; }, 20000));
    EXPECT_EQ(bob.in([&] { return recorder->objectMessages[0]->get("message").asText().str(); }), "lamp on");
    ASSERT_TRUE(bob.settle([&] { return rows(bob).back() == "Ann: lamp on"; }, 20000));
    bob.advance(1000);
    EXPECT_TRUE(bubbles(bob, kAnn).empty());
    bob.in([] { Contexts::get(contexts::WorldBus)->facade()->removeMediator(Text("ObjectMessageRecorder")); });
}

// Clothes for the other sex keep the whole notice out of the list; clothes for the own sex are
// listed with the text of the avatar kind and the own sex.
TEST_F(ChatEndToEndTest, PurchaseNoticesWithClothesOfTheOtherSexShowNothing) {
    auto& repository = small.repositoryService();
    const struct {
        const char* sku;
        const char* kind;
        const char* sex;
    } clothes[] = {{"shirt", "MALE_TORSO", "MALE"}, {"blouse", "FEMALE_TORSO", "FEMALE"}};
    int32_t id = 10;
    for (const auto& c : clothes) {
        const std::string uri = std::string("object:/Products/") + c.sku;
        repository.put(uri,
                       testing::RoomBuilder::bytes(typedObject("", {{"sex", Value(Text(c.sex))}}), world.classes()));
        small.shopService().addProduct(
            {.id = ++id, .sku = c.sku, .uri = uri, .type2 = c.kind, .attributes = {{"title", c.sku}}});
    }
    WorldClient bob(small, "bob", kBobToken);
    enter(bob);
    bob.in([] {
        auto user = Contexts::get(contexts::User)->as<IUserHost>().authUser();
        user->profile()->setAvatarSex(std::make_shared<AvatarSex>(Text("FEMALE")));
        auto bundle = platform::ResourceManager::getInstance().getResourceBundle(Text("en_US"), Text("cht"));
        for (int i = 1; i <= 3; ++i)
            bundle->set(Text("purchaseSingleAvatarFemale" + std::to_string(i)), Value(Text("{0} wears {1}")));
    });
    auto notice = [](std::vector<std::pair<std::string, std::string>> items) {
        auto bought = std::make_shared<platform::ArrayCollection>();
        for (const auto& [sku, type] : items)
            bought->addItem(
                typedObject("com.kalvo.domain.PurchaseNotification",
                            {{"sku", Value(Text(sku))},
                             {"type2", typedObject("com.kalvo.domain.ProductType2", {{"val", Value(Text(type))}})}}));
        return typedObject("com.kalvo.domain.PublicChatPurchaseMessage", {{"senderId", Value(kAnn)},
                                                                          {"sender", Value(Text("Ann"))},
                                                                          {"chatColor", Value(0)},
                                                                          {"purchasedItems", Value(bought)}});
    };
    const auto start = rows(bob).size();
    publish(ChatMediator::PURCHASE_NOTIFICATION, notice({{"blouse", "FEMALE_TORSO"}, {"shirt", "MALE_TORSO"}}), kAnn);
    publish(ChatMediator::PURCHASE_NOTIFICATION, notice({{"blouse", "FEMALE_TORSO"}}), kAnn);
    ASSERT_TRUE(bob.settle([&] { return rows(bob).size() > start; }, 20000));
    bob.advance(3000);
    const auto listed = rows(bob);
    EXPECT_EQ(std::vector<std::string>(listed.begin() + static_cast<std::ptrdiff_t>(start), listed.end()),
              std::vector<std::string>{"Ann: [Ann wears blouse]"})
        << "the notice with the shirt shows nothing";
}

// The reduced mobile interface: without its feature neither call does anything; with it the panel
// fades out and away, holds the video window hidden, and takes the mobile style of the
// orientation.
TEST_F(ChatEndToEndTest, TheMobileFadeOutAndStyleActOnlyInTheMobileInterface) {
    WorldClient ann(small, "ann");
    enter(ann);
    auto mediator = chat(ann);
    auto video = std::make_shared<VideoWindow>();
    ann.in([&] {
        // The small world's own video window gives way to the recording one.
        if (Contexts::has(contexts::Youtube)) KalvoFacade::getInstance().deleteContext(contexts::Youtube);
        KalvoFacade::getInstance().createContext(contexts::Youtube, Text(), {}, {video});
        features::disable(features::lessIsMoreUI);
        features::disable(features::landscape);
        mediator->panel()->setPortrait(false);
        mediator->mobileFadeOut();
        mediator->adjustMobileStyle();
    });
    ann.advance(2000);
    ann.in([&] {
        auto panel = mediator->panel();
        EXPECT_TRUE(panel->visible());
        EXPECT_EQ(panel->alpha(), 1);
        EXPECT_FALSE(panel->portrait()) << "not restyled";
    });
    EXPECT_TRUE(video->holds.empty());

    struct Case {
        bool landscape;
        const char* style;
    };
    for (const Case& c : {Case{false, "mobileWindowPortrait"}, Case{true, "mobileWindow"}}) {
        ann.in([&] {
            features::enable(features::lessIsMoreUI);
            if (c.landscape)
                features::enable(features::landscape);
            else
                features::disable(features::landscape);
            mediator->adjustMobileStyle();
            EXPECT_EQ(mediator->panel()->styleName().str(), c.style) << c.landscape;
        });
    }
    bool faded = false;
    auto watching = ann.in(
        [&] { return mediator->panel()->addEventListener(Text(ChatPanel::FADE_OUT), [&](Event&) { faded = true; }); });
    ann.in([&] { mediator->mobileFadeOut(); });
    ASSERT_EQ(video->holds.size(), 1u);
    EXPECT_TRUE(video->holds[0].second);
    EXPECT_EQ(ann.in([&] { return video->holds[0].first.asObject().get(); }), mediator->panel().get());
    ann.in([&] { ann.loop().advance(ChatPanel::FADE_MS / 2); });
    ann.in([&] {
        EXPECT_TRUE(mediator->panel()->visible());
        EXPECT_GT(mediator->panel()->alpha(), 0);
        EXPECT_LT(mediator->panel()->alpha(), 1);
    });
    ann.in([&] { ann.loop().advance(ChatPanel::FADE_MS); });
    EXPECT_TRUE(faded);
    EXPECT_FALSE(ann.in([&] { return mediator->panel()->visible(); }));
    ann.in([&] {
        mediator->panel()->fadeIn();
        EXPECT_TRUE(mediator->panel()->visible());
        EXPECT_EQ(mediator->panel()->alpha(), 1);
        features::disable(features::lessIsMoreUI);
        features::disable(features::landscape);
        KalvoFacade::getInstance().deleteContext(contexts::Youtube);
    });
}

// The run command's world declares the room chat and loads it with its start room, so a line
// typed there goes out without a test making the chat.
class DeclaredChatTest : public ChatEndToEndTest {
protected:
    testing::TestWorld runWorld;  // outlives its client
    SmallWorld runSmall{runWorld, /*roomChat=*/true};
};

TEST_F(DeclaredChatTest, TheRunCommandsWorldLoadsTheChatWithItsStartRoom) {
    WorldClient client(runSmall, "run");
    ASSERT_TRUE(client.settle([&] { return chat(client) && chat(client)->currentIsrn().view() == kRoom; }));
    type(client, "hello");
    ASSERT_FALSE(rows(client).empty());
    EXPECT_EQ(rows(client).back(), std::string(SmallWorld::kUserName) + ": hello");
    auto sent = [&] {
        std::size_t lines = 0;
        for (const auto& p : runWorld.published())
            if (p.subtopic == kChatSubtopic &&
                p.message.find("com.kalvo.service.chat.ChatMessage") != std::string::npos)
                ++lines;
        return lines;
    };
    ASSERT_TRUE(client.settle([&] { return sent() > 0; }));
    EXPECT_EQ(sent(), 1u);
    // Docked in the toolbar, the list has room for its lines, and the toolbar's entries stand
    // between the chat and the invite button, or, on a full bar, under the button's row above it.
    client.advance(100);
    client.in([&] {
        auto panel = chat(client)->panel();
        EXPECT_GE(panel->chatContainer()->height(), ChatPanel::LINES_MIN_HEIGHT);
        EXPECT_EQ(panel->width(), ChatPanel::DOCKED_WIDTH);
        std::shared_ptr<Toolbar> toolbar;
        for (auto up = panel->parent(); up && !toolbar; up = up->parent())
            toolbar = std::dynamic_pointer_cast<Toolbar>(up);
        ASSERT_TRUE(toolbar);
        const auto corner = toolbar->globalToLocal(panel->localToGlobal({0, 0}));
        ASSERT_FALSE(toolbar->items().empty());
        double left = 1e9, right = 0;
        for (const auto& item : toolbar->items()) {
            left = std::min(left, item->x());
            right = std::max(right, item->x() + item->width());
        }
        EXPECT_GE(left, corner.x + panel->width());
        const auto invite = toolbar->getInviteIcon();
        if (invite->y() >= 0)
            EXPECT_LE(right, invite->x());
        else
            EXPECT_LE(invite->y() + invite->height(), 0) << "the buttons' row stands above the entries";
    });
}

}  // namespace
}  // namespace kalvo::app
