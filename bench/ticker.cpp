// The ticker's hot paths: a batch of 500 envelopes (sorted newest first, filtered, cut to 30) and a
// blacklist toggle that hides and brings back the entries of 500 users.
#include <benchmark/benchmark.h>

#include <memory>

#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/Messages.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/userStreamBar/controller/TickerController.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/ui/collections/ListCollectionView.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Runtime.h"
#include "runtime/mvc/KalvoFacade.h"

namespace kalvo {
namespace {

constexpr int kEnvelopes = 500;

// The sender id is what ties an envelope to the blacklist: the toggle benchmark lists the same
// numbers that it passed here as from. The static casts give each Value an Object pointer that
// shares ownership of the message or envelope.
Value visit(int32_t from, double time) {
    auto message = std::make_shared<UserRoomEnteredMessage>();
    message->setSenderId(from);
    auto e = std::make_shared<NotificationEnvelope>();
    e->setContent(Value(std::static_pointer_cast<Object>(message)));
    e->setTimestamp(time);
    return Value(std::static_pointer_cast<Object>(e));
}

// A client with the own user and the ticker's controller in "com.kalvo::UserStreamBar".
struct Ticker {
    // Members are built in this order and destroyed in reverse, so the runtime exists before and
    // outlives the loop, facade and controller below it.
    Runtime runtime;
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 7);
    ProxyRepository repository{&GeneratedCallProxy::make};
    KalvoFacade facade{nullptr, Value(), 0};
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    // Kept as a member because the profile gets this same list and the toggle benchmark changes it
    // afterwards.
    std::shared_ptr<ArrayCollection> blacklist = std::make_shared<ArrayCollection>();
    std::shared_ptr<TickerController> controller =
        std::make_shared<TickerController>(platform::ListCollectionView::create(std::make_shared<ArrayCollection>()));

    Ticker() {
        // The loop goes into the runtime before a context is created, and the user's context comes
        // before the ticker's.
        EventLoop::install(runtime, loop);
        profile->setProfileId(1001);
        profile->setBlacklistedProfileIds(blacklist);
        record->setProfile(profile);
        record->setProfileId(1001);
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        facade.createContext(Text("com.kalvo::User"), Text(), {}, {host});
        facade.createContext(Text("com.kalvo::UserStreamBar"), Text(), {}, {controller});
    }
    // The step 7919 shares no factor with 500, so the 500 timestamps are all different and out of
    // order: i = 0, 1, 2 give 1000, 1419, 1338. Sender ids run from first to first + 499.
    static ValueList batch(int first) {
        ValueList envelopes;
        for (int i = 0; i < kEnvelopes; ++i) envelopes.push_back(visit(first + i, 1000.0 + ((i * 7919) % kEnvelopes)));
        return envelopes;
    }
};

void BM_TickerBatchOf500(benchmark::State& state) {
    Ticker t;
    int first = 10000;
    for (auto _ : state) {
        // Building the envelopes is part of the measured time. One controller takes every batch,
        // and moving first by 500 gives each batch senders not seen before.
        t.controller->addEnvelopes(Ticker::batch(first));
        first += kEnvelopes;
        benchmark::DoNotOptimize(t.controller->tickerCollection()->length());
    }
}
BENCHMARK(BM_TickerBatchOf500)->Unit(benchmark::kMillisecond);

void BM_TickerBlacklistToggleOver500Hidden(benchmark::State& state) {
    Ticker t;
    // 500 entries kept: visits are not cut, so one batch of visits stays whole.
    t.controller->addEnvelopes(Ticker::batch(20000));
    // These ids, 20000 to 20499, are exactly the senders of the batch above.
    for (int i = 0; i < kEnvelopes; ++i) t.blacklist->addItem(Value(20000 + i));
    for (auto _ : state) {
        // Id 1 sent none of the visits. Taking it out again leaves the 500 listed ids, so each
        // round starts from the same blacklist.
        t.blacklist->addItem(Value(1));
        t.blacklist->removeItemAt(t.blacklist->length() - 1);
        benchmark::DoNotOptimize(t.controller->tickerCollection()->length());
    }
}
BENCHMARK(BM_TickerBlacklistToggleOver500Hidden)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kalvo
