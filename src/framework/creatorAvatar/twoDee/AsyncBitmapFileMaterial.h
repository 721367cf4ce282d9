#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/queue/IQueue.h"
#include "framework/creatorAvatar/twoDee/BitmapMaterial.h"
#include "platform/media/Loader.h"
#include "platform/net/URLRequest.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// A material whose picture loads from an address, as one request of a loading queue: load()
// queues it, the queue starts the download (requests for one address run one after another), and
// the material reports "loadComplete" with its picture or "loadError". Either outcome frees its
// slot and forgets the queue, so a later load does nothing.
//
// Made with std::make_shared.
class AsyncBitmapFileMaterial : public BitmapMaterial, public IQueueItem, public IQueueAware {
public:
    static constexpr const char* LOAD_COMPLETE = "loadComplete";
    static constexpr const char* LOAD_ERROR = "loadError";

    explicit AsyncBitmapFileMaterial(std::shared_ptr<IQueue> queue = nullptr);
    ~AsyncBitmapFileMaterial() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Remembers the address and joins the queue; without a queue nothing happens.
    void load(const URLRequest& request);
    void setQueue(std::shared_ptr<IQueue> queue) override { queue_ = std::move(queue); }
    const std::shared_ptr<IQueue>& queue() const { return queue_; }

    double queueStartTime() const override { return queueStartTime_; }
    void setQueueStartTime(double ms) override { queueStartTime_ = ms; }
    int32_t queuePriority() const override { return priority_; }
    void setQueuePriority(int32_t p) override { priority_ = p; }
    void doQueueTask(const std::shared_ptr<IQueue>& queue) override;
    // The remembered address.
    Text getQueueId() override { return Text(url_); }

    const std::string& url() const { return url_; }
    // True once the picture is there.
    bool loaded() const { return loaded_; }
    void destroy() override;

private:
    void ended(bool ok);

    std::shared_ptr<IQueue> queue_;
    std::string url_;
    int32_t priority_ = 0;
    double queueStartTime_;
    bool loaded_ = false;
    LoaderPtr picture_;
    std::vector<Subscription> listening_;
};

using AsyncBitmapFileMaterialPtr = std::shared_ptr<AsyncBitmapFileMaterial>;

}  // namespace kalvo
