#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

// Has the hosting page load tracking pixels (its function "setAdIframeTarget"), at most one
// every 2 s and in the order they were asked for. One per runtime; without a page the pixels
// are dropped, but each still takes its turn.
class PixelQueue {
public:
    static constexpr int64_t kSpacingMs = 2000;
    static constexpr const char* kPageFunction = "setAdIframeTarget";

    explicit PixelQueue(EventLoop& loop) : loop_(loop) {}
    // Made on first use, on the loop of the current runtime.
    static PixelQueue& getInstance();

    // Sends at once when the last pixel is 2 s old and none waits; otherwise waits its turn.
    void loadPixel(const std::string& address);

    std::size_t waitingCount() const { return waiting_.size(); }
    // Milliseconds since the client started; 0 before the first pixel.
    int64_t lastSentAt() const { return lastSent_; }

private:
    void send(const std::string& address);
    void startTimer();
    void onTimer();

    EventLoop& loop_;
    int64_t lastSent_ = 0;
    std::deque<std::string> waiting_;
    Subscription timer_;
    WeakSelf<PixelQueue> self_{*this};
};

}  // namespace kalvo
