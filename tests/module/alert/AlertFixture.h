/*
 * Builds a signed-on client around the real post office, so that tests can put notification
 * envelopes through its processing rules and see what comes out. An envelope is made by post() or
 * stored(), then either added to the office or run through one group of rules by keeps(), read()
 * or prunes(). Effects show up in three places: the shared call log for calls to other contexts,
 * the recording RPC manager for remote calls, and the messaging data for the lists an envelope
 * landed in. Most helpers run the event loop once after acting, so that deferred work is done
 * before the test looks.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Messages.gen.h"
#include "domain/Shared.gen.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/content/NotificationTarget.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/RoomService.gen.h"
#include "module/alert/AlertTypeBridges.h"
#include "module/alert/MessagingData.h"
#include "module/alert/MessagingMediator.h"
#include "module/alert/NotificationEnvelopeProcessor.h"
#include "module/alert/providers/AlertProvider.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/mvc/ControllerMediator.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingRPCManager.h"

namespace kalvo::alerttest {

constexpr int32_t kOwnId = 1001;
constexpr const char* kRoom = "0-5-1";
// In milliseconds, the unit of the age that stored() takes: an age of 2 * kDayMs gives an envelope
// stamped two days back.
constexpr double kDayMs = 24.0 * 60 * 60 * 1000;

template <class I>
using Recorder = testing::RecordingMember<I>;

// "com.kalvo::GiftManager": records as the others and keeps the gift last accepted.
class GiftManager : public Recorder<IPendingGiftMediator> {
public:
    explicit GiftManager(std::shared_ptr<CallLog> log)
        : Recorder<IPendingGiftMediator>("PendingGiftMediator", std::move(log)) {}
    // The log gives its calls back as text, so the gift object is kept as well for tests that look
    // into it. The call still goes through the base and is logged like the others.
    void acceptGift(std::shared_ptr<Gift> gift, bool flag) override {
        accepted = gift;
        Recorder<IPendingGiftMediator>::acceptGift(gift, flag);
    }
    // Null until a gift is accepted; a later gift replaces an earlier one.
    std::shared_ptr<Gift> accepted;
};

// "com.kalvo::RPCManager": hands out the stubs of the services the rules call; their calls are
// recorded.
class ServiceStubs : public ControllerMediator, public IRPCManager::Unbuilt {
public:
    explicit ServiceStubs(std::shared_ptr<testing::RecordingRPCManager> calls) : calls_(std::move(calls)) {}
    Text getMediatorName() const override { return Text("RPCManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IRPCManager::desc}; }
    // Makes a new stub on each call, chosen by name. A name that matches none of the cases gives
    // null.
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        std::shared_ptr<KalvoService> stub;
        const std::string n = name.str();
        if (n == "NotificationService") stub = std::make_shared<NotificationService>();
        if (n == "GiftService") stub = std::make_shared<GiftService>();
        if (n == "ProfileService") stub = std::make_shared<ProfileService>();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        if (n.rfind("RoomService(", 0) == 0) {
            auto rooms = std::make_shared<RoomService>();
            // Cuts out what stands between the parentheses. The prefix is 12 characters long and
            // the closing parenthesis is one more: "RoomService(0-5-1)" has 18 characters, so 5
            // are taken from position 12, which gives "0-5-1".
            rooms->setServiceIsrn(Text(n.substr(12, n.size() - 13)));
            stub = rooms;
        }
        // The stub gets a weak reference, so it doesn't keep the manager alive; this mediator and
        // the fixture do. What the stub sends ends up in the call list that sent() reads.
        if (stub) stub->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls_));
        return stub;
    }

private:
    std::shared_ptr<testing::RecordingRPCManager> calls_;
};

// The notification centre's post office with its processors in "com.kalvo::Alert", on a manual
// clock, signed on as kOwnId with an own profile (session 5, not in a room); the contexts the
// rules call are recording members on one log, the remote calls recorded as "destination.operation
// args".
class ProcessorsTest : public testing::CoreTest {
protected:
    // The order matters: the loop and the type bridges come first, then the account data, then the
    // contexts the rules call, and the Alert context last, so that its post office finds the
    // others in place.
    ProcessorsTest() {
        EventLoop::install(runtime, loop);
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerServiceTypeBridges(TypeBridges::of(runtime));
        registerAlertTypeBridges(TypeBridges::of(runtime));
        registerAlertProviderTypeBridges(TypeBridges::of(runtime));
        profile->setProfileId(static_cast<uint32_t>(kOwnId));
        profile->setSessionCount(5);
        // Both lists start empty, not null, because blacklist() and offered() use them without a
        // check.
        profile->setBlacklistedProfileIds(std::make_shared<ArrayCollection>());
        profile->setFriendshipOfferProfileIds(std::make_shared<ArrayCollection>());
        base->setProfileId(static_cast<uint32_t>(kOwnId));
        base->setVipStatus(VipStatus::NONE);
        profile->setBaseProfileInfo(base);
        record->setProfile(profile);
        record->setProfileId(kOwnId);
        facade->createContext(contexts::RPCManager, Text(), {}, {std::make_shared<ServiceStubs>(rpc)});
        facade->createContext(
            Text(contexts::WorldBus), Text(), {},
            {std::make_shared<testing::LambdaMediator>(Text("Bus"), std::vector<const InterfaceDesc*>{})});
        auto host = std::make_shared<UserHost>();
        // The user is built on the record, which has just been given the profile, so the host
        // leads to the account set up above.
        host->setAuthUser(user);
        facade->createContext(Text(contexts::User), Text(), {}, {host});
        facade->createContext(Text(contexts::GiftManager), Text(), {}, {gifts});
        facade->createContext(Text(contexts::Billing), Text(), {},
                              {std::make_shared<Recorder<IBilling>>("BillingMediator", calls)});
        facade->createContext(Text(contexts::Analytics), Text(), {},
                              {std::make_shared<Recorder<IAnalytics>>("Analytics", calls)});
        facade->createContext(Text(contexts::ActionUtil), Text(), {},
                              {std::make_shared<Recorder<IActionUtil>>("ActionUtil", calls)});
        // Beside the post office, a member that hears every removal asked of the centre.
        facade->createContext(
            Text(contexts::Alert), Text(), {data},
            {office, std::make_shared<Recorder<INotificationEnvelopeRemovalWatcher>>("RemovalWatcher", calls)});
        // Work left on the loop by the setup runs here and not in the middle of a test's first
        // step.
        loop->runOnce();
    }

    IMessagingPostOffice::Stub alert() { return Contexts::get(contexts::Alert)->as<IMessagingPostOffice>(); }

    // What the post office does with an envelope before it keeps it: every preprocessing rule of
    // the content's processor runs; true when none refused.
    bool keeps(const std::shared_ptr<NotificationEnvelope>& envelope) {
        // The processor is chosen by the envelope's content. Content without one counts as not
        // kept.
        const NotificationEnvelopeProcessor* processor = office->processorOf(envelope->content());
        if (!processor) return false;
        bool kept = true;
        // The rule stands on the left of && so that it runs even after an earlier one refused. If
        // the first of two refuses and the second agrees, both have run and the result is false.
        for (const auto& rule : processor->preProcessors()) kept = rule(envelope) && kept;
        loop->runOnce();
        return kept;
    }
    // What marking it read does after the read flag: the server's rule when asked, the local one.
    void read(const std::shared_ptr<NotificationEnvelope>& envelope, bool tellServer) {
        const NotificationEnvelopeProcessor* processor = office->processorOf(envelope->content());
        ASSERT_NE(processor, nullptr);
        // The flag is set before the rules run, so they see an envelope that is already read. It
        // is set even when the processor has neither function.
        envelope->setIsRead(true);
        if (tellServer && processor->markRemoteFunction()) processor->markRemoteFunction()(envelope);
        if (processor->markLocalFunction()) processor->markLocalFunction()(envelope);
        loop->runOnce();
    }
    // The blacklist rule's verdict: true when it asked for the envelope's removal.
    bool prunes(const std::shared_ptr<NotificationEnvelope>& envelope) {
        // False has two meanings here: there is no blacklist rule for this content, or the rule
        // ran and asked for nothing.
        const NotificationEnvelopeProcessor* processor = office->processorOf(envelope->content());
        if (!processor || !processor->blacklistChangedFunction()) return false;
        // The log keeps earlier removals, so only growth counts: with two logged before, the
        // verdict is true from the third on. The loop isn't run, so the request has to come while
        // the rule itself is running.
        const auto before = calls->count("removeNotificationEnvelope");
        processor->blacklistChangedFunction()(envelope);
        return calls->count("removeNotificationEnvelope") > before;
    }
    std::vector<std::string> removals() const { return calls->of("removeNotificationEnvelope"); }

    // A client-made envelope of the message, added as a push would add it.
    std::shared_ptr<NotificationEnvelope> post(const std::shared_ptr<Object>& message, bool showAlert = true) {
        // The cast gives null for an object that is not a message, and that null is passed on to
        // the office.
        auto envelope = office->createNotificationEnvelope(std::dynamic_pointer_cast<IMessage>(message));
        office->addNotificationEnvelope(envelope, showAlert);
        loop->runOnce();
        return envelope;
    }
    // A server-made envelope: its own key and time.
    std::shared_ptr<NotificationEnvelope> stored(const std::shared_ptr<Object>& message, const std::string& key,
                                                 double ageMs = 0) {
        // The envelope is only made here; a test passes it to add(), keeps(), read() or prunes()
        // itself. The time is taken from the loop's clock, so ages stay exact under manual time.
        auto envelope = std::make_shared<NotificationEnvelope>();
        envelope->setContent(Value(message));
        envelope->setKey(Text(key));
        envelope->setTimestamp(loop->wallTimeMs() - ageMs);
        return envelope;
    }
    void add(const std::shared_ptr<NotificationEnvelope>& envelope, bool showAlert = true) {
        office->addNotificationEnvelope(envelope, showAlert);
        loop->runOnce();
    }
    // The lists that hold the key, as the table's letters in the order of allTargets.
    std::string listsOf(const std::string& key) const {
        // Matched to allTargets by position, so a new target needs its letter at the same index. A
        // key held by the first and third lists gives "AH".
        static constexpr const char* letters[] = {"A", "M", "H", "E", "F", "G", "T"};
        std::string out;
        for (std::size_t i = 0; i < NotificationTarget::allTargets.size(); ++i) {
            // A target may have no list; it then adds no letter.
            auto list = data->list(NotificationTarget::allTargets[i]);
            if (list && list->hasKey(Text(key))) out += letters[i];
        }
        return out;
    }
    // Remote calls sent so far as "destination.operation arg ...".
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const auto& call : rpc->calls) {
            std::string line = call.destination + "." + call.operation;
            // Each argument is turned into display text, so numbers and strings look alike in the
            // line: an argument 7 adds " 7".
            for (const Value& a : call.args) line += " " + platform::toDisplayText(a).str();
            out.push_back(line);
        }
        return out;
    }
    // Changes the profile's list only; prunes() is what runs the blacklist rule on an envelope.
    void blacklist(int32_t id) { profile->blacklistedProfileIds()->addItem(Value(id)); }
    bool offered(int32_t id) const {
        for (const Value& v : profile->friendshipOfferProfileIds()->items())
            if (platform::toNumber(v) == id) return true;
        return false;
    }

    // Time stands still unless a test moves the clock, so results don't depend on how fast the
    // test runs.
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 3);
    std::shared_ptr<testing::RecordingRPCManager> rpc = std::make_shared<testing::RecordingRPCManager>();
    // Has to stay above the gift manager, whose initialiser takes it; the same holds for the
    // record and the user built on it.
    std::shared_ptr<CallLog> calls = std::make_shared<CallLog>();
    std::shared_ptr<GiftManager> gifts = std::make_shared<GiftManager>(calls);
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<BaseProfileInfo> base = std::make_shared<BaseProfileInfo>();
    // Given to the Alert context and also read directly by listsOf(), so tests see the lists
    // without going through the office.
    std::shared_ptr<MessagingData> data = std::make_shared<MessagingData>();
    std::shared_ptr<MessagingMediator> office = std::make_shared<MessagingMediator>();
};

}  // namespace kalvo::alerttest
