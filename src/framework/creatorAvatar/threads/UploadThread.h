#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/creatorAvatar/queue/Queue.h"
#include "framework/creatorAvatar/threads/IThread.h"

namespace kalvo {
class IContextFacade;
class PermissionTicket;
class S3File;
}  // namespace kalvo

namespace kalvo::creatorAvatar {

class UploadOperation;

// Stores the files of a save below baseUri under a permission ticket, one batch at a time,
// starting only once rendering has ended. Inactive once exactly the expected number of files
// is stored; a failed batch stops the queue and sends "uploadOperationFailed".
class UploadThread : public IThread {
public:
    static constexpr const char* AVATAR_DATA_TRANSFER_PROGRESS = "avatarDataTransferProgress";
    static constexpr const char* UPLOAD_OPERATION_FAILED = "uploadOperationFailed";

    UploadThread(Text baseUri, uint32_t totalUploadTasks, std::shared_ptr<PermissionTicket> ticket,
                 std::weak_ptr<IContextFacade> facade);
    ~UploadThread() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void addUploads(std::vector<std::shared_ptr<S3File>> files);
    void startUploading();
    void operationFinished(UploadOperation& operation);
    void uploadOperationFailed(const Text& message);
    void dispose() override;

    const Text& baseUri() const { return baseUri_; }
    uint32_t totalUploadTasks() const { return totalUploadTasks_; }
    uint32_t totalUploadedTasks() const { return totalUploadedTasks_; }
    const std::shared_ptr<PermissionTicket>& permissionTicket() const { return permissionTicket_; }
    std::shared_ptr<IContextFacade> facade() const { return facade_.lock(); }
    bool started() const { return started_; }
    bool disposed() const { return disposed_; }
    std::size_t pendingOperations() const { return operations_.size(); }

private:
    Text baseUri_;
    uint32_t totalUploadTasks_;
    uint32_t totalUploadedTasks_ = 0;
    std::shared_ptr<PermissionTicket> permissionTicket_;
    std::weak_ptr<IContextFacade> facade_;
    Queue queue_;
    std::vector<std::shared_ptr<UploadOperation>> operations_;
    bool started_ = false;
    bool disposed_ = false;
};

}  // namespace kalvo::creatorAvatar
