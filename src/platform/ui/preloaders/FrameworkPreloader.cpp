/*
 * Turns start-up reports into events and announces the end once both initialization and the
 * watched display are complete, in either order. Reports pass only while open() holds, which
 * initComplete or libraryError ends for good. Both initComplete and the display's listener call
 * finishIfReady, and whichever comes second triggers the final event.
 */
#include "platform/ui/preloaders/FrameworkPreloader.h"

#include "platform/events/ErrorEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::platform {

void FrameworkPreloader::send(const char* type) {
    dispatchEvent(std::make_shared<Event>(Text(type)));
}

void FrameworkPreloader::downloadProgress(uint64_t bytesLoaded, uint64_t bytesTotal) {
    if (open()) dispatchEvent(std::make_shared<ProgressEvent>(Text(PROGRESS), bytesLoaded, bytesTotal));
}

void FrameworkPreloader::downloadComplete() {
    if (open()) send(COMPLETE);
}

void FrameworkPreloader::libraryProgress(uint64_t bytesLoaded, uint64_t bytesTotal) {
    if (open()) dispatchEvent(std::make_shared<ProgressEvent>(Text(RSL_PROGRESS), bytesLoaded, bytesTotal));
}

void FrameworkPreloader::libraryComplete() {
    if (open()) send(RSL_COMPLETE);
}

void FrameworkPreloader::libraryError(Text text) {
    if (!open()) return;
    // Set before dispatching, so reports made by a listener are already ignored. As initComplete
    // is then ignored too, "preloaderDone" never follows a failure.
    failed_ = true;
    dispatchEvent(std::make_shared<ErrorEvent>(Text(RSL_ERROR), std::move(text)));
}

void FrameworkPreloader::initProgress() {
    if (!open()) return;
    // Counted first, so a listener of the first event reads 1 from initSteps().
    ++initSteps_;
    send(INIT_PROGRESS);
}

void FrameworkPreloader::initComplete() {
    if (!open()) return;
    initialized_ = true;
    send(INIT_COMPLETE);
    finishIfReady();
}

void FrameworkPreloader::setDisplay(const std::shared_ptr<EventDispatcher>& display) {
    // A completion of the previous display does not count for the new one.
    displayComplete_.reset();
    displayCompleted_ = false;
    if (!display) return;
    auto self = weakOf(this);
    displayComplete_ = display->addEventListener(Text(Event::COMPLETE),
                                                 weakly(self,
                                                        [](FrameworkPreloader* me, Event&) {
                                                            me->displayCompleted_ = true;
                                                            me->finishIfReady();
                                                        }),
                                                 self);
}

void FrameworkPreloader::finishIfReady() {
    if (done_ || !initialized_ || !displayCompleted_) return;
    // Set before sending, so a listener that leads back here cannot cause a second
    // "preloaderDone".
    done_ = true;
    displayComplete_.reset();
    send(PRELOADER_DONE);
}

}  // namespace kalvo::platform
