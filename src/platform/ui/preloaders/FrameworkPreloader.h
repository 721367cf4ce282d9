#pragma once

#include <cstdint>
#include <memory>

#include "platform/events/EventDispatcher.h"

namespace kalvo::platform {

// What the client's start-up reports while it downloads and initializes, as the events a
// preloader display follows: "progress" (a ProgressEvent with the bytes of the client file),
// "complete" (downloaded), "rslProgress", "rslComplete" and "rslError" (an ErrorEvent) for the
// shared code libraries, one "initProgress" per initialization step and "initComplete". Once
// initialization is complete and the display it watches dispatches "complete", it dispatches
// "preloaderDone": the display may go and the application show. Events come in this order
// only: after "initComplete" or an "rslError" no further progress is reported.
class FrameworkPreloader : public EventDispatcher {
public:
    static constexpr const char* PROGRESS = "progress";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* RSL_PROGRESS = "rslProgress";
    static constexpr const char* RSL_COMPLETE = "rslComplete";
    static constexpr const char* RSL_ERROR = "rslError";
    static constexpr const char* INIT_PROGRESS = "initProgress";
    static constexpr const char* INIT_COMPLETE = "initComplete";
    static constexpr const char* PRELOADER_DONE = "preloaderDone";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // --- what start-up reports
    void downloadProgress(uint64_t bytesLoaded, uint64_t bytesTotal);
    void downloadComplete();
    void libraryProgress(uint64_t bytesLoaded, uint64_t bytesTotal);
    void libraryComplete();
    void libraryError(Text text);
    void initProgress();
    void initComplete();

    // The display whose "complete" ends the preloading; held weakly.
    void setDisplay(const std::shared_ptr<EventDispatcher>& display);

    uint32_t initSteps() const { return initSteps_; }
    bool initialized() const { return initialized_; }
    bool failed() const { return failed_; }
    bool done() const { return done_; }

private:
    bool open() const { return !initialized_ && !failed_; }
    void send(const char* type);
    void finishIfReady();

    Subscription displayComplete_;
    bool displayCompleted_ = false;
    uint32_t initSteps_ = 0;
    bool initialized_ = false;
    bool failed_ = false;
    bool done_ = false;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::FrameworkPreloader;
}  // namespace kalvo
