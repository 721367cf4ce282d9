#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/user/UserDataEventTypes.h"
#include "core/user/UserHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Shared.gen.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/content/NotificationTarget.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/services/CallerServices.gen.h"
#include "module/alert/AlertTypeBridges.h"
#include "module/alert/MessagingData.h"
#include "module/alert/MessagingMediator.h"
#include "module/alert/NotificationEnvelopeProcessor.h"
#include "platform/events/Event.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingServiceRpc.h"

namespace kalvo::alerttest {

using Lines = std::vector<std::string>;
using Target = NotificationTarget;

constexpr int32_t kOwnId = 1001;
// 2027-01-15T12:00:00Z: the wall clock of every case.
constexpr double kNow = 1800014400000.0;
constexpr double kDayMs = 24.0 * 60 * 60 * 1000;

// The profile cache as the own profile reads it: the own compact profile is still being fetched.
class PendingProfileHost : public IProfileHost::Unbuilt {
public:
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t, bool, bool) override {
        throw ItemPendingError(std::make_shared<platform::PendingState>());
    }
};

// The signed-on user: an own profile with a blacklist; the user data raises the blacklist's
// change event as the session controller does.
class OwnUser : public IUserData::Unbuilt {
public:
    OwnUser() {
        own->setProfileId(static_cast<uint32_t>(kOwnId));
        own->setBlacklistedProfileIds(std::make_shared<ArrayCollection>());
        own->setSessionCount(3);
    }
    int32_t profileId() override { return kOwnId; }
    std::shared_ptr<IMyProfileInfo> profile() override { return own; }
    void blacklist(int32_t id) {
        own->blacklistedProfileIds()->addItem(Value(id));
        dispatchEvent(std::make_shared<Event>(Text(UserDataEventTypes::BLACKLISTED_PROFILE_IDS_CHANGED)));
    }
    // The own compact profile with a VIP status.
    void giveBaseProfile(std::string_view vipStatus = VipStatus::NONE_VALUE) {
        auto base = std::make_shared<BaseProfileInfo>();
        base->setProfileId(static_cast<uint32_t>(kOwnId));
        auto status = std::make_shared<VipStatus>();
        status->setVal(Text(vipStatus));
        base->setVipStatus(status);
        own->setBaseProfileInfo(base);
    }
    std::shared_ptr<MyProfileInfoImpl> own = std::make_shared<MyProfileInfoImpl>();
};

// "com.kalvo::Alert" with its data and post office on a manual clock, the signed-on user and a
// notification service whose calls the test answers. No processor is registered: each case
// registers the small table it needs (table()).
class PostOfficeTest : public testing::CoreTest {
protected:
    PostOfficeTest() {
        clock->setWallTime(kNow);
        EventLoop::install(runtime, loop);
        runtime.claim<IProfileHost>(profiles.get(), "one profile cache");
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerAlertTypeBridges(TypeBridges::of(runtime));
        facade->createContext(contexts::RPCManager, Text(), {},
                              {std::make_shared<testing::RecordingServiceRpc<NotificationService>>(rpc)});
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        facade->createContext(contexts::User, Text(), {}, {host});
        facade->createContext(contexts::Alert, Text(), {data}, {office});
    }
    ~PostOfficeTest() override {
        facade->getContextManager().shutdown();
        runtime.release<IProfileHost>(profiles.get());
    }

