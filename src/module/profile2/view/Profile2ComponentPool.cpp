/*
 * Keeps up to four closed profile windows and hands out the one returned last, or a new one when
 * none is free. The reset on return lets go of the closed profile's data while the window waits.
 */
#include "module/profile2/view/Profile2ComponentPool.h"

#include <algorithm>

#include "module/profile2/view/ProfileWindowView.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

Profile2ComponentPool& Profile2ComponentPool::getInstance() {
    return platform::perRuntime<Profile2ComponentPool>();
}

std::shared_ptr<ProfileWindowView> Profile2ComponentPool::getProfileFromPool() {
    if (free_.empty()) return std::make_shared<ProfileWindowView>();
    auto view = std::move(free_.back());
    free_.pop_back();
    view->reset();
    return view;
}

void Profile2ComponentPool::returnProfileIntoPool(const std::shared_ptr<ProfileWindowView>& view) {
    if (!view || view->parent() || free_.size() >= MAX_POOLED) return;
    // Returning a window twice must not store it twice, or two later callers would share it.
    if (std::find(free_.begin(), free_.end(), view) != free_.end()) return;
    view->reset();
    free_.push_back(view);
}

}  // namespace kalvo
