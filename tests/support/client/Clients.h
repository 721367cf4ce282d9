#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "core/bridges/CoreTypeBridges.h"
#include "domain/DefaultClassMappings.gen.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/net/HttpClient.h"
#include "platform/remoting/MessagingClasses.h"
#include "platform/value/Runtime.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/CoreTest.h"
#include "support/world/TestWorld.h"

namespace kalvo::testing {

// What every client of a multi-client test has, made in the runtime that Clients::start made for
// it: a loop on a manual clock, a stage, the wire and messaging classes, the type bridges, the
// proxy class and the client facade, and its HTTP client connected to the test world. A test's
// client derives from it and adds the contexts it needs.
class RunningClient {
public:
    RunningClient(const TestWorld& world, int32_t seed)
        : runtime_(Runtime::current()),
          loop(std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), seed)) {
        EventLoop::install(runtime_, loop);
        DefaultClassMappings::registerDefaultClassMappings(runtime_.classes());
        platform::registerMessagingClasses(runtime_.classes());
        registerCoreTypeBridges(TypeBridges::of(runtime_));
        world.connect(HttpClient::of(runtime_));
        repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
        facade = std::make_unique<KalvoFacade>(std::make_shared<MapParameters>(), Value(), 0);
    }
    // Runs in the client's runtime (Clients::stop); the facade ends before the proxy class.
    virtual ~RunningClient() {
        facade.reset();
        repository.reset();
    }
    RunningClient(const RunningClient&) = delete;
    RunningClient& operator=(const RunningClient&) = delete;

    template <class F>
    auto in(F&& f) {
        Runtime::Scope scope(runtime_);
        return f();
    }
    Runtime& runtime() const { return runtime_; }

private:
    Runtime& runtime_;

public:
    std::shared_ptr<EventLoop> loop;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::unique_ptr<ProxyRepository> repository;
    std::unique_ptr<KalvoFacade> facade;
};

// Several clients in one test, each in a runtime of its own: starts them, runs their loops side by
// side (each step in its own runtime's scope), and ends them in any order, each one's members in
// its own runtime before the runtime itself. What is left ends with the runner, newest first.
class Clients {
public:
    // frames: whether each step gives every client's stage a frame.
    explicit Clients(bool frames = true) : frames_(frames) {}
    ~Clients() { stopAll(); }
    Clients(const Clients&) = delete;
    Clients& operator=(const Clients&) = delete;

    // Makes a runtime and, in its scope, the client C(args...) (a RunningClient).
    template <class C, class... A>
    C& start(A&&... args) {
        auto runtime = std::make_unique<Runtime>();
        std::unique_ptr<C> client;
        {
            Runtime::Scope scope(*runtime);
            client = std::make_unique<C>(std::forward<A>(args)...);
        }
        C& made = *client;
        slots_.push_back({std::move(runtime), std::move(client)});
        return made;
    }
    // Ends the client: its members in its runtime's scope, then its runtime.
    void stop(const RunningClient& client) {
        auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.client.get() == &client; });
        if (it == slots_.end()) return;
        Slot slot = std::move(*it);
        slots_.erase(it);
        {
            Runtime::Scope scope(*slot.runtime);
            slot.client.reset();
        }
        slot.runtime.reset();
    }
    void stopAll() {
        while (!slots_.empty()) stop(*slots_.back().client);
    }
    bool running(const RunningClient& client) const {
        return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.client.get() == &client; });
    }
    std::size_t size() const { return slots_.size(); }

    // Steps every client until pred holds: in each one's runtime, what is due now, then a frame on
    // its stage, then its clock moves by stepMs. False when pred does not hold within maxMs of clock.
    bool runUntil(const std::function<bool()>& pred, int64_t maxMs = 20000, int64_t stepMs = 100) {
        for (int64_t t = 0; t <= maxMs; t += stepMs)
            if (step(pred, stepMs)) return true;
        return pred();
    }
    // One step of every client.
    void tick(int64_t stepMs = 100) {
        step([] { return false; }, stepMs);
    }
    // Moves every clock by ms, step by step, running what falls due.
    void advance(int64_t ms, int64_t stepMs = 100) {
        runUntil([] { return false; }, ms, stepMs);
    }

private:
    struct Slot {
        std::unique_ptr<Runtime> runtime;
        std::unique_ptr<RunningClient> client;
    };
    bool step(const std::function<bool()>& pred, int64_t stepMs) {
        // By index: pred may start or stop clients.
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            RunningClient& c = *slots_[i].client;
            Runtime::Scope scope(c.runtime());
            if (c.loop->runUntil(pred, 10)) return true;
            if (frames_) c.stage->tick();
            c.loop->advance(stepMs);
        }
        return false;
    }

    bool frames_;
    std::vector<Slot> slots_;
};

}  // namespace kalvo::testing
