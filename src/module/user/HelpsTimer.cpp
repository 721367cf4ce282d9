#include "module/user/HelpsTimer.h"

#include <algorithm>
#include <cmath>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/utils/TickEvent.h"
#include "core/utils/TickProvider.h"
#include "domain/Shared.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

// The tick provider; none while its context is not there (before start-up has made it, or
// after shutdown has removed it, when no countdown of it is left either).
std::shared_ptr<CallProxy> tickProvider() {
    return Contexts::available(TickProvider::CONTEXT);
}

}  // namespace

struct HelpsTimer::Key {};

HelpsTimer::HelpsTimer(const Key&, std::shared_ptr<HelpInfo> info) : info_(std::move(info)) {}

HelpsTimer::~HelpsTimer() = default;

std::shared_ptr<HelpsTimer> HelpsTimer::create(std::shared_ptr<HelpInfo> info) {
    auto timer = std::make_shared<HelpsTimer>(Key{}, std::move(info));
    timer->start();
    return timer;
}

void HelpsTimer::restartByUpdatedHelpInfo() {
    if (!info_) return;
    stop();
    start();
}

void HelpsTimer::dispose() {
    if (!info_) return;
    stop();
    info_.reset();
}

void HelpsTimer::start() {
    // The client counter follows the server's at every start.
    info_->setClientCount(info_->count());
    if (info_->clientCount() >= info_->maxCount()) {
        info_->setClientSecondsTillNextIncrement(0);
        return;
    }
    const double seconds = HelpConfig::INCREMENT_INTERVAL - info_->lastIncrementDelta();
    info_->setClientSecondsTillNextIncrement(seconds);
    startedAt_ = EventLoop::current().getTimer();
    countDown();
}

void HelpsTimer::countDown() {
    auto ticks = tickProvider();
    if (!ticks) {
        // The sign-on may come before start-up has brought the tick provider up: the countdown
        // starts when it is there, unless this run was stopped meanwhile.
        Contexts::watch(TickProvider::CONTEXT,
                        weaklyGuarded(
                            weakOf(this), [run = run_](const HelpsTimer& t) { return t.info_ && t.run_ == run; },
                            &HelpsTimer::providerUp));
        return;
    }
    auto state = ITickProvider::Stub(ticks).registerTargetTimer(Value(shared_from_this()),
                                                                info_->clientSecondsTillNextIncrement(), 0);
    if (state) follow(state);
}

void HelpsTimer::providerUp() {
    // The seconds waited for the provider have passed on the way to the next increment.
    const double waited = std::floor((EventLoop::current().getTimer() - startedAt_) / 1000.0);
    info_->setClientSecondsTillNextIncrement(std::max(0.0, info_->clientSecondsTillNextIncrement() - waited));
    countDown();
}

void HelpsTimer::stop() {
    ++run_;
    if (auto ticks = tickProvider())
        ITickProvider::Stub(ticks).unregisterAllStatesByRegistee(Value(shared_from_this()));
    info_->setClientSecondsTillNextIncrement(0);
}

void HelpsTimer::follow(const std::shared_ptr<ITickState>& state) {
    state_ = state;
    // The listeners are stored in the state itself, so they hold it weakly.
    const std::weak_ptr<ITickState> weakState = state;
    tick_ = state->addEventListener(Text(TickEvent::TICK),
                                    weakly(this, &HelpsTimer::stateEvent, &HelpsTimer::onTick, weakState));
    done_ = state->addEventListener(Text(TickEvent::DONE),
                                    weakly(this, &HelpsTimer::stateEvent, &HelpsTimer::onDone, weakState));
    unregistered_ = state->addEventListener(
        Text(TickEvent::UNREGISTERED), weakly(this, &HelpsTimer::stateEvent, &HelpsTimer::onUnregistered, weakState));
}

void HelpsTimer::stateEvent(StateHandler handler, const std::weak_ptr<ITickState>& state) {
    if (auto s = state.lock()) (this->*handler)(s);
}

void HelpsTimer::onTick(const std::shared_ptr<ITickState>& state) {
    if (info_) info_->setClientSecondsTillNextIncrement(state->currentSeconds());
}

void HelpsTimer::onDone(const std::shared_ptr<ITickState>& state) {
    if (!info_) return;
    info_->setClientCount(info_->clientCount() + info_->addPerUpdate());
    if (info_->clientCount() < info_->maxCount()) {
        info_->setClientSecondsTillNextIncrement(HelpConfig::INCREMENT_INTERVAL);
        state->restart(HelpConfig::INCREMENT_INTERVAL);
    } else if (info_->clientCount() > info_->maxCount()) {
        info_->setClientCount(info_->maxCount());
    }
}

void HelpsTimer::onUnregistered(const std::shared_ptr<ITickState>& state) {
    if (state != state_) return;
    tick_.reset();
    done_.reset();
    unregistered_.reset();
    state_.reset();
}

}  // namespace kalvo
