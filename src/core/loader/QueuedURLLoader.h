#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/queue/IQueue.h"
#include "platform/net/URLLoader.h"

namespace kalvo {

// A URL loader (text or bytes) whose download waits its turn in a loading queue: load() only
// enqueues, the download starts when the queue calls doQueueTask. The owner sets the usual
// callbacks and never talks to the queue; close() withdraws the loader from it.
//
// Made with std::make_shared (the queue keeps it while it waits or loads).
class QueuedURLLoader : public URLLoader, public IQueueItem {
public:
    // Without a queue the shared loading queue is taken at load(); without a client, the
    // current runtime's.
    explicit QueuedURLLoader(std::shared_ptr<IQueue> queue = nullptr, HttpClient* client = nullptr);

    // Throws Error "adding duplicate" when the loader already has a request, and "passing null
    // urlrequest" for a missing one; nothing is enqueued then.
    void load(const URLRequest& request) override { load(&request); }
    void load(const URLRequest* request);
    // Stops the download and leaves the queue.
    void close() override;

    double queueStartTime() const override { return queueStartTime_; }
    void setQueueStartTime(double ms) override { queueStartTime_ = ms; }
    int32_t queuePriority() const override { return priority_; }
    void setQueuePriority(int32_t p) override { priority_ = p; }
    void doQueueTask(const std::shared_ptr<IQueue>& queue) override;
    Text getQueueId() override;

    const std::optional<URLRequest>& request() const noexcept { return request_; }
    const std::shared_ptr<IQueue>& queue() const noexcept { return queue_; }
    // The first HTTP status of the download, 0 when none came.
    int firstHttpStatus() const noexcept { return firstStatus_.value_or(0); }

protected:
    void dispatchHttpStatus(int status) override;
    void dispatchComplete() override;
    void dispatchIoError(const URLLoaderError& error) override;

private:
    void leaveQueue();

    std::shared_ptr<IQueue> queue_;
    std::optional<URLRequest> request_;
    int32_t priority_ = 0;
    double queueStartTime_;
    int32_t requestTime_ = 0;
    std::optional<int> firstStatus_;
    Text randomId_;
    bool listening_ = false;
};

}  // namespace kalvo
