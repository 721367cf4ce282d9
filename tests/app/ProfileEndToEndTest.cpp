// The profile windows of whole clients in the small world: private chat between two clients,
// the report mail as the mail service receives it, the blacklist through the profile service,
// the visitor's profile as the run command's world has it, and every caller that opens a window.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/profile/ProfileHost.h"
#include "core/profile/UserProfileData.h"
#include "core/utils/TimeUtils.h"
#include "domain/Shared.gen.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/IChatMessage.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/content/NotificationTarget.h"
#include "domain/profile/Badge.gen.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "module/alert/MessagingData.h"
#include "module/chat/ChatBubbleManager.h"
#include "module/chat/ChatMediator.h"
#include "module/chat/ChatPanel.h"
#include "module/profile2/controller/Profile2Mediator.h"
#include "module/profile2/controller/ProfileMenuMediator.h"
#include "module/profile2/model/ProfileProxy2.h"
#include "module/profile2/view/ChatModuleComponent.h"
#include "module/profile2/view/MiniProfileEntryEditableRichText.h"
#include "module/profile2/view/ProfileDialogs.h"
#include "module/profile2/view/ProfileWindowView.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/controller/World2AvatarMediator.h"
#include "module/world2/avatar/events/AvatarMouseEvent.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "module/world2/objects/composites/SeatMediator.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/controller/World2UserRoomPanelMediator.h"
#include "module/world2/room/view/World2UserRoomPanel.h"
#include "platform/display/BitmapData.h"
#include "platform/media/ImageDecoder.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/ui/controls/RichTextControls.h"
#include "platform/ui/controls/RichTextEditor.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/PictureBytes.h"
#include "support/client/RoomObjectClick.h"
#include "support/client/WorldClient.h"
#include "support/render/RenderSupport.h"
#include "support/smallworld/LivingRoom.h"
#include "support/ui/Named.h"
#include "support/world/PlantedRoom.h"
#include "support/world/RoomBuilder.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/EmailService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/SignOnService.h"
#include "uikit/controller/ScaledPopUpManager.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/KalvoRichTextEditor.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using testing::typedObject;
using testing::WorldReply;
using Target = NotificationTarget;

// The fixture's constructor ties this token to Bob's sign-on profile, so a client built with it
// signs on as Bob. Ann's profile is tied to SmallWorld::kSignOnToken in the same way.
constexpr const char* kBobToken = "bob-sign-on-token";
constexpr int32_t kAnn = SmallWorld::kUserId;
constexpr int32_t kBob = SmallWorld::kBobbaId;
// Eve has a profile in the profile service but no sign-on reply. She takes part as a profile to
// look at and as the publisher stamped on pushed lines, without a client of her own.
constexpr int32_t kEve = 1003;
constexpr const char* kWorldBus = contexts::WorldBus.data();
constexpr const char* kUserChannel = "userMessagingDestination";
const std::string kRoom = SmallWorld::kStartRoom;
// Built from kRoom, so it has to stay below it: namespace-scope strings in one file are
// initialised in the order of their definitions.
const std::string kRoomContext = std::string(contexts::WorldRoom) + kRoom;

// Each profile id has a context of its own, which is what lets two windows be open side by side.
// For 1002 the name is the OwnProfileWindow prefix followed by "1002".
std::string windowName(int32_t id) {
    return std::string(contexts::OwnProfileWindow) + std::to_string(id);
}

// Gives null until the context exists and its facade has finished initialising, so the helpers
// built on it can be polled from settle() while a module is still starting. The tests call them
// inside WorldClient::in, because the answer belongs to the client that is running: Ann's and
// Bob's windows are looked up by the same kind of name.
std::shared_ptr<IContextFacade> facadeOf(const std::string& name) {
    auto context = Contexts::available(name);
    auto facade = context ? context->facade() : nullptr;
    return facade && facade->initialized() ? facade : nullptr;
}

// The window of the profile, once its context is up and its view built.
std::shared_ptr<Profile2Mediator> window(int32_t id) {
    auto facade = facadeOf(windowName(id));
    auto mediator =
        facade ? std::dynamic_pointer_cast<Profile2Mediator>(facade->retrieveMediator(Text(Profile2Mediator::NAME)))
               : nullptr;
    // The mediator can be found before it has a view. Holding it back until then lets callers use
    // window(id)->view() without a check once they have waited for window(id).
    return mediator && mediator->view() ? mediator : nullptr;
}

// Unlike window(), this does not ask for a built view. The tests wait for window(id) first and
// then dereference the result directly.
std::shared_ptr<ProfileProxy2> windowModel(int32_t id) {
    auto facade = facadeOf(windowName(id));
    return facade ? std::dynamic_pointer_cast<ProfileProxy2>(facade->retrieveProxy(Text(ProfileProxy2::NAME)))
                  : nullptr;
}

// The chat tab's view of an open window whose chat tab is selected.
std::shared_ptr<ChatModuleComponent> chatTab(int32_t id) {
    auto w = window(id);
    // The cast fails while another tab's component is in place, so waiting for a non-null
    // chatTab(id) waits for the window and for the chat tab together.
    return w ? std::dynamic_pointer_cast<ChatModuleComponent>(w->view()->componentData.moduleViewComponent) : nullptr;
}

// Flattens a message list to "name: text" strings so that order and content can be compared in one
// go. A null list gives an empty vector just as an empty list does, and entries that are not
// private messages are skipped.
std::vector<std::string> lines(const std::shared_ptr<ArrayCollection>& list) {
    std::vector<std::string> out;
    if (list)
        for (const auto& item : list->items())
            if (auto line = item.as<PrivateChatMessage>())
                out.push_back(line->sender().str() + ": " + line->message().str());
    return out;
}

// The first display object of type T below root (root included) that pred accepts.
template <class T, class Pred>
std::shared_ptr<T> findIn(const std::shared_ptr<platform::DisplayObject>& root, const Pred& pred) {
    // A null root fails the cast here and the one below, so the search simply returns null. This
    // lets callers pass a tab component that has not been built yet.
    if (auto hit = std::dynamic_pointer_cast<T>(root); hit && pred(*hit)) return hit;
    auto box = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(root);
    // Depth first and in child order: a match deep inside the first child wins over the second
    // child itself. A root that is not a container ends the recursion.
    for (int i = 0; box && i < box->numChildren(); ++i)
        if (auto hit = findIn<T>(box->getChildAt(i), pred)) return hit;
    return nullptr;
}

