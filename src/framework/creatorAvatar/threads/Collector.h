/*
 * Declares the watcher over a save's render and upload jobs. The add methods keep each job under
 * its own type for the getters and pass it to watch, whose subscriptions lead to
 * threadStatusUpdated.
 */
#pragma once

#include <memory>
#include <vector>

#include "framework/creatorAvatar/threads/IThread.h"
#include "platform/util/Subscription.h"

namespace kalvo::creatorAvatar {

class RenderThread;
class UploadThread;

// Watches the jobs of one save: "allThreadsFinished" once none is active, and every
// "renderThreadComplete" passed on. Disposing it disposes the jobs.
class Collector : public platform::EventDispatcher {
public:
    static constexpr const char* ALL_THREADS_FINISHED = "allThreadsFinished";
    static constexpr const char* RENDER_THREAD_COMPLETE = "renderThreadComplete";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void addUploadThread(std::shared_ptr<UploadThread> thread);
    void addRenderThread(std::shared_ptr<RenderThread> thread);
    void threadStatusUpdated();
    void dispose();

    const std::shared_ptr<UploadThread>& uploadThread() const { return uploadThread_; }
    const std::shared_ptr<RenderThread>& renderThread() const { return renderThread_; }

private:
    void watch(const std::shared_ptr<IThread>& thread);

    std::shared_ptr<UploadThread> uploadThread_;
    std::shared_ptr<RenderThread> renderThread_;
    // Every job added, whatever its kind. Adding a second upload or render job replaces the typed
    // pointer above, but the earlier one stays here, still counted and disposed.
    std::vector<std::shared_ptr<IThread>> threads_;
    // Keeps the subscriptions to those jobs until dispose.
    std::vector<Subscription> listeners_;
};

}  // namespace kalvo::creatorAvatar
