/*
 * Collects batches of files while rendering runs and lets the queue store them once
 * startUploading() is called. Each batch is held in operations_ until its success is reported,
 * when its files are added to the total.
 */
#include "framework/creatorAvatar/threads/UploadThread.h"

#include <algorithm>

#include "domain/Core.gen.h"
#include "domain/Shared.gen.h"
#include "framework/creatorAvatar/threads/UploadOperation.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo::creatorAvatar {

UploadThread::UploadThread(Text baseUri, uint32_t totalUploadTasks, std::shared_ptr<PermissionTicket> ticket,
                           std::weak_ptr<IContextFacade> facade)
    : baseUri_(std::move(baseUri)),
      totalUploadTasks_(totalUploadTasks),
      permissionTicket_(std::move(ticket)),
      facade_(std::move(facade)) {}

// An answer still under way can keep a batch alive beyond this object, so each must drop its
// pointer to queue_.
UploadThread::~UploadThread() {
    for (const auto& op : operations_) op->dispose();
}

void UploadThread::addUploads(std::vector<std::shared_ptr<S3File>> files) {
    if (disposed_) return;
    auto operation =
        std::make_shared<UploadOperation>(std::static_pointer_cast<UploadThread>(shared_from_this()), std::move(files));
    operations_.push_back(operation);
    queue_.add(operation);
    // Before the start batches merely pile up; afterwards each new one sets the queue going again.
    if (started_) queue_.startQueue();
}

void UploadThread::startUploading() {
    if (disposed_) return;
    setActive(true);
    started_ = true;
    queue_.startQueue();
}

void UploadThread::operationFinished(UploadOperation& operation) {
    auto it =
        std::find_if(operations_.begin(), operations_.end(), [&](const auto& op) { return op.get() == &operation; });
    if (it == operations_.end()) return;
    auto keep = *it;
    operations_.erase(it);
    totalUploadedTasks_ += static_cast<uint32_t>(operation.getFileCount());
    // The state changes before the event, so a listener hearing of the last batch already finds
    // the job inactive.
    if (totalUploadedTasks_ == totalUploadTasks_) setActive(false);
    dispatchEvent(std::make_shared<platform::Event>(Text(AVATAR_DATA_TRANSFER_PROGRESS)));
}

void UploadThread::uploadOperationFailed(const Text& message) {
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(UPLOAD_OPERATION_FAILED), Value(message)));
}

void UploadThread::dispose() {
    if (disposed_) return;
    disposed_ = true;
    queue_.dispose();
    // The list is emptied before the batches are disposed, so pendingOperations() already returns
    // 0.
    auto operations = std::move(operations_);
    operations_.clear();
    for (const auto& op : operations) op->dispose();
    removeAllEventListeners();
}

}  // namespace kalvo::creatorAvatar