// An id of 0 stands for the signed-in user: Ann's tests call showProfile(0) and then wait for
// window(kAnn). An empty option is passed as a default Text rather than as a text built from an
// empty string.
void showProfile(int32_t id, const std::string& option = {}) {
    Contexts::get(kWorldBus)->as<IProfile2Controller>().showProfile(id, Text(), nullptr,
                                                                    option.empty() ? Text() : Text(option), Value());
}

// Returns one of the alert module's lists by its target, or null until that module's proxy is
// registered. The tests look into it by envelope key, such as "PRIVATECHATALERT_1002".
std::shared_ptr<EnvelopeDictionaryCollection> alertList(std::string_view target) {
    auto facade = facadeOf(SmallWorld::kAlertContext);
    auto data =
        facade ? std::dynamic_pointer_cast<MessagingData>(facade->retrieveProxy(Text(MessagingData::NAME))) : nullptr;
    return data ? data->list(target) : nullptr;
}

std::shared_ptr<ChatMediator> roomChat() {
    auto facade = facadeOf(SmallWorld::kChatContext);
    return facade ? std::dynamic_pointer_cast<ChatMediator>(facade->retrieveMediator(Text(ChatMediator::NAME)))
                  : nullptr;
}

// Looks only in the start room, since it goes through kRoomContext. The avatars are keyed by
// "Avatar" and the user id, so Bob is "Avatar1002"; the result is null until he has been added to
// the room on that client.
std::shared_ptr<World2AvatarImpl> avatarIn(int32_t id) {
    auto facade = facadeOf(kRoomContext);
    auto room = facade ? std::dynamic_pointer_cast<World2RoomImpl>(facade->retrieveProxy(Text("Model"))) : nullptr;
    return room && room->avatarsById() ? room->avatarsById()->get("Avatar" + std::to_string(id)).as<World2AvatarImpl>()
                                       : nullptr;
}

// Reads the mark from the profile data the running client holds. No data for the user counts as
// nothing pending.
bool pending(int32_t id) {
    auto bundle = ProfileHost::getInstance()->getUserProfileData(id, nullptr);
    return bundle && bundle->privateChatMessagePending();
}

class ProfileEndToEndTest : public ::testing::Test {
protected:
    // These replies and profiles are in place before a test body starts, and so before the first
    // client signs on and asks for them.
    ProfileEndToEndTest() {
        // Adults both: no age warning comes between them.
        small.signOnService().setReply(
            SmallWorld::kSignOnToken,
            WorldReply::ok(testing::withMembers(testing::SignOnService::profile(kAnn, "Ann"), {{"age", Value(30)}})));
        small.signOnService().setReply(
            kBobToken,
            WorldReply::ok(testing::withMembers(testing::SignOnService::profile(kBob, "Bob"), {{"age", Value(24)}})));
        // The levels here and the ages below are printed in the report mail, so changing them for
        // Ann or Bob also changes the text expected in the mail test.
        profiles.setUser({.id = kAnn, .name = "Ann", .level = 7});
        profiles.setUser({.id = kBob, .name = "Bob", .level = 5});
        profiles.setUser({.id = kEve, .name = "Eve", .level = 3});
        profiles.setAbout(kAnn, 30, "", "", "");
        profiles.setAbout(kBob, 24, "", "", "");
        profiles.setAbout(kEve, 27, "", "", "");
    }

    static void enter(WorldClient& client) {
        // Being in the room is not enough: the room chat is a separate module that catches up on
        // its own. Waiting until it names the start room as its current room means that bubbles
        // and chat entries can be checked straight afterwards.
        ASSERT_TRUE(client.settle([&] {
            return client.roomStatus() == "roomEntered" &&
                   client.in([] { return roomChat() && roomChat()->currentIsrn().view() == kRoom; });
        })) << client.roomStatus();
    }
    // A private line pushed on Ann's user channel as a client published it: the broker's stamp
    // names the publisher.
    void pushPrivateLine(int32_t claimed, int32_t publisher, const std::string& text) {
        auto message = std::make_shared<platform::AsyncMessage>();
        message->setHeader("KalvoType", Value(Text("com.kalvo.domain.PrivateChatMessage")));
        // The header carries the real publisher while the body's senderId carries the claimed one.
        // Keeping the two apart lets a test push a line in which they disagree.
        message->setHeader(testing::TestWorld::senderHeader, Value(publisher));
        // The sender name "Mallory" belongs to none of the users, so a test that sees "Bob" or
        // "Eve" in front of the text knows that the name came from the receiving client's own
        // profile data.
        message->body = typedObject("com.kalvo.domain.PrivateChatMessage", {{"senderId", Value(claimed)},
                                                                            {"message", Value(Text(text))},
                                                                            {"sender", Value(Text("Mallory"))},
                                                                            {"isFirstMessage", Value(false)}});
        world.push(kUserChannel, "user." + std::to_string(kAnn), Value(message));
    }
    // Here the stamp and the senderId are the same id. The name in the body is fixed to "Bob", so
    // the helper fits calls with kBob.
    void publishPublicLine(int32_t sender, const std::string& text) {
        auto message = std::make_shared<platform::AsyncMessage>();
        message->setHeader("KalvoType", Value(Text(ChatMediator::CHAT_MESSAGE)));
        message->setHeader(testing::TestWorld::senderHeader, Value(sender));
        message->body = typedObject("com.kalvo.domain.PublicChatMessage", {{"senderId", Value(sender)},
                                                                           {"sender", Value(Text("Bob"))},
                                                                           {"message", Value(Text(text))},
                                                                           {"chatColor", Value(0x336699)},
                                                                           {"isLink", Value(false)}});
        world.push("serviceMessagingDestination", "publicChat." + kRoom, Value(message));
    }

    testing::TestWorld world;  // outlives every client
    // Members are built in the order of declaration: small is built on world, and profiles refers
    // to a service inside small. Reordering them would use an object before it exists.
    SmallWorld small{world, /*roomChat=*/true};
    testing::ProfileService& profiles = small.profileService();
};

