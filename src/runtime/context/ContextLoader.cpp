#include "runtime/context/ContextLoader.h"

#include "runtime/context/ContextManager.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {

void ContextLoader::loadContext() {
    auto manager = manager_.lock();
    if (started_ || !manager) return;
    started_ = true;
    failed_ = false;
    loading_ = true;
    manager->produceDefinition(*this);
    loading_ = false;
}

void ContextLoader::definitionHandedOver() {
    if (arrived_) return;
    arrived_ = true;
    if (loading_) finishedSync_ = true;
    auto waiting = std::move(onArrival_);
    onArrival_.clear();
    for (auto& fn : waiting) fn();
}

void ContextLoader::whenDefinitionArrives(std::function<void()> fn) {
    if (arrived_) {
        fn();
        return;
    }
    onArrival_.push_back(std::move(fn));
}

void ContextLoader::fail() {
    onArrival_.clear();
    started_ = false;
    failed_ = true;
    dispatchEvent(std::make_shared<KalvoVMEvent>(KalvoVMEvent::CONTEXT_FAILED, name_));
}

}  // namespace kalvo
