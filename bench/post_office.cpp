// The post office's hot paths: the initial load of 1000 stored envelopes into its seven lists, the
// same 1000 keys arriving again (a merge each), and the prune over 1000 envelopes when a sender is
// blacklisted. The four panel lists are ordered newest first, as the panel orders them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/user/UserDataEventTypes.h"
#include "core/user/UserHost.h"
#include "domain/Shared.gen.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/content/NotificationTarget.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/alert/MessagingData.h"
#include "module/alert/MessagingMediator.h"
#include "module/alert/NotificationEnvelopeProcessor.h"
#include "platform/events/Event.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"
#include "runtime/mvc/KalvoFacade.h"

namespace kalvo {
namespace {

using Target = NotificationTarget;
constexpr int kEnvelopes = 1000;
// Both the start of the manual clock and the upper bound of the envelopes' timestamps, so no
// envelope lies in the future.
constexpr double kNow = 1800014400000.0;

// The signed-in user, reduced to the id and the profile. The id is given in two places, on the
// profile and in profileId(), and the two have to agree.
class OwnUser : public IUserData::Unbuilt {
public:
    OwnUser() {
        own->setProfileId(1001);
        // The list starts empty but must exist, because Office::blacklist adds to it without a
        // null check.
        own->setBlacklistedProfileIds(std::make_shared<ArrayCollection>());
        own->setBaseProfileInfo(std::make_shared<BaseProfileInfo>());
    }
    int32_t profileId() override { return 1001; }
    std::shared_ptr<IMyProfileInfo> profile() override { return own; }
    // Its initializer runs before the constructor body, though it is declared below it, so the
    // body can already use it.
    std::shared_ptr<MyProfileInfoImpl> own = std::make_shared<MyProfileInfoImpl>();
};

// A client with "com.kalvo::Alert", a processor per list pair and 1000 envelopes of 100 senders.
struct Office {
    Runtime runtime;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(kNow);
    ProxyRepository repository{&GeneratedCallProxy::make};
    KalvoFacade facade{nullptr, Value(), 0};
    std::shared_ptr<OwnUser> user = std::make_shared<OwnUser>();
    std::shared_ptr<MessagingData> data = std::make_shared<MessagingData>();
    std::shared_ptr<MessagingMediator> office = std::make_shared<MessagingMediator>();
    std::shared_ptr<ArrayCollection> stored = std::make_shared<ArrayCollection>();

