#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/queue/IQueue.h"
#include "platform/loop/EventLoop.h"
#include "platform/media/Loader.h"
#include "platform/net/HttpClient.h"

namespace kalvo {

// A picture loader whose download waits its turn in a loading queue. load() prepares the
// context and enqueues; the download starts in doQueueTask. The owner listens on
// contentLoaderInfo() as for any loader; unload() withdraws the loader from its queue.
//
// Made with std::make_shared.
class QueuedLoader : public Loader, public IQueueItem {
public:
    // Without a queue the shared loading queue is taken at load().
    explicit QueuedLoader(std::shared_ptr<IQueue> queue = nullptr);
    QueuedLoader(std::shared_ptr<IQueue> queue, HttpClient& client, EventLoop& loop);

    void load(const URLRequest& request, LoaderContextPtr context = nullptr) override;
    void unload() override;
    // The flag is ignored: the same as unload.
    void unloadAndStop(bool gc = true) override;

    double queueStartTime() const override { return queueStartTime_; }
    void setQueueStartTime(double ms) override { queueStartTime_ = ms; }
    int32_t queuePriority() const override { return priority_; }
    void setQueuePriority(int32_t p) override { priority_ = p; }
    void doQueueTask(const std::shared_ptr<IQueue>& queue) override;
    Text getQueueId() override;

    const std::optional<URLRequest>& request() const noexcept { return request_; }
    const std::shared_ptr<IQueue>& queue() const noexcept { return queue_; }
    // The context the download uses (null: the defaults, as in a local sandbox).
    const LoaderContextPtr& loadContext() const noexcept { return context_; }

private:
    void ended();

    std::shared_ptr<IQueue> queue_;
    std::optional<URLRequest> request_;
    LoaderContextPtr context_;
    int32_t priority_ = 0;
    double queueStartTime_;
    Text randomId_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo
