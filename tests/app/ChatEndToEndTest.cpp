#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WorldClient.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/events/KalvoVMEvent.h"
#include "core/mvc/ControllerMediator.h"
#include "core/mvc/IContextFacade.h"
#include "core/mvc/KalvoFacade.h"
#include "core/profile/UserProfileData.h"
#include "domain/room/Geometry.gen.h"
#include "module/chat/ChatBubbleManager.h"
#include "module/chat/ChatMediator.h"
#include "module/chat/ChatPanel.h"
#include "module/chat/ChatProxy.h"
#include "module/chat/KalvoChatEvent.h"
#include "module/chat/PublicChatMessageImpl.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/display/BitmapData.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/BadWordsService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"
#include "uikit/KalvoSound.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using testing::typedObject;
using testing::WorldReply;

constexpr const char* kChat = "com.kalvo.chat::Chat";
constexpr const char* kRoomChannel = "serviceMessagingDestination";
constexpr const char* kBobToken = "bob-sign-on-token";
constexpr int32_t kAnn = SmallWorld::kUserId;
constexpr int32_t kBob = 1002;
constexpr int32_t kEve = 1003;
const std::string kRoom = SmallWorld::kStartRoom;
const std::string kChatSubtopic = "publicChat." + kRoom;
const std::string kRoomContext = "com.kalvo.world::Room" + kRoom;

// The world bus's member hearing the emotes the chat asks the own avatar to show.
class EmoteRecorder : public ControllerMediator, public IRoomControllerImpl::Unbuilt {
public:
    Text getMediatorName() const override { return Text("EmoteRecorder"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IRoomControllerImpl::desc};
    }
    void initialize() override {}
    void dispose() override {}
    void performEmote(Text emote) override { emotes.push_back(emote.str()); }
    std::vector<std::string> emotes;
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
                                                                  {"slotMachineWon", "{0} won {1} coins"}}) {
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
    void enter(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return roomModel(client) && client.roomStatus() == "roomEntered"; }))
            << client.roomStatus();
        addChatTexts(client);
        client.in([] {
            KalvoFacade::getInstance().createContext(Text(kChat), Text(), {std::make_shared<ChatProxy>()},
                                                     {std::make_shared<ChatMediator>()});
        });
        ASSERT_TRUE(client.settle([&] { return chat(client) && chat(client)->currentIsrn().view() == kRoom; }));
        followAvatars(client);
    }
    // What each avatar's overlay does: its screen position is published on the profile cache.
    void followAvatars(WorldClient& client) {
        client.in([&] {
            followers_.push_back(client.loop().onFrame([&client] {
                auto room = roomModel(client);
                if (!room || !room->avatarsById()) return;
                for (int32_t id : {kAnn, kBob}) {
                    auto a = avatar(client, id);
                    if (a && a->userProfileData() && a->screenPosition() &&
                        a->userProfileData()->avatarScreenPosition() != a->screenPosition())
                        a->userProfileData()->setAvatarScreenPosition(a->screenPosition());
                }
            }));
        });
    }
    // Types the text into the panel's input and presses Enter, as the user does.
    static void type(WorldClient& client, const std::string& text) {
        auto mediator = chat(client);
        ASSERT_TRUE(mediator);
        client.in([&] {
            auto stage = client.stage();
            auto input = mediator->panel()->field_textInput();
            ASSERT_TRUE(input->textField());
            stage->setFocus(input->textField());
            for (char c : text) {
                const uint32_t code = static_cast<unsigned char>(c);
                stage->keyDown(0, code, {});
                stage->textInput(Text(std::string(1, c)));
                stage->keyUp(0, code, {});
            }
            stage->keyDown(13, 13, {});
            stage->keyUp(13, 13, {});
            client.loop().runOnce(0);
        });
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
    std::vector<std::string> publishedLines(const std::string& type) const {
        std::vector<std::string> found;
        for (const auto& p : world.published())
            if (p.subtopic == kChatSubtopic && p.message.find(type) != std::string::npos) found.push_back(p.message);
        return found;
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
    testing::ProfileService profiles{world};
    testing::BadWordsService badWords{world};
    std::vector<Subscription> followers_;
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
    auto before = bob.in([&] {
        auto picture = std::make_shared<platform::BitmapData>(bob.stage()->stageWidth(), bob.stage()->stageHeight(),
                                                              false, 0xFF000000);
        picture->draw(*bob.stage());
        return picture;
    });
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

}  // namespace
}  // namespace kalvo::app