// Bob types three lines in his window of Ann's profile. Ann, without a window of Bob, gets one
// alert for Bob updated in place, a private bubble over Bob's avatar and the pending mark; the
// window she opens then lists the three in order, and the conversation's start is on her ticker.
TEST_F(ProfileEndToEndTest, LinesTypedInAProfileWindowReachThePartnerAsAlertBubbleAndList) {
    WorldClient ann(small, "ann");
    enter(ann);
    WorldClient bob(small, "bob", kBobToken);
    enter(bob);
    // Ann can be in the room before Bob's avatar has appeared on her side, and the bubble and
    // pixel checks need that avatar.
    ASSERT_TRUE(ann.settle([&] { return ann.in([] { return avatarIn(kBob) != nullptr; }); }));
    auto bobOnAnn = ann.in([] { return avatarIn(kBob); });
    // Waits until Bob's figure stops moving on Ann's screen, so that the pictures taken before and
    // after his lines show him at the same spot. The point (-1, -1) stands in while there is no
    // position yet.
    ASSERT_TRUE(ann.settleStill([&] {
        auto p = bobOnAnn->screenPosition();
        return p ? platform::Point{p->x(), p->y()} : platform::Point{-1, -1};
    }));
    // The comparison picture has to be taken before Bob types. It shows later that the bubble's
    // colour was not already at the tested pixel.
    auto before = ann.in([&] { return platform::testing::drawStage(*ann.stage()); });

    bob.in([] { showProfile(kAnn, "openPrivateChat"); });
    ASSERT_TRUE(bob.settle([&] { return bob.in([] { return chatTab(kAnn) != nullptr; }); }));
    const std::vector<std::string> typed{"hi Ann", "are you there?", "come to my room"};
    for (const auto& text : typed)
        bob.typeLine(bob.in([] {
            // The input is looked up anew for each line instead of being kept across the loop, and
            // a missing input is passed on as null.
            auto input = chatTab(kAnn)->input();
            return input ? input->textField() : nullptr;
        }),
                     text);
    EXPECT_EQ(bob.in([] { return chatTab(kAnn)->shownLines(); }),
              (std::vector<std::string>{"Bob: hi Ann", "Bob: are you there?", "Bob: come to my room"}));

    // The envelope's key is made from the partner's id, here "PRIVATECHATALERT_1002", so a later
    // line from Bob is found under the same key as his first one. The content is the line the
    // alert currently shows.
    auto alertOfBob = [&] {
        return ann.in([]() -> std::shared_ptr<PrivateChatMessage> {
            auto stack = alertList(Target::ALERT_STACK);
            auto envelope = stack ? std::dynamic_pointer_cast<NotificationEnvelope>(
                                        stack->elementByKey(Text("PRIVATECHATALERT_" + std::to_string(kBob))))
                                  : nullptr;
            return envelope ? envelope->content().as<PrivateChatMessage>() : nullptr;
        });
    };
    // The alert already exists after Bob's first line, so the wait is for the text of the last
    // one. Bob's client is advanced inside the condition because his lines may still be on their
    // way out while Ann's client settles.
    ASSERT_TRUE(ann.settle([&] {
        bob.advance(20);
        auto line = alertOfBob();
        return line && line->message().view() == typed.back();
    }));
    ann.in([&] {
        EXPECT_FALSE(window(kBob)) << "no window opened by itself";
        std::size_t ofBob = 0;
        // Counts by the common start of the key instead of the full key, so a second private chat
        // alert under some other key would be noticed too.
        for (const auto& item : alertList(Target::ALERT_STACK)->items())
            if (auto envelope = item.as<NotificationEnvelope>();
                envelope && envelope->key().str().find("PRIVATECHAT") == 0)
                ++ofBob;
        EXPECT_EQ(ofBob, 1u) << "one alert, updated by the later lines";
        EXPECT_EQ(alertOfBob()->sender().str(), "Bob") << "the cached name, not the claimed one";
        EXPECT_TRUE(pending(kBob));
        EXPECT_TRUE(alertList(Target::TICKER_LIST)->hasKey(Text("CONVERSATION_STARTED" + std::to_string(kBob))));
        // The alert keeps just the latest line, while the bubbles over the avatar keep each of the
        // three in the order typed.
        EXPECT_EQ(roomChat()->bubbleManager()->bubbleTexts(std::to_string(kBob)), typed);
    });
    // The private bubble's fill over Bob's head on Ann's screen, where the room showed none.
    ann.advance(100);
    ann.in([&] {
        auto stack = roomChat()->bubbleManager()->stackOf(std::to_string(kBob));
        ASSERT_TRUE(stack && stack->visible());
        platform::BitmapData picture(ann.stage()->stageWidth(), ann.stage()->stageHeight(), false, 0xFF000000);
        picture.draw(*ann.stage());
        // Eight pixels above the stack's origin lies inside the lowest bubble, so the pixel there
        // should have the private fill. Going through global coordinates gives the position in the
        // picture of the whole stage.
        const auto at = stack->localToGlobal({0, -8});
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        // Checks that the point is on the stage before a pixel is read, so that a bubble placed
        // off screen fails with its coordinates and not as a wrong colour.
        ASSERT_TRUE(x > 0 && y > 0 && x < picture.width() && y < picture.height()) << x << "," << y;
        EXPECT_EQ(picture.getPixel(x, y) & 0xFFFFFF, ChatBubbleManager::PRIVATE_FILL);
        // The same pixel in the earlier picture must differ. Without this a room that happened to
        // have the fill colour there would pass the check above.
        EXPECT_NE(before->getPixel(x, y) & 0xFFFFFF, ChatBubbleManager::PRIVATE_FILL);
        const auto feet = bobOnAnn->screenPosition();
        // The stack is centred on the avatar's horizontal screen position, rounded to a whole
        // pixel.
        EXPECT_EQ(stack->x(), std::round(feet->x()));
    });

    // Ann opens Bob's profile: the three lines, in order, under Bob's name.
    ann.in([] { showProfile(kBob, "openPrivateChat"); });
    // The window is opened only after the lines have arrived, so what it lists was kept for Bob
    // while no window of his was open on Ann's client.
    ASSERT_TRUE(ann.settle([&] { return ann.in([] { return chatTab(kBob) != nullptr; }); }));
    ann.advance(100);
    EXPECT_EQ(ann.in([] { return chatTab(kBob)->shownLines(); }),
              (std::vector<std::string>{"Bob: hi Ann", "Bob: are you there?", "Bob: come to my room"}));
}

