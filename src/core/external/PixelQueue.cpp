#include "core/external/PixelQueue.h"

#include "core/external/HostingPage.h"
#include "platform/value/Runtime.h"

namespace kalvo {

PixelQueue& PixelQueue::getInstance() {
    Runtime& runtime = Runtime::current();
    return runtime.lazy<PixelQueue>([&runtime] { return std::make_shared<PixelQueue>(EventLoop::of(runtime)); });
}

void PixelQueue::loadPixel(const std::string& address) {
    // While pixels wait, a new one queues behind them even when the last one is old enough:
    // going ahead would send two within 2 s once the timer fires.
    if (waiting_.empty() && loop_.getTimer() - lastSent_ >= kSpacingMs) {
        send(address);
        return;
    }
    waiting_.push_back(address);
    if (waiting_.size() == 1) startTimer();
}

void PixelQueue::startTimer() {
    timer_ = loop_.setTimeout(kSpacingMs, self_.weakly(&PixelQueue::onTimer));
}

void PixelQueue::onTimer() {
    timer_.reset();
    if (waiting_.empty()) return;
    std::string address = std::move(waiting_.front());
    waiting_.pop_front();
    if (!waiting_.empty()) startTimer();
    send(address);
}

void PixelQueue::send(const std::string& address) {
    lastSent_ = loop_.getTimer();
    const Value target{Text(address)};
    HostingPage::callQuietly(kPageFunction, Args(&target, 1));
}

}  // namespace kalvo
