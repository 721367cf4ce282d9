/*
 * Runs queued commands strictly in turn: each completion event disposes the finished command and
 * starts the next, and an empty queue deletes the context.
 */
#include "core/preloading/PreloadingController.h"

#include "core/preloading/PreloadingCommandEvent.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

void PreloadingController::initialize() {
    queue_ = buildTaskQueue();
    runNextTask();
}

void PreloadingController::runNextTask() {
    if (queue_.empty()) {
        preloadingComplete();
        return;
    }
    running_ = queue_.front();
    queue_.pop_front();
    auto self = weakSelf<PreloadingController>();
    // Subscribed before start(), so a command that completes inside that call is still heard.
    completedSub_ = running_->addEventListener(
        Text(PreloadingCommandEvent::COMPLETED), [this](Event&) { commandCompleted(); }, self);
    running_->start();
}

void PreloadingController::commandCompleted() {
    // Moved to a local first, so running_ is already free when runNextTask() fills it again.
    auto done = std::move(running_);
    completedSub_.reset();
    if (done) done->dispose();
    runNextTask();
}

void PreloadingController::preloadingComplete() {
    if (auto f = facade()) f->deleteContext();
}

void PreloadingController::dispose() {
    completedSub_.reset();
    if (auto r = std::move(running_)) r->dispose();
    for (auto& command : queue_) command->dispose();
    queue_.clear();
}

}  // namespace kalvo