// Ann blacklists Eve through her window of Eve: the profile service keeps it and tells Ann's
// client, whose window then shows Eve as blacklisted. Eve's lines then change nothing, and a line
// that claims to be Bob's but was published by Eve is dropped; Bob's own line still arrives.
TEST_F(ProfileEndToEndTest, BlacklistedAndForgedPrivateLinesChangeNothing) {
    WorldClient ann(small, "ann");
    enter(ann);
    // The blacklist entry comes back on the user channel.
    ASSERT_TRUE(ann.settleSubscribed(world, kUserChannel, "user." + std::to_string(kAnn)));
    ann.in([] { showProfile(kEve); });
    ASSERT_TRUE(ann.settle([&] { return ann.in([] { return window(kEve) != nullptr; }); }));
    // Sends the event from the view, as its own control would. The blacklisting dialog is expected
    // at once, so the next step reads it without waiting.
    ann.in([] { window(kEve)->view()->dispatchEvent(std::make_shared<Event>(Text("changeBlacklistStatus"))); });
    auto dialog = ann.in(
        [] { return std::dynamic_pointer_cast<BlacklistingModalDialogComponent>(window(kEve)->currentModalDialog()); });
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->blacklisted);
    ann.in([&] { dialog->dispatchEvent(std::make_shared<KalvoProfileEvent>(Text(KalvoProfileEvent::BLACKLIST))); });
    // Fetches the current dialog again on each try instead of watching the first one, so the check
    // holds whether the window updates that dialog or puts a new one in its place.
    ASSERT_TRUE(ann.settle([&] {
        return ann.in([] {
            auto now = std::dynamic_pointer_cast<BlacklistingModalDialogComponent>(window(kEve)->currentModalDialog());
            return now && now->blacklisted;
        });
    }));
    EXPECT_EQ(profiles.blacklist(kAnn), std::vector<int32_t>{kEve});
    ann.in([] { window(kEve)->closeProfile(); });
    // Waits until the context is really gone. Lines that arrive without a window go to the alerts
    // and bubbles, which is where the checks below look, and the later showProfile has to build a
    // new window.
    ASSERT_TRUE(ann.settle([&] { return !ann.hasContext(windowName(kEve)); }));

    pushPrivateLine(kEve, kEve, "spam");
    // Claims Bob's id in the body but is stamped with Eve's. If it got through, Bob's alert would
    // appear for it and "forged" would stand among his bubbles.
    pushPrivateLine(kBob, kEve, "forged");
    // Pushed last on the same channel, so its arrival tells the test that the two lines before it
    // have been dealt with. That turns "nothing happened" into something that can be checked
    // without a fixed wait.
    pushPrivateLine(kBob, kBob, "marker");
    auto bobsAlert = [] {
        auto stack = alertList(Target::ALERT_STACK);
        return stack && stack->hasKey(Text("PRIVATECHATALERT_" + std::to_string(kBob)));
    };
    ASSERT_TRUE(ann.settle([&] { return ann.in(bobsAlert); }));
    ann.in([] {
        EXPECT_FALSE(alertList(Target::ALERT_STACK)->hasKey(Text("PRIVATECHATALERT_" + std::to_string(kEve))));
        EXPECT_FALSE(pending(kEve));
        EXPECT_TRUE(roomChat()->bubbleManager()->bubbleTexts(std::to_string(kEve)).empty());
        EXPECT_EQ(roomChat()->bubbleManager()->bubbleTexts(std::to_string(kBob)), std::vector<std::string>{"marker"});
        // The order matters: Bob's window is asked for second, so Eve's is the one expected to be
        // minimised below.
        showProfile(kEve);
        showProfile(kBob);
    });
    ASSERT_TRUE(ann.settle([&] { return ann.in([] { return window(kEve) && window(kBob); }); }));
    ann.in([] {
        EXPECT_TRUE(window(kEve)->isMinimized()) << "Eve's window gave way to Bob's and stays open";
        EXPECT_TRUE(window(kBob)->isShown());
        // The list is empty although a line was pushed for Eve, which shows that it was dropped
        // and not just left without an alert.
        EXPECT_TRUE(lines(windowModel(kEve)->chatMessages).empty());
        EXPECT_EQ(lines(windowModel(kBob)->chatMessages), std::vector<std::string>{"Bob: marker"});
    });
    // Taken off the blacklist again (Eve's window opens with its blacklisting dialog), Eve's lines arrive.
    std::shared_ptr<BlacklistingModalDialogComponent> shownDialog;
    // After opening, Eve's window needs some time before its dialog is up, so the dialog is polled
    // for. It is kept in a variable because the next steps read it and send an event from it.
    ASSERT_TRUE(ann.settle([&] {
        shownDialog = ann.in([] {
            return std::dynamic_pointer_cast<BlacklistingModalDialogComponent>(window(kEve)->currentModalDialog());
        });
        return shownDialog != nullptr;
    }));
    EXPECT_TRUE(shownDialog->blacklisted);
    ann.in(
        [&] { shownDialog->dispatchEvent(std::make_shared<KalvoProfileEvent>(Text(KalvoProfileEvent::UNBLACKLIST))); });
    ASSERT_TRUE(ann.settle([&] { return profiles.blacklist(kAnn).empty(); }));
    // The service's list is empty before Ann's client has necessarily heard of it. A line pushed
    // at once could still meet the old blacklist on the client, so time passes first.
    ann.advance(2000);
    pushPrivateLine(kEve, kEve, "sorry");
    // Exactly one line is expected. Had the earlier "spam" been stored and merely hidden, the list
    // would now hold two.
    ASSERT_TRUE(ann.settle([&] { return ann.in([] { return lines(windowModel(kEve)->chatMessages).size() == 1; }); }));
    EXPECT_EQ(ann.in([] { return lines(windowModel(kEve)->chatMessages); }), std::vector<std::string>{"Eve: sorry"});
}

