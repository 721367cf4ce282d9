/*
 * Tests the controller that opens profile windows, keeps private chat and fetches badges, against
 * small stubs joined in one facade. The fixture creates the contexts the controller looks up, but
 * the controller itself comes only with start, so a test can first set launch parameters or a
 * blacklist. Calls then go straight to the controller, and their effects are read from the
 * window's model, the log, the chat bubbles, the cached bundles or the recorded remote calls.
 * Where a chat line is received, the loop has to run once before the results are read.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/profile/UserProfileData.h"
#include "core/rpc/MessagingManager.h"
#include "core/user/UserHost.h"
#include "domain/Messages.gen.h"
#include "domain/Profile.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/Badge.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "module/profile2/controller/Profile2Controller.h"
#include "module/profile2/model/ProfileProxy2.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingRPCManager.h"
#include "uikit/ClientTypeBridges.h"

namespace kalvo {
namespace {

constexpr int32_t kOwnId = 1001;
constexpr int32_t kBobId = 1002;

// The remote-call manager: the profile service over the recording calls, and the user channel's
// handlers and sent messages.
class RpcMember : public ControllerMediator, public IRPCManager::Unbuilt, public IMessagingManager::Unbuilt {
public:
    // The service gets only a weak pointer to the recording calls. The calls_ member keeps them
    // alive for as long as the service may use them.
    explicit RpcMember(std::shared_ptr<testing::RecordingRPCManager> calls) : calls_(std::move(calls)) {
        service_->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls_));
    }
    Text getMediatorName() const override { return Text("RPCManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IRPCManager::desc, &IMessagingManager::desc};
    }
    // Knows a single service and compares by name. A request for another one gets null.
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        return name == service_->name() ? service_ : nullptr;
    }
    void addUserHandlers(std::shared_ptr<Object> handlers, bool) override { userHandlers = std::move(handlers); }
    // Clears the handlers whatever object is passed, so a null userHandlers means that removal was
    // called or that none were ever added.
    void removeUserHandlers(std::shared_ptr<Object>, bool) override { userHandlers.reset(); }
    void sendToUser(int32_t recipient, std::shared_ptr<platform::AbstractMessage> message,
                    std::shared_ptr<IResponder>) override {
        sent.emplace_back(recipient, std::move(message));
    }

    std::shared_ptr<Object> userHandlers;
    std::vector<std::pair<int32_t, std::shared_ptr<platform::AbstractMessage>>> sent;

private:
    std::shared_ptr<testing::RecordingRPCManager> calls_;
    std::shared_ptr<KalvoService> service_ = std::make_shared<ProfileService>();
};

// The profile cache: base profiles by id, full profiles for the ids in `full`, one bundle per id.
class ProfileCache : public ControllerMediator, public Recording<IProfileHost> {
public:
    Text getMediatorName() const override { return Text("ProfileHost"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IProfileHost::desc}; }
    // Makes a new record at each call, so a change to a returned profile is not seen by the next
    // look-up. It never gives null: id 1002 is "Bob" and other ids are "Ann".
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t id, bool, bool) override {
        auto profile = std::make_shared<BaseProfileInfo>();
        profile->setProfileId(static_cast<uint32_t>(id));
        profile->setName(Text(id == kBobId ? "Bob" : "Ann"));
        return profile;
    }
    bool hasExternalProfileInfo(int32_t id) override { return full.contains(id); }
    std::shared_ptr<IExternalProfileInfo> getExternalProfileInfo(int32_t id, bool, bool) override {
        auto it = full.find(id);
        return it == full.end() ? nullptr : it->second;
    }
    // The bundle is created on first request and the same one is returned afterwards. This lets a
    // test read flags that the controller set on it.
    std::shared_ptr<UserProfileData> getUserProfileData(int32_t id, std::shared_ptr<IContextFacade>) override {
        auto& bundle = bundles[id];
        if (!bundle) bundle = std::make_shared<UserProfileData>(id);
        return bundle;
    }
    std::map<int32_t, std::shared_ptr<ExternalProfileInfo>> full;
    std::map<int32_t, std::shared_ptr<UserProfileData>> bundles;
};

// The viewer without the real user data class: id, profile and rights only. The profile starts
// with nothing set, so a test that needs a blacklist puts one in.
class OwnUser : public IUserData::Unbuilt {
public:
    int32_t profileId() override { return kOwnId; }
    std::shared_ptr<IMyProfileInfo> profile() override { return own; }
    bool hasPrivilege(Text privilege) override { return privileges.contains(privilege.str()); }
    std::shared_ptr<MyProfileInfoImpl> own = std::make_shared<MyProfileInfoImpl>();
    std::set<std::string> privileges;
};

// The room chat's bubbles, as the world bus relays them: text, figure, id and kind.
class BubbleChat : public ControllerMediator, public IChat::Unbuilt {
public:
    Text getMediatorName() const override { return Text("Chat"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IChat::desc}; }
    void addChatBubble(Text text, Text figure, Text id, std::shared_ptr<ChatBubbleType> kind) override {
        // Joins the arguments with spaces, giving entries such as "one Avatar 1002 PRIVATE". A
        // missing kind is written as "none" and so does not end in a null access.
        bubbles.push_back(text.str() + " " + figure.str() + " " + id.str() + " " + (kind ? kind->val().str() : "none"));
    }
    std::vector<std::string> bubbles;
};

class Profile2ControllerTest : public testing::CoreTest {
protected:
    // The loop and the type bridges are installed on the runtime before the first context, since
    // members may use them as soon as they are initialised. The user, cache and message contexts
    // follow, so they are in place when start creates the controller.
    Profile2ControllerTest() {
        EventLoop::install(runtime, loop);
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerClientTypeBridges(TypeBridges::of(runtime));
        facade->createContext(contexts::RPCManager, Text(), {}, {std::make_shared<RpcMember>(rpc)});
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        facade->createContext(contexts::User, Text(), {}, {host});
        facade->createContext(contexts::ProfileManager, Text(), {}, {cache});
        facade->createContext(contexts::TopBar, Text(), {},
                              {std::make_shared<testing::RecordingMember<ITopBar>>("TopBar", log)});
        facade->createContext(contexts::Alert, Text(), {},
                              {std::make_shared<testing::RecordingMember<IMessagingPostOffice>>("Office", log)});
        // The world context has two members: a general recorder for the bus, and the chat stub,
        // which keeps its bubbles in a list of its own.
        facade->createContext(contexts::WorldBus, Text(), {},
                              {std::make_shared<testing::RecordingMember<IBus>>("Bus", log), chat});
    }

    // Kept out of the constructor because the controller reads the launch parameters when its
    // context is created. Calling it again after that context has been deleted gives a fresh
    // controller with empty chat lists.
    void start() {
        controller = std::make_shared<Profile2Controller>();
        facade->createContext(contexts::ProfileController, Text(), {}, {controller});
    }
    // Needs a started controller, as the context name comes from it. Null means that there is no
    // window or that the window has no such model, which is the case for a recording window.
    std::shared_ptr<ProfileProxy2> modelOf(int32_t id) {
        auto proxy = facade->retrieveProxy(controller->windowContextName(id), Text(ProfileProxy2::NAME));
        return std::dynamic_pointer_cast<ProfileProxy2>(proxy);
    }
    // A window that records what the controller asks of it.
    void openRecordingWindow(int32_t id) {
        // Uses the name the controller would give the window, so the controller takes it for an
        // open one. It is created without a model.
        facade->createContext(controller->windowContextName(id), Text(), {},
                              {std::make_shared<testing::RecordingMember<IProfile2>>("ProfileMediator", log)});
    }
    static std::shared_ptr<platform::AbstractMessage> line(int32_t sender, const char* text, bool first = false) {
        auto body = std::make_shared<PrivateChatMessage>();
        // Only the sender's id is set and no name, so a name found on the line later must have
        // been filled in by the controller.
        body->setSenderId(sender);
        body->setMessage(Text(text));
        body->setIsFirstMessage(first);
        auto message = std::make_shared<platform::AsyncMessage>();
        message->body = Value(std::static_pointer_cast<Object>(body));
        return message;
    }
    static std::vector<std::string> textsOf(const std::shared_ptr<ArrayCollection>& list) {
        std::vector<std::string> out;
        for (const auto& v : list->items())
            out.push_back(v.as<PrivateChatMessage>() ? v.as<PrivateChatMessage>()->message().str() : "proto");
        return out;
    }

    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(clock, 5);
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<testing::RecordingRPCManager> rpc = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<ProfileCache> cache = std::make_shared<ProfileCache>();
    std::shared_ptr<OwnUser> user = std::make_shared<OwnUser>();
    std::shared_ptr<BubbleChat> chat = std::make_shared<BubbleChat>();
    std::shared_ptr<Profile2Controller> controller;
};

// Each row starts a new controller, shows one profile and reads the record the window was started
// with. Both contexts are removed again at the end of the row, since a window left open for 4711
// would only be raised by the next one.
TEST_F(Profile2ControllerTest, ShowProfileFillsTheStartRecordByOptionAndRight) {
    struct Case {
        int32_t id;
        const char* option;
        Value data;
        const char* privilege;
        int32_t window;
        bool settings;
        const char* admin;
        bool topBar;
    };
    // Id 0 stands for the viewer, so the first row expects window 1001, and only there does
    // "openSettings" take effect. A moderation option counts only with its right. The data then
    // picks the direction: with a value it is "unmute" or "unkick", without one "kick".
    const Case cases[] = {
        {0, "openSettings", Value(), "", kOwnId, true, "", true},
        {4711, "openSettings", Value(), "", 4711, false, "", false},
        {4711, "openToMute", Value(), "", 4711, false, "", false},
        {4711, "openToMute", Value(true), "MUTE", 4711, false, "unmute", false},
        {4711, "openToKick", Value(Text("x")), "KICK", 4711, false, "unkick", false},
        {4711, "openToKick", Value(), "KICK", 4711, false, "kick", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " for " + std::to_string(c.id));
        user->privileges = {c.privilege};
        start();
        // Cleared after the start, so that calls made while the controller is set up are not
        // counted as effects of showProfile.
        log->clear();
        controller->showProfile(c.id, Text("Nick"), nullptr, Text(c.option), c.data);
        auto model = modelOf(c.window);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->profileId, c.window);
        EXPECT_EQ(model->nickName.str(), "Nick");
        EXPECT_EQ(model->showSettings, c.settings);
        // A null text and an empty one both count as no dialog.
        EXPECT_EQ(model->showAdminDialog.isNull() ? "" : model->showAdminDialog.str(), c.admin);
        EXPECT_EQ(log->count("openOwnProfile"), c.topBar ? 1u : 0u);
        // Compares pointers and not contents: the window shares the list that the controller
        // keeps, so a line added by one is seen by the other.
        EXPECT_EQ(model->chatMessages, controller->privateChatMessages(c.window));
        facade->deleteContext(controller->windowContextName(c.window));
        facade->deleteContext(contexts::ProfileController);
    }
}

// The viewer has no rights here. The first call hands its option and data on to the open window.
// The second asks for muting without the MUTE right, so the window is still raised, but its option
// arrives as null.
TEST_F(Profile2ControllerTest, AnOpenWindowIsOnlyRaisedAndAModerationOptionWithoutTheRightIsDropped) {
    start();
    openRecordingWindow(4711);
    controller->showProfile(4711, Text("x"), nullptr, Text("openPrivateChat"), Value(Text("d")));
    controller->showProfile(4711, Text(), nullptr, Text("openToMute"), Value());
    EXPECT_EQ(log->of("maximizeWindow"),
              (std::vector<std::string>{"maximizeWindow openPrivateChat d", "maximizeWindow null undefined"}));
    // The recording window has no model, so finding one would mean that a second window had been
    // created under the name.
    EXPECT_FALSE(modelOf(4711));
}

// "12x" gives 12 because reading stops at the first character that is not a digit. "abc" has no
// leading digits, and the viewer's own profile 1001 is opened instead.
TEST_F(Profile2ControllerTest, TheLaunchProfileIsReadByItsLeadingDigits) {
    for (auto [text, id] : {std::pair{"abc", kOwnId}, std::pair{"4711", 4711}, std::pair{"12x", 12}}) {
        SCOPED_TRACE(text);
        // Set before start, because the window must exist right after it without a further call.
        parameters->values["viewProfile"] = text;
        start();
        EXPECT_TRUE(modelOf(id));
        facade->deleteContext(controller->windowContextName(id));
        facade->deleteContext(contexts::ProfileController);
    }
}

TEST_F(Profile2ControllerTest, LinesWithoutAWindowAreKeptInOrderAlertedAndBubbledAndAWindowGetsThem) {
    start();
    controller->receivePrivateChatMessage(line(kBobId, "one", true));
    controller->receivePrivateChatMessage(line(kBobId, "two"));
    controller->receivePrivateChatMessage(line(kBobId, "three"));
    loop->runOnce();
    EXPECT_EQ(textsOf(controller->privateChatMessages(kBobId)), (std::vector<std::string>{"one", "two", "three"}));
    // The line was built with an id alone, so "Bob" comes from the profile cache.
    EXPECT_EQ(controller->privateChatMessages(kBobId)->getItemAt(0).as<PrivateChatMessage>()->sender().str(), "Bob");
    // Three lines and the conversation's start go to the post office; the centre keys them.
    EXPECT_EQ(log->count("addNotificationEnvelope"), 4u);
    EXPECT_EQ(chat->bubbles, (std::vector<std::string>{"one Avatar 1002 PRIVATE", "two Avatar 1002 PRIVATE",
                                                       "three Avatar 1002 PRIVATE"}));
    // The bundle carries the state while no window exists: a message is waiting, and private chat
    // with this user is allowed. Using at also requires that the controller has asked for the
    // bundle, as a missing one would throw.
    EXPECT_TRUE(cache->bundles.at(kBobId)->privateChatMessagePending());
    EXPECT_TRUE(cache->bundles.at(kBobId)->isPrivateChatAllowed());
    // The history state arrives before there is a window, so the controller has to keep it and
    // pass it on. The model created by the next call must show the same 3.
    controller->chatHistoryState(kBobId, 3);
    controller->showProfile(kBobId, Text(), nullptr, Text(), Value());
    auto model = modelOf(kBobId);
    ASSERT_TRUE(model);
    EXPECT_EQ(textsOf(model->chatMessages), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(model->chatHistory, 3);
}

// With a window open the line goes to the window and nothing else calls for attention: no envelope
// is sent and the bundle is not marked as pending.
TEST_F(Profile2ControllerTest, AnInitialisedWindowIsToldAndAPlaceholderMakesRoomForTheLine) {
    start();
    openRecordingWindow(kBobId);
    // The list returned is the controller's own, so adding to it puts the placeholder where the
    // arriving line will be stored. Afterwards "hi" must be the only entry.
    controller->privateChatMessages(kBobId)->addItem(Value(std::make_shared<ProtoMessage>()));
    controller->receivePrivateChatMessage(line(kBobId, "hi"));
    loop->runOnce();
    EXPECT_EQ(textsOf(controller->privateChatMessages(kBobId)), (std::vector<std::string>{"hi"}));
    EXPECT_EQ(log->of("privateChatMessageReceived"), (std::vector<std::string>{"privateChatMessageReceived hi"}));
    EXPECT_EQ(log->count("addNotificationEnvelope"), 0u);
    // Asks through the getter, which makes a bundle if there is none yet, so the check does not
    // depend on the controller having requested it.
    EXPECT_FALSE(cache->getUserProfileData(kBobId, nullptr)->privateChatMessagePending());
}

// The line is marked as the first of a conversation, which would otherwise send an extra envelope
// as well. For a blacklisted sender nothing is stored, alerted, bubbled or marked.
TEST_F(Profile2ControllerTest, ABlacklistedSenderChangesNothing) {
    user->own->setBlacklistedProfileIds(std::make_shared<ArrayCollection>(ValueList{Value(kBobId)}));
    start();
    controller->receivePrivateChatMessage(line(kBobId, "spam", true));
    loop->runOnce();
    EXPECT_EQ(controller->privateChatMessages(kBobId)->length(), 0u);
    // Neither count can be negative, so a sum of zero means that both are zero.
    EXPECT_EQ(log->count("addNotificationEnvelope") + chat->bubbles.size(), 0u);
    EXPECT_FALSE(cache->getUserProfileData(kBobId, nullptr)->privateChatMessagePending());
}

// The header names the publisher and the body names the claimed sender. Header 1002 with body 1002
// is accepted, while header 1002 with body 4711 is reported. The check is static and needs no
// started controller.
TEST_F(Profile2ControllerTest, APrivateLineClaimingAnotherSenderThanItsPublisherIsForged) {
    for (auto [claimed, forged] : {std::pair{kBobId, false}, std::pair{4711, true}}) {
        auto message = std::dynamic_pointer_cast<platform::AsyncMessage>(line(claimed, "hi"));
        message->setHeader(MessagingManager::SENDER_HEADER, Value(kBobId));
        message->setHeader("KalvoType", Value(Text(Profile2Controller::PRIVATE_CHAT_TYPE)));
        EXPECT_EQ(MessagingManager::forgeryOf(*message) != nullptr, forged) << claimed;
    }
}

// An empty status leaves the field unset and does not create a status without a value. Code that
// reads the status must therefore expect null.
std::shared_ptr<DetailedBadge> badge(const char* type, const char* status, const char* title) {
    auto b = std::make_shared<DetailedBadge>();
    b->setType(std::make_shared<BadgeType>(Text(type)));
    if (*status) b->setStatus(std::make_shared<BadgeStatus>(Text(status)));
    b->setTitle(Text(title));
    return b;
}

TEST_F(Profile2ControllerTest, OthersBadgesAreAskedForOnceAndKeptInTheBadgeOrder) {
    // The answer is stored in the full profile, so one has to be cached. For 4711 there is none,
    // and no request goes out.
    cache->full[kBobId] = std::make_shared<ExternalProfileInfo>();
    start();
    controller->retrieveBadgesFromServer(kBobId);
    controller->retrieveBadgesFromServer(kBobId);
    controller->retrieveBadgesFromServer(4711);  // no full profile cached
    // Three calls leave one request: the second is dropped because the first is still unanswered,
    // and the third for want of a full profile.
    ASSERT_EQ(rpc->calls.size(), 1u);
    EXPECT_EQ(rpc->calls[0].operation, "getAchievedBadges");
    auto answer = std::make_shared<ArrayCollection>();
    // The answer is deliberately unsorted. Expected are manual badges first, then progressable
    // ones from gold over silver to bronze, then the one-off. Titles do not override this: "Y" in
    // gold comes before "A" in silver.
    for (auto b : {badge("ONEOFF", "", "A"), badge("PROGRESSABLE", "BRONZE", "B"), badge("MANUAL", "", "Z"),
                   badge("PROGRESSABLE", "GOLD", "Y"), badge("PROGRESSABLE", "SILVER", "A")})
        answer->addItem(Value(std::static_pointer_cast<Object>(b)));
    rpc->calls[0].responder->result(Value(
        std::make_shared<platform::ResultEvent>(Value(std::static_pointer_cast<Object>(answer)), nullptr, nullptr)));
    auto titles = [&] {
        std::string out;
        // Reads the list from the cached profile at each call, so the same helper shows the state
        // before and after a badge is added.
        for (const auto& v : cache->full[kBobId]->achievedBadges()->items()) {
            auto b = v.as<DetailedBadge>();
            out += b->title().str() + (b->status() ? "/" + b->status()->val().str() : std::string()) + " ";
        }
        return out;
    };
    EXPECT_EQ(titles(), "Z Y/GOLD A/SILVER B/BRONZE A ");
    // Added at the end but expected in front: "M" sorts before "Z" within the manual badges. The
    // list therefore keeps its order for later additions, not just for the answer.
    cache->full[kBobId]->achievedBadges()->addItem(Value(std::static_pointer_cast<Object>(badge("MANUAL", "", "M"))));
    EXPECT_EQ(titles(), "M Z Y/GOLD A/SILVER B/BRONZE A ");
    // Answered: a later call asks again.
    controller->retrieveBadgesFromServer(kBobId);
    // The answer has ended the wait for this user, so the block on repeated requests is lifted and
    // the total rises from 1 to 2.
    EXPECT_EQ(rpc->calls.size(), 2u);
}

}  // namespace
}  // namespace kalvo