    using Targets = std::vector<std::string_view>;
    // Registers a processor: the class, its lists, its key, and the functions that record their
    // calls in `lines` (a refusing preprocessor when refuse is set).
    template <class Message>
    void processor(Targets targets, const char* idField, const char* prefix, bool refuse = false) {
        NotificationEnvelopeProcessor::EnvelopeFunction remote = [this](const auto& e) {
            lines.push_back("remote " + e->key().str());
        };
        NotificationEnvelopeProcessor::EnvelopeFunction local = [this](const auto& e) {
            lines.push_back("local " + e->key().str());
        };
        // Removes the envelope when its profileId is blacklisted, as the centre's rules do.
        NotificationEnvelopeProcessor::EnvelopeFunction blacklisted = [this](const auto& e) {
            const int32_t sender = toInt32(e->content().asObject()->get("profileId"));
            if (office->isBlacklisted(sender)) office->removeNotificationEnvelope(e->key());
        };
        std::vector<NotificationEnvelopeProcessor::PreProcessor> pre{[this](const auto& e) {
            lines.push_back("pre " + e->key().str());
            return true;
        }};
        if (refuse) pre.insert(pre.begin(), [](const auto&) { return false; });
        office->registerEnvelopeProcessor(std::make_shared<NotificationEnvelopeProcessor>(
            Message::classInfoStatic(), std::move(pre), std::move(targets), idField ? Text(idField) : Text(),
            Text(prefix), nullptr, remote, local, blacklisted));
    }
    // The table most cases use.
    void table() {
        processor<FriendshipOfferMessage>({Target::FRIENDSHIP_NOTIFICATION_LIST, Target::ALERT_STACK}, "profileId",
                                          "FRIENDSHIP_");
        processor<MessageNotification>({Target::MESSAGE_NOTIFICATION_LIST, Target::TICKER_LIST}, "profileId",
                                       "CONVERSATION_");
        processor<UserRoomActivityMessage>({Target::MESSAGE_NOTIFICATION_LIST}, nullptr, "ROOM_ACTIVITY");
        processor<DebitMessage>({Target::ALERT_STACK}, nullptr, "DEBIT_");
        processor<GenericUserNotification>({Target::MESSAGE_NOTIFICATION_LIST, Target::ALERT_STACK}, nullptr, "GN_");
    }

    static std::shared_ptr<FriendshipOfferMessage> offer(int32_t from) {
        auto m = std::make_shared<FriendshipOfferMessage>();
        m->setProfileId(from);
        return m;
    }
    static std::shared_ptr<MessageNotification> chat(int32_t from) {
        auto m = std::make_shared<MessageNotification>();
        m->setProfileId(from);
        return m;
    }
    // An envelope as the server makes it.
    static std::shared_ptr<NotificationEnvelope> server(const std::string& key, std::shared_ptr<Object> content,
                                                        double timestamp = kNow - 1000, bool read = false) {
        auto e = std::make_shared<NotificationEnvelope>();
        e->setKey(Text(key));
        e->setContent(Value(std::move(content)));
        e->setTimestamp(timestamp);
        e->setIsRead(read);
        return e;
    }

    std::shared_ptr<EnvelopeDictionaryCollection> list(std::string_view target) const { return data->list(target); }
    // The keys a list shows, in order.
    Lines keys(std::string_view target) const {
        Lines out;
        for (const Value& v : list(target)->items()) out.push_back(EnvelopeDictionaryCollection::keyOf(v).str());
        return out;
    }
    int32_t unread(std::string_view target) const { return data->unreadCount(target); }
    // Every list's counter, in allTargets order.
    std::vector<int32_t> counters() const {
        std::vector<int32_t> out;
        for (auto t : Target::allTargets) out.push_back(unread(t));
        return out;
    }
    // Whether every list's counter equals the unread envelopes it shows.
    ::testing::AssertionResult countersMatch() const {
        for (auto t : Target::allTargets) {
            int32_t shown = 0;
            for (const Value& v : list(t)->items())
                if (auto e = v.as<NotificationEnvelope>(); e && !e->isRead()) ++shown;
            if (shown != unread(t))
                return ::testing::AssertionFailure()
                       << t << " counts " << unread(t) << ", shows " << shown << " unread";
        }
        return ::testing::AssertionSuccess();
    }
    // The remote calls sent, as "operation arguments".
    Lines sent() const {
        Lines out;
        for (const auto& call : rpc->calls) {
            std::string text = call.operation;
            for (const Value& a : call.args) text += " " + toDisplayText(a).str();
            out.push_back(text);
        }
        return out;
    }

    std::shared_ptr<PendingProfileHost> profiles = std::make_shared<PendingProfileHost>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(clock, 1);
    std::shared_ptr<testing::RecordingRPCManager> rpc = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<OwnUser> user = std::make_shared<OwnUser>();
    std::shared_ptr<MessagingData> data = std::make_shared<MessagingData>();
    std::shared_ptr<MessagingMediator> office = std::make_shared<MessagingMediator>();
    Lines lines;
};

}  // namespace kalvo::alerttest