// The world's clock says 10:15 (UTC) while Ann's device clock is an hour behind: the line Bob
// sends her shows the server's time of day in her window, not the device's.
TEST_F(ProfileEndToEndTest, APrivateLineShowsTheServersTimeOfDay) {
    constexpr double k1015 = 1780308900000.0;  // 1 June 2026, 10:15 UTC
    world.setClock(k1015);
    WorldClient ann(small, "ann");
    // Puts the device at 09:15, that is 3,600,000 ms behind the world. This is done before Ann
    // enters, so nothing she receives in the room is timed by another clock.
    ann.loop().manualClock()->setWallTime(k1015 - 3600000);
    // Fixes the offset at zero, so the displayed hour does not depend on the time zone of the
    // machine running the test.
    ann.in([] { TimeUtils::setTimeZone([](double) { return 0.0; }); });
    enter(ann);
    ASSERT_TRUE(ann.settleSubscribed(world, kUserChannel, "user." + std::to_string(kAnn)));
    pushPrivateLine(kBob, kBob, "hello");
    ann.in([] { showProfile(kBob, "openPrivateChat"); });
    ASSERT_TRUE(
        ann.settle([&] { return ann.in([] { return chatTab(kBob) && chatTab(kBob)->shownLines().size() == 1; }); }));
    ann.advance(100);
    ann.in([] {
        // The bound is exactly 10:00 (10:15 less 15 minutes). As long as the device clock is below
        // it, a time starting with "10:" cannot have come from the device.
        EXPECT_LT(EventLoop::current().wallTimeMs(), k1015 - 15 * 60000) << "the device clock still says 9 o'clock";
        const auto times = chatTab(kBob)->shownTimes();
        ASSERT_EQ(times.size(), 1u);
        // Compares just the hour, so the minutes and whatever follows them are left open.
        EXPECT_EQ(times[0].substr(0, 3), "10:") << times[0];
    });
}

// Ann, a hidden VIP, reports Bob from his window: the mail service gets the report byte for byte,
// with Bob's private lines and the newest 100 of the 150 public lines, and the blacklisting
// dialog opens with the report's confirmation.
TEST_F(ProfileEndToEndTest, TheReportMailReachesTheMailServiceByteForByte) {
    // Ann's hidden status is what the "(VIP)" at the end of the mail's subject rests on. It is set
    // before her client exists, so that the client signs on with it.
    profiles.setStatus(kAnn, "HIDDEN", "FEMALE");
    WorldClient ann(small, "ann");
    enter(ann);
    ASSERT_TRUE(ann.settleSubscribed(world, kUserChannel, "user." + std::to_string(kAnn)));
    // The private and the public lines travel on different topics. Both subscriptions are waited
    // for, since a line pushed before them would have no subscriber to reach.
    ASSERT_TRUE(ann.settleSubscribed(world, "serviceMessagingDestination", "publicChat." + kRoom));
    pushPrivateLine(kBob, kBob, "give me your password");
    // Sends 50 lines more than the report takes, so the mail shows both that the extract is
    // limited and which end of the chat is dropped.
    for (int i = 1; i <= 150; ++i) publishPublicLine(kBob, "line " + std::to_string(i));
    // The private line comes on the user channel, the public ones on the room's: wait for both.
    ASSERT_TRUE(ann.settle([&] { return ann.in([] { return pending(kBob); }); }));
    ASSERT_TRUE(ann.settle([&] {
        return ann.in([] {
            auto entries = roomChat()->getChatEntries();
            return entries && !entries->items().empty() && entries->items().back().as<IChatMessage>() &&
                   entries->items().back().as<IChatMessage>()->message().view() == "line 150";
        });
    }));
    ann.in([] { showProfile(kBob); });
    ASSERT_TRUE(ann.settle([&] { return ann.in([] { return window(kBob) != nullptr; }); }));
    ann.in([] { window(kBob)->view()->dispatchEvent(std::make_shared<Event>(Text("reportProfile"))); });
    auto dialog =
        ann.in([] { return std::dynamic_pointer_cast<ReportProfileModalDialog>(window(kBob)->currentModalDialog()); });
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->userName.str(), "Bob");
    auto report = std::make_shared<UserReportData>();
    // The reason contains a line break on purpose. It ends up in the subject, which has to stay on
    // one line, so "harassment" and "Bcc:" are expected to stand directly next to each other
    // there.
    report->reason = Text("harassment\r\nBcc: all@kalvo.test");
    report->message = Text("He asks for passwords.");
    report->firstName = Text("Ann");
    report->lastName = Text("Smith");
    report->email = Text("ann@kalvo.test");
    report->birthdate = Text("1996-04-01");
    ann.in([&] {
        dialog->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(ReportProfileModalDialog::SEND_REPORT),
                                                                 Value(std::static_pointer_cast<Object>(report))));
    });
    ASSERT_TRUE(ann.settle([&] { return !small.emailService().mails().empty(); }));
    const auto mail = small.emailService().mails().front();
    EXPECT_EQ(mail.receiver, "Badprofile");
    EXPECT_EQ(mail.profileId, kBob);
    EXPECT_EQ(mail.sender, kAnn);
    // The chosen reason appears in the subject only. The free text from report->message is what
    // the body prints after "Reporting reason:".
    EXPECT_EQ(mail.subject, "Report of user: Bob by user Ann [harassmentBcc: all@kalvo.test] (VIP)");
    std::string publicLines;
    // With 150 lines sent and the newest 100 kept, the first one in the mail is 150 - 100 + 1 =
    // 51.
    for (int i = 51; i <= 150; ++i) publicLines += "Bob: line " + std::to_string(i) + "\n";
    // The whole body is compared, blank lines and dashes included. The dashes follow the private
    // extract but come before the public one, and the levels and ages are those set in the
    // fixture.
    EXPECT_EQ(mail.message,
              "Reported User: Bob(ID: 1002)\n"
              "Reported User Level: 5\n"
              "Reported User Age: 24\n"
              "Reporting User: Ann(ID: 1001)\n"
              "Reporting User Level: 7\n"
              "Reporting User Age: 30\n"
              "Reporting reason: He asks for passwords.\n"
              "Reporting firstname: Ann\n"
              "Reporting lastname: Smith\n"
              "Reporting email: ann@kalvo.test\n"
              "Reporting birthday: 1996-04-01\n"
              "\n\nPrivate Chat Extract:\n"
              "Bob: give me your password\n"
              "----------"
              "\n\nPublic Chat Extract:\n"
              "----------\n" +
                  publicLines + "\n\n\n");
    // Sending replaces the report dialog with the blacklisting one. It carries the confirmation,
    // yet Bob is not blacklisted by the report itself.
    ann.in([] {
        auto now = std::dynamic_pointer_cast<BlacklistingModalDialogComponent>(window(kBob)->currentModalDialog());
        ASSERT_TRUE(now);
        EXPECT_TRUE(now->showReportConfirmationResource);
        EXPECT_FALSE(now->blacklisted);
    });
    // Lets another second pass, so that a second mail sent with a delay would be counted as well.
    ann.advance(1000);
    EXPECT_EQ(small.emailService().mails().size(), 1u) << "a report is sent once";
}

