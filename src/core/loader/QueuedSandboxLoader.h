#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/queue/IQueue.h"
#include "platform/loop/EventLoop.h"
#include "platform/media/Loader.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLLoader.h"

namespace kalvo {

// A loader for content that belongs in a separate code domain: the bytes are fetched
// in the queue's turn, then loaded from memory. Code inside them never runs here; the code
// and security domains are recorded in the context only. A failed byte download falls back to
// a direct load outside the queue, after the slot was freed.
//
// Made with std::make_shared.
class QueuedSandboxLoader : public Loader, public IQueueItem {
public:
    explicit QueuedSandboxLoader(std::shared_ptr<IQueue> queue);
    QueuedSandboxLoader(std::shared_ptr<IQueue> queue, HttpClient& client, EventLoop& loop);
    ~QueuedSandboxLoader() override;

    void load(const URLRequest& request, LoaderContextPtr context = nullptr) override;
    // Stops, unloads and leaves the queue. unloadAndStop is the platform's: it removes the
    // content but leaves the request in its queue.
    void unload() override;

    double queueStartTime() const override { return queueStartTime_; }
    void setQueueStartTime(double ms) override { queueStartTime_ = ms; }
    int32_t queuePriority() const override { return priority_; }
    void setQueuePriority(int32_t p) override { priority_ = p; }
    void doQueueTask(const std::shared_ptr<IQueue>& queue) override;
    Text getQueueId() override;

    const std::optional<URLRequest>& request() const noexcept { return request_; }
    const std::shared_ptr<IQueue>& queue() const noexcept { return queue_; }
    const LoaderContextPtr& loadContext() const noexcept { return context_; }

private:
    void ended();
    void bytesArrived();
    void bytesFailed();
    void retireBytes();

    HttpClient* client_ = nullptr;
    EventLoop* loop_ = nullptr;
    std::shared_ptr<IQueue> queue_;
    std::optional<URLRequest> request_;
    LoaderContextPtr context_;
    int32_t priority_ = 0;
    double queueStartTime_;
    Text randomId_;
    std::vector<Subscription> listening_;
    std::unique_ptr<URLLoader> bytes_;
    std::vector<Subscription> bytesEvents_;
};

}  // namespace kalvo
