/*
 * Keeps returned pet windows in a queue and hands them out again; the state is set back to the
 * profile card both on return and on the way out.
 */
#include "module/petProfile/PetProfileComponentPool.h"

#include "module/petProfile/PetProfileWindow.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

PetProfileComponentPool& PetProfileComponentPool::getInstance() {
    return platform::perRuntime<PetProfileComponentPool>();
}

std::shared_ptr<PetProfileWindow> PetProfileComponentPool::getProfileFromPool() {
    if (waiting_.empty()) return std::make_shared<PetProfileWindow>();
    auto window = std::move(waiting_.front());
    waiting_.pop_front();
    window->setCurrentState(Text(PetProfileWindow::PROFILE_STATE));
    return window;
}

void PetProfileComponentPool::returnProfileIntoPool(const std::shared_ptr<PetProfileWindow>& window) {
    // A null window is ignored, so the queue holds no empty entries.
    if (!window) return;
    window->setCurrentState(Text(PetProfileWindow::PROFILE_STATE));
    waiting_.push_back(window);
}

}  // namespace kalvo
