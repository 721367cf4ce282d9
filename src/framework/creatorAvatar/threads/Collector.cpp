/*
 * Gathers the state of a save's jobs into events of its own. Each added job is subscribed to in
 * watch, and each status event makes threadStatusUpdated look at all jobs again.
 */
#include "framework/creatorAvatar/threads/Collector.h"

#include <algorithm>

#include "framework/creatorAvatar/threads/RenderThread.h"
#include "framework/creatorAvatar/threads/UploadThread.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::creatorAvatar {

void Collector::addUploadThread(std::shared_ptr<UploadThread> thread) {
    uploadThread_ = thread;
    watch(thread);
}

void Collector::addRenderThread(std::shared_ptr<RenderThread> thread) {
    renderThread_ = thread;
    watch(thread);
}

void Collector::watch(const std::shared_ptr<IThread>& thread) {
    if (!thread) return;
    threads_.push_back(thread);
    auto weak = weakOf(this);
    listeners_.push_back(
        thread->addEventListener(Text(IThread::THREAD_STATUS_UPDATED), weakly(this, &Collector::threadStatusUpdated)));
    // Raises again the very event the thread raised.
    listeners_.push_back(thread->addEventListener(
        Text(RENDER_THREAD_COMPLETE), weakly(weak, [](Collector* self, platform::Event& e) {
            self->dispatchEvent(std::static_pointer_cast<platform::Event>(e.shared_from_this()));
        })));
}

void Collector::threadStatusUpdated() {
    if (threads_.empty()) return;
    // One active job holds the event back. It can be raised more than once, since a job reports
    // its status even when it has not changed.
    if (std::none_of(threads_.begin(), threads_.end(), [](const auto& t) { return t->active(); }))
        dispatchEvent(std::make_shared<platform::Event>(Text(ALL_THREADS_FINISHED)));
}

void Collector::dispose() {
    // Goes first, so that jobs turning inactive while being disposed do not raise
    // ALL_THREADS_FINISHED. The list is emptied before the loop for nested calls.
    listeners_.clear();
    auto threads = std::move(threads_);
    threads_.clear();
    uploadThread_.reset();
    renderThread_.reset();
    for (const auto& t : threads) t->dispose();
}

}  // namespace kalvo::creatorAvatar