// The run command's visitor: his window asks the profile service once per view (the visit is
// traced), shows his texts with the font cut to size, his badges in their order and his group.
TEST_F(ProfileEndToEndTest, TheVisitorsWindowShowsHisTextsBadgesAndGroup) {
    // This test has a world of its own because LivingRoom plants its data into it; the fixture's
    // world stays without a client. It is declared before the client so that it is destroyed after
    // it.
    testing::TestWorld runWorld;
    SmallWorld runSmall{runWorld, /*roomChat=*/true};
    const auto visitor = testing::LivingRoom::plant(runWorld, runSmall);
    WorldClient client(runSmall, "run");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    client.in([] { showProfile(kBob); });
    ASSERT_TRUE(client.settle([&] {
        return client.in([] {
            auto w = window(kBob);
            // The group line is filled in after the window is up, so the wait is for its text and
            // not merely for the menu.
            return w && w->menu() && !w->menu()->groupLine().empty();
        });
    }));
    EXPECT_EQ(client.in([] { return window(kBob)->menu()->groupLine().str(); }),
              std::string("group ") + testing::LivingRoom::kVisitorGroup);
    ASSERT_TRUE(client.settle([&] { return !runSmall.profileService().requests("traceAvatarContextView").empty(); }));
    // Compares the full list of calls, so a second trace for the same view would fail here. The
    // single argument is the viewed user's id, "1002".
    EXPECT_EQ(runSmall.profileService().requests("traceAvatarContextView"),
              (std::vector<std::vector<std::string>>{{std::to_string(kBob)}}));

    // The mini profile tab: the about-me text with its font cut to 24, once the tab has been drawn.
    client.advance(200);
    const std::string shown = client.in([] {
        // Entries of this type are told apart by the property they display, so the search names
        // "aboutMe" instead of taking the first one found.
        auto entry = findIn<MiniProfileEntryEditableRichText>(
            window(kBob)->view()->componentData.moduleViewComponent,
            [](const auto& e) { return e.displayedProperty().view() == "aboutMe"; });
        return entry ? entry->shownHtml().str() : std::string();
    });
    EXPECT_NE(shown.find("SIZE=\"24\""), std::string::npos) << shown;
    // The stored text asks for size 72. Finding 24 alone would not prove that each oversized font
    // was cut, so the old size must be gone too.
    EXPECT_EQ(shown.find("SIZE=\"72\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("Bobba"), std::string::npos) << shown;

    // Badges: two requests while one is on its way send one; they come sorted.
    client.in([] {
        auto controller = Contexts::get(contexts::ProfileController);
        // Both calls are made in one run on the client, so the second is issued before an answer
        // to the first can be handled. The request count at the end expects them to share one.
        controller->as<IProfile2Controller>().retrieveBadgesFromServer(kBob);
        controller->as<IProfile2Controller>().retrieveBadgesFromServer(kBob);
    });
    // Gives an empty list until the profile and its badges have arrived, which lets the wait below
    // go by the number of titles.
    auto titles = [] {
        std::vector<std::string> out;
        auto full = ProfileHost::getInstance()->getExternalProfileInfo(kBob, false, false);
        if (full && full->achievedBadges())
            for (const auto& item : full->achievedBadges()->items())
                if (auto badge = item.as<DetailedBadge>()) out.push_back(badge->title().str());
        return out;
    };
    ASSERT_TRUE(client.settle([&] { return client.in(titles).size() == 4; }));
    // The expected order is not alphabetical, so it comes from the badges' own sorting and not
    // from their titles.
    EXPECT_EQ(client.in(titles), (std::vector<std::string>{"Founder", "Chatter", "Dancer", "First room"}));
    EXPECT_EQ(runSmall.profileService().requests("getAchievedBadges").size(), 1u);
}

// In her own window Ann saves a new about-me text and a VIP background: the profile service
// gets the text and keeps the background as a JPEG fitted to 380 x 350, whose new version the
// window takes.
TEST_F(ProfileEndToEndTest, TheOwnWindowStoresTheTextAndTheBackgroundAtTheServer) {
    WorldClient ann(small, "ann");
    enter(ann);
    ann.in([] { showProfile(0); });
    std::shared_ptr<MiniProfileEntryEditableRichText> entry;
    ASSERT_TRUE(ann.settle([&] {
        return ann.in([&] {
            auto w = window(kAnn);
            // The found entry is stored outside the lambda for the steps that follow. Waiting for
            // editing rights and for the stage makes sure that it is Ann's own editable entry and
            // already on screen before editing starts.
            entry = w ? findIn<MiniProfileEntryEditableRichText>(
                            w->view()->componentData.moduleViewComponent,
                            [](const auto& e) { return e.displayedProperty().view() == "aboutMe"; })
                      : nullptr;
            return entry && entry->hasEditingRights() && entry->stage();
        });
    }));
    ann.advance(100);
    ann.in([&] {
        // The order is fixed: the editor exists once editing has begun, the text is then set and
        // announced with a "change" event, and save() comes last. An ASSERT in here leaves only
        // the lambda, not the test.
        entry->editClicked();
        ASSERT_TRUE(entry->editor());
        entry->editor()->setHtmlText(Text("<P>New on the square.</P>"));
        entry->editor()->dispatchEvent(std::make_shared<Event>(Text("change")));
        entry->save();
    });
    ASSERT_TRUE(ann.settle([&] { return !profiles.requests("updateProfile").empty(); }));
    const auto saved = profiles.requests("updateProfile").front();
    ASSERT_EQ(saved.size(), 1u);
    // rfind with a start position of 0 can match only at the beginning, so this checks that the
    // one argument starts with "aboutMe=".
    EXPECT_EQ(saved[0].rfind("aboutMe=", 0), 0u) << saved[0];
    EXPECT_NE(saved[0].find("New on the square."), std::string::npos) << saved[0];
    // The request is seen at the service before the client has its answer. The entry leaves
    // editing mode later, so that is waited for separately.
    ASSERT_TRUE(ann.settle([&] { return ann.in([&] { return !entry->isEditing(); }); }));

    // A 1000 x 500 picture: scaled to 700 x 350 and cut 160 a side.
    ann.in([] {
        // The scale must fill both sides: 380/1000 is 0.38 and 350/500 is 0.7, so the larger, 0.7,
        // is used. The width then becomes 700, and (700 - 380) / 2 gives the 160 cut from each
        // side.
        window(kAnn)->uploadBackground(testing::makePng(1000, 500, std::vector<uint32_t>(1000 * 500, 0xFF3366CC)));
    });
    ASSERT_TRUE(ann.settle([&] { return !profiles.background(kAnn).empty(); }));
    const auto stored = profiles.background(kAnn);
    // A PNG was handed in, so finding a JPEG shows that the picture was encoded again and not
    // passed through.
    ASSERT_EQ(ImageDecoder::sniff(stored), ImageFormat::Jpeg);
    const auto picture = ImageDecoder::decode(stored);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 380);
    EXPECT_EQ(picture->height(), 350);
    ASSERT_TRUE(ann.settle([&] {
        return ann.in([] {
            auto own = ProfileHost::getInstance()->getUserProfileData(kAnn, nullptr);
            auto full = own ? own->profileInfo() : nullptr;
            // The service holds the picture before Ann's client learns of it. Her own profile data
            // reaching version 1 shows that the answer to the upload has come back and been
            // applied.
            return full && full->bgPictureVersion() == 1;
        });
    }));
}

// Ann edits her "about me" with the pointer: the colour picker's swatch panel shows magnified as
// the client's other pop-ups, a press on a swatch chooses that swatch's colour, and the text typed
// then reaches the server in it.
TEST_F(ProfileEndToEndTest, TheAboutMeColourIsChosenByAPressOnItsMagnifiedSwatch) {
    WorldClient ann(small, "ann");
    enter(ann);
    ann.in([] { showProfile(0); });
    std::shared_ptr<MiniProfileEntryEditableRichText> entry;
    ASSERT_TRUE(ann.settle([&] {
        return ann.in([&] {
            auto w = window(kAnn);
            entry = w ? findIn<MiniProfileEntryEditableRichText>(
                            w->view()->componentData.moduleViewComponent,
                            [](const auto& e) { return e.displayedProperty().view() == "aboutMe"; })
                      : nullptr;
            return entry && entry->hasEditingRights() && entry->stage();
        });
    }));
    pressMiddle(
        ann, [&] { return entry->editButton(); }, "the edit button");
    // The editor does not exist until the edit button has been pressed, so the picker is looked up
    // at each use and is null before that.
    auto picker = [&] { return entry->editor() ? entry->editor()->colorPicker() : nullptr; };
    pressMiddle(
        ann, [&] { return picker() ? picker()->downArrowButton() : nullptr; }, "the colour picker's arrow");
    // Null while the panel is closed. The test relies on this twice: to wait for the panel after
    // the press on the arrow, and to see that choosing a swatch closes it.
    auto panel = [&] { return picker() ? picker()->swatchPanel() : nullptr; };
    // The swatch of the fourth row's sixth colour.
    constexpr std::size_t kRow = 3, kColumn = 5;
    // The colours are stored row by row, twelve to a row, and both indices count from zero: 3 * 12
    // + 5 = 41.
    const uint32_t chosen = ColorPicker::swatchColors()[kRow * 12 + kColumn];
    // The panel's children are rows, and the children of a row are swatches. The sizes are checked
    // because this is polled while the panel may still be filling up.
    auto swatch = [&]() -> platform::DisplayObjectPtr {
        auto p = panel();
        if (!p || p->contentChildren().size() <= kRow) return nullptr;
        auto row = std::dynamic_pointer_cast<platform::Container>(p->contentChildren()[kRow]);
        return row && row->contentChildren().size() > kColumn ? row->contentChildren()[kColumn] : nullptr;
    };
    ASSERT_TRUE(ann.settle([&] { return ann.in([&] { return swatch() && swatch()->stage(); }); }));
    // A separate wait from the one for the swatch, because the panel can be on stage before it has
    // been scaled. A panel that is never scaled then fails with its own message.
    ASSERT_TRUE(ann.settle([&] { return ann.in([&] { return panel()->scaleX() != 1; }); }))
        << "the panel keeps scale 1 where the client's pop-ups are scaled";
    ann.in([&] {
        EXPECT_DOUBLE_EQ(panel()->scaleX(), ScaledPopUpManagerImpl::swatchPanelScale);
        EXPECT_DOUBLE_EQ(panel()->scaleY(), ScaledPopUpManagerImpl::swatchPanelScale);
        // On the screen: the layer of pop-ups holding the panel may be scaled itself.
        const auto& layer = *panel()->parent();
        // Measures the layer's horizontal scale by taking the points 1 and 0 to the stage and
        // subtracting: a layer at scale 2 puts them two pixels apart. Its position cancels out.
        const double layerScale = layer.localToGlobal({1, 0}).x - layer.localToGlobal({0, 0}).x;
        // Bounds taken in stage coordinates include the scale of each parent, so this is the width
        // the user really sees. It must equal the swatch size times the panel's scale times the
        // layer's.
        const double shown = swatch()->getBounds(swatch()->stage()).width;
        EXPECT_NEAR(shown, ColorPicker::SWATCH_SIZE * ScaledPopUpManagerImpl::swatchPanelScale * layerScale, 0.01);
    });
    pressMiddle(ann, swatch, "the swatch");
    ASSERT_TRUE(ann.settle([&] { return ann.in([&] { return panel() == nullptr; }); })) << "the press closes the panel";
    // Checked before typing, so that a press landing on the wrong swatch fails here and not later
    // as a wrong colour in the saved text.
    ASSERT_EQ(ann.in([&] { return picker()->selectedColor(); }), chosen);

    // Typed after the choice, the text takes the colour.
    auto area = ann.in([&] { return entry->editor()->textArea(); });
    pressMiddle(
        ann, [&] { return area; }, "the text");
    ann.typeLine(ann.in([&] { return area->textField(); }), "Green days", false);
    // The text is stored by a press on the save button, so the whole path through the visible
    // controls is covered and save() is not called directly.
    pressMiddle(
        ann, [&] { return testing::named<platform::DisplayObject>(*entry, "ownProfileaboutMeEditorSaveButton"); },
        "the save button");
    ASSERT_TRUE(ann.settle([&] { return !profiles.requests("updateProfile").empty(); }));
    const auto saved = profiles.requests("updateProfile").front();
    ASSERT_EQ(saved.size(), 1u);
    // Room for "#", six hexadecimal digits and the closing zero. The format pads with zeros, so
    // 0x0000FF becomes "#0000FF".
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%06X", chosen);
    EXPECT_NE(saved[0].find(colour), std::string::npos) << saved[0];
    EXPECT_NE(saved[0].find("Green days"), std::string::npos) << saved[0];
}

// Every caller that opens profiles opens a real window: the click on another user's avatar, the
// name in the room chat, a profile link and the owner button of a user room's panel.
TEST_F(ProfileEndToEndTest, TheCallersOfShowProfileOpenAWindow) {
    // Bob's own room, to stand in and click its owner.
    const std::string bobsRoom = "0-1002-0";
    testing::PlantedRoom room;
    // The owner is Bob, and that is the user whose window the room panel's button has to open in
    // the last step.
    room.info = {.isrn = bobsRoom, .name = "Bob's room", .owner = kBob, .worldId = 1};
    room.defaultPosition = testing::RoomBuilder::point(SmallWorld::kStartX, SmallWorld::kStartY);
    room.tiles = SmallWorld::userRoomTiles();
    // The room has to be known to the services before Ann asks to change to it further down, so it
    // is planted before the clients start.
    testing::plantRoom(world, small.roomManagementService(), small.repositoryService(), room);
    WorldClient ann(small, "ann");
    enter(ann);
    WorldClient bob(small, "bob", kBobToken);
    enter(bob);
    ASSERT_TRUE(ann.settle([&] { return ann.in([] { return avatarIn(kBob) != nullptr; }); }));

    // Runs one caller and then closes the window, waiting until its context is gone. Without that
    // the next caller would find the window of the previous one still open and pass without having
    // opened anything. The trace names the caller in a failure.
    auto opensBobsWindow = [&](const char* caller, const std::function<void()>& open) {
        SCOPED_TRACE(caller);
        ann.in(open);
        ASSERT_TRUE(ann.settle([&] { return ann.in([] { return window(kBob) && window(kBob)->isShown(); }); }));
        ann.in([] {
            EXPECT_TRUE(window(kBob)->view()->parent()) << "on screen";
            window(kBob)->closeProfile();
        });
        ASSERT_TRUE(ann.settle([&] { return !ann.hasContext(windowName(kBob)); }));
    };
    // Goes from Bob's avatar model to the avatar's own context and on to the figure that its
    // mediator shows. It is looked up for each use and gives null while a step of that path is
    // missing.
    auto bobsFigure = [] {
        auto model = avatarIn(kBob);
        auto facade = model ? seating::contextOf(model.get()) : nullptr;
        auto mediator = facade ? std::dynamic_pointer_cast<World2AvatarMediator>(
                                     facade->retrieveMediator(Text("World2AvatarMediator")))
                               : nullptr;
        return mediator ? mediator->avatarMC() : nullptr;
    };
    // The pointer comes over the figure first, then clicks.
    ASSERT_TRUE(ann.in(bobsFigure));
    ann.in([&] { bobsFigure()->dispatchEvent(std::make_shared<AvatarMouseEvent>(Text(AvatarMouseEvent::OVER))); });
    ann.advance(1000);
    opensBobsWindow("the avatar", [&] {
        bobsFigure()->dispatchEvent(std::make_shared<AvatarMouseEvent>(Text(AvatarMouseEvent::CLICK)));
    });
    opensBobsWindow("the chat name", [] {
        // Passes the arguments in the order id, name and two nulls, sent from the chat panel as a
        // name clicked in the chat would be.
        auto args = std::make_shared<Array>();
        for (Value v : {Value(kBob), Value(Text("Bob")), Value::null(), Value::null()}) args->push(v);
        roomChat()->panel()->dispatchEvent(
            std::make_shared<KalvoVMDataEvent>(Text(ChatPanel::SHOW_PROFILE), Value(args), true));
    });
    opensBobsWindow("the profile link", [] {
        // The id in the link is Bob's written out, so it has to match kBob.
        Contexts::get(contexts::ActionUtil)->as<IActionUtil>().executeAction(Text("action://profile/1002"));
    });
    ann.in([&] {
        // The room change comes after the avatar and chat callers because Ann leaves the start
        // room here, and bobsFigure looks for Bob in that room only.
        Contexts::available(SmallWorld::kWorldContext)->as<IWorldController>().requestRoomChange(Text(bobsRoom), true);
    });
    const std::string bobsRoomContext = std::string(contexts::WorldRoom) + bobsRoom;
    std::shared_ptr<World2UserRoomPanel> panel;
    // The panel belongs to the new room's context, so a non-null panel means both that the room is
    // up and that the panel's view has been made.
    ASSERT_TRUE(ann.settle([&] {
        return ann.in([&] {
            auto facade = facadeOf(bobsRoomContext);
            auto mediator = facade ? std::dynamic_pointer_cast<World2UserRoomPanelMediator>(
                                         facade->retrieveMediator(Text(World2UserRoomPanelMediator::NAME)))
                                   : nullptr;
            panel = mediator ? mediator->editorViewComponent() : nullptr;
            return panel != nullptr;
        });
    }));
    opensBobsWindow("the room panel's owner", [&] { panel->clickOwner(); });
}

}  // namespace
}  // namespace kalvo::app