    // The order matters: the event loop is installed first because its random source is used
    // below, the user is set on its host before the contexts are created, and the processors and
    // list orders are in place before any envelope is added.
    Office() {
        EventLoop::install(runtime, std::make_shared<EventLoop>(clock, 1));
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        facade.createContext(Text("com.kalvo::User"), Text(), {}, {host});
        facade.createContext(Text("com.kalvo::Alert"), Text(), {data}, {office});
        // The mediator is handed the processors, and they hold this callback. A shared pointer
        // here could close a ring that keeps the mediator alive after the Office is gone, so the
        // callback holds a weak one and does nothing once the lock fails. It removes the envelope
        // by its key when the sender in its content is on the blacklist.
        auto blacklisted = [o = std::weak_ptr<MessagingMediator>(office)](const auto& e) {
            auto office = o.lock();
            if (office && office->isBlacklisted(toInt32(e->content().asObject()->get("profileId"))))
                office->removeNotificationEnvelope(e->key());
        };
        // Registers a processor for one content type and the two lists it names. All five share
        // the same blacklist callback and differ only in these two arguments.
        auto add = [&](const ClassInfo& type, std::vector<std::string_view> targets) {
            office->registerEnvelopeProcessor(std::make_shared<NotificationEnvelopeProcessor>(
                type, std::vector<NotificationEnvelopeProcessor::PreProcessor>{}, std::move(targets), Text("profileId"),
                Text("N_"), nullptr, nullptr, nullptr, blacklisted));
        };
        // Each type has a list of its own plus a shared one. With 200 envelopes of each type,
        // three types name the alert stack (600 envelopes) and two name the ticker (400).
        add(FriendshipOfferMessage::classInfoStatic(), {Target::FRIENDSHIP_NOTIFICATION_LIST, Target::ALERT_STACK});
        add(MessageNotification::classInfoStatic(), {Target::MESSAGE_NOTIFICATION_LIST, Target::TICKER_LIST});
        add(EventInvitationMessage::classInfoStatic(), {Target::EVENT_NOTIFICATION_LIST, Target::ALERT_STACK});
        add(EventUpdateMessage::classInfoStatic(), {Target::GROUP_NOTIFICATION_LIST, Target::ALERT_STACK});
        add(GiftAcceptedMessage::classInfoStatic(), {Target::HELP_NOTIFICATION_LIST, Target::TICKER_LIST});
        // Set while the lists are still empty. The help list, the alert stack and the ticker keep
        // their default order.
        for (auto target : {Target::MESSAGE_NOTIFICATION_LIST, Target::EVENT_NOTIFICATION_LIST,
                            Target::FRIENDSHIP_NOTIFICATION_LIST, Target::GROUP_NOTIFICATION_LIST})
            data->list(target)->setNewestFirst(true);
        platform::Random& random = EventLoop::current().random();
        // Timestamps are spread at random over the 20 days before kNow, in milliseconds, so the
        // envelopes arrive out of time order and the sorted lists cannot simply append.
        for (int i = 0; i < kEnvelopes; ++i)
            stored->addItem(Value(envelope(i, kNow - random.range(0, 20 * 86400000.0))));
        office->syncMessages();
    }
    // Key, sender and content type depend on i alone. A second call with the same i therefore
    // gives a new object under the same key, which is what repeatedKeys needs; only the timestamp
    // is up to the caller.
    static std::shared_ptr<NotificationEnvelope> envelope(int i, double timestamp) {
        std::shared_ptr<Object> content;
        const int32_t sender = i % 100;
        // Generic, because the sender is set through the concrete message type before the pointer
        // is widened to Object.
        auto with = [&](auto m) {
            m->setProfileId(sender);
            content = m;
        };
        // As 5 divides 100, a sender keeps to one type. Sender 7 has the envelopes 7, 107 and so
        // on up to 907, and 7 % 5 = 2 makes all ten of them event invitations.
        switch (i % 5) {
            case 0:
                with(std::make_shared<FriendshipOfferMessage>());
                break;
            case 1:
                with(std::make_shared<MessageNotification>());
                break;
            case 2:
                with(std::make_shared<EventInvitationMessage>());
                break;
            case 3:
                with(std::make_shared<EventUpdateMessage>());
                break;
            default:
                with(std::make_shared<GiftAcceptedMessage>());
                break;
        }
        auto e = std::make_shared<NotificationEnvelope>();
        e->setKey(Text("K_" + std::to_string(i)));
        e->setContent(Value(content));
        e->setTimestamp(timestamp);
        return e;
    }
    // The id goes into the list before the event is dispatched, so a listener that reads the
    // blacklist already finds it there.
    void blacklist(int32_t id) {
        user->own->blacklistedProfileIds()->addItem(Value(id));
        user->dispatchEvent(
            std::make_shared<platform::Event>(Text(UserDataEventTypes::BLACKLISTED_PROFILE_IDS_CHANGED)));
    }
};

void storedEnvelopesIntoSevenLists(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Building the contexts and the 1000 envelopes is left out of the time; only the load into
        // empty lists is measured.
        auto office = std::make_unique<Office>();
        state.ResumeTiming();
        office->office->addNotificationEnvelopes(office->stored, true);
        benchmark::DoNotOptimize(office->data->alertStackUnreadCount());
        state.PauseTiming();
        // The office is destroyed with the timer stopped and before the next one is built, so its
        // teardown is not counted and two runtimes never overlap.
        office.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(storedEnvelopesIntoSevenLists)->Unit(benchmark::kMillisecond);

void repeatedKeys(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto office = std::make_unique<Office>();
        office->office->addNotificationEnvelopes(office->stored, true);
        auto again = std::make_shared<ArrayCollection>();
        // The repeats are new objects with new times: K_0 is now the newest and K_999 the oldest,
        // 999 ms earlier. A merge therefore meets a changed timestamp and not just an equal
        // envelope.
        for (int i = 0; i < kEnvelopes; ++i) again->addItem(Value(Office::envelope(i, kNow - i)));
        state.ResumeTiming();
        office->office->addNotificationEnvelopes(again, true);
        state.PauseTiming();
        office.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(repeatedKeys)->Unit(benchmark::kMillisecond);

void blacklistPrune(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto office = std::make_unique<Office>();
        // The lists are filled untimed, so the measured part is the prune alone.
        office->office->addNotificationEnvelopes(office->stored, true);
        state.ResumeTiming();
        // Ten of the 1000 envelopes come from sender 7, so the run is mostly the cost of checking
        // the 990 that stay.
        office->blacklist(7);
        state.PauseTiming();
        office.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(blacklistPrune)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kalvo
