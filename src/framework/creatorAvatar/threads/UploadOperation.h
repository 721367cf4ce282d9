#pragma once

#include <memory>
#include <vector>

#include "framework/creatorAvatar/queue/IQueueItem.h"
#include "platform/value/Object.h"

namespace kalvo {
class S3File;
}

namespace kalvo::creatorAvatar {

class UploadThread;

// One batch of stored files: a single "store" call of the storage service, never retried.
class UploadOperation : public Object, public IQueueItem {
public:
    static constexpr const char* UPLOAD_FAULT = "UploadOperation::uploadFault";
    // Fault codes with a meaning of their own.
    static constexpr const char* RESOURCE_UPDATE = "IllegalState.ResourceUpdate";
    static constexpr const char* INVALID_SWF = "IllegalState.InvalidSwf";
    // What the client error counter is told for a failed store.
    static constexpr int ERROR_COUNTER_CODE = 500;

    UploadOperation(std::weak_ptr<UploadThread> thread, std::vector<std::shared_ptr<S3File>> files);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t queuePriority() const override { return 0; }
    void doQueueTask(Queue& queue) override;
    std::size_t getFileCount() const { return files_.size(); }
    const std::vector<std::shared_ptr<S3File>>& files() const { return files_; }
    // Forgets its job, queue and files: a late answer changes nothing.
    void dispose();

private:
    void result();
    void fault(const Value& fault);

    std::weak_ptr<UploadThread> thread_;
    Queue* queue_ = nullptr;
    std::vector<std::shared_ptr<S3File>> files_;
    bool disposed_ = false;
};

}  // namespace kalvo::creatorAvatar
