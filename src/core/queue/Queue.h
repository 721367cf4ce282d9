#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/queue/IQueue.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/PendingTimers.h"

namespace kalvo {

// Paces downloads: a fixed number of slots for the waiting requests, highest priority first;
// requests that share a queue id (the URL) run strictly one after another; a repeating
// healer frees slots that tasks hold for too long without reporting back.
//
// The queue keeps each request alive while it waits or holds a slot. Calls nest: a request
// may finish inside its own doQueueTask, and the next one starts within that call. An
// exception thrown by doQueueTask reaches the caller of the operation that started it; the
// request keeps its slot until the healer ends it.
//
// Made with std::make_shared (requests are handed the queue as a shared pointer).
class Queue final : public IQueue, public std::enable_shared_from_this<Queue> {
public:
    static constexpr int64_t kHealerIntervalMs = 60000;
    static constexpr double kHealerMaxTaskMs = 120000;

    // The loop of the current runtime when none is given; it must outlive the queue.
    explicit Queue(uint32_t maxConcurrentTasks = 1, EventLoop* loop = nullptr);
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;
    ~Queue() override;

    void add(const std::shared_ptr<IQueueItem>& item) override;
    void remove(const IQueueItem& item) override;
    void finishQueueItem(const IQueueItem& item) override;
    bool isActive(const IQueueItem& item) const override;
    uint32_t length() const override { return static_cast<uint32_t>(items_.size()); }
    void delayItemStart(uint32_t ms) override { startItemDelay_ = ms; }

    // Forgets every request without telling it, for the end of the client: requests that hold
    // their queue and the queue that holds them are then freed.
    void abandonAll();

    uint32_t maxConcurrentTasks() const noexcept { return maxConcurrentTasks_; }
    uint32_t startItemDelay() const noexcept { return startItemDelay_; }
    std::size_t activeCount() const noexcept { return activeItems_.size(); }
    bool healerRunning() const noexcept { return healer_.pending(); }

private:
    using ItemPtr = std::shared_ptr<IQueueItem>;

    void startStep();
    void startItem(const ItemPtr& item);
    void beginTask(const ItemPtr& item);
    void healerTick();
    void stopHealer();
    std::vector<ItemPtr>::iterator findActive(const IQueueItem& item);

    EventLoop& loop_;
    uint32_t maxConcurrentTasks_;
    uint32_t startItemDelay_ = 0;
    std::vector<ItemPtr> items_;        // one per id: the next of that id that has not started
    std::vector<ItemPtr> activeItems_;  // in the order they took a slot
    std::unordered_map<std::string, std::vector<ItemPtr>> queueItemsByIds_;
    PendingTimers delayedStarts_;
    PendingTimer healer_;
};

}  // namespace kalvo
